// The sample host's command line: a mistake in it ends the run before the
// library is loaded, with the usage and exit code 2.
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
};

QTEST_GUILESS_MAIN(TestWzHost)
#include "tst_wzhost.moc"
