#pragma once

#include <QString>

namespace wzdata {

// A file that holds the customer's data is written as a new file beside the
// old one and renamed into its place: the name never holds half a file, and
// a link under the name is replaced rather than written through.
//
//     const QString draft = newPrivateFile(path);
//     ... write draft ...
//     if (!replaceFile(draft, path))
//         QFile::remove(draft);

// A new, empty file beside path that only its owner may read and write,
// under a name nothing uses yet; empty when none can be made.
QString newPrivateFile(const QString &path);

// False when path is a file this process may not write, or anything but a
// file or a link (a folder, a device): those stay as they are. A missing
// name, and a link whatever it points at, may be replaced.
bool mayReplace(const QString &path);

// How the new file takes the name. At once: a reader, or a crash, finds the
// old file or the new one, whole. Or after the old name is gone: ext4 writes
// a file renamed over another out to the disk straight away, a few tenths of
// a millisecond; a document rewritten on every page, and made anew when
// lost, spares that.
enum class Swap { AtOnce, AfterRemoval };

// Renames from to path. A plain file that was path's only name passes its
// mode on, so permissions the user gave it stay; a link, symbolic or one of
// several hard links, is replaced by the file as it is, and what the link
// led to keeps its content. False when the rename fails.
bool replaceFile(const QString &from, const QString &path, Swap swap = Swap::AtOnce);

} // namespace wzdata
