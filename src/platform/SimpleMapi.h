#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Simple MAPI as the mail hand-off needs it: the message records, the result
// codes and flags with their documented values, and a library loader. The
// library "MAPI32.dll" is served by the desktop's mail client through
// xdg-email; it loads only while an xdg-email is found on PATH.
struct MapiRecipDesc {
    std::uint32_t reserved;
    std::uint32_t recipClass;
    char *name;
    char *address;
    std::uint32_t entryIdSize;
    void *entryId;
};

struct MapiFileDesc {
    std::uint32_t reserved;
    std::uint32_t flags;
    std::uint32_t position;
    char *pathName;
    char *fileName;
    void *fileType;
};

struct MapiMessage {
    std::uint32_t reserved;
    char *subject;
    char *noteText;
    char *messageType;
    char *dateReceived;
    char *conversationId;
    std::uint32_t flags;
    MapiRecipDesc *originator;
    std::uint32_t recipCount;
    MapiRecipDesc *recips;
    std::uint32_t fileCount;
    MapiFileDesc *files;
};

using MapiSendMailFn = std::uint32_t (*)(std::uintptr_t session, std::uintptr_t uiParam,
                                         MapiMessage *message, std::uint32_t flags,
                                         std::uint32_t reserved);

namespace SimpleMapi {

constexpr std::uint32_t MAPI_TO = 1;

constexpr std::uint32_t MAPI_LOGON_UI = 0x01;
constexpr std::uint32_t MAPI_NEW_SESSION = 0x02;
constexpr std::uint32_t MAPI_DIALOG = 0x08;

constexpr std::uint32_t SUCCESS_SUCCESS = 0;
constexpr std::uint32_t MAPI_USER_ABORT = 1;
constexpr std::uint32_t MAPI_E_FAILURE = 2;
constexpr std::uint32_t MAPI_E_LOGON_FAILURE = 3;
constexpr std::uint32_t MAPI_E_ATTACHMENT_NOT_FOUND = 11;
constexpr std::uint32_t MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
constexpr std::uint32_t MAPI_E_UNKNOWN_RECIPIENT = 14;
constexpr std::uint32_t MAPI_E_BAD_RECIPTYPE = 15;
constexpr std::uint32_t MAPI_E_NOT_SUPPORTED = 26;

// An open library; null stands for a failed load.
struct Library;

Library *loadLibrary(const QString &fileName);
void *getProcAddress(Library *library, const char *name);
void freeLibrary(Library *library);

// Test seam: when set, getProcAddress asks the resolver instead of the
// library's own table (a null answer is a missing export). Null restores it.
using ExportResolver = void *(*)(const QByteArray &name);
void setExportResolver(ExportResolver resolver);

} // namespace SimpleMapi
