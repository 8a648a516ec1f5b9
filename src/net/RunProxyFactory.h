#pragma once

#include <QNetworkProxy>

// The run's own proxy for what the wizard itself connects with (the
// browser's network access, the probe's socket), so that the run leaves the
// process's application proxy and factory to the host. A connection to this
// machine itself goes direct, as Qt's application proxy has it.
class WZRunProxyFactory : public QNetworkProxyFactory {
public:
    explicit WZRunProxyFactory(const QNetworkProxy &proxy) : mProxy(proxy) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

    // What a connection to host goes through: no proxy for "localhost" and
    // loopback addresses, else proxy.
    static QNetworkProxy proxyFor(const QNetworkProxy &proxy, const QString &host);

private:
    const QNetworkProxy mProxy;
};
