#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QVariant>
#include <QVariantHash>

// Stand-in for the current user's Internet-settings registry key. Values are
// named as there: "ProxyEnable" (int), "ProxyServer" ("host:port" or a list
// "http=host:port;https=host:port"), "AutoConfigURL"; plus "AutoDetect"
// (bool), the automatic-detection flag of the user's proxy configuration.
// A missing value reads as an invalid QVariant, like a missing registry value.
//
// Source: GNOME's org.gnome.system.proxy through GIO when that schema is
// installed, else the http_proxy / https_proxy environment variables.
//
// Test use: setTestValues({{"ProxyEnable", 1}, {"ProxyServer", "p:8080"}})
// replaces the whole key; clearTestValues() returns to the real source.
class WZInternetSettings {
public:
    // Reads the settings once, as opening the key would.
    WZInternetSettings();

    QVariant value(const QString &name) const { return mValues.value(name); }

    static void setTestValues(const QVariantHash &values);
    static void clearTestValues();

    // The values the environment gives: ProxyEnable 1 and a ProxyServer list
    // from http_proxy / https_proxy (either case), or nothing.
    static QVariantHash fromEnvironment(const QProcessEnvironment &env);
    // "http://user:secret@host:3128/" -> "host:3128", "http://[::1]:3128" ->
    // "[::1]:3128"; empty without a host or with a scheme other than http.
    static QString hostPortOf(const QString &proxyVariable);

private:
    QVariantHash mValues;
};
