#include "platform/SecureRequest.h"

#include <QNetworkProxy>
#include <QSslSocket>
#include <QUrl>

bool WZSecureRequest::send(const QString &userAgent, const QString &proxyHost, quint16 proxyPort,
                           const QString &host, quint16 port, int timeoutMs) {
    // A named proxy without a name cannot be reached.
    if (proxyHost.isEmpty() || !QSslSocket::supportsSsl())
        return false;
    QSslSocket socket;
    socket.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost, proxyPort));
    socket.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.connectToHostEncrypted(host, port);
    if (!socket.waitForEncrypted(timeoutMs))
        return false;
    const QByteArray request = "GET / HTTP/1.1\r\nHost: " + QUrl::toAce(host) +
                               "\r\nUser-Agent: " + userAgent.toUtf8() + "\r\n\r\n";
    if (socket.write(request) != request.size())
        return false;
    // Until the last handshake and request bytes have left: closing earlier
    // would drop them.
    while (socket.bytesToWrite() > 0 || socket.encryptedBytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    // A graceful close, reading what the peer still sends: closing with
    // unread data would reset the connection and could discard the request.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
    return true;
}
