// The connectivity probe against fakes on loopback: the interface table and
// the clock come from the probe's seams, servers and proxies from
// FakeHttpProxy. No test reaches beyond 127.0.0.1.
#include "DialogWatcher.h"
#include "FakeHttpProxy.h"
#include "MarkingTranslator.h"

#include "core/WizardContext.h"
#include "net/ProbeEnvironment.h"
#include "platform/InternetSettings.h"
#include "platform/WinHttpProxy.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Both flags are needed for an interface to count as usable; noInterfaceUp() takes them away one
// after the other.
const int UpRunning = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
// Up and running, yet not enough to be online: a table with this entry alone means offline.
const WZInterfaceEntry Loopback{QStringLiteral("00:00:00:00:00:00"),
                                UpRunning | QNetworkInterface::IsLoopBack};
// The one entry that makes the default table count as online. The 02 at the start marks a locally
// administered address, so it belongs to no manufacturer's range.
const WZInterfaceEntry Ethernet{QStringLiteral("02:00:00:00:00:01"),
                                UpRunning | QNetworkInterface::CanBroadcast};
// Sent to the fake proxy as text in the CONNECT request. Names under .test are reserved for
// testing.
const QString TunnelHost = QStringLiteral("probe.test");

// The system picks a free port, and once it is closed a connection to it is refused at once. This
// gives a quick failure, unlike FullListenQueue, which gives none.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort(); // closed again when server goes
}

// A port on 127.0.0.1 whose queue of connections is full: a further
// connection attempt gets no answer and stays in its connecting state.
class FullListenQueue {
public:
    // Binding to port 0 lets the system choose; getsockname then writes the chosen port into
    // address, which the fillers need for their connect. A failure ends the whole run through
    // qFatal, as a constructor has no result to report.
    FullListenQueue() {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(mListener, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
            ::listen(mListener, 0) != 0 ||
            ::getsockname(mListener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            qFatal("cannot listen on loopback");
        mPort = ntohs(address.sin_port);
        // Never accepted: these fill the queue.
        for (int &filler : mFillers) {
            // Non-blocking, because a connect on a full queue would otherwise hold up the
            // constructor itself. With a backlog of 0 Linux takes one waiting connection, so three
            // fillers are more than enough.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr *>(&address), size);
        }
        // Gives the handshakes time to settle, so the queue is full before a test uses the port.
        QTest::qWait(50);
    }
    // The fillers must stay open until here: they are what occupies the queue.
    ~FullListenQueue() {
        for (int filler : mFillers)
            ::close(filler);
        ::close(mListener);
    }
    // The object owns its descriptors; a copy would close them a second time.
    FullListenQueue(const FullListenQueue &) = delete;
    FullListenQueue &operator=(const FullListenQueue &) = delete;
    quint16 port() const { return mPort; }

private:
    int mListener = -1;
    int mFillers[3] = {-1, -1, -1};
    quint16 mPort = 0;
};

// The directory macro is a string literal joined to "/net/" at compile time. A missing file ends
// the run, so callers need not check for empty data.
QByteArray fixture(const char *name) {
    QFile file(QStringLiteral(WZ_TEST_FIXTURES_DIR "/net/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}
} // namespace

// Lets a list of interfaces travel through QVariant, which is how QTest passes column values to
// QFETCH. It must stand outside the anonymous namespace and before the first use.
Q_DECLARE_METATYPE(QList<WZInterfaceEntry>)

class TestConnectivity : public QObject {
    Q_OBJECT
    QList<WZInterfaceEntry> mInterfaces;
    // The clock seam set in init() reads this member at each call, so assigning to it moves the
    // probe's time without any waiting.
    WZClockReading mNow;
    QSslConfiguration mDefaultSsl;

    // Both parts of the clock move on together, as real time does.
    void advance(int seconds) {
        // The time of day wraps at midnight, while the millisecond count just grows.
        mNow = {mNow.timeOfDay.addSecs(seconds), mNow.monotonicMs + seconds * 1000};
    }

    // Mode 0 sends the probe straight to the direct target. Detection has to run before
    // testConnectivity(), and it reads the test values, so these are set first.
    void detectWithoutProxy(CWizardContext &context) {
        WZInternetSettings::setTestValues({});
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), 0);
    }
    // Mode 1 makes the probe ask this proxy for a tunnel. The tunnel host is replaced by a fixed
    // name so that tests can compare the CONNECT target exactly.
    void detectManualProxy(CWizardContext &context, quint16 port) {
        WZInternetSettings::setTestValues(
            {{"ProxyEnable", 1}, {"ProxyServer", QStringLiteral("127.0.0.1:%1").arg(port)}});
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), 1);
        WZProbeEnvironment::setTunnelHost(TunnelHost);
    }
    // Plays the user. The fields are found by object name, which makes the names part of what the
    // tests rely on. click() acts at once, so the dialog is accepted before this returns.
    static void fillAndConfirm(QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("IDS_UserName"))
            ->setText(QStringLiteral("alice"));
        dialog->findChild<QLineEdit *>(QStringLiteral("IDS_Password"))
            ->setText(QStringLiteral("s3cret"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    }

private slots:
    // Taken once, before secureFallback() adds its own authority to the process-wide default;
    // cleanup() puts it back.
    void initTestCase() { mDefaultSsl = QSslConfiguration::defaultConfiguration(); }

    void init() {
        mInterfaces = {Loopback, Ethernet};
        // The monotonic part counts from an arbitrary start, as a real one does.
        mNow = {QTime(10, 0, 0), 987654321};
        // Comes first, because it would also discard the seams set below.
        WZProbeEnvironment::resetAll();
        // The source returns the member as it is when asked, so a test changes the network by
        // assigning to mInterfaces.
        WZProbeEnvironment::setInterfaceSource([this] { return mInterfaces; });
        WZProbeEnvironment::setClock([this] { return mNow; });
        // Should a test forget its target, the probe still stays on loopback.
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), closedPort());
        WZWinHttp::resetForTest();
        // As a fresh process starts; proxy discovery decides what is used.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }

    void cleanup() {
        WZProbeEnvironment::resetAll();
        WZInternetSettings::clearTestValues();
        WZWinHttp::resetForTest();
        // Besides setting "no proxy", this drops an application proxy factory and the use of the
        // system's settings, so nothing of either reaches the next test.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QSslConfiguration::setDefaultConfiguration(mDefaultSsl);
    }

    // Each row misses one condition: a non-loopback entry, the up flag, the running flag or
    // validity. The address stays the same, so the entry is not turned down for that.
    void noInterfaceUp_data() {
        QTest::addColumn<QList<WZInterfaceEntry>>("interfaces");
        QTest::newRow("only loopback") << QList<WZInterfaceEntry>{Loopback};
        QTest::newRow("ethernet down")
            << QList<WZInterfaceEntry>{Loopback, {Ethernet.hardwareAddress, 0}};
        QTest::newRow("up but not running") << QList<WZInterfaceEntry>{
            Loopback, {Ethernet.hardwareAddress, QNetworkInterface::IsUp}};
        QTest::newRow("not valid")
            << QList<WZInterfaceEntry>{Loopback, {Ethernet.hardwareAddress, UpRunning, false}};
    }
    void noInterfaceUp() {
        QFETCH(QList<WZInterfaceEntry>, interfaces);
        FakeHttpProxy server;
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), server.port());
        CWizardContext context;
        detectWithoutProxy(context);
        DialogWatcher watcher;

        // A good probe first, so "offline" must come from the table alone.
        QVERIFY(context.testConnectivity());
        // The probe may return before the fake has handled the connection, so the count is waited
        // for.
        QTRY_COMPARE(server.connectionCount(), 1);
        const int dialogsBefore = watcher.dialogs();

        mInterfaces = interfaces;
        QVERIFY(!context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 0);
        // Offline by the table gives connectivity 0 without being a failed test: no probe was
        // made, so there is no failure to report.
        QVERIFY(!context.isLastTestFailed());
        QCOMPARE(watcher.dialogs(), dialogsBefore);
        // A connection made by mistake would take a moment to be counted; without this pause the
        // next check could pass too early.
        QTest::qWait(50);
        QCOMPARE(server.connectionCount(), 1);

        // The offline table was kept, so the interfaces coming back probe anew.
        mInterfaces = {Loopback, Ethernet};
        QVERIFY(context.testConnectivity());
        QTRY_COMPARE(server.connectionCount(), 2);
        QCOMPARE(watcher.stuck, 0);
    }

    void noInterfaceUpKeepsTheLastFailure() {
        CWizardContext context;
        detectWithoutProxy(context);
        DialogWatcher watcher;
        // No server is set, so this goes to the closed port from init() and fails at 10:00:00.
        QVERIFY(!context.testConnectivity());
        QVERIFY(context.isLastTestFailed());
        const int dialogs = watcher.waitDialogs;

        // Well past the 30 seconds after which a failure is tried again, so the missing probe is
        // due to the empty table. The old failure and its time must survive that answer.
        advance(60);
        mInterfaces = {Loopback};
        QVERIFY(!context.testConnectivity());
        QVERIFY(context.isLastTestFailed());
        QCOMPARE(context.getLastFailureTime(), QTime(10, 0, 0));
        QCOMPARE(watcher.waitDialogs, dialogs);
    }

    void directProbeIsCachedUntilInterfacesChange() {
        FakeHttpProxy server;
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), server.port());
        CWizardContext context;
        detectWithoutProxy(context);
        DialogWatcher watcher;

        QVERIFY(context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 1);
        QVERIFY(!context.isLastTestFailed());
        // The source text itself, as no translator is installed here.
        QCOMPARE(watcher.waitTexts, QStringList{QStringLiteral("Please wait...")});
        QTRY_COMPARE(server.connectionCount(), 1);

        // Unchanged table: the cached answer, no traffic, no dialog.
        QVERIFY(context.testConnectivity());
        QTest::qWait(50);
        QCOMPARE(server.connectionCount(), 1);
        QCOMPARE(watcher.waitDialogs, 1);

        // A cable plugged in: new flags force a probe right away.
        mInterfaces[1].flags |= QNetworkInterface::CanMulticast;
        QVERIFY(context.testConnectivity());
        QTRY_COMPARE(server.connectionCount(), 2);
        QCOMPARE(watcher.waitDialogs, 2);

        // A later interface with the same address replaces the earlier one:
        // the table still holds the flags of the last probe, so no new probe.
        const int probed = mInterfaces[1].flags;
        // The list now holds the same address twice: first with changed flags, then with the
        // probed ones. Were the first entry to win, the flags would differ and a third connection
        // would appear.
        mInterfaces[1].flags = UpRunning;
        mInterfaces.append({Ethernet.hardwareAddress, probed});
        QVERIFY(context.testConnectivity());
        QTest::qWait(50);
        QCOMPARE(server.connectionCount(), 2);
        QCOMPARE(watcher.waitDialogs, 2);

        // reset forgets the answer and the table.
        context.reset();
        // -1 means not tested, as distinct from 0 for offline and 1 for online.
        QCOMPARE(context.getConnectivity(), -1);
        QVERIFY(context.testConnectivity());
        QTRY_COMPARE(server.connectionCount(), 3);
        QCOMPARE(watcher.stuck, 0);
    }

    // The table is read again only when the kernel has reported a change;
    // until then the one kept from the last read answers, also "offline".
    void interfacesReadAgainOnlyAfterAReport() {
        FakeHttpProxy server;
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), server.port());
        int reads = 0;
        // Plays the kernel's count of reported changes: as long as the value stays the same, the
        // kept table may be used.
        quint64 reports = 7;
        WZProbeEnvironment::setInterfaceSource([&] {
            ++reads;
            return mInterfaces;
        });
        // Needed because a replaced source otherwise gets a new generation at every question, as
        // interfaceGeneration() shows, and the table would be read each time.
        WZProbeEnvironment::setInterfaceGeneration([&] { return reports; });
        CWizardContext context;
        detectWithoutProxy(context);
        DialogWatcher watcher;

        QVERIFY(context.testConnectivity());
        QCOMPARE(reads, 1);
        QTRY_COMPARE(server.connectionCount(), 1);

        // Nothing reported: the cached answer, without reading.
        mInterfaces[1].flags |= QNetworkInterface::CanMulticast;
        // The flags have changed, but with no report the probe cannot know; the answer and the
        // number of reads stay as they were.
        QVERIFY(context.testConnectivity());
        QCOMPARE(reads, 1);
        QTest::qWait(50);
        QCOMPARE(server.connectionCount(), 1);

        // Reported: read, the new flags found, a probe.
        ++reports;
        QVERIFY(context.testConnectivity());
        QCOMPARE(reads, 2);
        QTRY_COMPARE(server.connectionCount(), 2);

        ++reports;
        mInterfaces = {Loopback};
        QVERIFY(!context.testConnectivity());
        QCOMPARE(reads, 3);
        // Asked again without a new report, offline is answered from the kept table as well, so
        // reads stays at 3.
        QVERIFY(!context.testConnectivity());
        QCOMPARE(reads, 3);
        QCOMPARE(context.getConnectivity(), 0);

        // reset forgets the table, and another context has none of its own.
        mInterfaces = {Loopback, Ethernet};
        context.reset();
        QVERIFY(context.testConnectivity());
        QCOMPARE(reads, 4);
        QTRY_COMPARE(server.connectionCount(), 3);
        CWizardContext other;
        detectWithoutProxy(other);
        QVERIFY(other.testConnectivity());
        QCOMPARE(reads, 5);
        // Four probes showed the dialog: the first, the one after new flags, the one after reset
        // and the one of the other context. The two offline answers showed none.
        QCOMPARE(watcher.waitDialogs, 4);
        QCOMPARE(watcher.stuck, 0);
    }

    // The machine's own table holds while the kernel reports nothing; a
    // replaced source, which the kernel knows nothing of, is read every time.
    void interfaceGeneration() {
        // Removes the source set by init(), so the first two readings concern the machine's real
        // table.
        WZProbeEnvironment::resetAll();
        const quint64 first = WZProbeEnvironment::interfaceGeneration();
        QVERIFY(first != 0);
        QCOMPARE(WZProbeEnvironment::interfaceGeneration(), first);
        WZProbeEnvironment::setInterfaceSource([this] { return mInterfaces; });
        const quint64 replaced = WZProbeEnvironment::interfaceGeneration();
        QVERIFY(replaced != 0);
        // Two questions in a row give different values, so a table read from a replaced source is
        // out of date at once.
        QVERIFY(WZProbeEnvironment::interfaceGeneration() != replaced);
    }

    void failedProbeIsRetriedAfterThirtySeconds() {
        CWizardContext context;
        detectWithoutProxy(context);
        DialogWatcher watcher;

        // Fails against the closed port, as no server has been set yet.
        QVERIFY(!context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 0);
        QVERIFY(context.isLastTestFailed());
        QCOMPARE(context.getLastFailureTime(), QTime(10, 0, 0));
        const int dialogs = watcher.waitDialogs;

        // The network comes back, but within 30 s the failure is kept.
        FakeHttpProxy server;
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), server.port());
        advance(29);
        QVERIFY(!context.testConnectivity());
        QCOMPARE(context.getLastFailureTime(), QTime(10, 0, 0));
        QTest::qWait(50);
        QCOMPARE(server.connectionCount(), 0);
        QCOMPARE(watcher.waitDialogs, dialogs);

        // 29 + 1 makes exactly 30 seconds, and the probe runs: the limit itself counts as passed.
        advance(1);
        QVERIFY(context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 1);
        QVERIFY(!context.isLastTestFailed());
        // The time moves on with a successful probe too, so despite its name this is not proof of
        // a failure; isLastTestFailed() tells that.
        QCOMPARE(context.getLastFailureTime(), QTime(10, 0, 30));
        QTRY_COMPARE(server.connectionCount(), 1);
        QCOMPARE(watcher.stuck, 0);
    }

    // The 30 seconds are measured on the monotonic clock: the time of day
    // may wrap at midnight or be set back or forward in between.
    void recheckWhateverTheTimeOfDay_data() {
        QTest::addColumn<QTime>("failedAt");
        QTest::addColumn<QTime>("askedAt");
        QTest::addColumn<int>("secondsPassed");
        QTest::addColumn<bool>("probedAgain");
        // From 23:59:50, 30 seconds lead to 00:00:20, which as times of day looks like a step back
        // of almost a day. The next row stops one second short and must still get the cached
        // failure.
        QTest::newRow("30 s across midnight") << QTime(23, 59, 50) << QTime(0, 0, 20) << 30 << true;
        QTest::newRow("29 s across midnight")
            << QTime(23, 59, 50) << QTime(0, 0, 19) << 29 << false;
        // The time of day goes back by 59 min 30 s although 30 seconds have passed, so the probe
        // must run. The last row is the reverse: an hour and 10 s by the time of day, but 10 real
        // seconds, so it must not.
        QTest::newRow("clock set back an hour, 30 s later")
            << QTime(10, 0, 0) << QTime(9, 0, 30) << 30 << true;
        QTest::newRow("clock set forward an hour, 10 s later")
            << QTime(10, 0, 0) << QTime(11, 0, 10) << 10 << false;
    }
    void recheckWhateverTheTimeOfDay() {
        QFETCH(QTime, failedAt);
        QFETCH(QTime, askedAt);
        QFETCH(int, secondsPassed);
        QFETCH(bool, probedAgain);
        mNow.timeOfDay = failedAt;
        CWizardContext context;
        detectWithoutProxy(context);
        DialogWatcher watcher;
        QVERIFY(!context.testConnectivity());
        QCOMPARE(context.getLastFailureTime(), failedAt);

        FakeHttpProxy server;
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), server.port());
        // Sets the two parts apart from each other, which advance() cannot do.
        mNow = {askedAt, mNow.monotonicMs + secondsPassed * 1000};
        QCOMPARE(context.testConnectivity(), probedAgain);
        // A cached answer leaves the old time in place; a new probe stores the time of day at
        // which it ran.
        QCOMPARE(context.getLastFailureTime(), probedAgain ? askedAt : failedAt);
        QTest::qWait(50);
        QCOMPARE(server.connectionCount(), probedAgain ? 1 : 0);
        QCOMPARE(watcher.stuck, 0);
    }

    void retestProbesWhateverTheCacheHolds_data() {
        QTest::addColumn<bool>("upBefore");
        QTest::addColumn<bool>("upNow");
        QTest::newRow("online, gone 5 s later") << true << false;
        QTest::newRow("offline, back 5 s later") << false << true;
        QTest::newRow("online, still online") << true << true;
    }
    // The customer's own retry probes at once, where testConnectivity would
    // answer from its cache; what it finds is then the cached answer.
    void retestProbesWhateverTheCacheHolds() {
        QFETCH(bool, upBefore);
        QFETCH(bool, upNow);
        FakeHttpProxy server;
        const quint16 closed = closedPort();
        // Switches between a listening and a closed port while the interface table stays the same,
        // so the cache has no reason of its own to expire.
        const auto target = [&](bool up) {
            WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"),
                                                up ? server.port() : closed);
        };
        CWizardContext context;
        detectWithoutProxy(context);
        DialogWatcher watcher;
        target(upBefore);
        QCOMPARE(context.testConnectivity(), upBefore);
        QTRY_COMPARE(server.connectionCount(), upBefore ? 1 : 0);

        target(upNow);
        // Five seconds are within the 30 a failure is kept, so testConnectivity() still gives the
        // old answer, right before the retest finds the new one.
        advance(5);
        QCOMPARE(context.testConnectivity(), upBefore);
        QCOMPARE(context.retestConnectivity(), upNow);
        QCOMPARE(context.getConnectivity(), upNow ? 1 : 0);
        QCOMPARE(context.isLastTestFailed(), !upNow);
        // One connection for each probe made while the server was the target: 1, 1 and 2 for the
        // three rows. The cached calls add none.
        const int connections = (upBefore ? 1 : 0) + (upNow ? 1 : 0);
        QTRY_COMPARE(server.connectionCount(), connections);
        QCOMPARE(context.testConnectivity(), upNow);
        QTest::qWait(50);
        QCOMPARE(server.connectionCount(), connections);
        QCOMPARE(watcher.stuck, 0);
    }

    void waitTextIsTranslated() {
        FakeHttpProxy server;
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), server.port());
        CWizardContext context;
        detectWithoutProxy(context);
        // In place before the probe, so the dialog's text is looked up through it. The answer
        // shows context, source text and disambiguation, and a change to any of these would lose
        // existing translations.
        MarkingTranslator translator;
        DialogWatcher watcher;
        QVERIFY(context.testConnectivity());
        QCOMPARE(watcher.waitTexts,
                 QStringList{QStringLiteral("[QObject|Please wait...|IDS_WaitForConnectToHost]")});
    }

    // When a failed probe gives up: the time of failure when the connection
    // or the fallback failed, the probe's start when the wait after the
    // dialog found nothing. The clock moves on with every reading.
    void failureTime_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("credentialDialogs");
        QTest::addColumn<QTime>("failureTime");
        QTest::newRow("direct connection refused") << "refused" << 0 << QTime(10, 0, 5);
        QTest::newRow("fallback not sent") << "fallback" << 0 << QTime(10, 0, 5);
    }
    void failureTime() {
        QFETCH(QString, setup);
        QFETCH(int, credentialDialogs);
        QFETCH(QTime, failureTime);
        FakeHttpProxy proxy(setup == QLatin1String("fallback") ? FakeHttpProxy::Mode::Refuse
                                                               : FakeHttpProxy::Mode::RequireBasic);
        CWizardContext context;
        if (setup == QLatin1String("fallback")) {
            // The proxy refuses both tunnels, so this name is passed to it as text and nothing is
            // sent there.
            WZProbeEnvironment::setSecureTarget(QStringLiteral("secure.wz.test"), 443);
            detectManualProxy(context, proxy.port());
        } else {
            detectWithoutProxy(context);
        }
        // Each reading returns the current time and then moves it on by 5 seconds, so the time
        // kept tells which reading it came from: 10:00:00 is the first, 10:00:05 the second. It is
        // installed after detection, so that readings count from the probe.
        WZProbeEnvironment::setClock([this] {
            const WZClockReading now = mNow;
            advance(5);
            return now;
        });
        DialogWatcher watcher;

        QVERIFY(!context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 0);
        QVERIFY(context.isLastTestFailed());
        QCOMPARE(context.getLastFailureTime(), failureTime);
        QCOMPARE(watcher.credentialDialogs, credentialDialogs);
        QCOMPARE(watcher.stuck, 0);
    }

    void closingTheWaitDialogIsAFailure() {
        // A host that never answers keeps the probe waiting; the user
        // closes the dialog.
        FullListenQueue unanswered;
        CWizardContext context;
        detectWithoutProxy(context);
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), unanswered.port());
        DialogWatcher watcher;
        // The watcher rejects the dialog 50 ms after it is shown, long before its five-second
        // check would count it as stuck.
        watcher.closeWaitDialog = true;

        QVERIFY(!context.testConnectivity());
        QCOMPARE(watcher.waitDialogs, 1);
        QCOMPARE(watcher.stuck, 0);
        QVERIFY(context.isLastTestFailed());
        QCOMPARE(context.getConnectivity(), 0);
    }

    // The host's own proxy settings, changed after the run found its proxy,
    // do not steer the probe: it goes through the run's proxy alone.
    void probeKeepsToTheRunsProxy_data() {
        QTest::addColumn<bool>("hostFactory");
        QTest::newRow("host's application proxy") << false;
        QTest::newRow("host's proxy factory") << true;
    }
    void probeKeepsToTheRunsProxy() {
        QFETCH(bool, hostFactory);
        // Both proxies accept tunnels, so a probe taking the wrong way would succeed as well. The
        // connection counts are what tells them apart.
        FakeHttpProxy runs(FakeHttpProxy::Mode::Accept);
        FakeHttpProxy hosts(FakeHttpProxy::Mode::Accept);
        CWizardContext context;
        detectManualProxy(context, runs.port());
        const QNetworkProxy hostProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                      hosts.port());
        // Counts how often it is asked. A query alone would show that the host's settings were
        // consulted, even if the proxy it returned went unused.
        struct HostFactory : QNetworkProxyFactory {
            QNetworkProxy proxy;
            int *queries;
            QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &) override {
                ++*queries;
                return {proxy};
            }
        };
        int queries = 0;
        if (hostFactory) {
            auto *factory = new HostFactory;
            factory->proxy = hostProxy;
            factory->queries = &queries;
            // Qt takes ownership of the factory and deletes it when another is set, which is why
            // it is created with new.
            QNetworkProxyFactory::setApplicationProxyFactory(factory);
        } else {
            QNetworkProxy::setApplicationProxy(hostProxy);
        }
        DialogWatcher watcher;

        QVERIFY(context.testConnectivity());
        QCOMPARE(runs.connectTargets(),
                 QStringList{TunnelHost + QLatin1Char(':') + QString::number(runs.port())});
        QCOMPARE(hosts.connectionCount(), 0);
        QCOMPARE(queries, 0);
        // Deletes the factory while queries, which it points to, still exists.
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    }

    void autoConfiguredProxyNeedsNoProbe() {
        QTemporaryDir dir;
        QFile pac(dir.filePath(QStringLiteral("proxy.pac")));
        QVERIFY(pac.open(QIODevice::WriteOnly));
        // Gives the same proxy for every address. Nothing connects to it, since this mode is
        // answered without a probe.
        pac.write("function FindProxyForURL(url, host) { return 'PROXY pac.test:3128'; }");
        // Closing writes the buffered text out, so detection finds the complete script.
        pac.close();
        WZInternetSettings::setTestValues(
            {{"ProxyEnable", 0},
             {"AutoConfigURL", QUrl::fromLocalFile(pac.fileName()).toString()}});
        CWizardContext context;
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), 2);
        DialogWatcher watcher;

        mInterfaces = {Loopback}; // even with the network down
        QVERIFY(context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 1);
        QCOMPARE(watcher.dialogs(), 0);
    }

    void proxiedProbeTunnelsToTheProxyItself() {
        FakeHttpProxy proxy(FakeHttpProxy::Mode::Accept);
        CWizardContext context;
        detectManualProxy(context, proxy.port());
        DialogWatcher watcher;

        QVERIFY(context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 1);
        // The tunnel's port is the proxy's own, so the expected target depends on the port the
        // fake was given.
        QCOMPARE(proxy.connectTargets(),
                 QStringList{TunnelHost + QLatin1Char(':') + QString::number(proxy.port())});
        QCOMPARE(watcher.credentialDialogs, 0);
        // Connected with no demand for credentials.
        QVERIFY(!context.isProxyAuthenticated());

        // The number is read instead of assumed; what matters is that the second call adds none.
        const int connections = proxy.connectionCount();
        QVERIFY(context.testConnectivity());
        QTest::qWait(50);
        QCOMPARE(proxy.connectionCount(), connections);
        QCOMPARE(watcher.waitDialogs, 1);
    }

    // Confirming sends "alice:s3cret" to the proxy, cancelling sends nothing. Both rows share the
    // remaining expectations.
    void proxyDemandsCredentials_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("confirmed") << true << QStringList{QStringLiteral("alice:s3cret")};
        QTest::newRow("refused") << false << QStringList();
    }
    void proxyDemandsCredentials() {
        QFETCH(bool, confirm);
        QFETCH(QStringList, received);
        FakeHttpProxy proxy(FakeHttpProxy::Mode::RequireBasic);
        CWizardContext context;
        detectManualProxy(context, proxy.port());
        DialogWatcher watcher;
        if (confirm)
            watcher.onCredentials = fillAndConfirm;

        // True in both rows: a proxy that asks for credentials has been reached, whether or not
        // the user gives any.
        QVERIFY(context.testConnectivity());
        QCOMPARE(context.getConnectivity(), 1);
        QVERIFY(!context.isLastTestFailed());
        // Holds after a cancelled dialog too, so it records that the proxy demanded credentials
        // and not that it accepted them.
        QVERIFY(context.isProxyAuthenticated());
        QCOMPARE(watcher.credentialDialogs, 1);
        QCOMPARE(watcher.credentialTitles,
                 QStringList{QStringLiteral("Connect to 127.0.0.1:%1").arg(proxy.port())});
        // The credentials dialog is a child of the wait dialog, recognised here by the parent's
        // text.
        QCOMPARE(watcher.credentialParents, QStringList{QStringLiteral("Please wait...")});
        QCOMPARE(proxy.credentials(), received);

        // The cached answer: no connection, no dialog.
        const int connections = proxy.connectionCount();
        QVERIFY(context.testConnectivity());
        QTest::qWait(50);
        QCOMPARE(proxy.connectionCount(), connections);
        QCOMPARE(watcher.credentialDialogs, 1);
        QCOMPARE(watcher.waitDialogs, 1);
        QCOMPARE(watcher.stuck, 0);
    }

    // Modes are passed as int so that -1 can stand for no proxy at all. Just the first row has a
    // trusted certificate, a matching name and a proxy that tunnels; each other row breaks one of
    // these.
    void secureFallback_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("trustCa");
        QTest::addColumn<QString>("secureHost");
        QTest::addColumn<bool>("expected");
        const int tls = int(FakeHttpProxy::Mode::TunnelTls);
        const QString host = QStringLiteral("secure.wz.test");
        QTest::newRow("request sent") << tls << true << host << true;
        QTest::newRow("certificate not trusted") << tls << false << host << false;
        QTest::newRow("certificate for another host")
            << tls << true << QStringLiteral("other.wz.test") << false;
        QTest::newRow("proxy refuses every tunnel")
            << int(FakeHttpProxy::Mode::Refuse) << true << host << false;
        QTest::newRow("proxy port closed") << -1 << true << host << false;
    }
    void secureFallback() {
        QFETCH(int, mode);
        QFETCH(bool, trustCa);
        QFETCH(QString, secureHost);
        QFETCH(bool, expected);

        std::unique_ptr<FakeHttpProxy> proxy;
        // Kept as the proxy's port when mode is -1, so the run has a proxy configured that refuses
        // connections.
        quint16 port = closedPort();
        if (mode >= 0) {
            proxy = std::make_unique<FakeHttpProxy>(FakeHttpProxy::Mode(mode));
            proxy->setTlsIdentity(QSslCertificate(fixture("server.pem")),
                                  QSslKey(fixture("server.key"), QSsl::Rsa));
            port = proxy->port();
        }
        // Trust is given through the process-wide default, which has to be set before the probe
        // opens its secure connection.
        if (trustCa) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificate(QSslCertificate(fixture("ca.pem")));
            QSslConfiguration::setDefaultConfiguration(ssl);
        }
        WZProbeEnvironment::setSecureTarget(secureHost, 443);
        CWizardContext context;
        detectManualProxy(context, port);
        DialogWatcher watcher;
        // Moves the clock from 10:00:00 to 11:00:00 after detection, so the failure time checked
        // below must have been read during the probe.
        advance(3600);

        QCOMPARE(context.testConnectivity(), expected);
        QCOMPARE(context.getConnectivity(), expected ? 1 : 0);
        QCOMPARE(context.isLastTestFailed(), !expected);
        if (!expected)
            QCOMPARE(context.getLastFailureTime(), QTime(11, 0, 0));
        if (proxy) {
            const QString probeTarget = TunnelHost + QLatin1Char(':') + QString::number(port);
            // The order matters: the tunnel to the proxy itself is tried first, and the secure
            // host is asked for after that has failed.
            QCOMPARE(proxy->connectTargets().value(0), probeTarget);
            QCOMPARE(proxy->connectTargets().value(1), secureHost + QStringLiteral(":443"));
            if (expected) {
                QTRY_COMPARE(proxy->tunnelRequests().size(), 1);
                const QString head = proxy->tunnelRequests().constFirst();
                QVERIFY2(head.startsWith(QLatin1String("GET / HTTP/1.1\r\n")), qPrintable(head));
                QVERIFY(head.contains(QLatin1String("\r\nUser-Agent: Pellomar")));
            } else {
                // The secure tunnel was asked for, as the target above shows, but no request went
                // through it: a refused tunnel or a rejected certificate stops the probe before it
                // sends anything.
                QVERIFY(proxy->tunnelRequests().isEmpty());
            }
        }
        QCOMPARE(watcher.stuck, 0);
    }
};

// Starts a full QApplication, because the probe shows real dialogs and DialogWatcher filters their
// events through qApp.
QTEST_MAIN(TestConnectivity)
#include "tst_connectivity.moc"
