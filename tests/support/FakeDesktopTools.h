#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Stand-ins for the desktop's "xdg-email" (the mail client) and "xdg-open"
// (the system browser), first on PATH while this object lives, so a run
// finds them where it finds the real ones. Each call records its arguments
// and a copy of every file given with --attach, then exits with the code
// set for its tool (0 unless told otherwise). A call is recorded only once
// it is complete; nothing keeps running after it.
//
//   FakeDesktopTools tools;
//   tools.setExitCode("xdg-email", 1);     // the mail client abandons the message
//   ... run ...
//   QVERIFY(tools.waitForCalls("xdg-open", 1));
//   QCOMPARE(tools.calls("xdg-open")[0].arguments, QStringList{"file:///..."});
class FakeDesktopTools {
public:
    struct Call {
        QStringList arguments;
        QList<QByteArray> attachments; // the files given with --attach, as they were
    };

    FakeDesktopTools();
    ~FakeDesktopTools();
    FakeDesktopTools(const FakeDesktopTools &) = delete;
    FakeDesktopTools &operator=(const FakeDesktopTools &) = delete;

    bool isValid() const { return mValid; }
    QString folder() const { return mDir.path(); }

    void setExitCode(const QString &tool, int code);
    // Finished calls of the tool, in the order they began.
    QList<Call> calls(const QString &tool) const;
    // Spins the event loop until count calls of the tool have finished.
    bool waitForCalls(const QString &tool, int count, int timeoutMs = 5000) const;

private:
    QTemporaryDir mDir;
    QByteArray mPreviousPath;
    bool mValid = false;
};
