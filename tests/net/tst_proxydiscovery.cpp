// Proxy discovery over the Internet-settings seam, with proxy
// auto-configuration scripts read from files and from a loopback server.
#include "FakeHttpProxy.h"

#include "BuildSettings.h"
#include "core/WizardContext.h"
#include "net/RunProxyFactory.h"
#include "platform/InternetSettings.h"
#include "platform/WinHttpProxy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Marks a row whose AutoConfigURL points to a file that does not exist. A null script means
// something else: no AutoConfigURL at all.
const char MissingScript[] = "<missing>";

// The answer is placed between single quotes in the script, so it must contain no apostrophe or
// backslash.
QString pacReturning(const QString &answer) {
    return QStringLiteral("function FindProxyForURL(url, host) { return '%1'; }").arg(answer);
}
} // namespace

// Each test puts its Internet settings in place first and then lets a fresh CWizardContext detect
// the proxy. The settings, the script time-out and the WPAD address are shared by the whole
// process, so init() and cleanup() bring them back between rows. mDir lasts as long as the test
// object and is removed with it.
class TestProxyDiscovery : public QObject {
    Q_OBJECT
    QTemporaryDir mDir;

    // Writes the script and returns its file URL. The file is closed when the function returns, so
    // its content is complete before anything reads it. Opening it for writing empties it, so
    // nothing of a longer script from an earlier row is left under the same name.
    QString writeScript(const QString &name, const QString &script) {
        QFile file(mDir.filePath(name));
        // QVERIFY returns without a value and cannot be used in a function that returns a string,
        // so a failure here ends the whole run.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        file.write(script.toUtf8());
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

private slots:
    void init() {
        WZWinHttp::resetForTest();
        // Automatic detection must never look up "wpad" from a test.
        WZWinHttp::setWpadUrlForTest(QUrl::fromLocalFile(mDir.filePath("no-wpad.dat")));
        // As a fresh process starts: Qt's own lookup of the system's proxy on,
        // and the environment naming a proxy for it to find (never contacted).
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        qputenv("http_proxy", "http://system-proxy.test:3128");
    }
    void cleanup() {
        WZInternetSettings::clearTestValues();
        WZWinHttp::resetForTest();
        qunsetenv("http_proxy");
        // Undoes the process-wide proxy set in runProxyLikeApplicationProxy(); init() turns the
        // system's lookup on again for the next row.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // The expected mode is 0 for no proxy, 1 for the manual ProxyServer, and 2 for a proxy found
    // through the script or through the fallback after it failed. The failing column holds the one
    // WZWinHttp call that is made to fail, or None.
    void settings_data() {
        QTest::addColumn<QVariant>("proxyEnable");
        QTest::addColumn<QString>("proxyServer");
        QTest::addColumn<QString>("script"); // null: no AutoConfigURL
        QTest::addColumn<int>("failing");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        const int none = int(WZWinHttp::Call::None);
        const QString noScript;
        const QString noHost;

        QTest::newRow("nothing set")
            << QVariant() << QString() << noScript << none << 0 << noHost << 0;
        QTest::newRow("manual host:port")
            << QVariant(1) << "proxy:8080" << noScript << none << 1 << "proxy" << 8080;
        QTest::newRow("manual, blanks trimmed")
            << QVariant(1) << "  proxy:8080\t" << noScript << none << 1 << "proxy" << 8080;
        // Of a list by protocol the "http=" entry is used; the next row shows that its position
        // does not matter.
        QTest::newRow("manual http= list") << QVariant(1) << "http=web:3128;https=sec:3129"
                                           << noScript << none << 1 << "web" << 3128;
        QTest::newRow("manual https entry first") << QVariant(1) << "https=sec:3129;http=web:3128"
                                                  << noScript << none << 1 << "web" << 3128;
        // The prefix is compared with case, so no entry counts as http. The text is then read like
        // a plain host:port up to the first separator, and the prefix stays in the host:
        // "HTTP=web" and 3128.
        QTest::newRow("manual HTTP= is no http entry")
            << QVariant(1) << "HTTP=web:3128;https=sec:3129" << noScript << none << 1 << "HTTP=web"
            << 3128;
        QTest::newRow("manual list without http entry")
            << QVariant(1) << "ftp=a:21;socks=b:1080" << noScript << none << 1 << "ftp=a" << 21;
        // A port that is not a number becomes 0 and the host is kept; with no colon at all, as in
        // the next row, no proxy is found.
        QTest::newRow("manual port not a number")
            << QVariant(1) << "proxy:web" << noScript << none << 1 << "proxy" << 0;
        QTest::newRow("manual host without port")
            << QVariant(1) << "proxy" << noScript << none << 0 << noHost << 0;
        // The brackets keep the colons of the address apart from the one before the port, and they
        // are removed from the host.
        QTest::newRow("manual IPv6 host") << QVariant(1) << "http=[::1]:3128;https=[::1]:3129"
                                          << noScript << none << 1 << "::1" << 3128;
        QTest::newRow("manual IPv6 host without port")
            << QVariant(1) << "[::1]" << noScript << none << 0 << noHost << 0;
        // Once ProxyEnable is 1 the manual setting decides alone: if it cannot be parsed the
        // result is no proxy, even with a working script at hand.
        QTest::newRow("manual unparsable, script not consulted")
            << QVariant(1) << "proxy" << pacReturning("PROXY pac:3128") << none << 0 << noHost << 0;
        // ProxyServer on its own does not count while ProxyEnable is 0. It serves as a fallback
        // only after a script has failed, as the rows further down show.
        QTest::newRow("ProxyEnable 0, no script")
            << QVariant(0) << "proxy:8080" << noScript << none << 0 << noHost << 0;
        QTest::newRow("script names a proxy")
            << QVariant(0) << QString() << pacReturning("PROXY pac:3128; DIRECT") << none << 2
            << "pac" << 3128;
        // The script is asked about the maker's home page and its host.
        const QString home = QString::fromUtf8(BuildSettings::MakerHomeUrl);
        // The script reports its arguments through its answer: the host it was given becomes the
        // proxy host, and the port is 1 only if the URL is exactly the home page, otherwise 2.
        QTest::newRow("script sees the test URL and host")
            << QVariant(0) << QString()
            << QStringLiteral("function FindProxyForURL(url, host) {"
                              " return 'PROXY ' + host + ':' + (url === '%1' ? 1 : 2); }")
                   .arg(home)
            << none << 2 << QUrl(home).host() << 1;
        QTest::newRow("script names an IPv6 proxy")
            << QVariant(0) << QString() << pacReturning("PROXY [fe80::1]:8080") << none << 2
            << "fe80::1" << 8080;
        QTest::newRow("script names two proxies")
            << QVariant(0) << QString() << pacReturning("PROXY p1:8080; PROXY p2:8080") << none << 2
            << "p1" << 0;
        // DIRECT is a successful answer, so "fb:81" is not used as a fallback.
        QTest::newRow("script says direct")
            << QVariant(0) << "fb:81" << pacReturning("DIRECT") << none << 0 << noHost << 0;
        // The script cannot be read, so ProxyServer steps in although ProxyEnable is 0, and the
        // mode stays that of the script. A script that does not parse, in the next row, ends the
        // same way.
        QTest::newRow("script missing, ProxyServer parses")
            << QVariant(0) << "fb:81" << QString(MissingScript) << none << 2 << "fb" << 81;
        QTest::newRow("script fails, ProxyServer parses")
            << QVariant(0) << "fb:81" << QStringLiteral("this is not a script (") << none << 2
            << "fb" << 81;
        QTest::newRow("script missing, ProxyServer taken untrimmed")
            << QVariant(0) << " fb:81" << QString(MissingScript) << none << 2 << " fb" << 81;
        QTest::newRow("script missing, ProxyServer IPv6")
            << QVariant(0) << "[::1]:81" << QString(MissingScript) << none << 2 << "::1" << 81;
        // The fallback takes a single host:port only. The same kind of list that works as a manual
        // setting gives no proxy here.
        QTest::newRow("script missing, ProxyServer a list")
            << QVariant(0) << "http=fb:81;https=fc:82" << QString(MissingScript) << none << 0
            << noHost << 0;
        // Without a session the detection ends before the script and before the fallback, so
        // neither "pac" nor "fb" is found.
        QTest::newRow("session cannot be opened")
            << QVariant(0) << "fb:81" << pacReturning("PROXY pac:3128")
            << int(WZWinHttp::Call::Open) << 0 << noHost << 0;
        QTest::newRow("user configuration unreadable, script still used")
            << QVariant(0) << QString() << pacReturning("PROXY pac:3128")
            << int(WZWinHttp::Call::GetIEProxyConfig) << 2 << "pac" << 3128;
    }
    void settings() {
        QFETCH(QVariant, proxyEnable);
        QFETCH(QString, proxyServer);
        QFETCH(QString, script);
        QFETCH(int, failing);
        QFETCH(int, mode);
        QFETCH(QString, host);
        QFETCH(int, port);

        // Only values that a row provides are inserted, so an invalid variant or a null string
        // leaves the setting absent, which is not the same as empty or 0.
        QVariantHash values;
        if (proxyEnable.isValid())
            values.insert(QStringLiteral("ProxyEnable"), proxyEnable);
        if (!proxyServer.isNull())
            values.insert(QStringLiteral("ProxyServer"), proxyServer);
        // The marker has to be tested first: it is not null and would otherwise be written to a
        // file as if it were a script.
        if (script == QLatin1String(MissingScript))
            values.insert(QStringLiteral("AutoConfigURL"),
                          QUrl::fromLocalFile(mDir.filePath("absent.pac")).toString());
        else if (!script.isNull())
            values.insert(QStringLiteral("AutoConfigURL"),
                          writeScript(QStringLiteral("proxy.pac"), script));
        WZInternetSettings::setTestValues(values);
        WZWinHttp::setFailureForTest(WZWinHttp::Call(failing));

        CWizardContext context;
        // A fresh context reports -1, so a 0 after detectProxy() means that the detection ran and
        // found no proxy.
        QCOMPARE(context.getProxyMode(), -1);
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), mode);
        QCOMPARE(context.getProxyHost(), host);
        // QCOMPARE treats a null and an empty string as equal, so being null is compared
        // separately.
        QCOMPARE(context.getProxyHost().isNull(), host.isNull());
        // What the probe's socket and the browser go through: no proxy means
        // none, not the one the environment names.
        const QNetworkProxy found = context.getProxy();
        if (host.isNull()) {
            QCOMPARE(found.type(), QNetworkProxy::NoProxy);
        } else {
            QCOMPARE(found.type(), QNetworkProxy::HttpProxy);
            QCOMPARE(found.hostName(), host);
            QCOMPARE(int(found.port()), port);
        }
        // The process's own lookup stays as it was: the environment's proxy.
        QVERIFY(QNetworkProxyFactory::usesSystemConfiguration());
        // value(0) gives a default proxy if the list is empty, so the host name check below fails
        // cleanly and nothing is read past the end.
        const QNetworkProxyQuery query(QUrl(QString::fromUtf8(BuildSettings::MakerHomeUrl)));
        const QNetworkProxy processWide = QNetworkProxyFactory::proxyForQuery(query).value(0);
        QCOMPARE(processWide.hostName(), QStringLiteral("system-proxy.test"));
        QCOMPARE(processWide.port(), quint16(3128));
    }

    // A context keeps its first result: neither new settings nor reset() make a later
    // detectProxy() look again, so "second:2222" must not show up.
    void secondCallChangesNothing() {
        WZInternetSettings::setTestValues({{"ProxyEnable", 1}, {"ProxyServer", "first:1111"}});
        CWizardContext context;
        context.detectProxy();
        WZInternetSettings::setTestValues({{"ProxyEnable", 1}, {"ProxyServer", "second:2222"}});
        context.detectProxy();
        context.reset();
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), 1);
        QCOMPARE(context.getProxyHost(), QStringLiteral("first"));
        QCOMPARE(context.getProxy().hostName(), QStringLiteral("first"));
        QCOMPARE(context.getProxy().port(), quint16(1111));
    }

    void scriptFromLoopbackServer() {
        FakeHttpProxy server;
        server.setBody(pacReturning("PROXY served:8081").toUtf8());
        WZInternetSettings::setTestValues(
            {{"ProxyEnable", 0},
             {"AutoConfigURL", QStringLiteral("http://127.0.0.1:%1/wz.pac").arg(server.port())}});
        CWizardContext context;
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), 2);
        QCOMPARE(context.getProxyHost(), QStringLiteral("served"));
        // The exact list also shows that the script was fetched once only.
        QCOMPARE(server.plainRequests(), QStringList{QStringLiteral("GET /wz.pac HTTP/1.1")});
    }

    void scriptServerThatNeverAnswers() {
        FakeHttpProxy silent(FakeHttpProxy::Mode::Silent);
        // Shortens the wait for the script to 300 ms. Once it is over the script counts as failed
        // and "fb:81" takes its place in mode 2.
        WZWinHttp::setScriptTimeoutForTest(300);
        WZInternetSettings::setTestValues(
            {{"ProxyEnable", 0},
             {"ProxyServer", "fb:81"},
             {"AutoConfigURL", QStringLiteral("http://127.0.0.1:%1/wz.pac").arg(silent.port())}});
        CWizardContext context;
        QElapsedTimer timer;
        timer.start();
        context.detectProxy();
        // Given up by the time-out, not by an early answer.
        QVERIFY(timer.elapsed() >= 250);
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(context.getProxyMode(), 2);
        QCOMPARE(context.getProxyHost(), QStringLiteral("fb"));
    }

    void noAddressMeansNoAutomaticDetection() {
        FakeHttpProxy wpad;
        wpad.setBody(pacReturning("PROXY wpad-proxy:3128").toUtf8());
        // This server would give a usable answer, so the empty request list at the end proves that
        // it was not asked, and not merely that its answer was ignored.
        WZWinHttp::setWpadUrlForTest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/wpad.dat").arg(wpad.port())));
        // AutoDetect is on, but there is no AutoConfigURL. The detection then stops without a
        // proxy, and "fb:81" is not used either, since no script has failed.
        WZInternetSettings::setTestValues(
            {{"ProxyEnable", 0}, {"ProxyServer", "fb:81"}, {"AutoDetect", true}});
        CWizardContext context;
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), 0);
        QVERIFY(context.getProxyHost().isNull());
        QCOMPARE(context.getProxy().type(), QNetworkProxy::NoProxy);
        QVERIFY(wpad.plainRequests().isEmpty());
    }

    // The run's proxy answers as Qt's application proxy would: this machine
    // itself is reached directly, everything else through the proxy.
    void runProxyLikeApplicationProxy_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("proxied");
        QTest::newRow("registration host") << "registration.morvane.test" << true;
        QTest::newRow("other address") << "10.1.2.3" << true;
        // Guards against a test by prefix: the name starts with "localhost" but belongs to another
        // machine.
        QTest::newRow("name beginning with localhost") << "localhostname.test" << true;
        QTest::newRow("IPv6 address") << "fe80::1" << true;
        QTest::newRow("localhost") << "localhost" << false;
        QTest::newRow("localhost, upper case") << "LOCALHOST" << false;
        QTest::newRow("localhost domain") << "localhost.localdomain" << false;
        QTest::newRow("IPv4 loopback") << "127.0.0.1" << false;
        QTest::newRow("IPv4 loopback range") << "127.45.6.7" << false;
        QTest::newRow("IPv6 loopback") << "::1" << false;
    }
    void runProxyLikeApplicationProxy() {
        QFETCH(QString, host);
        QFETCH(bool, proxied);
        const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("run-proxy.test"), 8080);
        WZRunProxyFactory factory(proxy);
        const QUrl url(
            QStringLiteral("http://%1/reg").arg(host.contains(':') ? '[' + host + ']' : host));
        // Makes Qt's own answer available for the comparison in the loop. The factory is not
        // installed but asked directly, so the two answers come from different code.
        QNetworkProxy::setApplicationProxy(proxy);
        // The same host is asked for in both ways a proxy can be needed: for a URL request and for
        // a plain TCP connection.
        const QList<QNetworkProxyQuery> queries{
            QNetworkProxyQuery(url),
            QNetworkProxyQuery(host, 443, QString(), QNetworkProxyQuery::TcpSocket)};
        for (const QNetworkProxyQuery &query : queries) {
            const QList<QNetworkProxy> answer = factory.queryProxy(query);
            QCOMPARE(answer.size(), 1);
            // The answer is checked against fixed values first and against Qt's afterwards, so a
            // mistake common to both would still show. A direct answer has an empty host name and
            // port 0.
            QCOMPARE(answer[0].type(), proxied ? QNetworkProxy::HttpProxy : QNetworkProxy::NoProxy);
            QCOMPARE(answer[0].hostName(), proxied ? proxy.hostName() : QString());
            QCOMPARE(answer[0].port(), proxied ? quint16(8080) : quint16(0));
            QCOMPARE(answer, QNetworkProxyFactory::proxyForQuery(query));
        }
        QCOMPARE(WZRunProxyFactory::proxyFor(proxy, host).type(),
                 proxied ? QNetworkProxy::HttpProxy : QNetworkProxy::NoProxy);
    }

    void automaticDetectionUsesWpad() {
        FakeHttpProxy server;
        server.setBody(pacReturning("PROXY wpad-proxy:3128").toUtf8());
        WZWinHttp::setWpadUrlForTest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/wpad.dat").arg(server.port())));
        QString proxy;
        // With no script address given, the script is fetched from the WPAD address set above. The
        // result is the converted list, without the "PROXY" keyword.
        QVERIFY(WZWinHttp::getProxyForUrl(QStringLiteral("http://www.morvane.com/"), QString(),
                                          &proxy));
        QCOMPARE(proxy, QStringLiteral("wpad-proxy:3128"));
        QCOMPARE(server.plainRequests(), QStringList{QStringLiteral("GET /wpad.dat HTTP/1.1")});
        // Resets early to read the default address. It is only compared and nothing is fetched
        // afterwards, so the name "wpad" is not looked up.
        WZWinHttp::resetForTest();
        QCOMPARE(WZWinHttp::wpadUrl(), QUrl(QStringLiteral("http://wpad/wpad.dat")));
    }
};

QTEST_MAIN(TestProxyDiscovery)
#include "tst_proxydiscovery.moc"
