// The wizard's own network paths against the fake registration service:
// the connectivity probe and its secure fallback request through the proxy
// the run finds in http_proxy, and a real QtWebKit page with the wizard's
// network layer posting the real form package over HTTPS. Nothing may be
// looked up and nothing may leave loopback.

#include "../documents/DocumentTestSupport.h"

#include "LoopbackGuard.h"
#include "PageDriver.h"
#include "ServiceClient.h"
#include "TestAuthority.h"

#include "../net/DialogWatcher.h"
#include "net/ProbeEnvironment.h"
#include "net/ProxyCredentials.h"
#include "platform/InternetSettings.h"
#include "platform/SecureRequest.h"
#include "platform/WebPage.h"

#include <QDialog>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTimer>
#include <QWebSettings>
#include <QWebView>
#include <QtTest>

using namespace e2e;

namespace {

const int UpRunning = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;

// The settings a run finds with http_proxy and https_proxy naming proxyUrl.
QVariantHash proxyVariables(const QString &proxyUrl) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("http_proxy"), proxyUrl);
    env.insert(QStringLiteral("https_proxy"), proxyUrl);
    return WZInternetSettings::fromEnvironment(env);
}

// A local page that runs the run's form package and posts it with the link "go".
QString writeStartPage(const QString &folder, const QString &packagePath) {
    const QString path = folder + QStringLiteral("/start.html");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<html><head><meta charset=\"utf-8\"><title>Start</title>\n"
               "<script>var xmsgProductLanguage = \"en\";</script></head><body>\n"
               "<script src=\"" +
               QUrl::fromLocalFile(packagePath).toEncoded() +
               "\"></script>\n"
               "<a href=\"#\" name=\"go\" onclick=\"document.eRegForm.submit(); return false;\">"
               "Register online</a>\n</body></html>\n");
    return path;
}

} // namespace

class TestThroughService : public QObject {
    Q_OBJECT
    QTimer mSafety; // no dialog of the probe may wait for a person
    int mStuckDialogs = 0;
    QPointer<QDialog> mSeenDialog;

    // The certificate the service shows, and whether the run trusts the
    // test authority.
    static void certificateRows() {
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("trusted");
        const int service = int(FakeRegService::Identity::Service);
        QTest::newRow("registration host") << service << true;
        QTest::newRow("test authority not trusted") << service << false;
        QTest::newRow("certificate for another name")
            << int(FakeRegService::Identity::WrongName) << true;
        QTest::newRow("expired certificate") << int(FakeRegService::Identity::Expired) << true;
    }
    // Sets the row's identity; the authority is trusted while the result lives.
    static std::unique_ptr<TrustTestAuthority> showRowIdentity(FakeRegService &service) {
        QFETCH(int, identity);
        QFETCH(bool, trusted);
        service.setIdentity(FakeRegService::Identity(identity));
        return trusted ? std::make_unique<TrustTestAuthority>() : nullptr;
    }
    static bool rowIsGood() {
        QFETCH(int, identity);
        QFETCH(bool, trusted);
        return trusted && identity == int(FakeRegService::Identity::Service);
    }

private slots:
    void initTestCase() {
        mSafety.setInterval(5000);
        // Stuck is a dialog still up at the next tick: one that is only
        // passing when a tick comes must not be closed under the probe.
        connect(&mSafety, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog == mSeenDialog) {
                ++mStuckDialogs;
                dialog->reject();
                dialog = nullptr;
            }
            mSeenDialog = dialog;
        });
        mSafety.start();
    }
    void init() {
        LoopbackGuard::clear();
        mStuckDialogs = 0;
        WZProbeEnvironment::resetAll();
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{QStringLiteral("02:00:00:00:00:01"), UpRunning}};
        });
    }
    void cleanup() {
        WZProxyCredentials::forgetAll();
        WZProbeEnvironment::resetAll();
        WZInternetSettings::clearTestValues();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QCOMPARE(LoopbackGuard::refusedLookups(), QStringList());
        QCOMPARE(LoopbackGuard::refusedConnects(), QStringList());
        QCOMPARE(mStuckDialogs, 0);
    }
    void cleanupTestCase() { QWebSettings::clearMemoryCaches(); }

    // Lookups and connects of the whole process pass through the guard; a
    // loopback name is passed on and recorded.
    void loopbackGuardInstalled() {
        QVERIFY(LoopbackGuard::isInstalled());
        QCOMPARE(QHostInfo::fromName(QStringLiteral("localhost")).error(), QHostInfo::NoError);
        QCOMPARE(LoopbackGuard::lookups(), QStringList("localhost"));
        LoopbackGuard::clear();
    }

    void connectivityProbe_data() {
        QTest::addColumn<QString>("tunnelHost");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("online");
        QTest::newRow("to the proxy itself") << QString() << false << true;
        QTest::newRow("through the proxy") << "probe.test" << false << true;
        QTest::newRow("proxy port refused") << QString() << true << false;
    }
    // The probe reaches the proxy of http_proxy, the same service that
    // serves the pages; Qt does not proxy a loopback target, so the second
    // row names the tunnel's host to send the probe through it.
    void connectivityProbe() {
        QFETCH(QString, tunnelHost);
        QFETCH(bool, refused);
        QFETCH(bool, online);
        FakeRegService service;
        const quint16 port = refused ? FakeRegService::refusedPort() : service.port();
        WZInternetSettings::setTestValues(
            proxyVariables(QStringLiteral("http://127.0.0.1:") + QString::number(port)));
        if (!tunnelHost.isEmpty())
            WZProbeEnvironment::setTunnelHost(tunnelHost);

        wzdoc::Run run;
        run.context->detectProxy();
        QCOMPARE(run.context->getProxyMode(), 1);
        QCOMPARE(run.context->getProxyHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(run.context->getProxy().port(), port);
        QCOMPARE(run.context->testConnectivity(), online);
        QCOMPARE(service.connectTargets(),
                 tunnelHost.isEmpty() ? QStringList()
                                      : QStringList(tunnelHost + ":" + QString::number(port)));
        QTRY_COMPARE(service.connectionCount(), refused ? 0 : 1);
        QCOMPARE(service.faults(), QStringList());
    }

    void secureFallbackRequest_data() { certificateRows(); }
    // The probe's fallback request goes through the proxy to the
    // registration host and takes no step of the scenario.
    void secureFallbackRequest() {
        WZ_REQUIRE_TEST_IDENTITIES();
        FakeRegService service;
        const auto trust = showRowIdentity(service);
        const bool sent = rowIsGood();
        service.setScenario({FakeRegStep::dynamicPage("S-1")});
        QCOMPARE(WZSecureRequest::send(QStringLiteral("Pellomar"), QStringLiteral("127.0.0.1"),
                                       service.port(), FakeRegService::registrationHost(), 443,
                                       5000),
                 sent);
        QCOMPARE(service.connectTargets(),
                 QStringList(FakeRegService::registrationHost() + ":443"));
        if (sent) {
            QVERIFY(service.waitForExchanges(1));
            const FakeRegService::Exchange exchange = service.exchanges().first();
            QCOMPARE(exchange.url, "https://" + FakeRegService::registrationHost() + "/");
            QCOMPARE(exchange.headers.value("user-agent"), QByteArray("Pellomar"));
            QCOMPARE(exchange.answer, QStringLiteral("not found"));
        } else {
            QTest::qWait(100);
            QCOMPARE(service.exchanges().size(), 0);
        }
        QCOMPARE(service.stepsLeft(), 1);
        QCOMPARE(service.faults(), QStringList());
    }

    void browserPostsThroughTheProxy_data() { certificateRows(); }
    // A local page posts the run's form package to the start address over
    // HTTPS through the application proxy and gets the dynamic page, whose
    // button posts on to the final page. A certificate the run cannot trust
    // shows no page of the service and lets nothing reach it.
    void browserPostsThroughTheProxy() {
        WZ_REQUIRE_TEST_IDENTITIES();
        FakeRegService service;
        const auto trust = showRowIdentity(service);
        service.setScenario({FakeRegStep::dynamicPage("S-1"),
                             FakeRegStep::successPage("A-1", "U-1", "Thanks", {})});
        service.expectPackage(packageValues());
        QNetworkProxy::setApplicationProxy(proxyOf(service));

        wzdoc::Run run;
        run.context->setProductInfo("PEL", "9", "1", "0");
        run.context->setRelType(QLatin1Char('F'));
        run.context->setReqType(4);
        QCOMPARE(run.context->createThinPackageFile(), 0);
        const QString startPage =
            writeStartPage(run.dir.path(), run.context->getTempFolder() + "wzthinpackage.js");
        QVERIFY(!startPage.isEmpty());

        QWebView view;
        auto *page = new CWzWebPage(&view);
        view.setPage(page);
        view.resize(800, 600);
        view.show();
        QList<QPair<QString, int>> errors;
        connect(page, &CWzWebPage::navigateError, this,
                [&errors](QWebFrame *, const QString &url, int status, bool &) {
                    errors.append({url, status});
                });
        PageDriver d;
        d.attach(&view);
        d.step("start page");
        view.load(QUrl::fromLocalFile(startPage));
        WZ_DRIVE(d, d.waitForPage("start.html"));
        WZ_DRIVE(d, d.click("go"));

        const bool good = rowIsGood();
        const QString startName = QUrl(FakeRegService::startUrl()).fileName();
        if (good) {
            d.step("dynamic page");
            WZ_DRIVE(d, d.waitForPage(startName));
            WZ_VERIFY(d, d.value("session_ID") == "S-1");
            WZ_DRIVE(d, d.click("next"));
            d.step("final page");
            WZ_DRIVE(d, d.waitForPage("step2.action"));
            WZ_VERIFY(d, d.value("assetid") == "A-1");
            QCOMPARE(errors.size(), 0);
        } else {
            QTRY_COMPARE(errors.size(), 1);
            QCOMPARE(errors[0],
                     qMakePair(FakeRegService::startUrl(), int(WZ_INET_E_SECURITY_PROBLEM)));
            QTRY_COMPARE(d.pagesSeen(), QStringList({"start.html", startName + " (failed)"}));
        }

        QStringList urls;
        for (const auto &exchange : service.exchanges()) {
            urls << exchange.url;
            QVERIFY(exchange.secure);
            QCOMPARE(exchange.method, QByteArray("POST"));
        }
        const QString start = FakeRegService::startUrl();
        QCOMPARE(urls, good ? QStringList(
                                  {start, start.left(start.lastIndexOf('/') + 1) + "step2.action"})
                            : QStringList());
        QCOMPARE(service.faults(), QStringList());
        const QStringList targets = service.connectTargets();
        QVERIFY(!targets.isEmpty());
        for (const QString &target : targets)
            QCOMPARE(target, FakeRegService::registrationHost() + ":443");
        // The proxy was addressed by number and the host's name went to it.
        QCOMPARE(LoopbackGuard::lookups(), QStringList());
    }

    void browserAnswersTheProxysDemand_data() {
        QTest::addColumn<QString>("known");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("browserDialogs");
        QTest::newRow("nothing known: the user is asked") << "" << true << 1;
        QTest::newRow("what the probe was given") << "probe" << true << 0;
        QTest::newRow("known ones turned down: asked again") << "wrong" << true << 1;
        QTest::newRow("the user refuses: the load fails") << "" << false << 1;
    }
    // A proxy that demands credentials before it opens the tunnel to the
    // registration service: the browser's request goes through with what the
    // run already has, else with what the user types into the credentials
    // dialog; refused, the load fails with the authentication status.
    void browserAnswersTheProxysDemand() {
        QFETCH(QString, known);
        QFETCH(bool, confirm);
        QFETCH(int, browserDialogs);
        WZ_REQUIRE_TEST_IDENTITIES();
        TrustTestAuthority trust;
        FakeRegService service;
        service.requireProxyCredentials("wzuser", "s3cret");
        service.setScenario({FakeRegStep::dynamicPage("S-1")});
        DialogWatcher dialogs;
        dialogs.onCredentials = [confirm](QDialog *dialog) {
            if (!confirm) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit *>("IDS_UserName")->setText("wzuser");
            dialog->findChild<QLineEdit *>("IDS_Password")->setText("s3cret");
            dialog->accept();
        };

        wzdoc::Run run;
        if (known == "probe") {
            WZInternetSettings::setTestValues(proxyVariables(service.proxyUrl()));
            WZProbeEnvironment::setTunnelHost(QStringLiteral("probe.test"));
            run.context->detectProxy();
            QVERIFY(run.context->testConnectivity());
            QCOMPARE(dialogs.credentialDialogs, 1);
        } else {
            QNetworkProxy::setApplicationProxy(proxyOf(service));
            if (known == "wrong")
                WZProxyCredentials::remember(proxyOf(service), "wzuser", "guess");
        }
        const int dialogsBefore = dialogs.credentialDialogs;

        QWebView view;
        auto *page = new CWzWebPage(&view);
        // The run's proxy is its own: the page is given it as the run does.
        if (known == "probe")
            page->setNetworkProxy(run.context->getProxy());
        view.setPage(page);
        view.show();
        QList<int> errors;
        connect(page, &CWzWebPage::navigateError, this,
                [&errors](QWebFrame *, const QString &, int status, bool &) { errors << status; });
        PageDriver d;
        d.attach(&view);
        d.step("through the proxy");
        view.load(QUrl(FakeRegService::startUrl()));
        const QString title = "Connect to 127.0.0.1:" + QString::number(service.port());
        if (confirm) {
            WZ_DRIVE(d, d.waitForPage(QUrl(FakeRegService::startUrl()).fileName()));
            WZ_VERIFY(d, d.value("session_ID") == "S-1");
            QVERIFY(service.credentials().contains("wzuser:s3cret"));
            QCOMPARE(service.exchanges().size(), 1);
        } else {
            QTRY_COMPARE(errors, QList<int>{int(WZ_INET_E_AUTHENTICATION_REQUIRED)});
            QCOMPARE(service.exchanges().size(), 0);
        }
        QCOMPARE(dialogs.credentialDialogs - dialogsBefore, browserDialogs);
        if (browserDialogs)
            QCOMPARE(dialogs.credentialTitles.last(), title);
        QCOMPARE(dialogs.stuck, 0);
        QCOMPARE(service.faults(), QStringList());
    }

    // The passwords of a run go with its context.
    void credentialsEndWithTheRun() {
        const QNetworkProxy proxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128);
        {
            wzdoc::Run run;
            WZProxyCredentials::remember(proxy, "wzuser", "s3cret");
            QString user, password;
            QVERIFY(WZProxyCredentials::recall(proxy, &user, &password));
            QCOMPARE(user + ":" + password, QStringLiteral("wzuser:s3cret"));
        }
        QString user, password;
        QVERIFY(!WZProxyCredentials::recall(proxy, &user, &password));
    }
};

QTEST_MAIN(TestThroughService)
#include "tst_throughservice.moc"
