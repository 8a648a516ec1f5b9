#include "platform/PacScript.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {
struct TestState {
    WZPacScript::Lookup lookup;
    QDateTime now;
};

TestState &testState() {
    static TestState s;
    return s;
}

// The helpers that need the host system; the rest are plain script below.
class PacNative : public QObject {
    Q_OBJECT
public:
    PacNative(QJSEngine *engine, QDeadlineTimer deadline) : mEngine(engine), mDeadline(deadline) {}

    Q_INVOKABLE QString resolve(const QString &host) {
        QHostAddress literal;
        if (literal.setAddress(host))
            return literal.protocol() == QAbstractSocket::IPv4Protocol ? literal.toString()
                                                                       : QString();
        const auto addresses = lookUp(host);
        for (const QHostAddress &a : addresses) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                return a.toString();
        }
        return QString();
    }

    Q_INVOKABLE void alert(const QString &text) const {
        const QByteArray line = text.toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }

    // Milliseconds since the epoch, for the script's Date.
    Q_INVOKABLE double now() const {
        const QDateTime pinned = testState().now;
        return double(pinned.isValid() ? pinned.toMSecsSinceEpoch()
                                       : QDateTime::currentMSecsSinceEpoch());
    }

    Q_INVOKABLE QString myIpAddress() const {
        const auto all = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &ni : all) {
            const auto flags = ni.flags();
            if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry &e : ni.addressEntries()) {
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    return e.ip().toString();
            }
        }
        return QStringLiteral("127.0.0.1");
    }

private:
    // A lookup may take as long as the script has left and no longer: a
    // resolver that does not answer stops the script as a loop would.
    QList<QHostAddress> lookUp(const QString &host) {
        if (!mDeadline.hasExpired()) {
            QEventLoop loop;
            bool answered = false;
            QList<QHostAddress> addresses;
            auto answer = [&](const QHostInfo &info) {
                addresses = info.addresses();
                answered = true;
                loop.quit();
            };
            int id = -1;
            if (testState().lookup)
                testState().lookup(host, &loop, answer);
            else
                id = QHostInfo::lookupHost(host, &loop, answer);
            if (!answered) {
                QTimer::singleShot(int(mDeadline.remainingTime()), &loop, &QEventLoop::quit);
                loop.exec(QEventLoop::ExcludeUserInputEvents);
            }
            if (answered)
                return addresses;
            if (id >= 0)
                QHostInfo::abortHostLookup(id);
        }
        mEngine->setInterrupted(true);
        return {};
    }

    QJSEngine *mEngine;
    QDeadlineTimer mDeadline;
};

const char PacHelpers[] = R"JS(
function isPlainHostName(host) { return String(host).indexOf('.') < 0; }
function dnsDomainIs(host, domain) {
  host = String(host); domain = String(domain);
  return host.length >= domain.length &&
         host.substring(host.length - domain.length) === domain;
}
function localHostOrDomainIs(host, hostdom) {
  host = String(host); hostdom = String(hostdom);
  return host === hostdom || (host.indexOf('.') < 0 && hostdom.indexOf(host + '.') === 0);
}
function dnsDomainLevels(host) { return String(host).split('.').length - 1; }
function shExpMatch(str, shexp) {
  var re = String(shexp).replace(/[.+^${}()|[\]\\\/]/g, '\\$&')
                        .replace(/\*/g, '.*').replace(/\?/g, '.');
  return new RegExp('^' + re + '$').test(String(str));
}
function dnsResolve(host) { var a = __wzNative.resolve(String(host)); return a === '' ? null : a; }
function isResolvable(host) { return dnsResolve(host) !== null; }
function myIpAddress() { return __wzNative.myIpAddress(); }
function alert(message) { __wzNative.alert(String(message)); }
function __wzIp(text) {
  var p = String(text).split('.');
  if (p.length !== 4) return null;
  var n = 0;
  for (var i = 0; i < 4; ++i) {
    if (!/^\d{1,3}$/.test(p[i]) || Number(p[i]) > 255) return null;
    n = n * 256 + Number(p[i]);
  }
  return n;
}
function isInNet(host, pattern, mask) {
  var a = __wzIp(host);
  if (a === null) { var r = dnsResolve(host); if (r === null) return false; a = __wzIp(r); }
  var p = __wzIp(pattern), m = __wzIp(mask);
  if (a === null || p === null || m === null) return false;
  return ((a & m) >>> 0) === ((p & m) >>> 0);
}
function __wzArgs(args) {
  var list = Array.prototype.slice.call(args);
  var gmt = list.length > 0 && String(list[list.length - 1]).toUpperCase() === 'GMT';
  if (gmt) list.pop();
  return { list: list, now: new Date(__wzNative.now()), gmt: gmt };
}
function __wzInRange(value, start, end) {
  return start <= end ? (value >= start && value <= end) : (value >= start || value <= end);
}
var __wzDays = ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'];
var __wzMonths = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN',
                  'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];
function weekdayRange() {
  var a = __wzArgs(arguments);
  var today = a.gmt ? a.now.getUTCDay() : a.now.getDay();
  var d1 = __wzDays.indexOf(String(a.list[0]).toUpperCase());
  var d2 = a.list.length > 1 ? __wzDays.indexOf(String(a.list[1]).toUpperCase()) : d1;
  if (d1 < 0 || d2 < 0) return false;
  return __wzInRange(today, d1, d2);
}
// Each argument is a day (1-31), a month name or a year; the first half of
// the arguments is the start, the second half the end, compared on just the
// parts they name.
function dateRange() {
  var a = __wzArgs(arguments);
  var now = { d: a.gmt ? a.now.getUTCDate() : a.now.getDate(),
              m: a.gmt ? a.now.getUTCMonth() : a.now.getMonth(),
              y: a.gmt ? a.now.getUTCFullYear() : a.now.getFullYear() };
  function part(v) {
    var month = __wzMonths.indexOf(String(v).toUpperCase());
    if (month >= 0) return { kind: 'm', value: month };
    var n = Number(v);
    if (isNaN(n)) return null;
    return n <= 31 ? { kind: 'd', value: n } : { kind: 'y', value: n };
  }
  var parts = a.list.map(part);
  if (parts.length === 0 || parts.indexOf(null) >= 0) return false;
  function key(ps, current) {
    var k = { y: 0, m: 0, d: 0 };
    for (var i = 0; i < ps.length; ++i) k[ps[i].kind] = current ? now[ps[i].kind] : ps[i].value;
    return k.y * 10000 + k.m * 100 + k.d;
  }
  if (parts.length === 1) return parts[0].value === now[parts[0].kind];
  if (parts.length % 2 !== 0) return false;
  var half = parts.length / 2;
  var start = parts.slice(0, half), end = parts.slice(half);
  for (var i = 0; i < half; ++i) if (start[i].kind !== end[i].kind) return false;
  return __wzInRange(key(start, true), key(start, false), key(end, false));
}
function timeRange() {
  var a = __wzArgs(arguments);
  var h = a.gmt ? a.now.getUTCHours() : a.now.getHours();
  var m = a.gmt ? a.now.getUTCMinutes() : a.now.getMinutes();
  var s = a.gmt ? a.now.getUTCSeconds() : a.now.getSeconds();
  var v = a.list.map(Number);
  if (v.some(isNaN)) return false;
  switch (v.length) {
  case 1: return h === v[0];
  case 2: return __wzInRange(h, v[0], v[1]);
  case 4: return __wzInRange(h * 60 + m, v[0] * 60 + v[1], v[2] * 60 + v[3]);
  case 6: return __wzInRange(h * 3600 + m * 60 + s, v[0] * 3600 + v[1] * 60 + v[2],
                             v[3] * 3600 + v[4] * 60 + v[5]);
  default: return false;
  }
}
)JS";

// Stops a script that runs too long (a loop in a downloaded script must not
// hang the wizard).
class Watchdog {
public:
    Watchdog(QJSEngine *engine, QDeadlineTimer deadline)
        : mThread([this, engine, deadline] {
              std::unique_lock<std::mutex> lock(mMutex);
              if (!mCond.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()),
                                  [this] { return mDone; }))
                  engine->setInterrupted(true);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mCond.notify_all();
        mThread.join();
    }

private:
    std::mutex mMutex;
    std::condition_variable mCond;
    bool mDone = false;
    std::thread mThread;
};
} // namespace

bool WZPacScript::fetch(const QUrl &url, int timeoutMs, QString *script) {
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        *script = QString::fromUtf8(file.readAll());
        return true;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    if (ok)
        *script = QString::fromUtf8(reply->readAll());
    reply->abort();
    delete reply;
    return ok;
}

bool WZPacScript::findProxyForUrl(const QString &script, const QString &url, const QString &host,
                                  QString *answer, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QJSEngine engine;
    // Without a parent the helper object belongs to the engine, which deletes it.
    engine.globalObject().setProperty(QStringLiteral("__wzNative"),
                                      engine.newQObject(new PacNative(&engine, deadline)));

    Watchdog watchdog(&engine, deadline);
    if (engine.evaluate(QString::fromLatin1(PacHelpers)).isError())
        return false;
    if (engine.evaluate(script).isError())
        return false;
    if (!engine.globalObject().property(QStringLiteral("FindProxyForURL")).isCallable())
        return false;
    // A thrown value that is no Error object would look like an answer.
    QJSValue call = engine.evaluate(QStringLiteral(
        "(function (url, host) { try { return { answer: FindProxyForURL(url, host) }; }"
        " catch (e) { return null; } })"));
    const QJSValue result = call.call({QJSValue(url), QJSValue(host)});
    if (!result.isObject() || result.isError())
        return false;
    const QJSValue value = result.property(QStringLiteral("answer"));
    if (value.isUndefined() || value.isNull())
        return false;
    *answer = value.toString();
    return true;
}

QString WZPacScript::toProxyList(const QString &answer) {
    QStringList proxies;
    const auto entries = answer.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList words = entry.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 2)
            continue;
        const QString kind = words[0].toUpper();
        if (kind == QLatin1String("PROXY") || kind == QLatin1String("HTTP") ||
            kind == QLatin1String("HTTPS"))
            proxies << words[1];
    }
    return proxies.join(QLatin1Char(';'));
}

void WZPacScript::setLookupForTest(Lookup lookup) {
    testState().lookup = std::move(lookup);
}

void WZPacScript::setNowForTest(const QDateTime &moment) {
    testState().now = moment;
}

void WZPacScript::resetForTest() {
    testState() = TestState();
}

#include "PacScript.moc"
