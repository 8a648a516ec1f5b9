#include "browser/MailHandoff.h"

#include "platform/SimpleMapi.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegExp>

#include <cstring>

namespace {

constexpr int SubjectBufferSize = 512;
constexpr int NoteBufferSize = 4096;
constexpr int NameBufferSize = 128;
constexpr int PathBufferSize = 260;

// Copies UTF-8 text into a zero-filled buffer, keeping the terminator. A
// longer text is cut before the character that would not fit whole, so the
// client never gets half a character.
void fillBuffer(char *buffer, int size, const QByteArray &utf8) {
    int n = qMin(utf8.size(), size - 1);
    if (n < utf8.size()) {
        while (n > 0 && (static_cast<unsigned char>(utf8.at(n)) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, utf8.constData(), static_cast<size_t>(n));
}

} // namespace

int wzSendMail(const QString &recipient, const QString &subject, const QString &body,
               const QString &attachmentPath) {
    // The mail interface carries 8-bit texts only; the last failing text decides.
    const QRegExp wide(QStringLiteral("[\\x0100-\\xffff]"));
    int result = 0;
    if (recipient.contains(wide))
        result = 1010;
    if (subject.contains(wide))
        result = 1011;
    if (body.contains(wide))
        result = 1012;
    if (attachmentPath.contains(wide))
        result = 1013;
    if (result != 0)
        return result;

    SimpleMapi::Library *library = SimpleMapi::loadLibrary(QStringLiteral("MAPI32.dll"));
    if (!library)
        return 1000;
    const auto send =
        reinterpret_cast<MapiSendMailFn>(SimpleMapi::getProcAddress(library, "MAPISendMail"));
    if (!send) {
        SimpleMapi::freeLibrary(library);
        return 1001;
    }

    // A path cut to fit its buffer would name another file, maybe an existing
    // one: such an attachment counts as not found and nothing is sent.
    const QByteArray path = attachmentPath.toUtf8();
    if (path.size() > PathBufferSize - 1) {
        SimpleMapi::freeLibrary(library);
        return static_cast<int>(SimpleMapi::MAPI_E_ATTACHMENT_NOT_FOUND);
    }

    char subjectBuffer[SubjectBufferSize] = {};
    char noteBuffer[NoteBufferSize] = {};
    char nameBuffer[NameBufferSize] = {};
    char pathBuffer[PathBufferSize] = {};
    char fileNameBuffer[NameBufferSize] = {};
    fillBuffer(subjectBuffer, SubjectBufferSize, subject.toUtf8());
    fillBuffer(noteBuffer, NoteBufferSize, body.toUtf8());
    fillBuffer(nameBuffer, NameBufferSize, recipient.toUtf8());

    MapiRecipDesc recip = {};
    recip.recipClass = SimpleMapi::MAPI_TO;
    recip.name = nameBuffer;

    MapiFileDesc file = {};
    MapiMessage message = {};
    message.subject = subjectBuffer;
    message.noteText = noteBuffer;
    message.recipCount = 1;
    message.recips = &recip;
    if (!attachmentPath.isEmpty()) {
        fillBuffer(pathBuffer, PathBufferSize, path);
        fillBuffer(fileNameBuffer, NameBufferSize, QFileInfo(attachmentPath).fileName().toUtf8());
        file.position = 0;
        file.pathName = pathBuffer;
        file.fileName = fileNameBuffer;
        message.fileCount = 1;
        message.files = &file;
    }

    const std::uint32_t flags =
        SimpleMapi::MAPI_LOGON_UI | SimpleMapi::MAPI_NEW_SESSION | SimpleMapi::MAPI_DIALOG;
    const std::uint32_t sent = send(0, 0, &message, flags, 0);
    SimpleMapi::freeLibrary(library);
    return static_cast<int>(sent);
}
