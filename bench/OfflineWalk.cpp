/*
 * Walks the wizard through its pages without a person, by running a small script in the page for
 * each click. The constructor lays out the whole route and then waits; each completed document is
 * checked against the page the last move should have led to, and the next move is queued from the
 * event loop. So control passes back and forth between onDocumentComplete and makeMove, with mNext
 * as the shared position in the route. Two timers watch for a page that never comes and for an
 * unexpected message box. The first problem is kept and closes the window.
 */
#include "OfflineWalk.h"

#include "SlotClock.h"

#include "core/BrowserWidget.h"
#include "core/PageHandler.h"
#include "core/PortalWnd.h"

#include <QApplication>
#include <QMessageBox>
#include <QWebFrame>
#include <QWebView>

const QString OfflineWalk::StartPage = QStringLiteral("WZRegVol.html");

namespace {

// The limit is for one page and not for the whole walk: it starts again whenever an expected page
// completes.
constexpr int kDeadlineMs = 20000;

// Links carry the page parameter after their page name, so they are found by
// the start of their address.
QString click(const QString &selector) {
    // The script's value tells whether there was anything to click, and makeMove turns false into
    // a failure. The selector is placed between single quotes, so it must not contain one itself;
    // the selectors in route use double quotes for that reason.
    return QStringLiteral("(function () { var e = document.querySelector('") + selector +
           QStringLiteral("'); if (!e) return false; e.click(); return true; })()");
}

// A customer in the United States; fields the wizard filled from the record
// keep their value.
const char kFillCustomer[] = R"JS(
(function () {
    function set(name, value) {
        var list = document.getElementsByName(name), i, e, event;
        for (i = 0; i < list.length; i++) {
            e = list[i];
            if (e.tagName === 'SELECT' ? e.selectedIndex > 0 : e.value !== '')
                continue;
            e.value = value;
            event = document.createEvent('HTMLEvents');
            event.initEvent('change', true, true);
            e.dispatchEvent(event);
        }
    }
    set('sal', 'MS');
    set('fname', 'Jane');
    set('lname', 'Doe');
    set('add1', '12 Harbor Rd');
    set('city', 'Portland');
    set('state', 'OR');
    set('zip', '97209');
    set('email', 'jane.doe@example.com');
    set('phonearea', '503');
    set('phonenumber', '5550123');
    set('appusage', '03');
    return true;
})()
)JS";

// Assigning a value from a script fires no change event, so one is sent by hand for the page's
// handlers to react to. The radio button is clicked instead, which fires its events itself, and
// only if it is not yet chosen.
const char kChooseCountry[] = R"JS(
(function () {
    var list = document.forms.WZForm.elements.country, event;
    list.value = 'US';
    event = document.createEvent('HTMLEvents');
    event.initEvent('change', true, true);
    list.dispatchEvent(event);
    var individual = document.getElementById('f-ct-i');
    if (!individual.checked)
        individual.click();
    return true;
})()
)JS";

QString pageOf(const QString &url) {
    return getPageName(url);
}

} // namespace

QVector<OfflineWalk::Move> OfflineWalk::route(int cycles) {
    const QString regVol = StartPage;
    const QString country = QStringLiteral("WZCountryPage.html");
    const QString userInfo = QStringLiteral("WZUserInfo.html");
    const QString confirm = QStringLiteral("WZConfirm.html");
    const QString contact = QStringLiteral("WZContactMorvane.html");
    const QString footer = QStringLiteral(".footer a[href^=\"%1\"]");

    // Where two scripts are joined, the value of the whole is that of the last one, so the result
    // tells whether the click found its element and not whether the form was filled.
    const QVector<Move> forward = {
        {regVol, click(QStringLiteral(".choice a[href^=\"%1\"]").arg(country)), country},
        {country, QLatin1String(kChooseCountry) + QLatin1Char(';') + click(QStringLiteral("#next")),
         userInfo},
        {userInfo, QLatin1String(kFillCustomer) + QLatin1Char(';') + click(footer.arg(confirm)),
         confirm},
        {confirm, click(footer.arg(contact)), contact},
    };
    const QVector<Move> back = {
        {contact, click(footer.arg(confirm)), confirm},
        {confirm, click(footer.arg(userInfo)), userInfo},
        {userInfo, click(footer.arg(country)), country},
        {country, click(footer.arg(regVol)), regVol},
    };
    QVector<Move> moves;
    for (int c = 0; c < cycles; ++c) {
        moves += forward;
        // The way back is left out after the last cycle, so the route ends on the contact page,
        // where the final move starts. One cycle gives 4 + 1 = 5 moves, two give 4 + 4 + 4 + 1 =
        // 13.
        if (c + 1 < cycles)
            moves += back;
    }
    // An empty destination marks the last move: no document is expected after it. With fewer than
    // one cycle this would be the sole move and could not start from the first page, so the
    // constructor passes at least 1.
    moves.append({contact, click(footer.arg(QStringLiteral("WZQuit.html"))), QString()});
    return moves;
}

OfflineWalk::OfflineWalk(CPortalWnd *window, int cycles, SlotClock *clock)
    : mWindow(window), mClock(clock), mRoute(route(std::max(cycles, 1))), mNext(-1) {
    // Without a view the frame stays unset, and the first move reports the failure.
    if (auto *view = window->findChild<QWebView *>())
        mFrame = view->page()->mainFrame();
    connect(window->mpBrowserWidget, &CBrowserWidget::sigDocumentComplete, this,
            &OfflineWalk::onDocumentComplete);

    mDeadline.setSingleShot(true);
    connect(&mDeadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("no page came within %1 ms").arg(kDeadlineMs)); });
    // Started at once, so a wizard whose first page never completes is ended too.
    mDeadline.start(kDeadlineMs);

    // A message box on the offline path means the walk typed something wrong.
    mBoxWatch.setInterval(20);
    // A modal box runs an event loop of its own, in which this timer goes on firing, so the box
    // can be found and closed from here. Its text is read before it is closed, and then the walk
    // ends.
    connect(&mBoxWatch, &QTimer::timeout, this, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            const QString text = box->text();
            box->done(0);
            fail(QStringLiteral("a message box said \"") + text + QLatin1Char('"'));
        }
    });
    mBoxWatch.start();
    // However the run ends, the walk's timers stop with it.
    connect(window, &QDialog::finished, this, [this] {
        mDeadline.stop();
        mBoxWatch.stop();
    });
}

QStringList OfflineWalk::destinations() const {
    QStringList pages;
    // The last move has no destination of its own to show, so the page it asks for is named
    // instead.
    for (int i = 0; i < moves() && i < mRoute.size(); ++i)
        pages << (mRoute[i].to.isEmpty() ? QStringLiteral("WZQuit.html") : mRoute[i].to);
    return pages;
}

void OfflineWalk::onDocumentComplete(const QString &url) {
    // Pages that complete after a failure or after the end are ignored.
    if (!mProblem.isEmpty() || mFinished)
        return;
    const QString page = pageOf(url);
    // A negative position means the wizard has not shown its first page yet. That page answers no
    // move, so it ends no navigation on the clock.
    if (mNext < 0) {
        if (page != StartPage)
            return fail(QStringLiteral("the wizard started on ") + url);
        mNext = 0;
    } else {
        const Move &move = mRoute[mNext];
        if (page != move.to)
            return fail(move.from + QStringLiteral(" led to ") + url + QStringLiteral(", not ") +
                        move.to);
        // Closes the span opened in makeMove before the click. The clock is optional.
        if (mClock)
            mClock->endNavigation();
        ++mNext;
    }
    mDeadline.start(kDeadlineMs);
    // Moves are made from the event loop, as a person's clicks are.
    QTimer::singleShot(0, this, &OfflineWalk::makeMove);
}

void OfflineWalk::makeMove() {
    // If a problem is already known, fail keeps the earlier text and this call changes nothing.
    if (!mProblem.isEmpty() || !mWindow || !mFrame)
        return fail(QStringLiteral("the wizard window is gone"));
    const Move &move = mRoute[mNext];
    // The page may have changed between the queued call and now, so the frame's own address is
    // checked before anything is clicked.
    if (pageOf(mFrame->url().toString()) != move.from)
        return fail(QStringLiteral("expected to be on ") + move.from + QStringLiteral(", not ") +
                    mFrame->url().toString());
    const bool last = move.to.isEmpty();
    // Started before the script runs, so the work the wizard does inside the click is part of the
    // navigation.
    if (mClock)
        mClock->beginNavigation();
    if (!mFrame->evaluateJavaScript(move.script).toBool())
        return fail(QStringLiteral("nothing to click on ") + move.from);
    if (last) {
        // The reserved page ends the wizard inside the click.
        if (mClock)
            mClock->endNavigation();
        // No document completes after this click, so the steps that onDocumentComplete takes for
        // the other moves are done here.
        mFinished = true;
        ++mNext;
        mDeadline.stop();
        mBoxWatch.stop();
    }
}

void OfflineWalk::fail(const QString &problem) {
    // Keeps the first cause: closing the window can lead to further failures that would hide it.
    if (!mProblem.isEmpty())
        return;
    mProblem = problem;
    mDeadline.stop();
    mBoxWatch.stop();
    // Closing the window ends the run, so the host's call returns instead of waiting for a person.
    if (mWindow)
        mWindow->done(77);
}
