// Where the Internet settings come from on Linux: GNOME's proxy settings
// (through GIO's in-memory backend here) or the proxy environment variables.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "BuildSettings.h"
#include "core/WizardContext.h"
#include "platform/InternetSettings.h"

#include <QNetworkProxy>
#include <QtTest>

class TestInternetSettings : public QObject {
    Q_OBJECT
    GSettings *mProxy = nullptr;

    void setChild(const char *child, const char *host, int port) {
        GSettings *settings = g_settings_get_child(mProxy, child);
        g_settings_set_string(settings, "host", host);
        g_settings_set_int(settings, "port", port);
        g_object_unref(settings);
    }

    // Runs proxy discovery and compares what it found, and what a socket of
    // the process would go through, with the expected proxy (none for an
    // empty host). The environment's http_proxy stays set while it runs, so
    // Qt's own lookup of the system's proxy would find it.
    static void detectAndCompare(int mode, const QString &host, int port) {
        CWizardContext context;
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), mode);
        QCOMPARE(context.getProxyHost(), host);
        const QNetworkProxyQuery query(QUrl(QString::fromUtf8(BuildSettings::MakerHomeUrl)));
        const QNetworkProxy used = QNetworkProxyFactory::proxyForQuery(query).value(0);
        QCOMPARE(used.type(), host.isEmpty() ? QNetworkProxy::NoProxy : QNetworkProxy::HttpProxy);
        QCOMPARE(used.hostName(), host);
        QCOMPARE(int(used.port()), host.isEmpty() ? 0 : port);
    }

private slots:
    void initTestCase() {
        // Never the user's real settings: GIO keeps these in memory only.
        qputenv("GSETTINGS_BACKEND", "memory");
        GSettingsSchemaSource *source = g_settings_schema_source_get_default();
        GSettingsSchema *schema =
            source ? g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE)
                   : nullptr;
        if (schema) {
            g_settings_schema_unref(schema);
            mProxy = g_settings_new("org.gnome.system.proxy");
        }
    }
    void cleanupTestCase() {
        if (mProxy)
            g_object_unref(mProxy);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
    // As a fresh process starts: Qt's own lookup of the system's proxy on.
    void init() { QNetworkProxyFactory::setUseSystemConfiguration(true); }
    void cleanup() {
        qunsetenv("http_proxy");
        WZInternetSettings::clearTestValues();
    }

    void gnome_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("httpHost");
        QTest::addColumn<QString>("httpsHost");
        QTest::addColumn<QString>("autoUrl");
        QTest::addColumn<QVariantHash>("expected");
        QTest::newRow("manual, both")
            << "manual"
            << "gp"
            << "gs"
            << ""
            << QVariantHash{{"ProxyEnable", 1}, {"ProxyServer", "http=gp:3128;https=gs:3129"}};
        QTest::newRow("manual, https only")
            << "manual"
            << ""
            << "gs"
            << "" << QVariantHash{{"ProxyEnable", 1}, {"ProxyServer", "https=gs:3129"}};
        QTest::newRow("auto") << "auto"
                              << "gp"
                              << ""
                              << "http://127.0.0.1/wz.pac"
                              << QVariantHash{{"ProxyEnable", 0},
                                              {"AutoConfigURL", "http://127.0.0.1/wz.pac"},
                                              {"AutoDetect", false}};
        QTest::newRow("auto without address")
            << "auto"
            << ""
            << ""
            << "" << QVariantHash{{"ProxyEnable", 0}, {"AutoConfigURL", ""}, {"AutoDetect", true}};
        QTest::newRow("none") << "none"
                              << "gp"
                              << "gs"
                              << "http://127.0.0.1/wz.pac" << QVariantHash{{"ProxyEnable", 0}};
    }
    void gnome() {
        if (!mProxy)
            QSKIP("org.gnome.system.proxy is not installed");
        QFETCH(QString, mode);
        QFETCH(QString, httpHost);
        QFETCH(QString, httpsHost);
        QFETCH(QString, autoUrl);
        QFETCH(QVariantHash, expected);
        g_settings_set_string(mProxy, "mode", mode.toUtf8().constData());
        g_settings_set_string(mProxy, "autoconfig-url", autoUrl.toUtf8().constData());
        setChild("http", httpHost.toUtf8().constData(), 3128);
        setChild("https", httpsHost.toUtf8().constData(), 3129);

        const WZInternetSettings settings;
        for (const QString &name : {QStringLiteral("ProxyEnable"), QStringLiteral("ProxyServer"),
                                    QStringLiteral("AutoConfigURL"), QStringLiteral("AutoDetect")})
            QCOMPARE(settings.value(name), expected.value(name));
    }

    // GNOME's settings win over the environment, "none" included.
    void gnomeReachesProxyDiscovery_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("httpProxy");
        QTest::addColumn<int>("proxyMode");
        QTest::addColumn<QString>("host");
        QTest::newRow("manual") << "manual" << QByteArray() << 1 << "gnome-proxy";
        QTest::newRow("manual, http_proxy set")
            << "manual" << QByteArray("http://env-proxy.test:3128") << 1 << "gnome-proxy";
        QTest::newRow("none, http_proxy set")
            << "none" << QByteArray("http://env-proxy.test:3128") << 0 << QString();
    }
    void gnomeReachesProxyDiscovery() {
        if (!mProxy)
            QSKIP("org.gnome.system.proxy is not installed");
        QFETCH(QString, mode);
        QFETCH(QByteArray, httpProxy);
        QFETCH(int, proxyMode);
        QFETCH(QString, host);
        g_settings_set_string(mProxy, "mode", mode.toUtf8().constData());
        setChild("http", "gnome-proxy", 8118);
        if (!httpProxy.isNull())
            qputenv("http_proxy", httpProxy);
        detectAndCompare(proxyMode, host, 8118);
    }

    // Without GNOME's settings the environment decides; a variable that is
    // rejected leaves no proxy at all.
    void environmentReachesProxyDiscovery_data() {
        QTest::addColumn<QByteArray>("httpProxy");
        QTest::addColumn<int>("proxyMode");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host and port") << QByteArray("http://p.test:3128") << 1 << "p.test" << 3128;
        QTest::newRow("IPv6 host") << QByteArray("http://[::1]:3128") << 1 << "::1" << 3128;
        QTest::newRow("socks5 proxy") << QByteArray("socks5://s.test:1080") << 0 << QString() << 0;
        QTest::newRow("no host") << QByteArray("http://:3128") << 0 << QString() << 0;
    }
    void environmentReachesProxyDiscovery() {
        QFETCH(QByteArray, httpProxy);
        QFETCH(int, proxyMode);
        QFETCH(QString, host);
        QFETCH(int, port);
        // The same variable for Qt's own lookup and, alone, for discovery.
        qputenv("http_proxy", httpProxy);
        QProcessEnvironment env;
        env.insert(QStringLiteral("http_proxy"), QString::fromUtf8(httpProxy));
        WZInternetSettings::setTestValues(WZInternetSettings::fromEnvironment(env));
        detectAndCompare(proxyMode, host, port);
    }

    void environment_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("proxyServer"); // null: no settings at all
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("http only")
            << QStringList{"http_proxy=http://p.test:3128/"} << "http=p.test:3128";
        QTest::newRow("both, upper case")
            << QStringList{"HTTP_PROXY=p.test:3128", "HTTPS_PROXY=http://s.test:3129"}
            << "http=p.test:3128;https=s.test:3129";
        QTest::newRow("lower case wins")
            << QStringList{"http_proxy=low.test:1", "HTTP_PROXY=up.test:2"} << "http=low.test:1";
        QTest::newRow("credentials dropped")
            << QStringList{"http_proxy=http://user:secret@p.test:3128"} << "http=p.test:3128";
        QTest::newRow("default port")
            << QStringList{"http_proxy=http://p.test"} << "http=p.test:80";
        QTest::newRow("empty value") << QStringList{"http_proxy="} << QString();
        QTest::newRow("IPv6 host keeps its brackets")
            << QStringList{"http_proxy=http://[::1]:3128"} << "http=[::1]:3128";
        QTest::newRow("IPv6 host, default port")
            << QStringList{"http_proxy=[fe80::1]"} << "http=[fe80::1]:80";
        QTest::newRow("scheme in capitals")
            << QStringList{"http_proxy=HTTP://p.test:3128"} << "http=p.test:3128";
        QTest::newRow("socks5 is no HTTP proxy")
            << QStringList{"http_proxy=socks5://s.test:1080"} << QString();
        QTest::newRow("https proxy not taken")
            << QStringList{"https_proxy=https://s.test:3129"} << QString();
        QTest::newRow("rejected entry, other kept")
            << QStringList{"http_proxy=socks5://s.test:1080", "https_proxy=http://t.test:3129"}
            << "https=t.test:3129";
    }
    void environment() {
        QFETCH(QStringList, variables);
        QFETCH(QString, proxyServer);
        QProcessEnvironment env;
        for (const QString &v : variables)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        const QVariantHash values = WZInternetSettings::fromEnvironment(env);
        if (proxyServer.isNull()) {
            QVERIFY(values.isEmpty());
        } else {
            QCOMPARE(values.value(QStringLiteral("ProxyEnable")), QVariant(1));
            QCOMPARE(values.value(QStringLiteral("ProxyServer")), QVariant(proxyServer));
        }
    }
};

QTEST_MAIN(TestInternetSettings)
#include "tst_internetsettings.moc"
