#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>

class QHostInfo;
class QObject;

// Proxy auto-configuration scripts: fetching one and running its
// FindProxyForURL(url, host) in a script engine that offers the standard
// helper functions (isPlainHostName, dnsDomainIs, shExpMatch, isInNet, ...)
// and alert(), which writes its text to standard error. Name lookups of the
// script count toward its time limit.
//
// Test use (undo with resetForTest() in cleanup):
//   // answer names without the system's resolver; call answer later (on
//   // context, e.g. QTimer::singleShot(100, context, ...)) or never
//   WZPacScript::setLookupForTest([](const QString &name, const QObject *context,
//                                    WZPacScript::Answer answer) { ... });
//   // pin the clock of weekdayRange, dateRange and timeRange
//   WZPacScript::setNowForTest(QDateTime(QDate(2027, 3, 3), QTime(14, 30)));
class WZPacScript {
public:
    using Answer = std::function<void(const QHostInfo &)>;
    using Lookup = std::function<void(const QString &name, const QObject *context, Answer answer)>;

    // Reads the script from a file: URL or fetches it from an http(s): URL,
    // without any proxy, within timeoutMs. False on any failure.
    static bool fetch(const QUrl &url, int timeoutMs, QString *script);
    // Runs the script and its FindProxyForURL; false when the script fails,
    // defines no such function, or runs longer than timeoutMs.
    static bool findProxyForUrl(const QString &script, const QString &url, const QString &host,
                                QString *answer, int timeoutMs = 5000);
    // "PROXY a:1; PROXY b:2; DIRECT" -> "a:1;b:2"; "DIRECT" -> "".
    static QString toProxyList(const QString &answer);

    static void setLookupForTest(Lookup lookup);
    // An invalid moment returns to the real clock.
    static void setNowForTest(const QDateTime &moment);
    static void resetForTest();
};
