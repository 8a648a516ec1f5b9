#pragma once

#include <QList>
#include <QString>
#include <QTime>

#include <functional>

// One network interface as the connectivity probe sees it: its hardware
// address text and its QNetworkInterface::InterfaceFlags as an int.
struct WZInterfaceEntry {
    QString hardwareAddress;
    int flags = 0;
    bool valid = true;
};

// One reading of the probe's clock: the time of day, which the context keeps
// as the time of the last failure, and a monotonic count of milliseconds,
// which alone measures the 30 seconds before a recheck (the time of day wraps
// at midnight and jumps when the system clock is set).
struct WZClockReading {
    QTime timeOfDay;
    qint64 monotonicMs = 0;
};

// What the connectivity probe takes from its surroundings: where it connects,
// the interface table and the clock. Each piece can be replaced at run
// time so tests answer the probe on loopback, without any real network.
//
// Test use (restore with resetAll() in cleanup):
//   // quiet "offline": only loopback up, so testConnectivity() returns false
//   // at once, without socket or dialog
//   WZProbeEnvironment::setInterfaceSource([] {
//       return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}}; });
//   // "online": an interface up and the direct probe pointed at a loopback
//   // server (the wait dialog closes by itself once the socket connects)
//   WZProbeEnvironment::setInterfaceSource([] {
//       return QList<WZInterfaceEntry>{{"02:00:00:00:00:01", 0x1 | 0x2}}; });
//   WZProbeEnvironment::setDirectTarget("127.0.0.1", server.serverPort());
//   // a closed port gives "offline" after a real (refused) probe
//   // 30-second recheck without sleeping (move both parts together):
//   WZClockReading now{QTime(10, 0), 0};
//   WZProbeEnvironment::setClock([&] { return now; });
//   now = {now.timeOfDay.addSecs(30), now.monotonicMs + 30000};
//   // through a proxy on loopback: Qt never proxies a loopback target, so
//   // name the host the proxy is asked to tunnel to (the port stays the
//   // proxy's own); the name reaches only the proxy, it is never resolved
//   WZProbeEnvironment::setTunnelHost("probe.test");
//   // secure fallback request: replace the registration host and port
//   WZProbeEnvironment::setSecureTarget("secure.test", 443);
//   // the table read again only when the kernel reports a change (a
//   // replaced source is otherwise read on every call):
//   quint64 reports = 1;
//   WZProbeEnvironment::setInterfaceGeneration([&] { return reports; });
//   ++reports; // an interface changed
class WZProbeEnvironment {
public:
    using InterfaceSource = std::function<QList<WZInterfaceEntry>()>;
    using Clock = std::function<WZClockReading()>;
    using Generation = std::function<quint64()>;

    // Every network interface, in QNetworkInterface::allInterfaces() order.
    static QList<WZInterfaceEntry> interfaces();
    // A number that stays the same only while interfaces() cannot have
    // changed: the kernel reports every interface added or removed and every
    // change of one's flags or hardware address, and the number moves on at
    // the first call after a report. The first call opens the process's one
    // listening socket for the reports (kept open). Where they cannot be had,
    // and while the interface source is replaced (unless the generation is
    // replaced too), every call gives a new one.
    static quint64 interfaceGeneration();
    static WZClockReading now();
    // Host and port of the direct probe (no proxy in use).
    static QString directHost();
    static quint16 directPort();
    // Host the probe asks the proxy to tunnel to; proxyHost unless replaced.
    static QString tunnelHost(const QString &proxyHost);
    // Host and port of the secure fallback request.
    static QString secureHost();
    static quint16 securePort();

    static void setInterfaceSource(InterfaceSource source);
    // The kernel's word on changes, for a replaced interface source: the
    // table is read again when the number given moves on (never 0).
    static void setInterfaceGeneration(Generation generation);
    static void setClock(Clock clock);
    static void setDirectTarget(const QString &host, quint16 port);
    static void setTunnelHost(const QString &host);
    static void setSecureTarget(const QString &host, quint16 port);
    static void resetAll();
};
