#include "LoopbackHttpServer.h"

#include <QTcpSocket>

CLoopbackHttpServer::CLoopbackHttpServer(QObject *parent) : QObject(parent) {
    connect(&mServer, &QTcpServer::newConnection, this, &CLoopbackHttpServer::onConnection);
    mServer.listen(QHostAddress::LocalHost, 0);
}

QString CLoopbackHttpServer::url(const QString &path) const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port()) + path;
}

void CLoopbackHttpServer::setResponse(const QByteArray &path, const Response &response) {
    mResponses.insert(path, response);
}

void CLoopbackHttpServer::setResponse(const QByteArray &path, int status, const QByteArray &body) {
    Response r;
    r.status = status;
    r.body = body;
    setResponse(path, r);
}

namespace {
// Asked as a proxy, a request names the whole address; its path is answered.
QByteArray pathOf(const HttpRequest &request) {
    const QByteArray scheme = "http://";
    if (!request.path.startsWith(scheme))
        return request.path;
    const int slash = request.path.indexOf('/', scheme.size());
    return slash < 0 ? QByteArray("/") : request.path.mid(slash);
}
} // namespace

int CLoopbackHttpServer::requestCount(const QByteArray &path) const {
    int n = 0;
    for (const Request &r : mRequests) {
        const QByteArray target = pathOf(r);
        if (target == path || target.startsWith(path + '?'))
            ++n;
    }
    return n;
}

void CLoopbackHttpServer::onConnection() {
    while (QTcpSocket *socket = mServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket]() { mBuffers.remove(socket); });
    }
}

void CLoopbackHttpServer::onReadyRead(QTcpSocket *socket) {
    QByteArray &buffer = mBuffers[socket];
    buffer += socket->readAll();
    Request request;
    if (!takeHttpRequest(&buffer, &request))
        return; // the head or the body is still coming
    buffer.clear();
    mRequests.append(request);
    emit requestReceived(request);

    const QByteArray target = pathOf(request);
    const QByteArray path =
        target.left(target.indexOf('?') >= 0 ? target.indexOf('?') : target.size());
    Response response;
    if (mResponses.contains(path)) {
        response = mResponses.value(path);
    } else {
        response.status = 404;
    }
    QByteArray out = "HTTP/1.0 " + QByteArray::number(response.status) + " Status\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost();
}
