#include "FakeDesktopTools.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

const char *const kTools[] = {"xdg-email", "xdg-open"};

QByteArray shellQuoted(const QString &text) {
    QByteArray quoted = QFile::encodeName(text);
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

// One folder per call, named by the time it began; renamed from ".part"
// once every argument is written, so a reader never sees half a call.
QByteArray script(const QString &folder, const char *tool) {
    return "#!/bin/sh\n"
           "# A stand-in for " +
           QByteArray(tool) +
           " in the wizard's tests: records this call and exits.\n"
           "dir=" +
           shellQuoted(folder) + "\ntool=" + QByteArray(tool) +
           "\n"
           "call=\"$dir/calls/$tool-$(date +%s%N)-$$\"\n"
           "mkdir \"$call.part\" || exit 70\n"
           "i=0\n"
           "attach=0\n"
           "for arg in \"$@\"; do\n"
           "  i=$((i + 1))\n"
           "  printf '%s' \"$arg\" > \"$call.part/arg$i\"\n"
           "  if [ \"$attach\" = 1 ]; then cp -- \"$arg\" \"$call.part/attach$i\" 2>/dev/null; fi\n"
           "  if [ \"$arg\" = --attach ]; then attach=1; else attach=0; fi\n"
           "done\n"
           "mv \"$call.part\" \"$call\"\n"
           "code=0\n"
           "if [ -f \"$dir/$tool.exit\" ]; then code=$(cat \"$dir/$tool.exit\"); fi\n"
           "exit \"$code\"\n";
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

FakeDesktopTools::FakeDesktopTools() {
    const QString bin = mDir.filePath(QStringLiteral("bin"));
    if (!mDir.isValid() || !QDir().mkpath(bin) ||
        !QDir().mkpath(mDir.filePath(QStringLiteral("calls"))))
        return;
    for (const char *tool : kTools) {
        QFile file(bin + QLatin1Char('/') + QLatin1String(tool));
        if (!file.open(QIODevice::WriteOnly) || file.write(script(mDir.path(), tool)) < 0)
            return;
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    mPreviousPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) +
                        (mPreviousPath.isEmpty() ? QByteArray() : ':' + mPreviousPath));
    mValid = true;
}

FakeDesktopTools::~FakeDesktopTools() {
    if (mValid)
        qputenv("PATH", mPreviousPath);
}

void FakeDesktopTools::setExitCode(const QString &tool, int code) {
    QFile file(mDir.filePath(tool + QStringLiteral(".exit")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::number(code));
}

QList<FakeDesktopTools::Call> FakeDesktopTools::calls(const QString &tool) const {
    QDir folder(mDir.filePath(QStringLiteral("calls")));
    QStringList names =
        folder.entryList({tool + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) { return n.endsWith(QLatin1String(".part")); }),
                names.end());
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(names.begin(), names.end(), numeric);
    QList<Call> calls;
    for (const QString &name : names) {
        const QDir call(folder.filePath(name));
        Call c;
        for (int i = 1; call.exists(QStringLiteral("arg%1").arg(i)); ++i) {
            c.arguments << QString::fromUtf8(
                readAll(call.filePath(QStringLiteral("arg%1").arg(i))));
            const QString attachment = call.filePath(QStringLiteral("attach%1").arg(i));
            if (QFile::exists(attachment))
                c.attachments << readAll(attachment);
        }
        calls << c;
    }
    return calls;
}

bool FakeDesktopTools::waitForCalls(const QString &tool, int count, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (calls(tool).size() < count && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return calls(tool).size() >= count;
}
