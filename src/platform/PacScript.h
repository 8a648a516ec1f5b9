#pragma once

#include <QString>
#include <QUrl>

// Proxy auto-configuration scripts: fetching one and running its
// FindProxyForURL(url, host) in a script engine that offers the standard
// helper functions (isPlainHostName, dnsDomainIs, shExpMatch, isInNet, ...).
class WZPacScript {
public:
    // Reads the script from a file: URL or fetches it from an http(s): URL,
    // without any proxy, within timeoutMs. False on any failure.
    static bool fetch(const QUrl &url, int timeoutMs, QString *script);
    // Runs the script and its FindProxyForURL; false when the script fails,
    // defines no such function, or runs longer than timeoutMs.
    static bool findProxyForUrl(const QString &script, const QString &url, const QString &host,
                                QString *answer, int timeoutMs = 5000);
    // "PROXY a:1; PROXY b:2; DIRECT" -> "a:1;b:2"; "DIRECT" -> "".
    static QString toProxyList(const QString &answer);
};
