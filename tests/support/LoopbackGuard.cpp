#include "LoopbackGuard.h"

#include <QHostAddress>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

namespace {

struct Record {
    std::mutex mutex;
    QStringList lookups;
    QStringList refusedLookups;
    QStringList refusedConnects;
};

Record &record() {
    static Record r;
    return r;
}

bool isLoopbackName(const char *node) {
    const QString name = QString::fromUtf8(node).toLower();
    if (name == QLatin1String("localhost") || name == QLatin1String("localhost.") ||
        name.endsWith(QLatin1String(".localhost")))
        return true;
    QHostAddress address;
    return address.setAddress(name) && address.isLoopback();
}

template <typename Function> Function next(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The executable's own definitions come before the C library's, so these
// are the ones Qt's sockets and host lookups call.
extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char *node,
                                                                  const char *service,
                                                                  const struct addrinfo *hints,
                                                                  struct addrinfo **result) {
    using Real = int (*)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
    static const Real real = next<Real>("getaddrinfo");
    if (node) {
        std::lock_guard<std::mutex> lock(record().mutex);
        record().lookups << QString::fromUtf8(node);
        if (!isLoopbackName(node)) {
            record().refusedLookups << QString::fromUtf8(node);
            return EAI_NONAME;
        }
    }
    return real(node, service, hints, result);
}

extern "C" __attribute__((visibility("default"))) int
connect(int fd, const struct sockaddr *address, socklen_t length) {
    using Real = int (*)(int, const struct sockaddr *, socklen_t);
    static const Real real = next<Real>("connect");
    if (address && (address->sa_family == AF_INET || address->sa_family == AF_INET6)) {
        const QHostAddress host(address);
        if (!host.isLoopback()) {
            const quint16 port =
                ntohs(address->sa_family == AF_INET
                          ? reinterpret_cast<const sockaddr_in *>(address)->sin_port
                          : reinterpret_cast<const sockaddr_in6 *>(address)->sin6_port);
            std::lock_guard<std::mutex> lock(record().mutex);
            record().refusedConnects << host.toString() + QLatin1Char(' ') + QString::number(port);
            errno = ENETUNREACH;
            return -1;
        }
    }
    return real(fd, address, length);
}

bool LoopbackGuard::isInstalled() {
    return dlsym(RTLD_DEFAULT, "getaddrinfo") == reinterpret_cast<void *>(&getaddrinfo) &&
           dlsym(RTLD_DEFAULT, "connect") == reinterpret_cast<void *>(&::connect);
}

QStringList LoopbackGuard::lookups() {
    std::lock_guard<std::mutex> lock(record().mutex);
    return record().lookups;
}

QStringList LoopbackGuard::refusedLookups() {
    std::lock_guard<std::mutex> lock(record().mutex);
    return record().refusedLookups;
}

QStringList LoopbackGuard::refusedConnects() {
    std::lock_guard<std::mutex> lock(record().mutex);
    return record().refusedConnects;
}

void LoopbackGuard::clear() {
    std::lock_guard<std::mutex> lock(record().mutex);
    record().lookups.clear();
    record().refusedLookups.clear();
    record().refusedConnects.clear();
}
