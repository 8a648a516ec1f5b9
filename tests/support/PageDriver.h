#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWebElement>

#include <functional>

class QWebFrame;
class QWebPage;
class QWebView;
class QWidget;

// Drives the pages of a QWebPage as a person would, for end-to-end flows:
// waits for a page by name, types into fields, clicks links and buttons with
// the mouse, answers message boxes. Every failure names the step and the page
// it happened on and saves a PNG of the window to the test's output folder.
//
//   PageDriver d;
//   d.attach(PageDriver::findWebView(wizardWindow), wizardWindow);
//   d.step("customer information");
//   WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
//   WZ_DRIVE(d, d.fill("fname", "Hanako"));
//   d.answerNextMessageBox(QMessageBox::Ok);
//   WZ_DRIVE(d, d.click("next"));
//   PageDriver::MessageBoxRecord box;
//   WZ_DRIVE(d, d.waitForMessageBox(&box));
//   WZ_VERIFY(d, box.text == expected);
class PageDriver : public QObject {
    Q_OBJECT
public:
    struct MessageBoxRecord {
        QString title;
        QString text;
        QString pressed; // the button's text, empty when none was pressed
    };

    PageDriver();
    ~PageDriver() override;

    // Follows page (its top document); shots are taken of window, or of the
    // page's view when none is given. A document already shown counts as the
    // first page seen.
    void attach(QWebPage *page, QWidget *window = nullptr);
    void attach(QWebView *view, QWidget *window = nullptr);
    // The first web view inside root (root itself when it is one), or null.
    static QWebView *findWebView(QWidget *root);

    // Names what the flow is doing, for failure messages and shot names.
    void step(const QString &name);
    // The file name of the top document's address ("WZUserInfo.html").
    QString currentPage() const;
    // File names of the top documents that finished loading, in order; a
    // load that failed is named by its address with " (failed)" after it.
    QStringList pagesSeen() const;

    // Waits until a top document of that file name (any case) has loaded
    // after the one the last wait returned for.
    bool waitForPage(const QString &name, int timeoutMs = 15000);
    // Types text into a text field or text area, replacing what it held,
    // then leaves the field (so the page sees its change event).
    bool fill(const QString &field, const QString &text);
    // Picks the option of that value in a list.
    bool choose(const QString &field, const QString &value);
    // Clicks the radio button or check box of that group and value.
    bool check(const QString &group, const QString &value);
    // A mouse click at the middle of the link or button named (name or id);
    // fails when something else is shown at that point.
    bool click(const QString &nameOrId);
    // A mouse click on the first shown link to target: a page's file name
    // (any case; the link's query is not looked at) or a whole address.
    bool clickLink(const QString &target);
    // A mouse click on the first shown element that matches a CSS selector
    // ("button[data-action=online]").
    bool clickMatching(const QString &selector);
    // The text of the first shown element matching selector; a null string
    // when none is shown.
    QString shownText(const QString &selector) const;
    // Waits until an element matching selector is shown.
    bool waitForShown(const QString &selector, int timeoutMs = 5000);
    // The live value of a field ("this.value"); a null string when missing.
    QString value(const QString &field);
    QVariant evaluate(const QString &script);
    // Presses and releases a key on the page (Qt::Key_Escape, Qt::Key_Return).
    void pressKey(int qtKey);

    // The next message box that opens is recorded and answered with button.
    // A box that opens with no answer prepared is recorded, closed and
    // counted as a failure. Boxes are seen only while a page is followed.
    void answerNextMessageBox(QMessageBox::StandardButton button);
    // Waits for the next answered box after the one last returned.
    bool waitForMessageBox(MessageBoxRecord *box, int timeoutMs = 15000);
    QList<MessageBoxRecord> messageBoxes() const { return mBoxes; }

    // Records a failure of the flow's own check (with a shot) when ok is false.
    bool verify(bool ok, const QString &what);
    // The same for a comparison; the failure shows both values.
    bool verifyEqual(const QVariant &actual, const QVariant &expected, const QString &what);
    // "step "…" on page "…": what (screenshot …)" of the last failure.
    QString lastFailure() const { return mLastFailure; }
    // Every failure so far, unexpected message boxes included.
    QStringList failures() const { return mFailures; }
    // Saves a PNG of the window, with reason as its description; returns its
    // path (empty when it failed).
    QString saveShot(const QString &reason);
    // WZ_TEST_OUTPUT_DIR when set, else "test-output" in the working folder.
    static QString outputFolder();
    // Closes every dialog still open (message boxes first), for cleanup.
    static void closeLeftoverDialogs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Load {
        QString page;
        bool ok = false;
    };

    bool fail(const QString &what);
    QWebElement find(const QString &selector) const;
    QWebElement findNamed(const QString &nameOrId) const;
    QWebElement findShown(const QString &selector,
                          const std::function<bool(const QWebElement &)> &accept) const;
    bool mouseClick(const QWebElement &element, const QString &what);
    bool hitsAtItsMiddle(const QWebElement &element, QPoint *point) const;
    void onMessageBoxShown(QMessageBox *box);
    void sendKey(int qtKey, const QString &text);

    QPointer<QWebPage> mPage;
    QPointer<QWidget> mView;
    QPointer<QWidget> mWindow;
    QString mStep;
    QList<Load> mLoads;
    int mLoadCursor = 0;
    QList<QMessageBox::StandardButton> mAnswers;
    QList<MessageBoxRecord> mBoxes;
    int mBoxCursor = 0;
    QString mLastFailure;
    QStringList mFailures;
    int mShots = 0;
    QMetaObject::Connection mLoadConnection;
    QMetaObject::Connection mStartConnection;
    QStringList mStarted; // loads begun and not yet ended, oldest first
};

// Fails the test function with the driver's failure text when action is false.
#define WZ_DRIVE(driver, action) QVERIFY2((action), qPrintable((driver).lastFailure()))
// A flow's own check: on failure the shot is taken and the step and page named.
#define WZ_COMPARE(driver, actual, expected)                                                       \
    QVERIFY2((driver).verifyEqual(QVariant(actual), QVariant(expected), QStringLiteral(#actual)),  \
             qPrintable((driver).lastFailure()))
#define WZ_VERIFY(driver, condition)                                                               \
    QVERIFY2((driver).verify((condition), QStringLiteral(#condition)),                             \
             qPrintable((driver).lastFailure()))
