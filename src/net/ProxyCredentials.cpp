#include "net/ProxyCredentials.h"

#include <QHash>
#include <QNetworkProxy>
#include <QPair>

namespace {
using Credentials = QPair<QString, QString>;

QHash<QString, Credentials> &known() {
    static QHash<QString, Credentials> table;
    return table;
}

} // namespace

QString WZProxyCredentials::keyOf(const QNetworkProxy &proxy) {
    return proxy.hostName().toLower() + QLatin1Char(':') + QString::number(proxy.port());
}

void WZProxyCredentials::remember(const QNetworkProxy &proxy, const QString &user,
                                  const QString &password) {
    known().insert(keyOf(proxy), {user, password});
}

bool WZProxyCredentials::recall(const QNetworkProxy &proxy, QString *user, QString *password) {
    const auto it = known().constFind(keyOf(proxy));
    if (it == known().constEnd())
        return false;
    *user = it->first;
    *password = it->second;
    return true;
}

void WZProxyCredentials::forgetAll() {
    // Overwritten before they go, so no copy of a password lingers in freed memory.
    for (Credentials &c : known()) {
        c.second.fill(QLatin1Char(' '));
        c.second.clear();
    }
    known().clear();
}
