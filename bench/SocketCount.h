#pragma once

// Counts the sockets the process opens (socket(2) through the C library),
// by address family, from the moment the executable is loaded.
namespace SocketCount {
// TCP sockets (AF_INET or AF_INET6, SOCK_STREAM): those that could make a
// connection. The C library and Qt also take datagram sockets for questions
// about interfaces; those count in all() only.
long tcp();
// Every socket, netlink and local ones included.
long all();
} // namespace SocketCount
