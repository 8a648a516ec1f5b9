#include "net/ProbeEnvironment.h"

#include "BuildSettings.h"

#include <QNetworkInterface>

#include <atomic>
#include <chrono>
#include <mutex>

#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
struct Overrides {
    WZProbeEnvironment::InterfaceSource interfaces;
    WZProbeEnvironment::Clock clock;
    WZProbeEnvironment::Generation generation;
    QString directHost;
    quint16 directPort = 0;
    QString tunnelHost;
    QString secureHost;
    quint16 securePort = 0;
};

Overrides &overrides() {
    static Overrides o;
    return o;
}

// The kernel's reports of links added, removed or changed (flags, hardware
// address): everything the interface table holds.
class LinkReports {
public:
    quint64 generation() {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFd < 0 && !mFailed)
            open();
        if (mFd < 0 || drained())
            ++mGeneration;
        return mGeneration;
    }

private:
    void open() {
        mFd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (mFd < 0) {
            mFailed = true;
            return;
        }
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK;
        if (::bind(mFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(mFd);
            mFd = -1;
            mFailed = true;
        }
    }

    // True when a report came (or some were lost) since the last call.
    bool drained() {
        bool reported = false;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::recv(mFd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                reported = true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return reported;
            // Reports lost (ENOBUFS) or the socket broken: the table may
            // have changed; a broken socket is given up.
            if (!(n < 0 && errno == ENOBUFS)) {
                ::close(mFd);
                mFd = -1;
                mFailed = true;
            }
            return true;
        }
    }

    std::mutex mMutex;
    int mFd = -1;
    bool mFailed = false;
    // 0 stands for "no table" in the probe's state.
    quint64 mGeneration = 1;
};

// Never destroyed: a probe may run while the statics go at exit.
LinkReports &linkReports() {
    static auto *const reports = new LinkReports;
    return *reports;
}

constexpr quint16 DirectProbePort = 80;
constexpr quint16 SecurePort = 443;
} // namespace

QList<WZInterfaceEntry> WZProbeEnvironment::interfaces() {
    if (overrides().interfaces)
        return overrides().interfaces();
    QList<WZInterfaceEntry> list;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &ni : all)
        list.append({ni.hardwareAddress(), int(ni.flags()), ni.isValid()});
    return list;
}

quint64 WZProbeEnvironment::interfaceGeneration() {
    // A replaced source changes without the kernel saying so.
    static std::atomic<quint64> replacedGeneration{1ull << 62};
    if (overrides().generation)
        return overrides().generation();
    if (overrides().interfaces)
        return ++replacedGeneration;
    return linkReports().generation();
}

WZClockReading WZProbeEnvironment::now() {
    if (overrides().clock)
        return overrides().clock();
    using namespace std::chrono;
    const auto sinceStart = steady_clock::now().time_since_epoch();
    return {QTime::currentTime(), duration_cast<milliseconds>(sinceStart).count()};
}

QString WZProbeEnvironment::directHost() {
    return overrides().directHost.isEmpty() ? QString::fromUtf8(BuildSettings::MakerDomain)
                                            : overrides().directHost;
}

quint16 WZProbeEnvironment::directPort() {
    return overrides().directHost.isEmpty() ? DirectProbePort : overrides().directPort;
}

QString WZProbeEnvironment::tunnelHost(const QString &proxyHost) {
    return overrides().tunnelHost.isEmpty() ? proxyHost : overrides().tunnelHost;
}

QString WZProbeEnvironment::secureHost() {
    return overrides().secureHost.isEmpty() ? QString::fromUtf8(BuildSettings::RegHost)
                                            : overrides().secureHost;
}

quint16 WZProbeEnvironment::securePort() {
    return overrides().secureHost.isEmpty() ? SecurePort : overrides().securePort;
}

void WZProbeEnvironment::setInterfaceSource(InterfaceSource source) {
    overrides().interfaces = std::move(source);
}

void WZProbeEnvironment::setInterfaceGeneration(Generation generation) {
    overrides().generation = std::move(generation);
}

void WZProbeEnvironment::setClock(Clock clock) {
    overrides().clock = std::move(clock);
}

void WZProbeEnvironment::setDirectTarget(const QString &host, quint16 port) {
    overrides().directHost = host;
    overrides().directPort = port;
}

void WZProbeEnvironment::setTunnelHost(const QString &host) {
    overrides().tunnelHost = host;
}

void WZProbeEnvironment::setSecureTarget(const QString &host, quint16 port) {
    overrides().secureHost = host;
    overrides().securePort = port;
}

void WZProbeEnvironment::resetAll() {
    overrides() = Overrides();
}
