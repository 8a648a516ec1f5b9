// The run export in a host that has no Qt application object of its own, and
// in one that made only a QCoreApplication. No QApplication exists here
// except the ones the export makes.
#include <QtTest>

#include "StderrCapture.h"
#include "net/ProbeEnvironment.h"
#include "platform/InternetSettings.h"

#include <wzreg.h>

namespace {

const char16_t *text(const QString &s) {
    return reinterpret_cast<const char16_t *>(s.utf16());
}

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

    void nullHandle() { QCOMPARE(WZVoluntaryRegistration(nullptr), 1); }
};

QTEST_APPLESS_MAIN(TestRunWithoutApp)
#include "tst_runwithoutapp.moc"
