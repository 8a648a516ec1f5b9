// Where the Internet settings come from on Linux: GNOME's proxy settings
// (through GIO's in-memory backend here) or the proxy environment variables.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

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

    void gnomeReachesProxyDiscovery() {
        if (!mProxy)
            QSKIP("org.gnome.system.proxy is not installed");
        g_settings_set_string(mProxy, "mode", "manual");
        setChild("http", "gnome-proxy", 8118);
        CWizardContext context;
        context.detectProxy();
        QCOMPARE(context.getProxyMode(), 1);
        QCOMPARE(context.getProxyHost(), QStringLiteral("gnome-proxy"));
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(8118));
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
