#include "FakeHttpProxy.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QSslSocket>
#include <QTcpServer>

class FakeHttpProxyServer : public QTcpServer {
public:
    explicit FakeHttpProxyServer(FakeHttpProxy::Shared *shared) : mShared(shared) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        {
            QMutexLocker lock(&mShared->mutex);
            ++mShared->connections;
        }
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            // A client may send and close at once; take what is left.
            if (socket->bytesAvailable() > 0)
                onReadyRead(socket);
            mBuffers.remove(socket);
            socket->deleteLater();
        });
    }

private:
    void onReadyRead(QSslSocket *socket) {
        QByteArray &buffer = mBuffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        const QString requestLine = QString::fromLatin1(lines.value(0).trimmed());

        if (socket->isEncrypted()) {
            QMutexLocker lock(&mShared->mutex);
            mShared->tunnelRequests << QString::fromLatin1(head);
            return;
        }

        QByteArray authorization;
        for (const QByteArray &line : lines) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "proxy-authorization")
                authorization = line.mid(colon + 1).trimmed();
        }

        const QStringList words = requestLine.split(QLatin1Char(' '));
        if (words.value(0) != QLatin1String("CONNECT")) {
            QByteArray body;
            {
                QMutexLocker lock(&mShared->mutex);
                mShared->plainRequests << requestLine;
                body = mShared->body;
                if (mShared->mode == FakeHttpProxy::Mode::Silent)
                    return;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-ns-proxy-autoconfig\r\n"
                          "Connection: close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        }

        FakeHttpProxy::Mode mode;
        QSslCertificate certificate;
        QSslKey key;
        {
            QMutexLocker lock(&mShared->mutex);
            mShared->connectTargets << words.value(1);
            if (authorization.startsWith("Basic "))
                mShared->credentials
                    << QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).trimmed()));
            mode = mShared->mode;
            certificate = mShared->certificate;
            key = mShared->key;
        }

        switch (mode) {
        case FakeHttpProxy::Mode::Accept:
            socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            break;
        case FakeHttpProxy::Mode::RequireBasic:
            if (authorization.startsWith("Basic ")) {
                socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            } else {
                socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"wz\"\r\n"
                              "Proxy-Connection: close\r\nContent-Length: 0\r\n\r\n");
                socket->disconnectFromHost();
            }
            break;
        case FakeHttpProxy::Mode::Refuse:
            socket->write("HTTP/1.1 403 Forbidden\r\nProxy-Connection: close\r\n"
                          "Content-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case FakeHttpProxy::Mode::Silent:
            break;
        case FakeHttpProxy::Mode::TunnelTls:
            if (!words.value(1).endsWith(QLatin1String(":443"))) {
                socket->write("HTTP/1.1 403 Forbidden\r\nProxy-Connection: close\r\n"
                              "Content-Length: 0\r\n\r\n");
                socket->disconnectFromHost();
                break;
            }
            socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            socket->flush();
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
            socket->startServerEncryption();
            break;
        }
    }

    FakeHttpProxy::Shared *mShared;
    QHash<QSslSocket *, QByteArray> mBuffers;
};

FakeHttpProxy::FakeHttpProxy(Mode mode) {
    mShared.mode = mode;
    mServing = std::make_unique<ServerThread>(new FakeHttpProxyServer(&mShared));
}

void FakeHttpProxy::setBody(const QByteArray &body) {
    QMutexLocker lock(&mShared.mutex);
    mShared.body = body;
}

void FakeHttpProxy::setTlsIdentity(const QSslCertificate &certificate, const QSslKey &key) {
    QMutexLocker lock(&mShared.mutex);
    mShared.certificate = certificate;
    mShared.key = key;
}

int FakeHttpProxy::connectionCount() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.connections;
}

QStringList FakeHttpProxy::connectTargets() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.connectTargets;
}

QStringList FakeHttpProxy::credentials() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.credentials;
}

QStringList FakeHttpProxy::tunnelRequests() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.tunnelRequests;
}

QStringList FakeHttpProxy::plainRequests() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.plainRequests;
}
