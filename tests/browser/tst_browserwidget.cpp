#include "BrowserRecorder.h"
#include "LoopbackHttpServer.h"

#include "browser/WinWebBrowserControl.h"
#include "core/ContentController.h"
#include "platform/PrintCommand.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPrinter>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

// A TLS server on loopback with the test-only identity of the network tests,
// which no system trusts; it counts the requests that get through.
class CUntrustedTlsServer : public QTcpServer {
public:
    CUntrustedTlsServer() {
        QFile cert(WZ_TEST_FIXTURES_DIR "/net/server.pem");
        QFile key(WZ_TEST_FIXTURES_DIR "/net/server.key");
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        mCert = QSslCertificate(cert.readAll());
        mKey = QSslKey(key.readAll(), QSsl::Rsa);
        listen(QHostAddress::LocalHost, 0);
    }
    int requests = 0;

protected:
    void incomingConnection(qintptr handle) override {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        socket->setLocalCertificate(mCert);
        socket->setPrivateKey(mKey);
        connect(socket, &QSslSocket::readyRead, this, [this, socket]() {
            if (!socket->readAll().isEmpty())
                ++requests;
        });
        socket->startServerEncryption();
    }

private:
    QSslCertificate mCert;
    QSslKey mKey;
};

class TstBrowserWidget : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void beforeNavigateForEachKind_data();
    void beforeNavigateForEachKind();
    void navigateAgainFromTheEvent_data();
    void navigateAgainFromTheEvent();
    void scriptLinkAfterThePageHandlers_data();
    void scriptLinkAfterThePageHandlers();
    void pageScriptCannotDeleteTheBridge();
    void navigateFromCompletionAndError_data();
    void navigateFromCompletionAndError();
    void documentCompletePerFrame();
    void navigateError_data();
    void navigateError();
    void reloadRaisesNoEventAndReachesServer();
    void backspaceDoesNotStepBack();
    void redirectRaisesNoEvent();
    void certificateErrorsAreNeverIgnored();
    void keyTranslation_data();
    void keyTranslation();
    void printToPdf();
    void printWithoutDocument();
    void printDialogCancelled();
    void controlLoadsOnlyByItsClassId();

private:
    void loadServerPages();

    std::unique_ptr<CLoopbackHttpServer> mServer;
    std::unique_ptr<CBrowserWidget> mBrowser;
    std::unique_ptr<CBrowserRecorder> mRec;
};

void TstBrowserWidget::init() {
    mServer.reset(new CLoopbackHttpServer);
    QVERIFY(mServer->isListening());
    mBrowser.reset(createBrowserWidget(nullptr));
    mBrowser->resize(800, 600);
    mBrowser->show();
    mRec.reset(new CBrowserRecorder(mBrowser.get()));
}

void TstBrowserWidget::cleanup() {
    mRec.reset();
    mBrowser.reset();
    mServer.reset();
}

// A first page for history steps, then the start page with every kind of
// navigation away from it.
void TstBrowserWidget::loadServerPages() {
    mServer->setResponse("/first.html", 200, "<html><body><p>first</p></body></html>");
    mServer->setResponse("/target.html", 200, "<html><body><p>target</p></body></html>");
    mServer->setResponse("/post", 200, "<html><body><p>posted</p></body></html>");
    mServer->setResponse("/other.html", 200, "<html><body><p>other</p></body></html>");
    mServer->setResponse("/start.html", 200,
                         "<html><body>"
                         "<a id='link' href='/target.html'>target</a><br>"
                         "<a id='back' href='javascript:history.go(-1)'>back</a>"
                         "<form id='f' method='post' action='/post'>"
                         "<input name='x' value='1'></form>"
                         "</body></html>");
    mBrowser->navigate(mServer->url("/first.html"));
    QVERIFY(mRec->waitComplete("/first.html"));
    mBrowser->navigate(mServer->url("/start.html"));
    QVERIFY(mRec->waitComplete("/start.html"));
    mRec->events.clear();
}

void TstBrowserWidget::beforeNavigateForEachKind_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("synchronous");
    QTest::addColumn<QString>("expectedUrl");
    QTest::addColumn<QString>("landsOn");
    QTest::addColumn<bool>("cancel");
    const struct {
        const char *name, *action;
        bool sync;
        const char *url, *lands;
    } kinds[] = {
        {"link", "click:#link", true, "/target.html", "/target.html"},
        {"post", "document.getElementById('f').submit()", false, "/post", "/post"},
        {"script location", "window.location = '/target.html'", false, "/target.html",
         "/target.html"},
        {"javascript link", "click:#back", true, "javascript:history.go(-1)", "/first.html"},
        {"history step", "history.go(-1)", false, "/first.html", "/first.html"},
    };
    for (const auto &k : kinds) {
        QTest::addRow("%s", k.name) << k.action << k.sync << k.url << k.lands << false;
        QTest::addRow("%s cancelled", k.name) << k.action << k.sync << k.url << k.lands << true;
    }
}

// Every navigation away from a page raises before-navigate with its target;
// a cancel leaves the page where it is and sends nothing to the server.
void TstBrowserWidget::beforeNavigateForEachKind() {
    QFETCH(QString, action);
    QFETCH(bool, synchronous);
    QFETCH(QString, expectedUrl);
    QFETCH(QString, landsOn);
    QFETCH(bool, cancel);
    loadServerPages();
    const int postsBefore = mServer->requestCount("/post");
    mRec->onBefore = [&](const QString &url, bool &c) {
        if (url.contains(expectedUrl))
            c = cancel;
    };
    if (action.startsWith("click:"))
        clickElement(mBrowser.get(), action.mid(6));
    else
        runScript(mBrowser.get(), action);
    if (synchronous)
        QVERIFY2(mRec->has("before", expectedUrl), "event not raised inside the call");
    QTRY_VERIFY(mRec->has("before", expectedUrl));
    if (cancel) {
        QTest::qWait(300);
        QVERIFY(mRec->urls("complete").isEmpty());
        QCOMPARE(runScript(mBrowser.get(), "location.pathname").toString(), QString("/start.html"));
        QCOMPARE(mServer->requestCount("/post"), postsBefore);
    } else {
        QVERIFY(mRec->waitComplete(landsOn));
        QCOMPARE(runScript(mBrowser.get(), "location.pathname").toString(), landsOn);
    }
}

void TstBrowserWidget::navigateAgainFromTheEvent_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("cancelOuter");
    QTest::newRow("navigate, outer left alone") << "navigate" << false;
    QTest::newRow("navigate, outer cancelled") << "navigate" << true;
    QTest::newRow("link click") << "click:#link" << true;
    QTest::newRow("javascript link") << "click:#back" << true;
    // The link's script must not run over the page loaded from the event.
    QTest::newRow("javascript link, outer left alone") << "click:#back" << false;
}

// A slot that loads another page from inside the event gets that page, and
// the navigation it interrupted never completes.
void TstBrowserWidget::navigateAgainFromTheEvent() {
    QFETCH(QString, trigger);
    QFETCH(bool, cancelOuter);
    loadServerPages();
    const QString other = mServer->url("/other.html");
    bool redirected = false;
    mRec->onBefore = [&](const QString &url, bool &c) {
        if (redirected || url.contains("/other.html"))
            return;
        redirected = true;
        mBrowser->navigate(other);
        c = cancelOuter;
    };
    if (trigger == "navigate")
        mBrowser->navigate(mServer->url("/target.html"));
    else
        clickElement(mBrowser.get(), trigger.mid(6));
    QVERIFY(mRec->waitComplete("/other.html"));
    QTest::qWait(200);
    QCOMPARE(mRec->urls("complete"), QStringList{other});
    QCOMPARE(runScript(mBrowser.get(), "location.pathname").toString(), QString("/other.html"));
    QCOMPARE(mServer->requestCount("/target.html"), 0);
    QCOMPARE(mServer->requestCount("/first.html"), 1);
}

void TstBrowserWidget::scriptLinkAfterThePageHandlers_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("before");
    const QString back = "<a id='t' href='javascript:history.go(-1)' ";
    QTest::newRow("handler returns false") << back + "onclick='window.ran = 1; return false'>b</a>"
                                           << "#t" << false << QStringList();
    QTest::newRow("listener on the document prevents")
        << back + "><b id='inner'>b</b></a><script>document.addEventListener('click', "
                  "function (e) { window.ran = 1; e.preventDefault(); });</script>"
        << "#inner" << false << QStringList();
    // A handler that clicks another element in between.
    QTest::newRow("nested click, then the cancel")
        << back + "onclick='document.body.click(); window.ran = 1'>b</a>"
        << "#t" << true << QStringList{"javascript:history.go(-1)"};
    QTest::newRow("handler runs, then the cancel")
        << back + "onclick='window.ran = 1'>b</a>"
        << "#t" << true << QStringList{"javascript:history.go(-1)"};
    // The address is the link's as the browser reads it: entities decoded,
    // tabs and line breaks dropped, blanks trimmed, the scheme in any case.
    const struct {
        const char *name, *href;
    } spellings[] = {
        {"tab entity inside the scheme", "jav&#x09;ascript:history.go(-1)"},
        {"line break entity", "java&#10;script:history.go(-1)"},
        {"colon as an entity", "javascript&#58;history.go(-1)"},
        {"leading blank, upper case", "&#x20; JavaScript:history.go(-1)"},
    };
    for (const auto &sp : spellings)
        QTest::addRow("%s", sp.name)
            << QString("<a id='t' href='%1' onclick='window.ran = 1'>b</a>").arg(sp.href) << "#t"
            << true << QStringList{"javascript:history.go(-1)"};
}

// The link's script is its action, which comes after the page's own
// handlers: a handler that prevents it leaves nothing to report, and a
// cancel stops the script but not the handlers.
void TstBrowserWidget::scriptLinkAfterThePageHandlers() {
    QFETCH(QString, body);
    QFETCH(QString, clicked);
    QFETCH(bool, cancel);
    QFETCH(QStringList, before);
    mServer->setResponse("/first.html", 200, "<html><body>first</body></html>");
    mServer->setResponse("/links.html", 200, ("<html><body>" + body + "</body></html>").toUtf8());
    mBrowser->navigate(mServer->url("/first.html"));
    QVERIFY(mRec->waitComplete("/first.html"));
    mBrowser->navigate(mServer->url("/links.html"));
    QVERIFY(mRec->waitComplete("/links.html"));
    mRec->events.clear();
    mRec->onBefore = [&](const QString &, bool &c) { c = cancel; };
    clickElement(mBrowser.get(), clicked);
    QTest::qWait(300);
    QCOMPARE(mRec->urls("before"), before);
    QCOMPARE(runScript(mBrowser.get(), "window.ran").toInt(), 1);
    QCOMPARE(runScript(mBrowser.get(), "location.pathname").toString(), QString("/links.html"));
    QCOMPARE(mServer->requestCount("/first.html"), 1);
}

// The script bridge is visible to the page, with QObject's own slots; a
// page calling its deleteLater must neither leave the layer a dangling
// object nor switch off the reporting of its links.
void TstBrowserWidget::pageScriptCannotDeleteTheBridge() {
    loadServerPages();
    QCOMPARE(runScript(mBrowser.get(),
                       "typeof window.__wzNavigationBridge.deleteLater == 'function' && "
                       "(window.__wzNavigationBridge.deleteLater(), true)")
                 .toBool(),
             true);
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mRec->onBefore = [](const QString &, bool &c) { c = true; };
    clickElement(mBrowser.get(), "#back");
    QCOMPARE(mRec->urls("before"), QStringList{"javascript:history.go(-1)"});
    mRec->onBefore = nullptr;
    mBrowser->navigate(mServer->url("/start.html"));
    QVERIFY(mRec->waitComplete("/start.html"));
    clickElement(mBrowser.get(), "#back");
    QCOMPARE(mRec->urls("before").last(), QString("javascript:history.go(-1)"));
}

void TstBrowserWidget::navigateFromCompletionAndError_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("from");
    QTest::newRow("from document-complete") << "server:/page.html"
                                            << "complete";
    QTest::newRow("from navigate-error, failed load") << "closed"
                                                      << "error";
    QTest::newRow("from navigate-error, error page with a body") << "server:/missing.html"
                                                                 << "error";
}

// The window loads its next page from inside these two events as well; the
// page loaded there is the one that completes.
void TstBrowserWidget::navigateFromCompletionAndError() {
    QFETCH(QString, first);
    QFETCH(QString, from);
    mServer->setResponse("/page.html", 200, "<html><body>page</body></html>");
    mServer->setResponse("/missing.html", 404, "<html><body><p>Not here.</p></body></html>");
    if (first == "closed") {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        first = "http://127.0.0.1:" + QString::number(probe.serverPort()) + "/x.html";
    } else {
        first = mServer->url(first.mid(7));
    }
    const QString next = fixtureUrl("plain.html", "p=next");
    bool done = false;
    auto load = [&]() {
        if (!done) {
            done = true;
            mBrowser->navigate(next);
        }
    };
    if (from == "complete")
        connect(mBrowser.get(), &CBrowserWidget::sigDocumentComplete, this, load);
    else
        mRec->onError = [&](const QString &, int, bool &) { load(); };
    mBrowser->navigate(first);
    QVERIFY(mRec->waitComplete("plain.html"));
    QTest::qWait(100);
    QStringList expected{next};
    if (from == "complete")
        expected.prepend(first);
    QCOMPARE(mRec->urls("complete"), expected);
    QCOMPARE(mRec->urls("before"), (QStringList{first, next}));
    disconnect(mBrowser.get(), &CBrowserWidget::sigDocumentComplete, this, nullptr);
}

// Each frame's document completes with its own URL, the frames before the
// top document, which keeps the caller's spelling of its address.
void TstBrowserWidget::documentCompletePerFrame() {
    const QString top = fixtureUrl("frames.html", "p=%2Ftmp%2Fwz");
    mBrowser->navigate(top);
    QCOMPARE(mRec->urls("before"), QStringList{top});
    QVERIFY(mRec->waitComplete("frames.html"));
    const QStringList done = mRec->urls("complete");
    QCOMPARE(done.size(), 3);
    QCOMPARE(done.last(), top);
    QVERIFY(done.filter("frame_a.html").size() == 1);
    QVERIFY(done.filter("frame_b.html").size() == 1);
    QCOMPARE(mRec->urls("before").size(), 1); // frames raise no before-navigate
    // The top document's address, as the events spell it, also after a frame
    // the page adds later has completed.
    QCOMPARE(mBrowser->locationUrl(), top);
    runScript(mBrowser.get(), "var f = document.createElement('iframe'); f.src = 'frame_a.html';"
                              "document.body.appendChild(f);");
    QTRY_COMPARE(mRec->urls("complete").size(), 4);
    QVERIFY(mRec->urls("complete").last().contains("frame_a.html"));
    QCOMPARE(mBrowser->locationUrl(), top);
}

void TstBrowserWidget::navigateError_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cancel");
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString closed = "http://127.0.0.1:" + QString::number(probe.serverPort()) + "/x.html";
    probe.close();
    QTest::newRow("closed port") << closed << int(0x800C0004u) << false;
    QTest::newRow("404 with a body") << "server:/missing.html" << 404 << false;
    QTest::newRow("404 with a body, cancelled") << "server:/missing.html" << 404 << true;
    QTest::newRow("500 without a body") << "server:/broken" << 500 << false;
    QTest::newRow("missing file") << fixtureUrl("no-such-page.html", "p=1") << int(0x800C0006u)
                                  << false;
}

// One error event per failed document, with the failing address and the
// status; a server's error page completes only when the error is not
// cancelled.
void TstBrowserWidget::navigateError() {
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(bool, cancel);
    mServer->setResponse("/missing.html", 404,
                         "<html><body><h1>Not here</h1><p>The page is gone.</p></body></html>");
    mServer->setResponse("/broken", 500, "");
    if (target.startsWith("server:"))
        target = mServer->url(target.mid(7));
    mRec->onError = [&](const QString &, int, bool &c) { c = cancel; };
    mBrowser->navigate(target);
    QTRY_VERIFY(!mRec->urls("error").isEmpty());
    QTest::qWait(200);
    QCOMPARE(mRec->urls("error"), QStringList{target});
    for (const auto &e : mRec->events)
        if (e.kind == "error")
            QCOMPARE(e.status, status);
    const bool bodyShown = status == 404 && !cancel;
    QCOMPARE(mRec->urls("complete"), bodyShown ? QStringList{target} : QStringList());
}

// A reload reaches the server again (nothing is answered from a cache) but
// raises no before-navigate; so does a second load of the same address.
void TstBrowserWidget::reloadRaisesNoEventAndReachesServer() {
    // A page the server allows to be kept: WebKit's own cache would answer
    // the second load without asking the server.
    CLoopbackHttpServer::Response page;
    page.body = "<html><body>page</body></html>";
    page.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
    page.headers.append(
        qMakePair(QByteArray("Last-Modified"), QByteArray("Mon, 01 Jan 2024 00:00:00 GMT")));
    mServer->setResponse("/page.html", page);
    mServer->setResponse("/other.html", 200, "<html><body>other</body></html>");
    const QString url = mServer->url("/page.html");
    mBrowser->navigate(url);
    QVERIFY(mRec->waitComplete("/page.html"));
    mBrowser->navigate(mServer->url("/other.html"));
    QVERIFY(mRec->waitComplete("/other.html"));
    mBrowser->navigate(url);
    QTRY_COMPARE(mRec->urls("complete").size(), 3);
    QCOMPARE(mServer->requestCount("/page.html"), 2);
    mRec->events.clear();
    mBrowser->refresh();
    QVERIFY(mRec->waitComplete("/page.html"));
    QVERIFY(mRec->urls("before").isEmpty());
    QCOMPARE(mServer->requestCount("/page.html"), 3);
}

// Backspace outside a text field must not step back through the history;
// inside one it still edits.
void TstBrowserWidget::backspaceDoesNotStepBack() {
    mBrowser->navigate(fixtureUrl("frame_b.html"));
    QVERIFY(mRec->waitComplete("frame_b.html"));
    mBrowser->navigate(fixtureUrl("plain.html"));
    QVERIFY(mRec->waitComplete("plain.html"));
    mRec->events.clear();
    QWebView *view = webViewOf(mBrowser.get());
    view->setFocus();
    // This engine does not step back on Backspace by itself; what the layer
    // guarantees is that such a key never reaches the page, so neither the
    // engine nor a page script can act on it.
    runScript(mBrowser.get(), "window.keys = []; document.addEventListener('keydown', "
                              "function (e) { window.keys.push(e.keyCode); }, true)");
    runScript(mBrowser.get(), "document.activeElement && document.activeElement.blur()");
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::qWait(300);
    QVERIFY(mRec->events.isEmpty());
    QVERIFY(runScript(mBrowser.get(), "location.href").toString().endsWith("plain.html"));
    QCOMPARE(runScript(mBrowser.get(), "window.keys.join(',')").toString(), QString());

    runScript(mBrowser.get(), "document.getElementById('typed').focus()");
    runScript(mBrowser.get(), "document.getElementById('typed').setSelectionRange(3, 3)");
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(runScript(mBrowser.get(), "document.getElementById('typed').value").toString(),
             QString("ab"));
    QTest::keyClick(view, Qt::Key_X);
    QCOMPARE(runScript(mBrowser.get(), "document.getElementById('typed').value").toString(),
             QString("abx"));
    QCOMPARE(runScript(mBrowser.get(), "window.keys.join(',')").toString(), QString("8,88"));
}

// A server's redirect is followed without a before-navigate of its own.
void TstBrowserWidget::redirectRaisesNoEvent() {
    CLoopbackHttpServer::Response moved;
    moved.status = 302;
    moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("/target.html")));
    mServer->setResponse("/moved", moved);
    mServer->setResponse("/target.html", 200, "<html><body>target</body></html>");
    mBrowser->navigate(mServer->url("/moved"));
    QVERIFY(mRec->waitComplete("/target.html"));
    QCOMPARE(mRec->urls("before"), QStringList{mServer->url("/moved")});
    QVERIFY(mRec->urls("error").isEmpty());
}

// A certificate that nobody vouches for fails the load; nothing is sent.
void TstBrowserWidget::certificateErrorsAreNeverIgnored() {
    QVERIFY(QSslSocket::supportsSsl());
    CUntrustedTlsServer tls;
    QVERIFY(tls.isListening());
    const QString url = "https://127.0.0.1:" + QString::number(tls.serverPort()) + "/x.html";
    mBrowser->navigate(url);
    QTRY_COMPARE(mRec->urls("error"), QStringList{url});
    QCOMPARE(mRec->events.last().status, int(0x800C000Eu));
    QVERIFY(mRec->urls("complete").isEmpty());
    QCOMPARE(tls.requests, 0);
}

void TstBrowserWidget::keyTranslation_data() {
    QTest::addColumn<bool>("inTextField");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toPage");
    const int down = WZ_WM_KEYDOWN, up = WZ_WM_KEYUP, chr = WZ_WM_CHAR;
    QTest::newRow("backspace down") << false << down << 0x08 << false;
    QTest::newRow("backspace down, text field") << true << down << 0x08 << true;
    QTest::newRow("backspace up") << false << up << 0x08 << true;
    QTest::newRow("backspace char") << false << chr << 0x08 << true;
    QTest::newRow("backspace, system key down") << false << int(WZ_WM_SYSKEYDOWN) << 0x08 << true;
    QTest::newRow("backspace, mouse message") << false << 0x0200 << 0x08 << true;
    QTest::newRow("left") << false << down << 0x25 << true;
    QTest::newRow("down") << false << down << 0x28 << true;
    QTest::newRow("return") << false << down << 0x0D << true;
    QTest::newRow("tab") << false << down << 0x09 << true;
    QTest::newRow("letter") << false << down << int('A') << true;
}

// Only a Backspace key-down outside an editable element is kept from the page.
void TstBrowserWidget::keyTranslation() {
    QFETCH(bool, inTextField);
    QFETCH(int, message);
    QFETCH(int, key);
    QFETCH(bool, toPage);
    mBrowser->navigate(fixtureUrl("plain.html"));
    QVERIFY(mRec->waitComplete("plain.html"));
    webViewOf(mBrowser.get())->setFocus();
    runScript(mBrowser.get(), inTextField ? "document.getElementById('typed').focus()"
                                          : "document.activeElement.blur()");
    auto *control = mBrowser->findChild<CWinWebBrowserControl *>("WinWZBrowser");
    QVERIFY(control);
    QCOMPARE(control->translateKeyEvent(message, key), toPage);
}

// The print command, with the printer set up for a PDF file in place of the
// dialog, prints the shown page.
void TstBrowserWidget::printToPdf() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    wzSetPrinterSetup([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    mBrowser->navigate(fixtureUrl("plain.html"));
    QVERIFY(mRec->waitComplete("plain.html"));
    const bool printed = mBrowser->print();
    wzSetPrinterSetup(nullptr);
    QVERIFY(printed);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(10000));
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput())
                .contains("Registration summary for Ann Example"));
}

void TstBrowserWidget::printWithoutDocument() {
    bool asked = false;
    wzSetPrinterSetup([&](QPrinter &) { return asked = true; });
    const bool printed = mBrowser->print();
    wzSetPrinterSetup(nullptr);
    QVERIFY(!printed);
    QVERIFY(!asked);
}

// The real print dialog, answered with Cancel: nothing is printed.
void TstBrowserWidget::printDialogCancelled() {
    mBrowser->navigate(fixtureUrl("plain.html"));
    QVERIFY(mRec->waitComplete("plain.html"));
    bool sawDialog = false;
    QTimer answer;
    answer.setInterval(50);
    connect(&answer, &QTimer::timeout, [&]() {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            sawDialog = true;
            dialog->reject();
        }
    });
    answer.start();
    QVERIFY(!mBrowser->print());
    QVERIFY(sawDialog);
}

// Without the web browser's class id there is no control, and every call
// on the container does nothing; the right id loads it once.
void TstBrowserWidget::controlLoadsOnlyByItsClassId() {
    CWinWebBrowserControl control(nullptr, Qt::WindowFlags());
    int events = 0;
    connect(&control, &CAxBrowserHost::BeforeNavigate, this,
            [&](QString, int, QString, QVariant, QString, bool &) { ++events; });
    QVERIFY(!control.setControl("{8856F961-340A-11D0-A96B-00C04FD705A3}"));
    QVERIFY(control.isNull());
    QVERIFY(!control.dynamicCall("Navigate(const QString&)", fixtureUrl("plain.html")).isValid());
    QVERIFY(!control.dynamicCall("Refresh()").isValid());
    QVERIFY(control.document().isNull());
    QVERIFY(control.findChild<QWebView *>() == nullptr);
    QCOMPARE(events, 0);

    QVERIFY(control.setControl("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    QVERIFY(!control.setControl(CAxBrowserHost::kWebBrowserClassId));
    QVERIFY(control.dynamicCall("Navigate(const QString&)", fixtureUrl("plain.html")).toBool());
    QCOMPARE(events, 1);
    QVERIFY(!control.dynamicCall("Stop()").isValid());
}

QTEST_MAIN(TstBrowserWidget)
#include "tst_browserwidget.moc"
