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

int CLoopbackHttpServer::requestCount(const QByteArray &path) const {
    int n = 0;
    for (const Request &r : mRequests) {
        if (r.path == path || r.path.startsWith(path + '?'))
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
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
    }
    const int length = request.headers.value("content-length").toInt();
    if (buffer.size() < headerEnd + 4 + length)
        return; // the body is still coming
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    mRequests.append(request);
    emit requestReceived(request);

    const QByteArray path = request.path.left(
        request.path.indexOf('?') >= 0 ? request.path.indexOf('?') : request.path.size());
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
