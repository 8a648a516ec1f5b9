/*
 * Exercises CPortalWnd as an object, from its state after construction through its timers and key
 * handling to its result on closing and what its destruction frees. Most tests get a window with a
 * fake browser from a local WindowFixture. The bring-to-front tests also install a fake foreground
 * provider through a global setter, which cleanup() resets after each test.
 */
#include <QtTest>

#include "FakeContentController.h"
#include "WindowFixture.h"
#include "platform/ForegroundWindow.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Plays the desktop's foreground window for the bring-to-front tick.
struct FakeForeground : CPlatformForeground {
    int pid = -1; // -1: no foreground window
    // Mutable because bringToFront() is const in the interface, yet the fake has to record the
    // call.
    mutable QList<QWidget *> raised;
    // Writes the output even when it returns false, so -1 then reaches the caller.
    bool foregroundWindowProcess(int &p) const override {
        p = pid;
        return pid >= 0;
    }
    void bringToFront(QWidget *w) const override { raised.append(w); }
};
} // namespace

// The window as an object: construction, timers, keys, closing, destruction.
class TestPortalWnd : public QObject {
    Q_OBJECT
private slots:
    // The fakes are local to their tests, so the global pointer must not survive them, including
    // when a check fails and leaves the test early.
    void cleanup() { CPlatformForeground::setInstance(nullptr); }

    // Neither timer runs yet: the timeout timer exists but is stopped, and the bring-to-front
    // timer is created only when it is started.
    void construction() {
        WindowFixture f;
        CPortalWnd *w = f.window;
        QCOMPARE(w->minimumSize(), QSize(780, 650));
        QCOMPARE(w->size(), QSize(780, 650));
        // The title and close hints give the window its frame under an X11 window manager.
        QCOMPARE(w->windowFlags(), Qt::Dialog | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint |
                                       Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        QCOMPARE(w->mpContext->getInternalData(), w->mpInternalData);
        QCOMPARE(w->layout(), static_cast<QLayout *>(w->mpLayout));
        QCOMPARE(w->mpLayout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(w->mpBrowserWidget, static_cast<CBrowserWidget *>(f.browser));
        QCOMPARE(f.browser->parentWidget(), static_cast<QWidget *>(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Pellomar"));
        QVERIFY(w->mQTimer.isSingleShot());
        QCOMPARE(w->mQTimer.interval(), 45000);
        QVERIFY(!w->mQTimer.isActive());
        QVERIFY(!w->mpBringToFrontTimer);
        QVERIFY(!w->mpCurrentPage);
        QVERIFY(w->mCurrentUrl.isEmpty());
        QCOMPARE(w->mParentPid, 0);
        QVERIFY(!w->mClosing);
        // A window made directly shows the constructor's own setting. It lives on the stack, so it
        // must not be closed here: the attribute would have it deleted.
        CPortalWnd fresh;
        QVERIFY(fresh.testAttribute(Qt::WA_DeleteOnClose));
    }

    // The record holds seconds as text, the timer milliseconds: "20" gives 20000. Empty text and
    // zero both fall back to 45000, so zero does not mean an immediate timeout.
    void timeoutMonitor_data() {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("interval");
        QTest::newRow("data file: 20 s") << "20" << 20000;
        QTest::newRow("none: 45 s") << "" << 45000;
        QTest::newRow("zero: 45 s") << "0" << 45000;
    }
    // The record is filled before the start, which is when the interval is taken from it.
    void timeoutMonitor() {
        QFETCH(QString, seconds);
        WindowFixture f;
        f.record()->setTimeOutSeconds(seconds);
        f.window->StopTimeoutMonitor(); // stopping a stopped timer does nothing
        QVERIFY(!f.window->mQTimer.isActive());
        f.window->StartTimeoutMonitor();
        QVERIFY(f.window->mQTimer.isActive());
        QTEST(f.window->mQTimer.interval(), "interval");
        f.window->StopTimeoutMonitor();
        QVERIFY(!f.window->mQTimer.isActive());
    }

    // The first start would fire at 1000 ms. The second, at 700 ms, moves that to about 1700 ms,
    // so nothing may have fired at 1200 ms. After that one timeout is expected, and it loads the
    // timeout page.
    void secondStartRestartsTheWait() {
        WindowFixture f;
        f.browser->raiseBeforeNavigate = false;
        f.record()->setTimeOutSeconds("1");
        QSignalSpy fired(&f.window->mQTimer, &QTimer::timeout);
        f.window->StartTimeoutMonitor();
        QTest::qWait(700);
        f.window->StartTimeoutMonitor();
        QTest::qWait(500); // past the first start's second
        QVERIFY(fired.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(fired.size(), 1, 2000);
        QCOMPARE(f.browser->navigations, QStringList{f.page("WZTimeout.html")});
    }

    // QDialog by itself closes on Escape and clicks the default button on Return or Enter. The
    // button is there to show that the window passes on neither.
    void escapeIsSwallowedOtherKeysAreNotTheDialogs() {
        WindowFixture f;
        auto *button = new QPushButton("default", f.window);
        button->setDefault(true);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QSignalSpy finished(f.window, &QDialog::finished);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QTest::keyClick(f.window, Qt::Key_Escape);
        QTest::keyClick(f.window, Qt::Key_Return);
        QTest::keyClick(f.window, Qt::Key_Enter);
        QVERIFY(f.window->isVisible());
        QVERIFY(finished.isEmpty());
        QVERIFY(clicked.isEmpty());
    }

    // Result 3 reports a failure. It replaces a result of 0 only when the current page is the
    // wizard's own processing-error page, spelled in exactly that case; a result that is already
    // non-zero is kept.
    void closing_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("result");
        QTest::newRow("closed on the processing-error page") << "WZProcessingError.html" << 0 << 3;
        QTest::newRow("closed on another page") << "WZConfirm.html" << 0 << 0;
        QTest::newRow("processing-error page in other case") << "wzprocessingerror.html" << 0 << 0;
        QTest::newRow("a result on the processing-error page stays")
            << "WZProcessingError.html" << 2 << 2;
        QTest::newRow("nothing loaded") << "" << 0 << 0;
        // A page of that name from elsewhere is no failure of the wizard's.
        QTest::newRow("processing-error page of the service's host")
            << WindowFixture::servicePage("/WZProcessingError.html") << 0 << 0;
        QTest::newRow("processing-error page of another host")
            << "https://third-party.example/WZProcessingError.html" << 0 << 0;
    }
    void closing() {
        QFETCH(QString, page);
        QFETCH(int, done);
        WindowFixture f;
        // Bare names become URLs in the wizard's folder; complete URLs and the empty string are
        // used as they are.
        f.window->mCurrentUrl = page.isEmpty() || page.contains("://") ? page : f.page(page);
        f.window->done(done);
        QTEST(f.window->result(), "result");
        QVERIFY(f.window->mClosing);
    }

    // QDialog turns the closing of a visible dialog into reject(), which ends in done(0), so the
    // same replacement by 3 must happen on this way. The window has to be shown first for that.
    void closingThroughTheWindowSystem() {
        WindowFixture f;
        f.window->mCurrentUrl = f.page("WZProcessingError.html");
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QVERIFY(f.window->close());
        QCOMPARE(f.window->result(), 3);
    }

    // Deletes the window while a page is current and both timers are running, the state with the
    // most to clean up. It builds the window itself, without the fixture, because the test has to
    // delete it.
    void destructionTakesEverythingWithIt() {
        const int controllers = FakeContentController::liveCount();
        HandlerLog log;
        QString temp;
        QPointer<QWidget> browser;
        {
            auto *window = new CPortalWnd;
            auto *widget = new FakeBrowserWidget;
            window->SetBrowserWidget(widget);
            browser = widget;
            temp = window->mpContext->getTempFolder();
            QVERIFY(QFileInfo(temp).isDir());
            // The log must end up with the deletion as its single entry, so the window may not
            // call other recorded methods of the handler while it is being destroyed.
            auto *handler = new RecordingHandler("A", &log);
            handler->setContentController(widget->createContentController());
            window->mpCurrentPage = handler;
            window->SetParentPid(7);
            window->StartBringToFrontTimer();
            window->StartTimeoutMonitor();
            delete window;
        }
        QCOMPARE(log.calls, QStringList{"A deleted"});
        QCOMPARE(FakeContentController::liveCount(), controllers);
        // The temporary folder belongs to the window's context and must disappear with it.
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(browser.isNull());
    }

    // The window is raised only while the foreground window belongs to the process given to
    // SetParentPid(), here 4242. It does not push itself in front of other programs.
    void bringToFrontTick_data() {
        QTest::addColumn<int>("foregroundPid"); // -1: no foreground window
        QTest::addColumn<bool>("raised");
        QTest::newRow("host's window in front") << 4242 << true;
        QTest::newRow("another program in front") << 4243 << false;
        QTest::newRow("no foreground window") << -1 << false;
    }
    void bringToFrontTick() {
        QFETCH(int, foregroundPid);
        QFETCH(bool, raised);
        // Declared before the fixture, so it is destroyed after the window, whose timer calls it.
        FakeForeground foreground;
        foreground.pid = foregroundPid;
        CPlatformForeground::setInstance(&foreground);
        WindowFixture f;
        f.window->SetParentPid(4242);
        f.window->StartBringToFrontTimer();
        QVERIFY(f.window->mpBringToFrontTimer);
        QCOMPARE(f.window->mpBringToFrontTimer->interval(), 100);
        QVERIFY(!f.window->mpBringToFrontTimer->isSingleShot());
        QCOMPARE(f.window->mpBringToFrontTimer->parent(), static_cast<QObject *>(f.window));
        QTest::qWait(350); // three ticks or so
        if (raised) {
            // At 100 ms per tick about three fit into the wait; two are demanded, to leave room
            // for a slow machine.
            QVERIFY(foreground.raised.size() >= 2);
            QVERIFY(std::all_of(foreground.raised.begin(), foreground.raised.end(),
                                [&](QWidget *w) { return w == f.window; }));
        } else {
            QVERIFY(foreground.raised.isEmpty());
        }
        // A tick that raises nothing must not stop the timer, since the host's window may come to
        // the front later.
        QVERIFY(f.window->mpBringToFrontTimer->isActive());
    }

    // Calls the callback directly and never enters the event loop, so the timer adds no ticks of
    // its own and the counts are exact.
    void bringToFrontStopsOnceClosing() {
        FakeForeground foreground;
        foreground.pid = 4242;
        CPlatformForeground::setInstance(&foreground);
        WindowFixture f;
        f.window->SetParentPid(4242);
        f.window->StartBringToFrontTimer();
        f.window->bringWndToFrontTimerCallback();
        QCOMPARE(foreground.raised.size(), 1);
        f.window->done(0);
        // done() leaves the timer running. The next tick notices that the window is closing, stops
        // the timer and raises nothing.
        QVERIFY(f.window->mpBringToFrontTimer->isActive()); // until its next tick
        f.window->bringWndToFrontTimerCallback();
        QCOMPARE(foreground.raised.size(), 1);
        QVERIFY(!f.window->mpBringToFrontTimer->isActive());
    }

    // Without an X11 display the real implementation must report failure and leave its output
    // untouched; 12345 is merely a value that would show a write. The fake is not in the way,
    // because the tests that install one are followed by cleanup().
    void noForegroundWindowWithoutX11() {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QSKIP("runs on an X11 display");
        int pid = 12345;
        QVERIFY(!CPlatformForeground::instance().foregroundWindowProcess(pid));
        QCOMPARE(pid, 12345);
    }
};

QTEST_MAIN(TestPortalWnd)
#include "tst_portalwnd.moc"
