#pragma once

#include <QStringList>

// Keeps a test process on loopback. A test that calls any of these functions
// links the guard in, and from then on every host-name lookup (getaddrinfo)
// and every socket connect of the process passes through it: loopback names
// and addresses (and local sockets) are passed on; any other name is refused
// without a query, any other address without a packet, and both are
// recorded.
//
//   ... run the flow ...
//   QCOMPARE(LoopbackGuard::refusedLookups(), QStringList());
//   QCOMPARE(LoopbackGuard::refusedConnects(), QStringList());
namespace LoopbackGuard {
// Whether the process's lookups and connects resolve to the guard.
bool isInstalled();
// Every name looked up, loopback ones too, in order.
QStringList lookups();
QStringList refusedLookups();
// Addresses ("host port") of the refused connects.
QStringList refusedConnects();
void clear();
} // namespace LoopbackGuard
