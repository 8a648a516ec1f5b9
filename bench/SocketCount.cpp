#include "SocketCount.h"

#include <atomic>
#include <dlfcn.h>
#include <sys/socket.h>

namespace {
std::atomic<long> tcpSockets{0};
std::atomic<long> allSockets{0};
} // namespace

// The executable's definition comes before the C library's, as the loopback
// guard's connect() does, so Qt's sockets are counted here.
extern "C" __attribute__((visibility("default"))) int socket(int domain, int type, int protocol) {
    using Real = int (*)(int, int, int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "socket"));
    ++allSockets;
    if ((domain == AF_INET || domain == AF_INET6) && (type & 0xf) == SOCK_STREAM)
        ++tcpSockets;
    return real(domain, type, protocol);
}

long SocketCount::tcp() {
    return tcpSockets.load();
}

long SocketCount::all() {
    return allSockets.load();
}
