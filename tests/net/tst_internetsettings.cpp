// Where the Internet settings come from on Linux: GNOME's proxy settings
// (through GIO's in-memory backend here) or the proxy environment variables,
// and which of the two a desktop takes.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "BuildSettings.h"
#include "core/WizardContext.h"
#include "net/RunProxyFactory.h"
#include "platform/InternetSettings.h"

#include <QNetworkProxy>
#include <QtTest>

namespace {
const char *const Variables[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                 "HTTPS_PROXY", "no_proxy",   "XDG_CURRENT_DESKTOP"};
} // namespace

class TestInternetSettings : public QObject {
    Q_OBJECT
    GSettings *mProxy = nullptr;

    void setChild(const char *child, const char *host, int port) {
        GSettings *settings = g_settings_get_child(mProxy, child);
        g_settings_set_string(settings, "host", host);
        g_settings_set_int(settings, "port", port);
        g_object_unref(settings);
    }

    // Runs proxy discovery and compares what it found, and what the
    // wizard's own connections are given, with the expected proxy (none for
    // an empty host). The environment's proxy variables stay set while it
    // runs, so Qt's own lookup of the system's proxy would find them.
    static void detectAndCompare(int mode, const QString &host, int port) {
        CWizardContext context;
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), mode);
        QCOMPARE(context.getProxyHost(), host);
        const QNetworkProxyQuery query(QUrl(QString::fromUtf8(BuildSettings::MakerHomeUrl)));
        const QNetworkProxy used = WZRunProxyFactory(context.getProxy()).queryProxy(query).value(0);
        QCOMPARE(used.type(), host.isEmpty() ? QNetworkProxy::NoProxy : QNetworkProxy::HttpProxy);
        QCOMPARE(used.hostName(), host);
        QCOMPARE(int(used.port()), host.isEmpty() ? 0 : port);
    }

    // Sets (or, for a null value, unsets) the process's variables for the
    // real source and Qt's own lookup, and returns them as an environment.
    static QProcessEnvironment putEnvironment(const QStringList &variables) {
        QProcessEnvironment env;
        for (const QString &v : variables) {
            const QString name = v.section(QLatin1Char('='), 0, 0);
            const QString value = v.section(QLatin1Char('='), 1);
            qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
            env.insert(name, value);
        }
        return env;
    }

    // "" resets the mode to the schema's default, as on a machine where
    // nobody ever set it.
    void setMode(const QString &mode) {
        if (mode.isEmpty())
            g_settings_reset(mProxy, "mode");
        else
            g_settings_set_string(mProxy, "mode", mode.toUtf8().constData());
    }

private slots:
    void initTestCase() {
        // Never the user's real settings: GIO keeps these in memory only.
        qputenv("GSETTINGS_BACKEND", "memory");
        // Nor the desktop or proxy this machine runs with.
        for (const char *name : Variables)
            qunsetenv(name);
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
        for (const char *name : Variables)
            qunsetenv(name);
        WZInternetSettings::clearTestValues();
    }

    void gnome_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("httpHost");
        QTest::addColumn<QString>("httpsHost");
        QTest::addColumn<QString>("autoUrl");
        QTest::addColumn<bool>("setByUser");
        QTest::addColumn<QVariantHash>("expected");
        QTest::newRow("manual, both")
            << "manual"
            << "gp"
            << "gs"
            << "" << true
            << QVariantHash{{"ProxyEnable", 1}, {"ProxyServer", "http=gp:3128;https=gs:3129"}};
        QTest::newRow("manual, https only")
            << "manual"
            << ""
            << "gs"
            << "" << true << QVariantHash{{"ProxyEnable", 1}, {"ProxyServer", "gs:3129"}};
        QTest::newRow("auto") << "auto"
                              << "gp"
                              << ""
                              << "http://127.0.0.1/wz.pac" << true
                              << QVariantHash{{"ProxyEnable", 0},
                                              {"AutoConfigURL", "http://127.0.0.1/wz.pac"},
                                              {"AutoDetect", false}};
        QTest::newRow("auto without address")
            << "auto"
            << ""
            << ""
            << "" << true
            << QVariantHash{{"ProxyEnable", 0}, {"AutoConfigURL", ""}, {"AutoDetect", true}};
        // Set by hand to what is also the default: still the user's choice.
        QTest::newRow("none") << "none"
                              << "gp"
                              << "gs"
                              << "http://127.0.0.1/wz.pac" << true
                              << QVariantHash{{"ProxyEnable", 0}};
        QTest::newRow("never set") << ""
                                   << "gp"
                                   << "gs"
                                   << "" << false << QVariantHash{{"ProxyEnable", 0}};
    }
    void gnome() {
        if (!mProxy)
            QSKIP("org.gnome.system.proxy is not installed");
        QFETCH(QString, mode);
        QFETCH(QString, httpHost);
        QFETCH(QString, httpsHost);
        QFETCH(QString, autoUrl);
        QFETCH(bool, setByUser);
        QFETCH(QVariantHash, expected);
        setMode(mode);
        g_settings_set_string(mProxy, "autoconfig-url", autoUrl.toUtf8().constData());
        setChild("http", httpHost.toUtf8().constData(), 3128);
        setChild("https", httpsHost.toUtf8().constData(), 3129);

        const auto gnome = WZInternetSettings::readGnome();
        QVERIFY(gnome);
        QCOMPARE(gnome->modeSetByUser, setByUser);
        QCOMPARE(gnome->values, expected);
    }

    // Which source wins, as GLib's resolver decides it, on the values the
    // two sources give (no GIO, no real environment).
    void choose_data() {
        QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP; null: unset
        QTest::addColumn<int>("gnome");       // 0 no schema, 1 mode never set, 2 set by the user
        QTest::addColumn<QString>("gnomeServer");    // null: GNOME mode "none"
        QTest::addColumn<QString>("expectedServer"); // null: no proxy
        const QString none;
        const QString gnomeManual = QStringLiteral("http=gnome.test:8118");
        const QString env = QStringLiteral("http=env.test:3128");
        QTest::newRow("GNOME session, never set") << "GNOME" << 1 << none << none;
        QTest::newRow("GNOME in a list of desktops, never set")
            << "ubuntu:GNOME" << 1 << none << none;
        QTest::newRow("GNOME session, set to manual") << "GNOME" << 2 << gnomeManual << gnomeManual;
        QTest::newRow("other desktop, never set") << "XFCE" << 1 << none << env;
        QTest::newRow("no desktop, never set") << QString() << 1 << none << env;
        QTest::newRow("desktop named in lower case") << "gnome" << 1 << none << env;
        QTest::newRow("other desktop, set to manual") << "KDE" << 2 << gnomeManual << gnomeManual;
        QTest::newRow("other desktop, set to none") << "KDE" << 2 << none << none;
        QTest::newRow("no schema, GNOME session") << "GNOME" << 0 << none << env;
    }
    void choose() {
        QFETCH(QString, desktop);
        QFETCH(int, gnome);
        QFETCH(QString, gnomeServer);
        QFETCH(QString, expectedServer);
        QProcessEnvironment env;
        env.insert(QStringLiteral("http_proxy"), QStringLiteral("http://env.test:3128"));
        if (!desktop.isNull())
            env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        std::optional<WZInternetSettings::GnomeProxy> gnomeProxy;
        if (gnome > 0) {
            gnomeProxy.emplace();
            gnomeProxy->modeSetByUser = gnome == 2;
            gnomeProxy->values = gnomeServer.isNull() ? QVariantHash{{"ProxyEnable", 0}}
                                                      : QVariantHash{{"ProxyEnable", 1},
                                                                     {"ProxyServer", gnomeServer}};
        }
        const QVariantHash values = WZInternetSettings::choose(env, gnomeProxy);
        QCOMPARE(values.value(QStringLiteral("ProxyEnable")).toInt(),
                 expectedServer.isNull() ? 0 : 1);
        QCOMPARE(values.value(QStringLiteral("ProxyServer")).toString(), expectedServer);
    }

    // The real source, from GIO and the process's environment, through to
    // the proxy that discovery installs.
    void gnomeReachesProxyDiscovery_data() {
        QTest::addColumn<QString>("mode"); // "": never set
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<int>("proxyMode");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        const QString envProxy = QStringLiteral("http_proxy=http://env-proxy.test:3128");
        const QString gnomeSession = QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME");
        QTest::newRow("manual") << "manual" << QStringList() << 1 << "gnome-proxy" << 8118;
        QTest::newRow("manual, http_proxy set")
            << "manual" << QStringList{envProxy} << 1 << "gnome-proxy" << 8118;
        QTest::newRow("none, http_proxy set")
            << "none" << QStringList{envProxy} << 0 << QString() << 0;
        QTest::newRow("never set, http_proxy set")
            << "" << QStringList{envProxy} << 1 << "env-proxy.test" << 3128;
        QTest::newRow("never set, http_proxy set, GNOME session")
            << "" << QStringList{envProxy, gnomeSession} << 0 << QString() << 0;
    }
    void gnomeReachesProxyDiscovery() {
        if (!mProxy)
            QSKIP("org.gnome.system.proxy is not installed");
        QFETCH(QString, mode);
        QFETCH(QStringList, variables);
        QFETCH(int, proxyMode);
        QFETCH(QString, host);
        QFETCH(int, port);
        setMode(mode);
        setChild("http", "gnome-proxy", 8118);
        putEnvironment(variables);
        detectAndCompare(proxyMode, host, port);
    }

    // Without GNOME's settings the environment decides; a variable that is
    // rejected leaves no proxy at all.
    void environmentReachesProxyDiscovery_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<int>("proxyMode");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("http only")
            << QStringList{"http_proxy=http://p.test:3128"} << 1 << "p.test" << 3128;
        QTest::newRow("https only")
            << QStringList{"https_proxy=http://proxy.test:3129"} << 1 << "proxy.test" << 3129;
        QTest::newRow("https only, no scheme")
            << QStringList{"https_proxy=proxy.test:3129"} << 1 << "proxy.test" << 3129;
        QTest::newRow("https only, no port")
            << QStringList{"HTTPS_PROXY=http://proxy.test/"} << 1 << "proxy.test" << 80;
        QTest::newRow("https only, neither")
            << QStringList{"https_proxy=proxy.test"} << 1 << "proxy.test" << 80;
        QTest::newRow("both: the http one")
            << QStringList{"https_proxy=http://s.test:3129", "http_proxy=p.test:3128"} << 1
            << "p.test" << 3128;
        QTest::newRow("both, http without port")
            << QStringList{"http_proxy=http://p.test", "https_proxy=s.test:3129"} << 1 << "p.test"
            << 80;
        QTest::newRow("IPv6 host")
            << QStringList{"http_proxy=http://[::1]:3128"} << 1 << "::1" << 3128;
        QTest::newRow("IPv6 host, https only")
            << QStringList{"https_proxy=http://[::1]:3129"} << 1 << "::1" << 3129;
        QTest::newRow("socks5 proxy")
            << QStringList{"http_proxy=socks5://s.test:1080"} << 0 << QString() << 0;
        QTest::newRow("no host") << QStringList{"http_proxy=http://:3128"} << 0 << QString() << 0;
    }
    void environmentReachesProxyDiscovery() {
        QFETCH(QStringList, variables);
        QFETCH(int, proxyMode);
        QFETCH(QString, host);
        QFETCH(int, port);
        // The same variables for Qt's own lookup and, alone, for discovery.
        WZInternetSettings::setTestValues(
            WZInternetSettings::fromEnvironment(putEnvironment(variables)));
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
        QTest::newRow("https only: named for every protocol")
            << QStringList{"https_proxy=http://s.test:3129"} << "s.test:3129";
        QTest::newRow("rejected entry, other kept")
            << QStringList{"http_proxy=socks5://s.test:1080", "https_proxy=http://t.test:3129"}
            << "t.test:3129";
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
