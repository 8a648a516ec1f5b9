#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <optional>

// Stand-in for the current user's Internet-settings registry key. Values are
// named as there: "ProxyEnable" (int), "ProxyServer" ("host:port" or a list
// "http=host:port;https=host:port"), "AutoConfigURL"; plus "AutoDetect"
// (bool), the automatic-detection flag of the user's proxy configuration.
// A missing value reads as an invalid QVariant, like a missing registry value.
//
// Source: chosen as GLib's own proxy resolver chooses (see choose()):
// GNOME's org.gnome.system.proxy through GIO, or the http_proxy /
// https_proxy environment variables.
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

    // GNOME's proxy settings as read through GIO.
    struct GnomeProxy {
        // "mode" holds a value the user wrote, not the schema's default.
        bool modeSetByUser = false;
        QVariantHash values;
    };
    // GNOME's settings, or nothing when their schema is not installed.
    static std::optional<GnomeProxy> readGnome();

    // GNOME's settings inside a GNOME session (XDG_CURRENT_DESKTOP names
    // GNOME), as GLib's resolver takes them, and elsewhere when the user set a
    // mode there; else the environment. A GNOME mode "none" means no proxy.
    static QVariantHash choose(const QProcessEnvironment &env,
                               const std::optional<GnomeProxy> &gnome);

    // The values the environment gives: ProxyEnable 1 and a ProxyServer list
    // from http_proxy / https_proxy (either case), or nothing.
    static QVariantHash fromEnvironment(const QProcessEnvironment &env);
    // "http://user:secret@host:3128/" -> "host:3128", "http://[::1]:3128" ->
    // "[::1]:3128"; empty without a host or with a scheme other than http.
    static QString hostPortOf(const QString &proxyVariable);

private:
    QVariantHash mValues;
};
