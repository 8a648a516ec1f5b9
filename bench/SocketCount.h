#pragma once

// Counts the sockets the process opens (socket(2) through the C library),
// by address family, from the moment the executable is loaded.
namespace SocketCount {
// AF_INET and AF_INET6 sockets: those that could reach a network.
long internet();
// Every socket, netlink and local ones included.
long all();
} // namespace SocketCount
