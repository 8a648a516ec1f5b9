#include "Surroundings.h"

#include "net/ProbeEnvironment.h"

#include <QDir>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

void Surroundings::isolate(const QString &base) {
    const QString temp = base + QStringLiteral("/tmp");
    const QString home = base + QStringLiteral("/home");
    const QString runtime = base + QStringLiteral("/runtime");
    QDir().mkpath(temp);
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(temp));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("GSETTINGS_BACKEND", "memory");
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
}

LoopbackListener::LoopbackListener() {
    mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mFd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(mFd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(mFd, 64) != 0 ||
        ::getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    mPort = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() {
    if (mFd >= 0)
        ::close(mFd);
}

void LoopbackListener::aimProbe(bool fixedTable) const {
    WZProbeEnvironment::resetAll();
    WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), mPort);
    if (fixedTable)
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{
                {QStringLiteral("02:00:00:00:00:01"),
                 int(QNetworkInterface::IsUp | QNetworkInterface::IsRunning)}};
        });
}
