#pragma once

#include <QThread>

#include <functional>

class QTcpServer;

// Serves a QTcpServer from a thread of its own, listening on 127.0.0.1 on a
// port the system chooses, so that code under test may block on the sockets
// it serves. The server goes, in its thread, with this object.
class ServerThread {
public:
    explicit ServerThread(QTcpServer *server);
    ~ServerThread();
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    quint16 port() const { return mPort; }
    // Runs work in the server's thread and waits for it to end.
    void run(const std::function<void()> &work);

private:
    QThread mThread;
    QTcpServer *mServer;
    quint16 mPort = 0;
};
