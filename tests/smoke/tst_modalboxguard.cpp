// The guard every suite runs against modal boxes nobody answers, checked on
// a child suite that meets them: the test fails within seconds, names the
// box and goes on; a box answered in time and the wizard window pass.
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

class TestModalBoxGuard : public QObject {
    Q_OBJECT
private slots:
    void boxes_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("exitCode"); // QtTest's: the number of failed functions
        QTest::addColumn<QString>("result");
        QTest::newRow("message box")
            << "unansweredMessageBox" << 1
            << "FAIL!  : ModalBoxChild::unansweredMessageBox() Modal box left unanswered for 5 s: "
               "\"Stuck title\": Nobody presses a button.";
        QTest::newRow("dialog") << "unansweredDialog" << 1
                                << "FAIL!  : ModalBoxChild::unansweredDialog() Modal box left "
                                   "unanswered for 5 s: \"Plain dialog\": Please wait...";
        QTest::newRow("answered in time")
            << "answeredInTime" << 0 << "PASS   : ModalBoxChild::answeredInTime()";
        QTest::newRow("wizard window")
            << "wizardWindowIsNoBox" << 0 << "PASS   : ModalBoxChild::wizardWindowIsNoBox()";
    }
    void boxes() {
        QFETCH(QString, function);
        QFETCH(int, exitCode);
        QFETCH(QString, result);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Judged by its output; a leak report would only change its exit code.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        child.start(QStringLiteral(WZ_MODAL_BOX_CHILD), {function});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const QStringList lines = output.split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(result), qPrintable(output));
        QVERIFY2(lines.contains("QINFO  : ModalBoxChild::" + function + "() went on"),
                 qPrintable(output));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestModalBoxGuard)
#include "tst_modalboxguard.moc"
