#include "platform/SimpleMapi.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace SimpleMapi {

// Nothing to hold: the send function finds the mail program itself.
struct Library {};

namespace {

ExportResolver gExportResolver = nullptr;

QString findMailProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

QString text(const char *s) {
    return s ? QString::fromUtf8(s) : QString();
}

QString recipientText(const MapiRecipDesc &r) {
    const QString address = text(r.address);
    return address.isEmpty() ? text(r.name) : address;
}

// A mail client may build a command line from the address: xdg-email's
// Thunderbird path puts it between single quotes in a comma-separated list of
// fields. The recipient comes from a page, so it must be one plain address.
bool isPlainAddress(const QString &address) {
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('\'') ||
            c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            return false;
    }
    return true;
}

// Runs the mail program to its end in a nested event loop, so that timers
// and the browser keep running while its compose window is open. Input to
// the wizard waits, as it would behind the client's modal dialog.
bool runToEnd(QProcess &process) {
    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failedToStart = true;
        loop.quit();
    });
    process.start();
    // A failed fork is reported inside start itself.
    if (!failedToStart && process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !failedToStart;
}

// xdg-email's own exit codes: 1 syntax, 2 file missing, 3 no tool for the
// job, 4 action failed, 5 file not readable.
std::uint32_t resultFromExitCode(int code) {
    switch (code) {
    case 0:
        return SUCCESS_SUCCESS;
    case 2:
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    case 3:
        return MAPI_E_LOGON_FAILURE; // no mail client to hand the message to
    case 5:
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default:
        return MAPI_E_FAILURE;
    }
}

std::uint32_t sendMail(std::uintptr_t, std::uintptr_t, MapiMessage *message, std::uint32_t flags,
                       std::uint32_t) {
    if (!message)
        return MAPI_E_FAILURE;
    // The desktop's client always opens its compose window; it cannot send unseen.
    if (!(flags & MAPI_DIALOG))
        return MAPI_E_NOT_SUPPORTED;
    const QString program = findMailProgram();
    if (program.isEmpty())
        return MAPI_E_LOGON_FAILURE;

    // Every text is an option's value or part of a mailto: address that we
    // encode ourselves, so no text can turn into an option or add fields.
    // Our texts are UTF-8 whatever the locale; without this xdg-email reads
    // them in the locale's charset and drops what does not fit.
    QStringList args{QStringLiteral("--utf8")};
    QStringList to;
    for (std::uint32_t i = 0; message->recips && i < message->recipCount; ++i) {
        const MapiRecipDesc &r = message->recips[i];
        const QString who = recipientText(r);
        if (who.isEmpty())
            continue;
        // The hand-off addresses its one recipient directly; nothing else is served.
        if (r.recipClass != MAPI_TO)
            return MAPI_E_BAD_RECIPTYPE;
        if (!isPlainAddress(who))
            return MAPI_E_UNKNOWN_RECIPIENT;
        to << QString::fromLatin1(QUrl::toPercentEncoding(who, "@"));
    }
    // xdg-email refuses empty values, so empty texts are left out.
    const QString subject = text(message->subject);
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    const QString body = text(message->noteText);
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    for (std::uint32_t i = 0; message->files && i < message->fileCount; ++i) {
        const QString path = text(message->files[i].pathName);
        if (path.isEmpty())
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        args << QStringLiteral("--attach") << path;
    }
    if (!to.isEmpty())
        args << QStringLiteral("mailto:") + to.join(QLatin1Char(','));

    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!runToEnd(process))
        return MAPI_E_FAILURE;
    // Killed rather than finished: the hand-off was broken off.
    if (process.exitStatus() == QProcess::CrashExit)
        return MAPI_USER_ABORT;
    return resultFromExitCode(process.exitCode());
}

} // namespace

Library *loadLibrary(const QString &fileName) {
    if (fileName.compare(QLatin1String("MAPI32.dll"), Qt::CaseInsensitive) != 0)
        return nullptr;
    if (findMailProgram().isEmpty())
        return nullptr;
    return new Library;
}

void *getProcAddress(Library *library, const char *name) {
    if (!library || !name)
        return nullptr;
    const QByteArray symbol(name);
    if (gExportResolver)
        return gExportResolver(symbol);
    if (symbol == "MAPISendMail")
        return reinterpret_cast<void *>(&sendMail);
    return nullptr;
}

void freeLibrary(Library *library) {
    delete library;
}

void setExportResolver(ExportResolver resolver) {
    gExportResolver = resolver;
}

} // namespace SimpleMapi
