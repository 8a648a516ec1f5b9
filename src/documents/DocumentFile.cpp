#include "documents/DocumentFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace wzdocuments {

namespace {

// Truncating a file that holds data makes ext4 write the old data out on
// close (and, mounted with discard, trim its blocks): milliseconds for every
// rewrite of a page's script. A new file under the same name costs a few
// microseconds. Only a plain file of ours goes that way, writable, with one
// name and not a link, so the result is what truncating would give; its
// permissions carry over. Anything else, or a name taken again in between,
// is opened and truncated as before.
bool openReplacing(QFile &file) {
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat old {};
    if (::lstat(path.constData(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1 &&
        ::access(path.constData(), W_OK) == 0 && ::unlink(path.constData()) == 0 &&
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        ::fchmod(file.handle(), old.st_mode & 07777);
        return true;
    }
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace

bool openUtf16Document(QFile &file, QTextStream &stream) {
    if (!openReplacing(file))
        return false;
    file.write("\xFF\xFE", 2);
    stream.setDevice(&file);
    // The explicit little-endian codec keeps the byte order independent of
    // the host; the mark above is the only one.
    stream.setCodec("UTF-16LE");
    stream.setGenerateByteOrderMark(false);
    return true;
}

bool openUtf8Document(QFile &file, QTextStream &stream) {
    if (!openReplacing(file))
        return false;
    stream.setDevice(&file);
    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(false);
    return true;
}

} // namespace wzdocuments
