#pragma once

#include "BuildSettings.h"

#include <QNetworkProxy>
#include <QString>

// The registration host over plain http, served by a loopback server made
// the application's HTTP proxy while this lives (Qt sends no loopback
// address through a proxy, so the pages name the host). The wizard takes
// such pages for the service's only when the record's service address is
// that host's http address too: setEregURL(RegHostProxy::url(path)).
//
//   CLoopbackHttpServer server;
//   RegHostProxy proxy(server.port());
//   window->mpInternalData->setEregURL(RegHostProxy::url("/prodreg/x.action"));
class RegHostProxy {
public:
    explicit RegHostProxy(quint16 port) {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
    }
    ~RegHostProxy() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
    RegHostProxy(const RegHostProxy &) = delete;
    RegHostProxy &operator=(const RegHostProxy &) = delete;

    static QString url(const QString &path) {
        return QStringLiteral("http://") + QString::fromUtf8(BuildSettings::RegHost) + path;
    }
};
