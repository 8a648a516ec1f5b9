#include "PageDriver.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>
#include <QtTest>

namespace {

QUrl fixture(const QString &name) {
    return QUrl::fromLocalFile(QStringLiteral(WZ_TEST_FIXTURES_DIR "/driver/") + name);
}

// Reached by the page's "ask" button: a question box inside the click, as
// the wizard shows its boxes inside navigation handlers.
class NativeBridge : public QObject {
    Q_OBJECT
public slots:
    QString ask() {
        return QMessageBox::question(nullptr, QStringLiteral("Wizard"),
                                     QStringLiteral("Proceed?")) == QMessageBox::Yes
                   ? QStringLiteral("yes")
                   : QStringLiteral("no");
    }
};

} // namespace

class TestPageDriver : public QObject {
    Q_OBJECT
    std::unique_ptr<QWebView> mView;
    std::unique_ptr<PageDriver> mDriver;
    NativeBridge mBridge;
    QTemporaryDir mOutput;

    QVariant script(const QString &text) { return mDriver->evaluate(text); }

private slots:
    void initTestCase() {
        QVERIFY(mOutput.isValid());
        qputenv("WZ_TEST_OUTPUT_DIR", mOutput.path().toLocal8Bit());
    }
    void init() {
        mView = std::make_unique<QWebView>();
        connect(mView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
                [this] {
                    mView->page()->mainFrame()->addToJavaScriptWindowObject("native", &mBridge);
                });
        mView->resize(640, 480);
        mView->show();
        mDriver = std::make_unique<PageDriver>();
        mDriver->attach(mView.get());
        mView->load(fixture("first.html"));
        QVERIFY2(mDriver->waitForPage("first.html"), qPrintable(mDriver->lastFailure()));
    }
    void cleanup() {
        PageDriver::closeLeftoverDialogs();
        mDriver.reset();
        mView.reset();
    }
    void cleanupTestCase() { QWebSettings::clearMemoryCaches(); }

    // A page is waited for by name (any case); a page that does not come
    // fails with the step, the page, the pages seen and a shot of the window.
    void waitForPage() {
        mDriver->step("link");
        QVERIFY(mDriver->click("toSecond"));
        QVERIFY(mDriver->waitForPage("SECOND.html"));
        QCOMPARE(mDriver->currentPage(), QStringLiteral("second.html"));
        QCOMPARE(mDriver->pagesSeen(), QStringList({"first.html", "second.html"}));

        mDriver->step("waiting");
        QVERIFY(!mDriver->waitForPage("second.html", 200));
        const QString failure = mDriver->lastFailure();
        const QString prefix = "step \"waiting\" on page \"second.html\": page \"second.html\" "
                               "did not come within 200 ms; pages since the last wait: none "
                               "(screenshot ";
        QVERIFY2(failure.startsWith(prefix), qPrintable(failure));
        const QString shot = failure.mid(prefix.size()).chopped(1);
        QCOMPARE(QFileInfo(shot).absolutePath(), QDir(mOutput.path()).absolutePath());
        QVERIFY2(QFileInfo(shot).fileName().endsWith("-waiting-second.html.png"), qPrintable(shot));
        const QImage image(shot);
        QCOMPARE(image.size(), QSize(640, 480));
        QVERIFY(image.text("Description").startsWith("page \"second.html\" did not come"));
        QCOMPARE(mDriver->failures(), QStringList(failure));
    }

    void fill_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII with blanks") << "fname"
                                           << "Ann Smith-Jones";
        QTest::newRow("kanji") << "fname"
                               << "山田 花子";
        QTest::newRow("full-width letters and digits") << "fname"
                                                       << "ＡＢＣ１２３";
        QTest::newRow("outside the basic plane") << "fname"
                                                 << "𠮷野";
        QTest::newRow("emptied") << "fname"
                                 << "";
        QTest::newRow("text area") << "comments"
                                   << "Zwei Wörter";
    }
    // Typed text replaces the field's value and the page sees its change.
    void fill() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QVERIFY2(mDriver->fill(field, text), qPrintable(mDriver->lastFailure()));
        QCOMPARE(mDriver->value(field), text);
        QCOMPARE(script("changes.join('|')").toString(), field + "=" + text);
        QCOMPARE(script("keys.length").toInt(), text.isEmpty() ? 1 : text.toUcs4().size());
    }

    void choose() {
        QVERIFY(mDriver->choose("country", "JP"));
        QCOMPARE(mDriver->value("country"), QStringLiteral("JP"));
        QCOMPARE(script("changes.join('|')").toString(), QStringLiteral("country=JP"));
        mDriver->step("country");
        QVERIFY(!mDriver->fill("country", "XX"));
        QVERIFY2(mDriver->lastFailure().startsWith(
                     "step \"country\" on page \"first.html\": list \"country\" has no option "
                     "\"XX\" (screenshot "),
                 qPrintable(mDriver->lastFailure()));
        QCOMPARE(mDriver->value("country"), QStringLiteral("JP"));
    }

    // Buttons, links and radio buttons get real mouse clicks (a mousedown
    // reaches the page), scrolled into view first.
    void click() {
        QVERIFY(mDriver->check("mq1", "2"));
        QCOMPARE(script("document.querySelector('[name=mq1]:checked').value").toString(),
                 QStringLiteral("2"));
        QCOMPARE(script("mousedowns").toInt(), 1);
        QVERIFY(mDriver->click("far"));
        QVERIFY(mDriver->waitForPage("second.html"));
        QCOMPARE(mView->page()->mainFrame()->url().query(), QStringLiteral("far=1"));
    }

    void clickRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        QTest::newRow("hidden") << "ghost"
                                << "\"ghost\" is not shown";
        QTest::newRow("covered") << "under"
                                 << "\"under\" is covered at its middle";
        QTest::newRow("missing") << "nothing"
                                 << "no link or button \"nothing\"";
        QTest::newRow("radio value missing") << "mq1=3"
                                             << "no button \"mq1\" \"3\"";
    }
    // What a person could not click is not clicked.
    void clickRefused() {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        mDriver->step("click");
        const bool clicked = name.contains('=')
                                 ? mDriver->check(name.section('=', 0, 0), name.section('=', 1))
                                 : mDriver->click(name);
        QVERIFY(!clicked);
        QVERIFY2(mDriver->lastFailure().startsWith(
                     "step \"click\" on page \"first.html\": " + failure + " (screenshot "),
                 qPrintable(mDriver->lastFailure()));
        QCOMPARE(script("mousedowns").toInt(), 0);
        QVERIFY(!mDriver->waitForPage("second.html", 100));
    }

    // A box opened inside the click is recorded and answered as told.
    void messageBoxAnswered_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes) << "Yes"
                             << "yes";
        QTest::newRow("no") << int(QMessageBox::No) << "No"
                            << "no";
    }
    void messageBoxAnswered() {
        QFETCH(int, button);
        QFETCH(QString, pressed);
        QFETCH(QString, answer);
        mDriver->answerNextMessageBox(QMessageBox::StandardButton(button));
        QVERIFY(mDriver->click("ask"));
        PageDriver::MessageBoxRecord box;
        QVERIFY(mDriver->waitForMessageBox(&box));
        QCOMPARE(box.title, QStringLiteral("Wizard"));
        QCOMPARE(box.text, QStringLiteral("Proceed?"));
        QCOMPARE(box.pressed, pressed);
        QTRY_COMPARE(script("answer").toString(), answer);
        QCOMPARE(mDriver->failures(), QStringList());
        QVERIFY(!mDriver->waitForMessageBox(&box, 100));
    }

    void messageBoxNotPrepared_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no answer prepared")
            << int(QMessageBox::NoButton) << "unexpected message box \"Wizard\" (\"Proceed?\")";
        QTest::newRow("no such button")
            << int(QMessageBox::Retry)
            << "message box \"Wizard\" (\"Proceed?\") has no button Retry";
    }
    // A box nobody prepared for is closed, so nothing waits for a person,
    // and counts as a failure.
    void messageBoxNotPrepared() {
        QFETCH(int, button);
        QFETCH(QString, failure);
        if (button != QMessageBox::NoButton)
            mDriver->answerNextMessageBox(QMessageBox::StandardButton(button));
        mDriver->step("asking");
        QVERIFY(mDriver->click("ask"));
        QTRY_COMPARE(script("answer").toString(), QStringLiteral("no"));
        QCOMPARE(mDriver->failures().size(), 1);
        QVERIFY2(mDriver->failures()[0].startsWith(
                     "step \"asking\" on page \"first.html\": " + failure + " (screenshot "),
                 qPrintable(mDriver->failures()[0]));
        PageDriver::MessageBoxRecord box;
        QVERIFY(mDriver->waitForMessageBox(&box));
        QCOMPARE(box.pressed, QString());
    }

    void pressKey() {
        mDriver->pressKey(Qt::Key_Escape);
        QCOMPARE(script("keys.join(',')").toString(), QStringLiteral("27"));
    }

    // A flow's own check failing is recorded like a step of the driver.
    void verify() {
        mDriver->step("checking");
        QVERIFY(mDriver->verify(true, "fine"));
        QVERIFY(!mDriver->verify(false, "value == 1"));
        QVERIFY2(mDriver->lastFailure().startsWith(
                     "step \"checking\" on page \"first.html\": check failed: value == 1 "
                     "(screenshot "),
                 qPrintable(mDriver->lastFailure()));
    }

    void closeLeftoverDialogs() {
        QDialog dialog;
        dialog.show();
        QMessageBox box(QMessageBox::Warning, "Left", "open");
        box.show();
        PageDriver::closeLeftoverDialogs();
        QVERIFY(!box.isVisible());
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestPageDriver)
#include "tst_pagedriver.moc"
