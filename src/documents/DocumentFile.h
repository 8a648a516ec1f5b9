#pragma once

#include <QFile>
#include <QTextStream>

namespace wzdocuments {

// One generated document, written as a new file that replaces the old one
// when it is complete. The new file is private to its owner; a plain file it
// replaces passes its permissions on, a link is replaced and what it points
// at stays as it was. No text-mode translation: lines carry the CR LF they
// are written with.
//
//     CDocumentFile document(path);
//     if (!document.openUtf16())
//         return 1;
//     document.stream() << text;
//     return document.finish() ? 0 : 1;
class CDocumentFile {
    Q_DISABLE_COPY(CDocumentFile)

public:
    explicit CDocumentFile(const QString &path);
    // A document that was not finished leaves the old file as it was.
    ~CDocumentFile();

    // Writes the byte-order mark FF FE and attaches the stream as UTF-16
    // little-endian without a mark of its own, so the file holds exactly
    // one. False when the document cannot be written: the folder is missing
    // or may not be written, or the name is a file this process may not
    // write, or a folder.
    bool openUtf16();
    // As openUtf16, with the stream as UTF-8 and no byte-order mark.
    bool openUtf8();

    QTextStream &stream() { return mStream; }

    // Writes out what the stream holds and puts the new file in place of
    // the old one. False when it could not take the old one's place.
    bool finish();

private:
    bool open(const char *codec, bool withMark);

    QString mPath;
    QFile mDraft;
    QTextStream mStream;
};

} // namespace wzdocuments
