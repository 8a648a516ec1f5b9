#pragma once

#include "HttpWire.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

// A small HTTP/1.0 server on 127.0.0.1 (port chosen by the system) for tests.
// Paths are answered from a table; every request is recorded. Each answer
// closes its connection. Made the application's HTTP proxy, it answers plain
// requests for any host by their paths (requestCount takes paths then too).
class CLoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    using Request = HttpRequest;

    explicit CLoopbackHttpServer(QObject *parent = nullptr);
    bool isListening() const { return mServer.isListening(); }
    quint16 port() const { return mServer.serverPort(); }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString &path) const;

    // Answers path (without its query) with response; unknown paths get 404.
    void setResponse(const QByteArray &path, const Response &response);
    void setResponse(const QByteArray &path, int status, const QByteArray &body);
    const QList<Request> &requests() const { return mRequests; }
    int requestCount(const QByteArray &path) const;
    void clearRequests() { mRequests.clear(); }

signals:
    void requestReceived(const CLoopbackHttpServer::Request &request);

private:
    void onConnection();
    void onReadyRead(QTcpSocket *socket);

    QHash<QByteArray, Response> mResponses;
    QList<Request> mRequests;
    QHash<QTcpSocket *, QByteArray> mBuffers;
    // Last, so it goes first: its open connections, going with it, take
    // their buffers out of mBuffers while that still exists.
    QTcpServer mServer;
};
