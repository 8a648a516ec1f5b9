// Handlers replaced inside their own page loads, with the real browser: its
// before-navigate event comes inside the load call, so the window switches
// handlers and deletes the old one before the load returns. Run under
// AddressSanitizer, these show that nothing touches the deleted handler.
#include <QtTest>

#include "HandlerClass.h"
#include "RealBrowserWindow.h"
#include "RegHostProxy.h"
#include "WindowFixture.h"
#include "core/BrowserWidget.h"
#include "data/InternalData.h"
#include "pages/OutcomePages.h"

#include <QPointer>

class TestReentrancy : public QObject {
    Q_OBJECT

    // A window with the real browser over the resource folder of a fixture.
    struct RealWindow {
        QTemporaryDir root;
        CPortalWnd *window = nullptr;
        HandlerLog log;

        RealWindow() {
            window = makeRealBrowserWindow(
                root.filePath("en-US"),
                {"WZRegVol.html", "WZConfirm.html", "WZConnect.html", "WZCountryPage.html"});
            window->mpInternalData->setPageParameter("P");
            window->show();
        }
        ~RealWindow() {
            delete window;
            WZProbeEnvironment::resetAll();
        }
        QString webdepot() const { return root.filePath("en-US/Webdepot/"); }
        QString page(const QString &name) const {
            return "file://" + QDir::toNativeSeparators(webdepot()) + name + "?p=P";
        }
        RecordingHandler *makeCurrent(const QString &name) {
            auto *handler = new RecordingHandler(name, &log);
            handler->mpCPortalWnd = window;
            window->mpCurrentPage = handler;
            return handler;
        }
    };

private slots:
    void replacedWhileLoadingFromDocumentComplete() {
        RealWindow w;
        RecordingHandler *a = w.makeCurrent("A");
        auto *b = new RecordingHandler("B", &w.log);
        CPortalWnd *window = w.window;
        a->onComplete = [a, b, window](const QString &) {
            a->mpNextPage = b;
            window->mpContext->loadPage("WZConfirm.html", window); // the last act
        };
        window->mpContext->loadPage("WZRegVol.html", window);
        QTRY_VERIFY_WITH_TIMEOUT(w.log.calls.contains("B complete " + w.page("WZConfirm.html")),
                                 10000);
        QCOMPARE(w.log.calls, (QStringList{"A before " + w.page("WZRegVol.html"),
                                           "A complete " + w.page("WZRegVol.html"),
                                           "A before " + w.page("WZConfirm.html"), "A deleted",
                                           "B complete " + w.page("WZConfirm.html")}));
        QCOMPARE(window->mpCurrentPage, static_cast<CPageHandler *>(b));
        QCOMPARE(window->mCurrentUrl, w.page("WZConfirm.html"));
    }

    void replacedWhileLoadingFromBeforeNavigate() {
        RealWindow w;
        RecordingHandler *a = w.makeCurrent("A");
        auto *b = new RecordingHandler("B", &w.log);
        CPortalWnd *window = w.window;
        const QString country = w.page("WZCountryPage.html");
        a->appointAndLoadOn(country, b, "WZConfirm.html");
        window->mpContext->loadPage("WZCountryPage.html", window);
        QTRY_VERIFY_WITH_TIMEOUT(w.log.calls.contains("B complete " + w.page("WZConfirm.html")),
                                 10000);
        QCOMPARE(w.log.calls.mid(0, 3),
                 (QStringList{"A before " + country, "A before " + w.page("WZConfirm.html"),
                              "A deleted"}));
        QCOMPARE(window->mpCurrentPage, static_cast<CPageHandler *>(b));
        QVERIFY(!w.log.calls.contains("B complete " + country));
    }

    void windowsHandlerOnTopOfOneTheLoadAppointed() {
        // A service page that cannot be reached: the window loads the connection
        // page, whose before-navigate event lets the current handler appoint
        // one of its own; the window's handler replaces that one in turn.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();

        RealWindow w;
        RecordingHandler *a = w.makeCurrent("A");
        auto *x = new RecordingHandler("X", &w.log);
        const QString connect = w.page("WZConnect.html");
        a->onBefore = [a, x, connect](const QString &url, bool &) {
            if (url == connect)
                a->mpNextPage = x;
        };
        RegHostProxy proxy(port);
        w.window->mpInternalData->setEregURL(RegHostProxy::url("/post"));
        w.window->mpBrowserWidget->navigate(RegHostProxy::url("/post"));
        QTRY_COMPARE_WITH_TIMEOUT(w.window->mCurrentUrl, connect, 10000);
        QCOMPARE(classOf(w.window->mpCurrentPage), classOf<CConnectPage>());
        QVERIFY(w.log.calls.contains("A deleted"));
        QVERIFY(w.log.calls.contains("X deleted"));
        QVERIFY(!w.window->mQTimer.isActive());
    }

    void windowDestroyedWhileAPageLoads() {
        // A server that accepts and never answers keeps the load going.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        RegHostProxy proxy(silent.serverPort());
        auto w = std::make_unique<RealWindow>();
        w->makeCurrent("A");
        w->window->mpInternalData->setEregURL(RegHostProxy::url("/slow"));
        w->window->mpBrowserWidget->navigate(RegHostProxy::url("/slow"));
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 10000);
        w.reset(); // the handler and the browser go while the load is open
        QTest::qWait(50);
    }
};

QTEST_MAIN(TestReentrancy)
#include "tst_reentrancy.moc"
