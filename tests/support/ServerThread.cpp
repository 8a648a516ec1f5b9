/*
 * Moves a server into its own thread and does all work on it there, from listening to deletion,
 * through blocking queued calls.
 */
#include "ServerThread.h"

#include <QTcpServer>

ServerThread::ServerThread(QTcpServer *server) : mServer(server) {
    mThread.start();
    mServer->moveToThread(&mThread);
    run([this] {
        mServer->listen(QHostAddress::LocalHost, 0);
        mPort = mServer->serverPort();
    });
}

ServerThread::~ServerThread() {
    // Deleted before quit(), because the queued call needs the thread's event loop still running.
    run([this] { delete mServer; });
    mThread.quit();
    mThread.wait();
}

void ServerThread::run(const std::function<void()> &work) {
    QMetaObject::invokeMethod(mServer, work, Qt::BlockingQueuedConnection);
}
