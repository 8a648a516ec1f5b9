/*
 * Raises browser events on a window that runs over a fake browser, then compares what the window
 * did: the returned cancel flag, the dialog's result code, the time-out timer, the stored record
 * and the script file. A handler that writes its calls and its own deletion to a log shows who was
 * asked, in what order, and when it was replaced. The tables of rows sit in functions ending in
 * _data, and Qt Test feeds them to the test of the same name, one run per row. A run builds its
 * own window and page folder, so rows that name a local page carry {W}, which the test replaces
 * once that folder exists. Expected log entries are built from the replaced URL, so the
 * replacement has to come before the event.
 */
#include <QtTest>

#include "HandlerClass.h"
#include "FakeContentController.h"
#include "MessageBoxAnswerer.h"
#include "WindowFixture.h"
#include "pages/OutcomePages.h"

#include <QTextStream>

// How the window routes the browser's events: over the fake browser, with a
// recording handler standing in for the page handlers.
class TestRouting : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and after each data row. The fixture is a local
    // of the test, so its window is already gone when the probe settings are reset and the next
    // row starts from the defaults.
    void cleanup() { WZProbeEnvironment::resetAll(); }

    // A row holds the state before the event, the event itself and the outcome. The values after
    // << must follow the order and the types of the columns added here, so a new column needs a
    // value in the same place in every row.
    void beforeNavigate_data() {
        QTest::addColumn<QString>("url"); // {W}: the pages' folder
        QTest::addColumn<int>("errorNum");
        QTest::addColumn<int>("emailStatus");
        QTest::addColumn<int>("validationStatus");
        QTest::addColumn<bool>("handlerCancels");
        QTest::addColumn<int>("answer"); // button for the cancel box
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("finished"); // -1: the wizard stays
        QTest::addColumn<bool>("handlerAsked");
        QTest::addColumn<bool>("scriptWritten");
        QTest::addColumn<bool>("timeout");
        QTest::addColumn<int>("prints");
        QTest::addColumn<int>("emailAfter");
        QTest::addColumn<int>("validationAfter");

        // Kept as int because the answer column is declared int, and Qt Test wants a row's value
        // to have exactly the type of its column.
        const int none = QMessageBox::NoButton;
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        // The rows append the page name directly, so the folder put in for {W} has to end in a
        // separator.
        const QString w = "file:///{W}";
        const QString s = WindowFixture::servicePage(QString());
        // clang-format off
        QTest::newRow("cancel, answered Yes") << w + "WZcancel.html" << 0 << 0 << 0 << false << yes << true << 2 << false << false << false << 0 << 0 << 0;
        QTest::newRow("cancel, answered No") << w + "WZcancel.html" << 0 << 0 << 0 << false << no << true << -1 << false << false << false << 0 << 0 << 0;
        // A reserved page is recognised whatever the case of its name and with a query behind it.
        QTest::newRow("cancel in other case") << w + "wzCANCEL.html?p=P" << 0 << 0 << 0 << false << yes << true << 2 << false << false << false << 0 << 0 << 0;
        QTest::newRow("quit, error 0") << w + "WZQuit.html?p=P" << 0 << 0 << 0 << false << none << true << 1 << false << false << false << 0 << 0 << 0;
        // The quit page's result code depends on the stored error number: 10 ends the dialog with
        // 5, 12 with 3, while 0 and 11 both give 1. The row for 11 shows that the numbers are
        // matched singly, not as a range from 10 to 12.
        QTest::newRow("quit, error 10") << w + "WZQuit.html" << 10 << 0 << 0 << false << none << true << 5 << false << false << false << 0 << 0 << 0;
        QTest::newRow("quit, error 12") << w + "WZQuit.html" << 12 << 0 << 0 << false << none << true << 3 << false << false << false << 0 << 0 << 0;
        QTest::newRow("quit, error 11") << w + "WZQuit.html" << 11 << 0 << 0 << false << none << true << 1 << false << false << false << 0 << 0 << 0;
        QTest::newRow("quit in lower case") << w + "wzquit.html" << 0 << 0 << 0 << false << none << true << 1 << false << false << false << 0 << 0 << 0;
        // FindHTMLPage names this same kind of URL WZPlaceHolder.html, yet the wizard quits, with
        // 5 for error 10. Quitting therefore must not rest on that lookup's answer; the name in
        // the query counts too.
        QTest::newRow("quit through the place-holder") << w + "WZPlaceHolder.html?page=WZQuit.html" << 10 << 0 << 0 << false << none << true << 5 << false << false << false << 0 << 0 << 0;
        // Printing happens in place of the navigation: the event is cancelled, one print is
        // counted, and the wizard stays on its page with no handler asked.
        QTest::newRow("print") << w + "WZPrint.html" << 0 << 0 << 0 << false << none << true << -1 << false << false << false << 1 << 0 << 0;
        QTest::newRow("failure") << w + "WZFailure.html" << 0 << 0 << 0 << false << none << true << 3 << false << false << false << 0 << 0 << 0;
        QTest::newRow("run now") << w + "WZRunNow.html" << 0 << 0 << 0 << false << none << true << 2 << false << false << false << 0 << 0 << 0;
        QTest::newRow("cancel without asking") << w + "WZcancelWithoutAsking.html" << 0 << 0 << 0 << false << none << true << 2 << false << false << false << 0 << 0 << 0;
        QTest::newRow("old error page") << "res://shdoclc.dll/navcancl.htm" << 0 << 0 << 0 << false << none << true << 3 << false << false << false << 0 << 0 << 0;
        // In capitals the address no longer counts as the old error page, so the dialog does not
        // end with 3. It is still cancelled, like other addresses the wizard does not accept.
        QTest::newRow("old error page is searched with case") << "res://SHDOCLC.DLL/navcancl.htm" << 0 << 0 << 0 << false << none << true << -1 << false << false << false << 0 << 0 << 0;
        QTest::newRow("new error page: nothing, not even a time-out") << "res://ieframe.dll/dnserror.htm#http://127.0.0.1/" << 0 << 0 << 0 << false << none << false << -1 << false << false << false << 0 << 0 << 0;
        // A mail status of 2 is put back to 0 and the script is written again, so the page
        // returned to does not find the old failure.
        QTest::newRow("history step after a failed mail") << "javascript:history.go(-1)" << 0 << 2 << 0 << false << none << false << -1 << false << true << false << 0 << 0 << 0;
        // A validation status of 3 clears both values: the mail status goes from 1 to 0 as well,
        // although 1 alone, in the next row, is left as it is.
        QTest::newRow("history step after a refused form") << "javascript:history.go(-1)" << 0 << 1 << 3 << false << none << false << -1 << false << true << false << 0 << 0 << 0;
        QTest::newRow("history step with nothing to clear") << "javascript:history.go(-1)" << 0 << 1 << 0 << false << none << false << -1 << false << false << false << 0 << 1 << 0;
        QTest::newRow("local page") << w + "WZConfirm.html?p=P" << 0 << 0 << 0 << false << none << false << -1 << true << true << false << 0 << 0 << 0;
        QTest::newRow("page without a name") << w + "WZPage2.html?p=P" << 0 << 0 << 0 << false << none << false << -1 << true << true << false << 0 << 0 << 0;
        // Going to the service does all three things: the handler is asked, the script is written
        // and the time-out starts. A local page, as two rows above, does the first two.
        QTest::newRow("service page") << s + "/form" << 0 << 0 << 0 << false << none << false << -1 << true << true << true << 0 << 0 << 0;
        // The service's address is compared without regard to case, while the handler still
        // receives the URL as it was spelt.
        QTest::newRow("service page in capitals") << s.toUpper() + "/FORM" << 0 << 0 << 0 << false << none << false << -1 << true << true << true << 0 << 0 << 0;
        // A handler's refusal comes back as the cancel flag but does not undo the rest: the script
        // is there and the time-out runs. cancelledWebNavigationTimesOut follows this case to its
        // end.
        QTest::newRow("service page the handler cancelled") << s + "/form" << 0 << 0 << 0 << true << none << true << -1 << true << true << true << 0 << 0 << 0;
        // The same host name is not enough; the port differs from the service's. The refusal comes
        // before the handler, the script and the time-out.
        QTest::newRow("page of another host: refused") << "https://127.0.0.1:9/form" << 0 << 0 << 0 << false << none << true << -1 << false << false << false << 0 << 0 << 0;
        // Dropping five characters removes "https" from the service's address, so the row differs
        // from an accepted page in its scheme alone.
        QTest::newRow("service host over plain http: refused") << "http" + s.mid(5) + "/form" << 0 << 0 << 0 << false << none << true << -1 << false << false << false << 0 << 0 << 0;
        // The text of this path begins with the pages' folder and then climbs out of it. A bare
        // comparison of prefixes would accept it, so the path has to be resolved before it is
        // judged.
        QTest::newRow("file outside the pages' folder: refused") << "file:///{W}../WZConfirm.html" << 0 << 0 << 0 << false << none << true << -1 << false << false << false << 0 << 0 << 0;
        // The reserved name does not help a page of a foreign host: the address is refused before
        // the name can end the wizard. On the service's own host the same name does quit, with 1.
        QTest::newRow("quit on another host: refused") << "https://127.0.0.1:9/WZQuit.html" << 0 << 0 << 0 << false << none << true << -1 << false << false << false << 0 << 0 << 0;
        QTest::newRow("script link of the wizard's page") << "javascript:showHelp('WZConfirm.html')" << 0 << 0 << 0 << false << none << false << -1 << true << true << false << 0 << 0 << 0;
        // A script link is searched for reserved names as well, and its scheme may be in any case.
        QTest::newRow("script link quits") << "JavaScript:go('WZQuit.html')" << 0 << 0 << 0 << false << none << true << 1 << false << false << false << 0 << 0 << 0;
        QTest::newRow("quit on the service's host") << s + "/WZQuit.html" << 0 << 0 << 0 << false << none << true << 1 << false << false << false << 0 << 0 << 0;
        // The page is local, but the http address in its query is enough to start the time-out.
        // The same page with p=P in its query, further up, starts none.
        QTest::newRow("web address in a local page's query") << w + "WZConfirm.html?u=http://x" << 0 << 0 << 0 << false << none << false << -1 << true << true << true << 0 << 0 << 0;
        // clang-format on
    }
    // Raises a single event with the row's state in place and checks every effect, including those
    // that should not have happened.
    void beforeNavigate() {
        QFETCH(QString, url);
        QFETCH(int, answer);
        QFETCH(bool, handlerCancels);
        WindowFixture f;
        url.replace("{W}", QDir::toNativeSeparators(f.webdepot()));
        QFETCH(int, errorNum);
        QFETCH(int, emailStatus);
        QFETCH(int, validationStatus);
        // The record has to be filled before the event, which chooses the quit code from the error
        // number and may clear the two statuses.
        f.record()->setErrorNum(errorNum);
        f.record()->setEmailStatus(emailStatus);
        f.record()->setValidationStatus(validationStatus);
        RecordingHandler *handler = f.makeCurrent("A");
        // The callback copies the flag and touches cancel only to set it, so a row without a
        // refusal leaves the window's own value as it came.
        handler->onBefore = [handlerCancels](const QString &, bool &cancel) {
            if (handlerCancels)
                cancel = true;
        };
        // With the timer already running, a row that expects none proves that it was stopped, not
        // merely that it was not started.
        f.window->StartTimeoutMonitor(); // every before-navigate stops it first
        // The dialog finishes inside the event call, so the spy has to be connected before it.
        QSignalSpy finishedSpy(f.window, &QDialog::finished);
        MessageBoxAnswerer boxes;
        if (answer != QMessageBox::NoButton)
            boxes.answers = {QMessageBox::StandardButton(answer)};

        // The call returns after the window has dealt with the event, and its result is the cancel
        // flag the browser would act on.
        const bool cancelled = f.browser->beforeNavigate(url);

        QTEST(cancelled, "cancel");
        QFETCH(int, finished);
        // The signal's first argument is the dialog's result code. An empty spy is turned into -1,
        // the tables' value for a wizard that stays open.
        QCOMPARE(finishedSpy.isEmpty() ? -1 : finishedSpy.first().first().toInt(), finished);
        QCOMPARE(f.window->mClosing, finished != -1);
        // The number of boxes is checked too, so a row without an answer fails if the wizard asks
        // a question the table does not expect.
        QCOMPARE(boxes.seen.size(), answer != QMessageBox::NoButton ? 1 : 0);
        QFETCH(bool, handlerAsked);
        QCOMPARE(f.log.calls, handlerAsked ? QStringList{"A before " + url} : QStringList{});
        QTEST(QFile::exists(f.scriptPath()), "scriptWritten");
        QTEST(f.window->mQTimer.isActive(), "timeout");
        QTEST(f.browser->printCount, "prints");
        QTEST(f.record()->getEmailStatus(), "emailAfter");
        QTEST(f.record()->getValidationStatus(), "validationAfter");
        // No row appoints a successor, so the handler must still be the one installed above, even
        // after the dialog has finished.
        QCOMPARE(f.window->mpCurrentPage, static_cast<CPageHandler *>(handler));
    }

    // The page shown decides who is asked: a handler only about leaving a
    // page of its own, nobody about leaving a page from elsewhere.
    void navigationFromThePageShown_data() {
        // Stored straight into mCurrentUrl; no page is loaded for it.
        QTest::addColumn<QString>("current"); // {W}: the pages' folder
        // Tells whether the handler belongs to pages of the service or to the wizard's local ones.
        QTest::addColumn<bool>("serviceHandler");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("handlerAsked");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("finished");
        const QString s = WindowFixture::servicePage("/prodreg/");
        const QString w = "file:///{W}";
        const QString other = "https://third-party.example/";
        // clang-format off
        QTest::newRow("service page to the next") << s + "one.action" << true << s + "two.action" << true << false << -1;
        // WZBack.html is a wizard name, but from a service page it still goes to that page's
        // handler. WZQuit.html in the next row is acted on by the window itself, without asking.
        QTest::newRow("service page, back by name") << s + "one.action" << true << s + "WZBack.html" << true << false << -1;
        QTest::newRow("service page quits by name") << s + "one.action" << true << s + "WZQuit.html" << false << true << 1;
        QTest::newRow("service page, script link") << s + "one.action" << true << "javascript:next()" << true << false << -1;
        // The page shown is the service's while the handler is for local pages, so it is passed
        // over. The navigation itself goes ahead: not being asked is different from being refused.
        QTest::newRow("service page with a wizard page's handler") << s + "one.action" << false << s + "two.action" << false << false << -1;
        QTest::newRow("service page with a wizard page's handler, wizard page") << s + "one.action" << false << w + "WZConfirm.html" << false << false << -1;
        // A service address that ends in a wizard page's name is kept from the handler, which
        // could otherwise take it for the local page. Names outside the wizard's, such as
        // begin.action or register.html below, do reach it.
        QTest::newRow("wizard page, service page of a wizard name") << w + "WZConfirm.html" << false << s + "WZSendEmail.html" << false << false << -1;
        QTest::newRow("wizard page, the way online") << w + "WZConfirm.html" << false << s + "begin.action" << true << false << -1;
        QTest::newRow("wizard page, the way online to a page file") << w + "WZConfirm.html" << false << s + "register.html" << true << false << -1;
        // The case of the name makes no difference to this check.
        QTest::newRow("wizard page, service page of a wizard name in other case") << w + "WZConfirm.html" << false << s + "wzuserinfo.html" << false << false << -1;
        // From a foreign page even the service's address is refused, though the same target is
        // accepted from a service page.
        QTest::newRow("other host to the service") << other + "x" << true << s + "two.action" << false << true << -1;
        QTest::newRow("other host to another page of its own") << other + "x" << true << other + "y" << false << true << -1;
        // The way back to a local page stays open from a foreign page, but the handler has no say
        // in it.
        QTest::newRow("other host to a wizard page") << other + "x" << true << w + "WZConfirm.html" << false << false << -1;
        // Here the target is the wizard's real quit page and the page shown is foreign. The event
        // is cancelled and the dialog stays open, so quitting depends on where the request comes
        // from as well as on its name.
        QTest::newRow("other host quits") << other + "x" << true << w + "WZQuit.html" << false << true << -1;
        QTest::newRow("other host quits by a script") << other + "x" << true << "javascript:go('WZQuit.html')" << false << true << -1;
        // clang-format on
    }
    void navigationFromThePageShown() {
        QFETCH(QString, current);
        QFETCH(QString, url);
        QFETCH(bool, serviceHandler);
        WindowFixture f;
        current.replace("{W}", QDir::toNativeSeparators(f.webdepot()));
        url.replace("{W}", QDir::toNativeSeparators(f.webdepot()));
        // Has to be set before the event, because the window judges where the navigation comes
        // from by this address.
        f.window->mCurrentUrl = current;
        RecordingHandler *a = f.makeCurrent("A");
        a->service = serviceHandler;
        QSignalSpy finishedSpy(f.window, &QDialog::finished);
        const bool cancelled = f.browser->beforeNavigate(url);
        QFETCH(bool, handlerAsked);
        QCOMPARE(f.log.calls, handlerAsked ? QStringList{"A before " + url} : QStringList{});
        QTEST(cancelled, "cancel");
        QTEST(finishedSpy.isEmpty() ? -1 : finishedSpy.first().first().toInt(), "finished");
    }

    void droppedWhenAppointedForAPageOfAnotherKind() {
        // A handler of the wizard's pages appointed for a page of the
        // service's host is not taken: the page would reach it.
        WindowFixture f;
        // The service flag is left at its default, so both handlers count as handlers of local
        // pages.
        RecordingHandler *a = f.makeCurrent("A");
        auto *b = new RecordingHandler("B", &f.log);
        a->onBefore = [a, b](const QString &, bool &) { a->mpNextPage = b; };
        const QString url = WindowFixture::servicePage("/prodreg/begin.action");
        QVERIFY(!f.browser->beforeNavigate(url));
        // Appointing hands B over to the window even when it is not taken: the window deletes it,
        // and A stays current. The navigation is not cancelled by this.
        QCOMPARE(f.log.calls, (QStringList{"A before " + url, "B deleted"}));
        QCOMPARE(f.window->mpCurrentPage, static_cast<CPageHandler *>(a));
    }

    void cancelBoxAsksTheUser() {
        WindowFixture f;
        MessageBoxAnswerer boxes;
        // The answer must be waiting before the event, since the box opens and closes inside the
        // call.
        boxes.answers = {QMessageBox::No};
        f.browser->beforeNavigate(f.page("WZcancel.html"));
        QCOMPARE(boxes.seen.size(), 1);
        const MessageBoxAnswerer::Box box = boxes.seen.first();
        QCOMPARE(box.title, QStringLiteral("Pellomar"));
        QCOMPARE(box.text, QStringLiteral("Registration has not been completed. Are you sure you "
                                          "wish to cancel?"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::Yes);
        // The window as parent keeps the box in front of it and modal to it.
        QCOMPARE(box.parent, static_cast<QWidget *>(f.window));
    }

    void appointedHandlerTakesOver() {
        WindowFixture f;
        // Counted before A gets its controller, so the same count at the end shows that the
        // controller was deleted together with A.
        const int controllers = FakeContentController::liveCount();
        RecordingHandler *a = f.makeCurrent("A");
        a->setContentController(f.browser->createContentController());
        auto *b = new RecordingHandler("B", &f.log);
        a->onBefore = [a, b](const QString &, bool &) { a->mpNextPage = b; };
        f.browser->beforeNavigate(f.page("WZConfirm.html"));
        QCOMPARE(f.window->mpCurrentPage, static_cast<CPageHandler *>(b));
        // B was created without a window; the window enters itself when it makes B the current
        // handler.
        QCOMPARE(b->mpCPortalWnd, f.window);
        // The event that brings the change is still A's. B is not told about it and first hears of
        // the page when the page is complete.
        QCOMPARE(f.log.calls, (QStringList{"A before " + f.page("WZConfirm.html"), "A deleted"}));
        QCOMPARE(FakeContentController::liveCount(), controllers);
    }

    void withoutHandlerTheScriptIsStillWritten() {
        WindowFixture f;
        // With no current handler there is nobody to ask, and the remaining work of the event must
        // not depend on that pointer.
        f.browser->beforeNavigate(WindowFixture::servicePage("/x"));
        QVERIFY(QFile::exists(f.scriptPath()));
        QVERIFY(f.window->mQTimer.isActive());
        QVERIFY(!f.window->mpCurrentPage);
    }

    void handlerLoadingAPageIsReplacedInsideTheLoad() {
        // A appoints B and loads a page as its last act; the load's own
        // before-navigate event reaches A, and the window switches to B and
        // deletes A before the load returns.
        WindowFixture f;
        RecordingHandler *a = f.makeCurrent("A");
        auto *b = new RecordingHandler("B", &f.log);
        const QString first = f.page("WZCountryPage.html");
        const QString loaded = f.page("WZConfirm.html");
        // Sets up a nested event: when A is told about the country page it appoints B and loads
        // the confirm page, still inside its own callback.
        a->appointAndLoadOn(first, b, "WZConfirm.html");
        f.browser->beforeNavigate(first);
        // The inner event is logged before the outer call returns, and A is deleted at its end.
        // After that the outer event may not use A again, nor report its page to B.
        QCOMPARE(f.log.calls,
                 (QStringList{"A before " + first, "A before " + loaded, "A deleted"}));
        QCOMPARE(f.window->mpCurrentPage, static_cast<CPageHandler *>(b));
        // The first page is missing here because the test raised its event by hand; the list holds
        // what was loaded through the browser.
        QCOMPARE(f.browser->navigations, QStringList{loaded});
    }

    void documentComplete_data() {
        QTest::addColumn<QString>("url"); // {W}: the pages' folder
        QTest::addColumn<bool>("serviceHandler");
        QTest::addColumn<bool>("handlerCalled");
        QTest::addColumn<bool>("timeoutAfter");
        const QString s = WindowFixture::servicePage("/reply");
        // A local page can finish while the time-out runs and leaves it running; a page from the
        // web stops it, as the rows below show.
        QTest::newRow("local page keeps the time-out")
            << "file:///{W}WZConfirm.html?p=P" << false << true << true;
        // A local page reaches a handler of either kind. The service flag matters for pages of the
        // service, not for these.
        QTest::newRow("local page, server-page handler")
            << "file:///{W}WZConfirm.html" << true << true << true;
        QTest::newRow("service page stops it") << s << true << true << false;
        QTest::newRow("frame of a service page stops it")
            << s + "/frame.html" << true << true << false;
        // The file name is a wizard page's, but the host decides: the local handler is not called.
        // The time-out still stops, because the server has answered.
        QTest::newRow("service page does not reach a local page's handler")
            << s + "/WZUserInfo.html" << false << false << false;
        QTest::newRow("page of another host reaches no handler")
            << "https://127.0.0.1:9/WZUserInfo.html" << true << false << false;
        // Not a web page, so the time-out is left alone, and not in the pages' folder, so the
        // handler is not called.
        QTest::newRow("file outside the pages' folder reaches no handler")
            << "file:///{W}../WZUserInfo.html" << false << false << true;
    }
    void documentComplete() {
        QFETCH(QString, url);
        WindowFixture f;
        url.replace("{W}", QDir::toNativeSeparators(f.webdepot()));
        RecordingHandler *a = f.makeCurrent("A");
        QFETCH(bool, serviceHandler);
        a->service = serviceHandler;
        // A value the handler can read only through a controller attached to this browser's page.
        f.browser->page()->values["WZForm/prodlang"] = "de";
        QString seen;
        // Runs inside complete() below, so the reference to the local string is valid. It shows
        // that the controller is in place before the handler is told of the page.
        a->onComplete = [a, &seen](const QString &) {
            seen = a->mpContentController ? a->mpContentController->getValue("WZForm", "prodlang")
                                          : QStringLiteral("no controller");
        };
        f.window->StartTimeoutMonitor();
        f.browser->complete(url);
        QFETCH(bool, handlerCalled);
        QCOMPARE(f.log.calls, handlerCalled ? QStringList{"A complete " + url} : QStringList{});
        QCOMPARE(seen, handlerCalled ? QStringLiteral("de") : QString());
        // The address is recorded for pages that reach no handler too. The next navigation is
        // judged by it, as in navigationFromThePageShown.
        QCOMPARE(f.window->mCurrentUrl, url);
        QTEST(f.window->mQTimer.isActive(), "timeoutAfter");
    }

    void everyLoadGetsAFreshController() {
        WindowFixture f;
        const int controllers = FakeContentController::liveCount();
        RecordingHandler *a = f.makeCurrent("A");
        f.browser->complete(f.page("WZConfirm.html"));
        // Kept for its address alone; the object behind it is gone after the second load.
        IContentController *first = a->mpContentController;
        f.browser->complete(f.page("WZConfirm.html"));
        QVERIFY(a->mpContentController && a->mpContentController != first);
        // One more than at the start is the controller A holds now. Two more would mean that the
        // first load's controller was left behind.
        QCOMPARE(FakeContentController::liveCount(), controllers + 1);
    }

    void documentCompleteWithoutHandler() {
        WindowFixture f;
        // The address has to be recorded even though there is no handler to receive a controller
        // or the call.
        f.browser->complete(f.page("WZConfirm.html"));
        QCOMPARE(f.window->mCurrentUrl, f.page("WZConfirm.html"));
    }

    void oldErrorPageLoadedShowsTheConnectionPage() {
        WindowFixture f;
        RecordingHandler *a = f.makeCurrent("A");
        // Loads made by the window now raise no before-navigate event, so the log and the handler
        // show the effect of the completed page alone.
        f.browser->raiseBeforeNavigate = false;
        f.window->mCurrentUrl = f.page("WZConfirm.html");
        f.browser->complete("res://shdoclc.dll/dnserror.htm");
        QCOMPARE(f.browser->navigations, QStringList{f.page("WZConnect.html")});
        QVERIFY(f.log.calls.isEmpty());
        QVERIFY(!a->mpContentController);
        // The error page's own address is not stored, so the wizard still knows which page it was
        // on. Unlike after a navigation error, the handler is not changed either.
        QCOMPARE(f.window->mCurrentUrl, f.page("WZConfirm.html"));
        QCOMPARE(f.window->mpCurrentPage, static_cast<CPageHandler *>(a));
    }

    void navigationError_data() {
        QTest::addColumn<QString>("current"); // page name of mCurrentUrl
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("handlerClass");
        QTest::addColumn<int>("finished");
        QTest::addColumn<bool>("probed");
        // Handlers are compared by class name because the window creates them itself and the test
        // has no pointer to them. A null handler gives "none".
        const QString connect = classOf<CConnectPage>();
        const QString error = classOf<CWZProcessingErrorPage>();
        // clang-format off
        QTest::newRow("on the connection page: no probe") << "WZConnect.html" << true << true << "WZConnect.html" << connect << -1 << false;
        // The page name alone decides here: the window shows the connection page again without
        // testing the network.
        QTest::newRow("on the connection page without handler") << "WZConnect.html" << true << false << "WZConnect.html" << connect << -1 << false;
        // This comparison does respect case, so the lower-case name goes through the probe like an
        // ordinary page.
        QTest::newRow("connection page in other case is probed") << "wzconnect.html" << false << true << "WZConnect.html" << connect << -1 << true;
        // If the service can be reached, the failure lies with its answer: the processing-error
        // page is shown and the error's code is stored. If it cannot be reached, the connection
        // page is shown instead.
        QTest::newRow("reachable with a handler") << "WZConfirm.html" << true << true << "WZProcessingError.html" << error << -1 << true;
        // Without a handler to replace, the error page is loaded but gets none, and the dialog
        // finishes with 3. The connection page in the rows below gets its handler either way.
        QTest::newRow("reachable without a handler") << "WZConfirm.html" << true << false << "WZProcessingError.html" << "none" << 3 << true;
        QTest::newRow("unreachable with a handler") << "WZConfirm.html" << false << true << "WZConnect.html" << connect << -1 << true;
        QTest::newRow("unreachable without a handler") << "WZConfirm.html" << false << false << "WZConnect.html" << connect << -1 << true;
        // clang-format on
    }
    void navigationError() {
        QFETCH(QString, current);
        QFETCH(bool, reachable);
        QFETCH(bool, withHandler);
        QFETCH(QString, loaded);
        QFETCH(QString, handlerClass);
        QFETCH(int, finished);
        QFETCH(bool, probed);
        WindowFixture f;
        if (reachable)
            f.goOnline();
        f.browser->raiseBeforeNavigate = false;
        f.window->mCurrentUrl = f.page(current);
        if (withHandler)
            f.makeCurrent("A");
        // Marks from an earlier failure. The processing-error path must replace them, the
        // connection path must leave them as they are.
        f.record()->setErrorNum(7);
        f.record()->setSubError("sub");
        f.record()->setErrorMsg("The serial number you entered is not valid.");
        f.window->StartTimeoutMonitor();
        QSignalSpy finishedSpy(f.window, &QDialog::finished);
        // Building the fixture may already have read the interfaces, so the check below compares
        // with this count instead of zero.
        const int readsBefore = f.interfaceReads;

        QVERIFY(!f.browser->navigateError("https://127.0.0.1:9/post", 404));

        QCOMPARE(f.browser->navigations, QStringList{f.page(loaded)});
        QCOMPARE(classOf(f.window->mpCurrentPage), handlerClass);
        if (f.window->mpCurrentPage)
            QCOMPARE(f.window->mpCurrentPage->mpCPortalWnd, f.window);
        QCOMPARE(f.log.calls, withHandler ? QStringList{"A deleted"} : QStringList{});
        QCOMPARE(finishedSpy.isEmpty() ? -1 : finishedSpy.first().first().toInt(), finished);
        QCOMPARE(f.interfaceReads > readsBefore, probed);
        const bool processingError = loaded == "WZProcessingError.html";
        // With the processing-error page the number becomes the event's 404 and the older
        // sub-error is emptied; otherwise 7 and "sub" survive.
        QCOMPARE(f.record()->getErrorNum(), processingError ? 404u : 7u);
        QCOMPARE(f.record()->getSubError(), processingError ? QString() : QStringLiteral("sub"));
        // The service's message went with its number.
        QCOMPARE(f.record()->getErrorMsg(),
                 processingError ? QString()
                                 : QStringLiteral("The serial number you entered is not valid."));
        QCOMPARE(f.record()->isConnectionFault(), processingError);
        QVERIFY(!f.window->mQTimer.isActive());
    }

    void windowsHandlerStaysAfterTheLoadSwitchedHandlers() {
        // The load of the connection page reaches the current handler, which
        // appoints a handler of its own; the window's choice goes on top.
        WindowFixture f;
        RecordingHandler *a = f.makeCurrent("A");
        auto *x = new RecordingHandler("X", &f.log);
        // Loading the connection page raises its event, which is left switched on here, and A uses
        // it to appoint X while the window is still inside its error handling.
        a->onBefore = [a, x](const QString &, bool &) { a->mpNextPage = x; };
        f.window->mCurrentUrl = f.page("WZConfirm.html");
        f.browser->navigateError("https://127.0.0.1:9/post", 500);
        QCOMPARE(classOf(f.window->mpCurrentPage), classOf<CConnectPage>());
        // The order shows two changes: the load's event puts X in A's place, then the window puts
        // its own handler in X's. The window must therefore delete whichever handler is current
        // after the load, not the one it saw before.
        QCOMPARE(f.log.calls,
                 (QStringList{"A before " + f.page("WZConnect.html"), "A deleted", "X deleted"}));
    }

    void navigationErrorWritesTheDebugFile() {
        WindowFixture f;
        f.browser->raiseBeforeNavigate = false;
        f.record()->setDebugEreg(true);
        // The %41 reads both as an escaped letter and as a place marker of QString::arg. Finding
        // it unchanged in the file shows that the address was neither decoded nor used as a
        // pattern. The negative code must keep its sign.
        f.browser->navigateError("https://127.0.0.1:9/post?a=%41", -2146697211);
        QFile file(f.dataFolder() + "WZDebugEreg.html");
        // Opened without text mode, so the line end is compared as it was written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextStream stream(&file);
        stream.setCodec("UTF-16");
        QCOMPARE(stream.readAll(),
                 QStringLiteral("Error -2146697211 in CPortalWnd::OnBrowserNavigateError() from\n"
                                "https://127.0.0.1:9/post?a=%41"));
    }

    void noDebugFileUnlessAsked() {
        WindowFixture f;
        f.browser->raiseBeforeNavigate = false;
        f.browser->navigateError("https://127.0.0.1:9/post", 404);
        QVERIFY(!QFile::exists(f.dataFolder() + "WZDebugEreg.html"));
    }

    void connectTimeout_data() {
        QTest::addColumn<QString>("current");  // {W}: the pages' folder
        QTest::addColumn<QString>("failPage"); // "before": left as it was
        // No known name in the address, so the whole of it is stored, query included.
        QTest::newRow("server page without a name") << "https://127.0.0.1:9/servlet?s=1"
                                                    << "https://127.0.0.1:9/servlet?s=1";
        QTest::newRow("local page") << "file:///{W}WZConfirm.html?p=P"
                                    << "WZConfirm.html";
        QTest::newRow("name in other case: the table's spelling") << "file:///{W}wzconfirm.html"
                                                                  << "WZConfirm.html";
        QTest::newRow("place-holder comes first in the table")
            << "file:///{W}WZPlaceHolder.html?page=WZQuit.html"
            << "WZPlaceHolder.html";
        // The connection page is no page to return to, so the name stored earlier is kept. Its
        // case does not matter here, unlike in the navigationError rows.
        QTest::newRow("connection page stores nothing") << "file:///{W}WZConnect.html?p=P"
                                                        << "before";
        QTest::newRow("connection page in other case neither") << "file:///{W}wzconnect.html"
                                                               << "before";
        // An empty address is stored as it is and replaces the earlier value.
        QTest::newRow("nothing loaded yet") << ""
                                            << "";
    }
    void connectTimeout() {
        QFETCH(QString, current);
        QFETCH(QString, failPage);
        WindowFixture f;
        current.replace("{W}", QDir::toNativeSeparators(f.webdepot()));
        f.browser->raiseBeforeNavigate = false;
        f.window->mCurrentUrl = current;
        // A mark that tells a value left alone from one that was stored anew.
        f.record()->setConnectFailPage("before");
        f.makeCurrent("A");
        f.window->StartTimeoutMonitor();
        // Called directly, so the test need not wait for the timer. Since the load raises no event
        // here, the timer checked below was not stopped by a before-navigate.
        f.window->DoConnectTimeout();
        QCOMPARE(f.record()->getConnectFailPage(), failPage);
        QCOMPARE(f.browser->navigations, QStringList{f.page("WZTimeout.html")});
        QCOMPARE(classOf(f.window->mpCurrentPage), classOf<CWZTimeoutPage>());
        QVERIFY(!f.window->mQTimer.isActive());
    }

    void cancelledWebNavigationTimesOut() {
        WindowFixture f;
        // The record keeps the seconds as text; "1" becomes the interval of 1000 milliseconds
        // checked below.
        f.record()->setTimeOutSeconds("1");
        RecordingHandler *a = f.makeCurrent("A");
        a->onBefore = [](const QString &, bool &cancel) { cancel = true; };
        f.window->mCurrentUrl = f.page("WZConfirm.html");
        QVERIFY(f.browser->beforeNavigate(WindowFixture::servicePage("/post")));
        QCOMPARE(f.window->mQTimer.interval(), 1000);
        // Runs the event loop until the timer fires, with a generous limit above the one second it
        // needs.
        QTRY_COMPARE_WITH_TIMEOUT(classOf(f.window->mpCurrentPage), classOf<CWZTimeoutPage>(),
                                  5000);
        // The cancelled address did not become the current one, so the page to return to is still
        // the local page.
        QCOMPARE(f.record()->getConnectFailPage(), QStringLiteral("WZConfirm.html"));
        QCOMPARE(f.browser->navigations.last(), f.page("WZTimeout.html"));
    }

    void secondServicePost_data() {
        // The text picks the step in the test body. The values without a branch there, including
        // the empty one, do nothing between the two posts.
        QTest::addColumn<QString>("between"); // what happened since the first post
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing yet") << "" << true;
        QTest::newRow("nothing yet, address in other case") << "other case" << true;
        QTest::newRow("a local page loaded: the post was left") << "local page" << false;
        QTest::newRow("the service's page loaded") << "service page" << false;
        QTest::newRow("a navigation error") << "error" << false;
        QTest::newRow("the time-out") << "time-out" << false;
        QTest::newRow("the handler refused the first") << "handler refused" << false;
    }
    // One post to the service's start address at a time: while one is on its
    // way the window refuses the next before any handler sees it and leaves
    // the first one's time-out running; whatever ends the first allows it.
    void secondServicePost() {
        QFETCH(QString, between);
        QFETCH(bool, refused);
        WindowFixture f;
        f.goOnline(); // a navigation error then shows the processing-error page
        f.browser->raiseBeforeNavigate = false;
        const QString post = CInternalData::defaultEregURL(); // never reached: a fake browser
        RecordingHandler *a = f.makeCurrent("A");
        bool refuseFirst = between == "handler refused";
        // Refuses the first call at most and then clears the flag through the reference. The
        // second post is thus let through by the handler, and a refusal of it must come from the
        // window.
        a->onBefore = [&refuseFirst](const QString &, bool &cancel) {
            cancel = refuseFirst;
            refuseFirst = false;
        };
        QCOMPARE(f.browser->beforeNavigate(post), between == "handler refused");

        if (between == "local page")
            f.browser->complete(f.page("WZCountryPage.html"));
        else if (between == "service page")
            f.browser->complete(WindowFixture::servicePage("/prodreg/step2.action"));
        else if (between == "error")
            f.browser->navigateError(post, 500);
        else if (between == "time-out")
            f.window->DoConnectTimeout();
        const QStringList callsBefore = f.log.calls;
        // The first post has already written the script. With the file removed, its presence later
        // shows that the second post was let through.
        QFile::remove(f.scriptPath());
        const QString again = between == "other case" ? post.toUpper() : post;

        QCOMPARE(f.browser->beforeNavigate(again), refused);
        // Holds for both outcomes: a refused post leaves the first one's timer running, an
        // accepted one starts its own.
        QVERIFY(f.window->mQTimer.isActive());
        if (refused) {
            // An unchanged log shows that the window refused the post by itself.
            QCOMPARE(f.log.calls, callsBefore);
            QVERIFY(!QFile::exists(f.scriptPath()));
        } else {
            QVERIFY(QFile::exists(f.scriptPath()));
        }
    }

    void refusedNavigationKeepsThePostTimed_data() {
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("handlerCancels");
        QTest::addColumn<bool>("timeout");
        QTest::newRow("cancel answered No") << true << "WZcancel.html" << false << true;
        QTest::newRow("print") << true << "WZPrint.html" << false << true;
        QTest::newRow("a local page the handler refused") << true << "WZBack.html" << true << true;
        // This page is accepted and takes the post's place, so there is no answer left to wait for
        // and the timer stays stopped.
        QTest::newRow("a local page that replaces the post")
            << true << "WZCountryPage.html" << false << false;
        // The counterpart without a post: a refusal must not start a time-out that was not running
        // before.
        QTest::newRow("no post: cancel answered No") << false << "WZcancel.html" << false << false;
    }
    // Every navigation stops the time-out first; one that the wizard refuses
    // while a post is on its way leaves that post unanswered, so it must
    // still end in the time-out page.
    void refusedNavigationKeepsThePostTimed() {
        QFETCH(bool, posted);
        QFETCH(QString, page);
        QFETCH(bool, handlerCancels);
        WindowFixture f;
        const QString post = CInternalData::defaultEregURL(); // never reached: a fake browser
        RecordingHandler *a = f.makeCurrent("A");
        if (posted)
            QVERIFY(!f.browser->beforeNavigate(post));
        // Set after the post on purpose, so that the handler's refusal meets the local page and
        // not the post.
        a->onBefore = [handlerCancels](const QString &, bool &cancel) {
            if (handlerCancels)
                cancel = true;
        };
        QSignalSpy finishedSpy(f.window, &QDialog::finished);
        MessageBoxAnswerer boxes;
        // Queued for all rows, though it is used only where the cancel page opens its box.
        boxes.answers = {QMessageBox::No};
        f.browser->beforeNavigate(f.page(page));
        QTEST(f.window->mQTimer.isActive(), "timeout");
        QCOMPARE(finishedSpy.size(), 0);
    }

    void findHtmlPage_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        // Without a match the input comes back whole, so a caller cannot take the result for a
        // page name in every case.
        QTest::newRow("no known name: the URL") << "https://127.0.0.1/x?y=1"
                                                << "https://127.0.0.1/x?y=1";
        QTest::newRow("start page") << "file:///r/WZRegVol.html?p=1"
                                    << "WZRegVol.html";
        QTest::newRow("any case, table spelling") << "FILE:///R/WZUSERINFO.HTML"
                                                  << "WZUserInfo.html";
        // The order of the table decides, not the order in the URL: WZTimeout.html stands first in
        // the address, yet the result is WZCountryPage.html.
        QTest::newRow("earlier table row wins")
            << "file:///r/WZTimeout.html?back=WZCountryPage.html"
            << "WZCountryPage.html";
        QTest::newRow("place-holder before the reserved page")
            << "file:///r/WZPlaceHolder.html?page=WZQuit.html"
            << "WZPlaceHolder.html";
        // The name WZConnect.html does not occur in this address, since "Live" stands before the
        // dot, so the two pages cannot be confused.
        QTest::newRow("live connection page is its own name") << "file:///t/WZConnectLive.html?p=x"
                                                              << "WZConnectLive.html";
        QTest::newRow("cancel page") << "file:///r/WZcancel.html"
                                     << "WZcancel.html";
        QTest::newRow("cancel without asking") << "file:///r/WZcancelWithoutAsking.html"
                                               << "WZcancelWithoutAsking.html";
        QTest::newRow("contact page is not in the table") << "file:///r/WZContactMorvane.html"
                                                          << "file:///r/WZContactMorvane.html";
        // The search looks for the name anywhere in the text, with no regard for what stands
        // before or after it.
        QTest::newRow("inside a longer name") << "file:///r/XWZBack.htmlx"
                                              << "WZBack.html";
        QTest::newRow("empty") << ""
                               << "";
    }
    void findHtmlPage() {
        // A static function that depends on the URL alone, so no window is built.
        QFETCH(QString, url);
        QTEST(CPortalWnd::FindHTMLPage(url), "name");
    }
};

// Supplies main with the application object that the window needs. The generated moc code is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRouting)
#include "tst_routing.moc"
