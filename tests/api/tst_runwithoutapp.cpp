// The run export in a host that has no Qt application object of its own, and
// in one that made only a QCoreApplication. No QApplication exists here
// except the ones the export makes.
#include <QtTest>

#include "StderrCapture.h"
#include "net/ProbeEnvironment.h"
#include "platform/DisplayAvailability.h"
#include "platform/InternetSettings.h"

#include <wzreg.h>

namespace {

const char16_t *text(const QString &s) {
    return reinterpret_cast<const char16_t *>(s.utf16());
}

// What every application object made in this process was told about the
// program, seen from inside its constructor.
QStringList gProgramArguments;
QStringList gApplicationNames;
void recordProgram() {
    gProgramArguments << QCoreApplication::arguments();
    gApplicationNames << QCoreApplication::applicationName();
}
Q_COREAPP_STARTUP_FUNCTION(recordProgram)

} // namespace

class TestRunWithoutApp : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    QByteArray mOldHome;

    int runFixture(const char *fixture) {
        const QString folder = QString(WZ_TEST_FIXTURES_DIR "/runner/") + fixture + "/en-US";
        WZHandle handle = WZCreateInstance();
        WZSetResourceLocation(handle, text(folder), -1);
        const int result = WZVoluntaryRegistration(handle);
        WZReleaseInstance(handle);
        return result;
    }

private slots:
    void initTestCase() {
        QVERIFY(!QCoreApplication::instance());
        mOldHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
        WZInternetSettings::setTestValues({{"ProxyEnable", 0}});
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
        });
    }
    void cleanupTestCase() {
        qputenv("HOME", mOldHome);
        WZInternetSettings::clearTestValues();
        WZProbeEnvironment::resetAll();
    }

    void twoRunsEachWithTheirOwnApplication() {
        // The pages end the runs themselves: no timer can run before the
        // export has made its application.
        QCOMPARE(runFixture("quit"), 0);
        QVERIFY(!QCoreApplication::instance());
        QCOMPARE(runFixture("cancel"), 3);
        QVERIFY(!QCoreApplication::instance());
    }

    void coreApplicationOnlyIsRefused() {
        int argc = 0;
        QCoreApplication app(argc, nullptr);
        StderrCapture capture;
        QCOMPARE(runFixture("quit"), 1);
        const QByteArray err = capture.take();
        QCOMPARE(err, QByteArray("wzreg: the host's Qt application cannot show widgets (it is "
                                 "not a QApplication); the registration wizard did not run\n"));
        QCOMPARE(QCoreApplication::instance(), static_cast<QCoreApplication *>(&app));
    }

    // The window manager names and groups the wizard's window by the
    // program: the application made for the run is given the host's.
    void applicationNamedAfterTheHost() {
        gProgramArguments.clear();
        gApplicationNames.clear();
        QCOMPARE(runFixture("quit"), 0);
        QCOMPARE(gProgramArguments.size(), 1);
        QCOMPARE(QFileInfo(gProgramArguments.value(0)).fileName(),
                 QStringLiteral("tst_runwithoutapp"));
        QVERIFY(QFileInfo(gProgramArguments.value(0)).isAbsolute());
        QCOMPARE(gApplicationNames, QStringList{"tst_runwithoutapp"});
    }

    // Which surroundings let a platform start; the connections themselves
    // are replaced (the sample host's suite runs the real ones).
    void platformCheck_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("xOpens");
        QTest::addColumn<bool>("waylandAccepts");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("asked"); // the X display and the Wayland socket tried
        QTest::newRow("named platform, nothing opens")
            << QStringList{"QT_QPA_PLATFORM=offscreen"} << false << false << true << "";
        QTest::newRow("X display that opens")
            << QStringList{"DISPLAY=:5"} << true << false << true << "x:5";
        QTest::newRow("X display that does not open")
            << QStringList{"DISPLAY=:5"} << false << true << false << "x:5";
        QTest::newRow("nothing named") << QStringList() << true << true << false << "";
        QTest::newRow("Wayland session, named socket")
            << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wl-1",
                           "XDG_RUNTIME_DIR=/run/u"}
            << false << true << true << "w/run/u/wl-1";
        QTest::newRow("Wayland session, default socket")
            << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=/run/u"} << false << true
            << true << "w/run/u/wayland-0";
        QTest::newRow("Wayland session, socket by its path")
            << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=/s/wl"} << false << true
            << true << "w/s/wl";
        QTest::newRow("Wayland socket outside a Wayland session")
            << QStringList{"XDG_SESSION_TYPE=tty", "WAYLAND_DISPLAY=wl-1", "XDG_RUNTIME_DIR=/run/u"}
            << false << true << false << "";
    }
    void platformCheck() {
        QFETCH(QStringList, variables);
        QFETCH(bool, xOpens);
        QFETCH(bool, waylandAccepts);
        const char *const names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                     "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};
        QHash<QByteArray, QByteArray> saved;
        for (const char *name : names) {
            if (qEnvironmentVariableIsSet(name))
                saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const QString &variable : variables)
            qputenv(variable.section('=', 0, 0).toLatin1(), variable.section('=', 1).toUtf8());
        QStringList asked;
        wzSetDisplayConnectors(
            [&](const std::string &display) {
                asked << "x" + QString::fromStdString(display);
                return xOpens;
            },
            [&](const std::string &path) {
                asked << "w" + QString::fromStdString(path);
                return waylandAccepts;
            });
        const bool available = wzGuiPlatformAvailable();
        wzResetDisplayConnectors();
        for (const char *name : names)
            qunsetenv(name);
        for (auto it = saved.begin(); it != saved.end(); ++it)
            qputenv(it.key(), it.value());

        QTEST(available, "available");
        QTEST(asked.join(' '), "asked");
    }

    void nullHandle() { QCOMPARE(WZVoluntaryRegistration(nullptr), 1); }
};

QTEST_APPLESS_MAIN(TestRunWithoutApp)
#include "tst_runwithoutapp.moc"
