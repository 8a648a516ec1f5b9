#pragma once

// What the end-to-end flows share: the surroundings a run meets, the checks
// after every flow, the host's usual product and the data file.

#include "FakeRegService.h"
#include "PageDriver.h"
#include "TestAuthority.h"
#include "WizardHost.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// The desktop the runs of one test process meet, set up before the
// application object: a home and a temporary folder of their own (so
// leftovers show), shots in the test's output folder, and no GNOME proxy
// settings, so that GIO finds no schema and a run takes its proxy from
// http_proxy as on a machine without GNOME (GIO reads its schemas once).
class FlowSurroundings {
public:
    FlowSurroundings();
    FlowSurroundings(const FlowSurroundings &) = delete;
    FlowSurroundings &operator=(const FlowSurroundings &) = delete;

    bool isValid() const { return mRoot.isValid(); }
    QString tempFolder() const;
    // What is left in the temporary folder.
    QStringList leftovers() const;

private:
    QTemporaryDir mRoot;
};

// The base of the flow suites: before every flow no network setting is in
// force; after it no dialog is open, the temporary folder is empty, no
// process of the run is left and nothing left loopback.
class FlowTest : public QObject {
    Q_OBJECT
public:
    explicit FlowTest(const FlowSurroundings &surroundings) : mSurroundings(surroundings) {}

    // The product every flow registers: "Pellomar", code "PEL", release
    // 9.1.0, a final release, in the locale's language folder (English
    // unless told otherwise); the host knows the user's name.
    static void configureHost(WizardHost &host, const QString &dataFolder,
                              const QString &locale = QStringLiteral("en_US"));
    // The data file of that product in a data folder, and its "User Data" group.
    static QString dataFilePath(const QString &dataFolder,
                                const QString &locale = QStringLiteral("en_US"));
    static QMap<QString, QString> readUserData(const QString &dataFolder);
    static void writeUserData(const QString &dataFolder, const QMap<QString, QString> &values);
    // Points the run's proxy at url (empty: none).
    static void useProxy(const QString &url);
    // No network: the proxy of the run refuses every connection, so the
    // connectivity probe fails on loopback and nothing is looked up.
    static void goOffline();
    // From the start page to the loaded country page, by "Register offline".
    static bool startOffline(PageDriver &d);
    // Cancel, confirmed, and the run's end.
    static bool cancelRun(PageDriver &d, WizardHost &host);
    // Why an online flow cannot run here (empty when it can): the test
    // identities must name the build's registration host, and the probe
    // needs a network interface up (it never leaves loopback, though).
    static QString onlineSkipReason();
    // On the start page, "Register online".
    static bool pressOnline(PageDriver &d);
    // The same, and the first page of the service.
    static bool goOnline(PageDriver &d);
    // The text of the page's "connecting" status as it shows now; empty
    // while hidden. Read from the page's computed style: what a click has
    // just changed is laid out only once events run.
    static QString connectingStatus(PageDriver &d);
    // The file name of the service's start address ("beginPellomar.action").
    static QString startPageName();
    // Child processes of this test that are still running.
    static QStringList runningChildren();

protected:
    const FlowSurroundings &mSurroundings;

private slots:
    void init();
    void cleanup();
};

#define WZ_REQUIRE_ONLINE()                                                                        \
    do {                                                                                           \
        const QString reason = FlowTest::onlineSkipReason();                                       \
        if (!reason.isEmpty())                                                                     \
            QSKIP(qPrintable(reason));                                                             \
    } while (0)

// One flow's run: a data folder of its own and a host set up for it as
// FlowTest::configureHost does, with the driver the flow uses.
//
//   FlowRun r;
//   PageDriver &d = r.d;
//   r.run([&] { ...steps... });
//   WZ_RUN_ENDED_WITH(r, 0);
struct FlowRun {
    FlowRun();
    // The data folder as the wizard names it: native, with a separator at its end.
    QString dataFolder() const;
    void run(const std::function<void()> &flow) { result = host.run(d, flow); }

    QTemporaryDir data;
    WizardHost host;
    PageDriver d;
    int result = -1;
};

// A run against the fake registration service, which it reaches as the
// proxy it finds in http_proxy and trusts through the test authority.
struct ServiceRun : FlowRun {
    ServiceRun();

    TrustTestAuthority trust;
    FakeRegService service;
};

// The run was started by the host's call, the flow ended it itself with no
// failed step, and the host received code.
#define WZ_RUN_ENDED_WITH(r, code)                                                                 \
    do {                                                                                           \
        QVERIFY2((r).host.isLoaded(), qPrintable((r).host.loadError()));                           \
        QCOMPARE((r).d.failures(), QStringList());                                                 \
        QVERIFY2(!(r).host.hadToClose(), "the host had to close the wizard");                      \
        QCOMPARE((r).result, code);                                                                \
    } while (0)

// main() of a flow suite: the surroundings come before the application.
#define WZ_FLOW_MAIN(TestClass)                                                                    \
    int main(int argc, char **argv) {                                                              \
        FlowSurroundings surroundings;                                                             \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass test(surroundings);                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
