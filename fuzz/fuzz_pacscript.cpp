// Arbitrary script text as a proxy auto-configuration script. Besides crashes
// it stops when a run outlasts its time limit by more than a margin, since a
// downloaded script must never hold the wizard longer than that.

#include "FuzzSupport.h"

#include "platform/PacScript.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTimer>

namespace {
const int kLimitMs = 500;
const int kMarginMs = 1500;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    wzfuzz::startApplication(argc, argv, false);
    // Names are answered here, never by the system's resolver: a name that
    // ends in ".slow" answers after the time limit, ".none" never, the rest
    // at once with a loopback address.
    WZPacScript::setLookupForTest(
        [](const QString &name, const QObject *context, WZPacScript::Answer answer) {
            QHostInfo info;
            info.setHostName(name);
            info.setAddresses({QHostAddress(QStringLiteral("127.0.0.2"))});
            if (name.endsWith(QLatin1String(".none")))
                return;
            if (name.endsWith(QLatin1String(".slow")))
                QTimer::singleShot(kLimitMs * 2, context, [answer, info] { answer(info); });
            else
                answer(info);
        });
    WZPacScript::setNowForTest(QDateTime(QDate(2027, 3, 3), QTime(14, 30), Qt::UTC));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString script = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QElapsedTimer timer;
    timer.start();
    QString answer;
    if (WZPacScript::findProxyForUrl(script, QStringLiteral("http://www.morvane.com/"),
                                     QStringLiteral("www.morvane.com"), &answer, kLimitMs))
        WZPacScript::toProxyList(answer);
    if (timer.elapsed() > kLimitMs + kMarginMs)
        wzfuzz::fail("the script outlasted its time limit", script);
    return 0;
}
