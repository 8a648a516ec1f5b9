// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "platform/InternetSettings.h"

#include <QUrl>

#include <optional>

namespace {
std::optional<QVariantHash> &testValues() {
    static std::optional<QVariantHash> values;
    return values;
}

const char GnomeProxySchema[] = "org.gnome.system.proxy";

QString takeString(GSettings *settings, const char *key) {
    gchar *text = g_settings_get_string(settings, key);
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// "host:port" of one protocol child ("http", "https"); empty without a host.
QString gnomeEntry(GSettings *proxy, const char *child) {
    GSettings *settings = g_settings_get_child(proxy, child);
    const QString host = takeString(settings, "host");
    const int port = g_settings_get_int(settings, "port");
    g_object_unref(settings);
    if (host.isEmpty())
        return QString();
    return host + QLatin1Char(':') + QString::number(port);
}

// The "ProxyServer" list of an http and an https entry ("host:port", either
// may be empty). Proxy discovery reads the http entry, else the list's first
// entry as a whole; an https proxy alone is named without a scheme, so that it
// reads as host and port: the wizard goes online over https through it.
QString proxyList(const QString &http, const QString &https) {
    if (http.isEmpty())
        return https;
    if (https.isEmpty())
        return QStringLiteral("http=") + http;
    return QStringLiteral("http=") + http + QStringLiteral(";https=") + https;
}

QVariantHash manualProxy(const QString &http, const QString &https) {
    return {{QStringLiteral("ProxyEnable"), 1},
            {QStringLiteral("ProxyServer"), proxyList(http, https)}};
}
} // namespace

WZInternetSettings::WZInternetSettings() {
    if (testValues()) {
        mValues = *testValues();
        return;
    }
    mValues = choose(QProcessEnvironment::systemEnvironment(), readGnome());
}

std::optional<WZInternetSettings::GnomeProxy> WZInternetSettings::readGnome() {
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, GnomeProxySchema, TRUE);
    if (!schema)
        return std::nullopt;
    g_settings_schema_unref(schema);

    GSettings *proxy = g_settings_new(GnomeProxySchema);
    GnomeProxy gnome;
    if (GVariant *userMode = g_settings_get_user_value(proxy, "mode")) {
        gnome.modeSetByUser = true;
        g_variant_unref(userMode);
    }
    const QString mode = takeString(proxy, "mode");
    if (mode == QLatin1String("manual")) {
        gnome.values = manualProxy(gnomeEntry(proxy, "http"), gnomeEntry(proxy, "https"));
    } else {
        gnome.values.insert(QStringLiteral("ProxyEnable"), 0);
        if (mode == QLatin1String("auto")) {
            const QString url = takeString(proxy, "autoconfig-url");
            gnome.values.insert(QStringLiteral("AutoConfigURL"), url);
            gnome.values.insert(QStringLiteral("AutoDetect"), url.isEmpty());
        }
    }
    g_object_unref(proxy);
    return gnome;
}

QVariantHash WZInternetSettings::choose(const QProcessEnvironment &env,
                                        const std::optional<GnomeProxy> &gnome) {
    // GLib's own test: the desktop list holds "GNOME" (as in "ubuntu:GNOME").
    const bool gnomeSession =
        env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).contains(QLatin1String("GNOME"));
    if (gnome && (gnomeSession || gnome->modeSetByUser))
        return gnome->values;
    return fromEnvironment(env);
}

void WZInternetSettings::setTestValues(const QVariantHash &values) {
    testValues() = values;
}

void WZInternetSettings::clearTestValues() {
    testValues().reset();
}

QString WZInternetSettings::hostPortOf(const QString &proxyVariable) {
    QString text = proxyVariable.trimmed();
    if (text.isEmpty())
        return QString();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    // Only an HTTP proxy can be installed; like browsers, take no other kind
    // (socks5://, https://) for one.
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
        return QString();
    // The user part of the URL, and any password in it, is dropped here.
    QString host = url.host();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return host + QLatin1Char(':') + QString::number(url.port(80));
}

QVariantHash WZInternetSettings::fromEnvironment(const QProcessEnvironment &env) {
    auto variable = [&env](const char *lower, const char *upper) {
        const QString value = env.value(QString::fromLatin1(lower));
        return hostPortOf(value.isEmpty() ? env.value(QString::fromLatin1(upper)) : value);
    };
    const QString http = variable("http_proxy", "HTTP_PROXY");
    const QString https = variable("https_proxy", "HTTPS_PROXY");
    if (http.isEmpty() && https.isEmpty())
        return QVariantHash();
    return manualProxy(http, https);
}
