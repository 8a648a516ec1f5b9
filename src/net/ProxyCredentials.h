#pragma once

#include <QString>

class QNetworkProxy;

// The proxy user names and passwords the user confirmed during the run, by
// proxy host and port, so that the browser's requests go through the proxy
// with what the connectivity probe already asked for instead of failing or
// asking again. Held in memory only, never written anywhere; the run's
// context forgets them when it ends.
class WZProxyCredentials {
public:
    static void remember(const QNetworkProxy &proxy, const QString &user, const QString &password);
    // False when nothing is known for that proxy.
    static bool recall(const QNetworkProxy &proxy, QString *user, QString *password);
    static void forgetAll();
    // How a proxy is told apart: its host, whatever its case, and its port.
    static QString keyOf(const QNetworkProxy &proxy);
};
