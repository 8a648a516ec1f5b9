#include "documents/DocumentFile.h"

namespace wzdocuments {

bool openUtf16Document(QFile &file, QTextStream &stream) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    stream.setDevice(&file);
    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(false);
    return true;
}

} // namespace wzdocuments
