#include "net/ProbeEnvironment.h"

#include "BuildSettings.h"

#include <QNetworkInterface>

#include <chrono>

namespace {
struct Overrides {
    WZProbeEnvironment::InterfaceSource interfaces;
    WZProbeEnvironment::Clock clock;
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
