// The sample host's command line: a mistake in it ends the run before the
// library is loaded, with the usage and exit code 2. And the host started
// where no display can be opened, as over SSH: the run ends with result 1
// and one line saying why, and the host lives on.
#include <QLocalServer>
#include <QProcess>
#include <QtTest>

namespace {
const char Usage[] = "usage: wzhost [--lib PATH] [--resources DIR] [--data DIR] [--locale ll_CC]\n"
                     "              [--product NAME] [--code CODE] [--release R1]\n";
} // namespace

class TestWzHost : public QObject {
    Q_OBJECT
private slots:
    void commandLineMistakes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        // A library that cannot be loaded: should the host run on, it stops
        // there with another message instead of opening the wizard.
        const QString lib = QStringLiteral("/nonexistent/libwzreg.so");
        QTest::newRow("option without value")
            << QStringList{"--lib", lib, "--data"} << QByteArray("wzhost: --data needs a value\n");
        QTest::newRow("only option, without value")
            << QStringList{"--lib"} << QByteArray("wzhost: --lib needs a value\n");
        QTest::newRow("value missing between options")
            << QStringList{"--lib", lib, "--locale", "de_DE", "--release"}
            << QByteArray("wzhost: --release needs a value\n");
        QTest::newRow("unknown option") << QStringList{"--lib", lib, "--colour", "red"}
                                        << QByteArray("wzhost: unknown option --colour\n");
    }
    void commandLineMistakes() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        QProcess host;
        host.start(QStringLiteral(WZ_HOST_FILE), arguments);
        QVERIFY(host.waitForFinished(30000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 2);
        QCOMPARE(host.readAllStandardError(), message + Usage);
        QCOMPARE(host.readAllStandardOutput(), QByteArray());
    }

    void noDisplay_data() {
        QTest::addColumn<QStringList>("variables"); // set after the display ones are removed
        QTest::newRow("nothing names a display") << QStringList();
        QTest::newRow("empty platform name") << QStringList{"QT_QPA_PLATFORM="};
        QTest::newRow("X display without a server") << QStringList{"DISPLAY=:99"};
        QTest::newRow("X display that is not a name") << QStringList{"DISPLAY=no display"};
        QTest::newRow("Wayland session without its socket")
            << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-wz"};
        // Qt would still take xcb there: a Wayland socket alone does not count.
        QTest::newRow("Wayland socket outside a Wayland session")
            << QStringList{"WAYLAND_DISPLAY={SOCKET}"};
    }
    void noDisplay() {
        QFETCH(QStringList, variables);
        QTemporaryDir runtime;
        QLocalServer wayland;
        QVERIFY(wayland.listen(runtime.filePath("wayland-live")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("HOME", runtime.path());
        for (QString variable : variables) {
            variable.replace("{SOCKET}", wayland.fullServerName());
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        }
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(WZ_HOST_FILE),
                   {"--lib", WZ_LIBRARY_PATH, "--resources",
                    WZ_TEST_FIXTURES_DIR "/runner/quit/en-US", "--data", runtime.path()});
        QVERIFY(host.waitForFinished(30000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        QCOMPARE(host.readAllStandardError(),
                 QByteArray("wzreg: no display to show the wizard on (DISPLAY and "
                            "WAYLAND_DISPLAY name none that opens, and QT_QPA_PLATFORM is not "
                            "set); the registration wizard did not run\n"));
        QCOMPARE(host.readAllStandardOutput(), QByteArray("wzhost: registration result 1\n"));
    }
};

QTEST_GUILESS_MAIN(TestWzHost)
#include "tst_wzhost.moc"
