#pragma once

#include "ServerThread.h"

#include <QByteArray>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <memory>

class FakeHttpProxyServer;

// A small HTTP proxy on 127.0.0.1 for network tests, served from its own
// thread so that code under test may block on its sockets. It answers
// CONNECT by its mode and records what it saw; a plain GET is answered with
// the body given to setBody() (except in Silent mode). Nothing is ever
// forwarded anywhere.
class FakeHttpProxy {
public:
    enum class Mode {
        Accept,       // CONNECT -> 200, the tunnel stays open and idle
        RequireBasic, // 407 with a Basic challenge until credentials come, then 200
        Refuse,       // CONNECT -> 403
        TunnelTls,    // CONNECT to port 443 -> 200 and TLS with the given identity
                      // inside the tunnel; any other port -> 403
        Silent,       // never answers, neither a CONNECT nor a plain request
    };

    explicit FakeHttpProxy(Mode mode = Mode::Accept);
    FakeHttpProxy(const FakeHttpProxy &) = delete;
    FakeHttpProxy &operator=(const FakeHttpProxy &) = delete;

    quint16 port() const { return mServing->port(); }
    void setBody(const QByteArray &body);
    void setTlsIdentity(const QSslCertificate &certificate, const QSslKey &key);

    // TCP connections accepted so far.
    int connectionCount() const;
    // Targets of the CONNECT requests, "host:port", in arrival order.
    QStringList connectTargets() const;
    // Decoded "user:password" of every Basic Proxy-Authorization received.
    QStringList credentials() const;
    // Request heads (request line and headers) received inside TLS tunnels.
    QStringList tunnelRequests() const;
    // Request lines of plain (non-CONNECT) requests.
    QStringList plainRequests() const;

private:
    friend class FakeHttpProxyServer;
    struct Shared {
        mutable QMutex mutex;
        Mode mode = Mode::Accept;
        QByteArray body;
        QSslCertificate certificate;
        QSslKey key;
        int connections = 0;
        QStringList connectTargets;
        QStringList credentials;
        QStringList tunnelRequests;
        QStringList plainRequests;
    };
    Shared mShared;
    std::unique_ptr<ServerThread> mServing;
};
