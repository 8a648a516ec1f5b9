#include "net/RunProxyFactory.h"

#include <QHostAddress>

QList<QNetworkProxy> WZRunProxyFactory::queryProxy(const QNetworkProxyQuery &query) {
    return {proxyFor(mProxy, query.peerHostName())};
}

QNetworkProxy WZRunProxyFactory::proxyFor(const QNetworkProxy &proxy, const QString &host) {
    // A socket's host name is looked at as the host of a URL, in lower case.
    const QString name = host.toLower();
    QHostAddress address;
    if (name == QLatin1String("localhost") || name.startsWith(QLatin1String("localhost.")) ||
        (address.setAddress(name) && address.isLoopback()))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return proxy;
}
