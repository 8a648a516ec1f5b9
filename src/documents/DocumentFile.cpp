#include "documents/DocumentFile.h"

#include "data/FileReplacement.h"

namespace wzdocuments {

CDocumentFile::CDocumentFile(const QString &path) : mPath(path) {}

CDocumentFile::~CDocumentFile() {
    mStream.setDevice(nullptr);
    if (!mDraft.fileName().isEmpty())
        mDraft.remove();
}

bool CDocumentFile::open(const char *codec, bool withMark) {
    if (!wzdata::mayReplace(mPath))
        return false;
    const QString draft = wzdata::newPrivateFile(mPath);
    if (draft.isEmpty())
        return false;
    mDraft.setFileName(draft);
    // Not truncated on opening, though it is empty: ext4 writes a truncated
    // file out to the disk when it is closed, milliseconds at times.
    if (!mDraft.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    if (withMark)
        mDraft.write("\xFF\xFE", 2);
    mStream.setDevice(&mDraft);
    // The explicit codec keeps the byte order independent of the host; the
    // mark above is the only one.
    mStream.setCodec(codec);
    mStream.setGenerateByteOrderMark(false);
    return true;
}

bool CDocumentFile::openUtf16() {
    return open("UTF-16LE", true);
}

bool CDocumentFile::openUtf8() {
    return open("UTF-8", false);
}

bool CDocumentFile::finish() {
    mStream.flush();
    mDraft.close();
    if (!wzdata::replaceFile(mDraft.fileName(), mPath, wzdata::Swap::AfterRemoval))
        return false;
    // The draft's name is the document's now.
    mDraft.setFileName(QString());
    return true;
}

} // namespace wzdocuments
