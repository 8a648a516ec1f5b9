#pragma once

#include <QString>

// Stand-in for a secure WinHTTP GET sent through a named HTTP proxy: a TLS
// connection tunnelled through the proxy (CONNECT) to host:port, then the
// request written. The peer's certificate is always verified; nothing is read
// back. Blocks the calling thread for up to timeoutMs per stage.
class WZSecureRequest {
public:
    // True when the tunnel was opened, the TLS handshake succeeded and the
    // request was written.
    static bool send(const QString &userAgent, const QString &proxyHost, quint16 proxyPort,
                     const QString &host, quint16 port, int timeoutMs = 30000);
};
