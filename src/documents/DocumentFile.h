#pragma once

#include <QFile>
#include <QTextStream>

namespace wzdocuments {

// Opens the file write-only in place of what it held (a plain file is
// replaced by a new one of the same name and permissions, anything else is
// truncated), writes the byte-order mark FF FE and attaches the stream as
// UTF-16 little-endian without a mark of its own, so the file holds exactly
// one. No text-mode translation: lines carry the CR LF they are written with.
// False when the file cannot be opened.
bool openUtf16Document(QFile &file, QTextStream &stream);

// Opens the file as openUtf16Document does and attaches the stream as UTF-8
// without a byte-order mark.
bool openUtf8Document(QFile &file, QTextStream &stream);

} // namespace wzdocuments
