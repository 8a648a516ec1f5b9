#include "FakeRegService.h"

#include "BuildSettings.h"
#include "HttpWire.h"
#include "TestAuthority.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

namespace {

// Fields of the customer's record, which no post to the service may carry.
const QStringList &customerFields() {
    static const QStringList names = {
        "customertype", "comp",  "compkat",  "dept",         "add1",   "add2",
        "add3",         "city",  "state",    "statelong",    "zip",    "country",
        "countrylong",  "sal",   "sallong",  "fname",        "lname",  "fnamekat",
        "lnamekat",     "email", "appusage", "appusagelong", "phone",  "phone1",
        "phone2",       "fax",   "fax1",     "fax2",         "dealer", "custid"};
    return names;
}

QString fieldValue(const FakeRegService::Fields &fields, const QString &name) {
    for (const auto &field : fields)
        if (field.first == name)
            return field.second;
    return QString();
}

bool inRegistrationDomain(const QString &host) {
    return host.endsWith(QLatin1Char('.') + FakeRegService::registrationDomain(),
                         Qt::CaseInsensitive);
}

} // namespace

class FakeRegServer : public QTcpServer {
public:
    explicit FakeRegServer(FakeRegService::Shared *shared) : mShared(shared) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        mConnections.insert(socket, Connection());
        {
            QMutexLocker lock(&mShared->mutex);
            ++mShared->connections;
        }
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QSslSocket::encrypted, this, [this] {
            QMutexLocker lock(&mShared->mutex);
            ++mShared->tlsSessions;
        });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            mConnections.remove(socket);
            socket->deleteLater();
        });
    }

private:
    struct Connection {
        QByteArray buffer;
        QString tunnel;    // "host:port" of the TLS tunnel the socket carries
        bool done = false; // answered for good, or left silent: read nothing more
    };

    void onReadyRead(QSslSocket *socket) {
        HttpRequest request;
        for (;;) {
            auto it = mConnections.find(socket);
            if (it == mConnections.end())
                return; // aborted meanwhile
            if (it->done) {
                socket->readAll();
                return;
            }
            it->buffer += socket->readAll();
            if (!takeHttpRequest(&it->buffer, &request))
                return;
            handle(socket, request);
        }
    }

    void answer(QSslSocket *socket, int status, const HttpHeaders &headers,
                const QByteArray &body) {
        mConnections[socket].done = true;
        socket->write(httpResponse(status, headers, body));
        socket->disconnectFromHost();
    }

    void log(const QString &line) {
        std::function<void(const QString &)> log;
        {
            QMutexLocker lock(&mShared->mutex);
            log = mShared->log;
        }
        if (log)
            log(line);
    }

    void fault(const QString &text) {
        {
            QMutexLocker lock(&mShared->mutex);
            mShared->faults << text;
        }
        log(QStringLiteral("FAULT ") + text);
    }

    void handle(QSslSocket *socket, const HttpRequest &request) {
        const QString tunnel = mConnections.value(socket).tunnel;
        if (!tunnel.isEmpty()) {
            const QUrl authority(QStringLiteral("//") + tunnel);
            QUrl url(QString::fromLatin1(request.path));
            url.setScheme(QStringLiteral("https"));
            url.setHost(authority.host());
            url.setPort(authority.port() == 443 ? -1 : authority.port());
            serve(socket, request, url, true);
            return;
        }
        if (!proxyAuthorised(socket, request))
            return;
        if (request.method == "CONNECT") {
            openTunnel(socket, QString::fromLatin1(request.path));
            return;
        }
        QUrl url(QString::fromLatin1(request.path));
        if (url.isRelative())
            url = QUrl(QStringLiteral("http://") +
                       QString::fromLatin1(request.headers.value("host")) +
                       QString::fromLatin1(request.path));
        if (!inRegistrationDomain(url.host())) {
            fault(QStringLiteral("request for a host outside the registration domain: ") +
                  QString::fromLatin1(request.method + ' ' + request.path));
            answer(socket, 502, {}, QByteArray());
            return;
        }
        serve(socket, request, url, false);
    }

    bool proxyAuthorised(QSslSocket *socket, const HttpRequest &request) {
        const QString given = basicCredentials(request.headers.value("proxy-authorization"));
        QString required;
        {
            QMutexLocker lock(&mShared->mutex);
            if (!given.isNull())
                mShared->credentials << given;
            required = mShared->proxyCredentials;
        }
        if (required.isEmpty() || given == required)
            return true;
        answer(socket, 407,
               {{"Proxy-Authenticate", "Basic realm=\"wz\""}, {"Proxy-Connection", "close"}},
               QByteArray());
        return false;
    }

    void openTunnel(QSslSocket *socket, const QString &target) {
        const QUrl authority(QStringLiteral("//") + target);
        {
            QMutexLocker lock(&mShared->mutex);
            mShared->connectTargets << target;
        }
        if (inRegistrationDomain(authority.host())) {
            QSslCertificate certificate;
            QSslKey key;
            {
                QMutexLocker lock(&mShared->mutex);
                certificate = mShared->certificate;
                key = mShared->key;
            }
            mConnections[socket].tunnel = target;
            socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
            socket->startServerEncryption();
        } else if (authority.port() == serverPort()) {
            // The connectivity probe asks for a tunnel to the proxy itself.
            mConnections[socket].done = true;
            socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
        } else {
            fault(QStringLiteral("CONNECT to a host outside the registration domain: ") + target);
            answer(socket, 403, {{"Proxy-Connection", "close"}}, QByteArray());
        }
    }

    void serve(QSslSocket *socket, const HttpRequest &request, const QUrl &url, bool secure) {
        FakeRegService::Exchange exchange;
        exchange.method = request.method;
        exchange.url = url.toString(QUrl::FullyEncoded);
        exchange.secure = secure;
        exchange.headers = request.headers;
        if (request.method == "POST")
            exchange.fields = decodeFormBody(request.body);

        const QString startPath = QString::fromUtf8(BuildSettings::RegStartPath);
        QStringList faults;
        FakeRegStep step;
        bool haveStep = false;
        int page = 0;
        {
            QMutexLocker lock(&mShared->mutex);
            exchange.expectedSessionId = mShared->lastSessionId;
            const bool start = url.path() == startPath;
            const bool next = mShared->nextPaths.contains(url.path());
            if (!start && !next) {
                exchange.answer = QStringLiteral("not found");
            } else if (mShared->steps.isEmpty()) {
                exchange.answer = QStringLiteral("no step left");
                faults << QStringLiteral("no step left");
            } else {
                step = mShared->steps.takeFirst();
                haveStep = true;
                exchange.answer = step.name;
            }
            if (request.method == "POST" && (start || next)) {
                if (start)
                    faults += FakeRegService::packageFaults(
                        exchange.fields,
                        mShared->checkPackageValues ? mShared->package : QMap<QString, QString>(),
                        mShared->lastSessionId);
                else if (fieldValue(exchange.fields, QStringLiteral("session_ID")) !=
                         mShared->lastSessionId)
                    faults << QStringLiteral("session_ID is \"%1\", expected \"%2\"")
                                  .arg(fieldValue(exchange.fields, QStringLiteral("session_ID")),
                                       mShared->lastSessionId);
                for (const auto &field : exchange.fields)
                    if (customerFields().contains(field.first))
                        faults << QStringLiteral("carries the customer field ") + field.first;
            }
            if (haveStep && (step.kind == FakeRegStep::Kind::Page ||
                             step.kind == FakeRegStep::Kind::Redirect)) {
                page = ++mShared->pagesServed;
                if (step.kind == FakeRegStep::Kind::Redirect) {
                    mShared->nextPaths << nextPath(startPath, page);
                } else if (step.postsOn) {
                    mShared->lastSessionId = step.sessionId();
                    mShared->nextPaths << nextPath(startPath, page);
                }
            }
            mShared->exchanges << exchange;
        }
        const QString what = QString::fromLatin1(request.method) + QLatin1Char(' ') + exchange.url;
        log(what + QStringLiteral(" -> ") + exchange.answer);
        for (const QString &text : faults)
            fault(what + QStringLiteral(": ") + text);

        if (!haveStep) {
            answer(socket, 404, {}, QByteArray());
            return;
        }
        switch (step.kind) {
        case FakeRegStep::Kind::Page: {
            QUrl action = url;
            action.setPath(nextPath(startPath, page));
            action.setQuery(QString());
            answer(socket, 200, {{"Content-Type", "text/html; charset=utf-8"}},
                   step.render(action.toString(QUrl::FullyEncoded)));
            break;
        }
        case FakeRegStep::Kind::HttpStatus:
            answer(socket, step.status, {{"Content-Type", "text/html; charset=utf-8"}},
                   step.render(QString()));
            break;
        case FakeRegStep::Kind::Redirect: {
            QUrl next = url;
            next.setScheme(step.secure ? QStringLiteral("https") : QStringLiteral("http"));
            next.setPort(-1);
            next.setPath(nextPath(startPath, page));
            next.setQuery(QString());
            answer(socket, step.status,
                   {{"Location", next.toString(QUrl::FullyEncoded).toUtf8()},
                    {"Content-Type", "text/html; charset=utf-8"}},
                   step.render(QString()));
            break;
        }
        case FakeRegStep::Kind::Silent:
            mConnections[socket].done = true;
            break;
        case FakeRegStep::Kind::Refuse:
            // Closed before the drop, so a client's retry finds no listener.
            close();
            socket->abort();
            break;
        }
    }

    // Where the form of the page-th page posts: beside the start address.
    static QString nextPath(const QString &startPath, int page) {
        return startPath.left(startPath.lastIndexOf(QLatin1Char('/')) + 1) +
               QStringLiteral("step%1.action").arg(page + 1);
    }

    FakeRegService::Shared *mShared;
    QHash<QSslSocket *, Connection> mConnections;
};

FakeRegService::FakeRegService() {
    setIdentity(Identity::Service);
    mServer = new FakeRegServer(&mShared);
    mServing = std::make_unique<ServerThread>(mServer);
}

FakeRegService::~FakeRegService() = default;

QString FakeRegService::proxyUrl() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

QString FakeRegService::registrationHost() {
    return QString::fromUtf8(BuildSettings::RegHost);
}

QString FakeRegService::registrationDomain() {
    const QStringList labels = registrationHost().split(QLatin1Char('.'));
    return labels.mid(qMax(0, labels.size() - 2)).join(QLatin1Char('.'));
}

QString FakeRegService::startUrl(bool secure) {
    return (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + registrationHost() +
           QString::fromUtf8(BuildSettings::RegStartPath);
}

const QStringList &FakeRegService::packageInputs() {
    static const QStringList names = {"packetver", "ver",     "session_ID", "wzdynamic", "prodlang",
                                      "assetid",   "product", "rel",        "reltype",   "reqtype",
                                      "userid",    "osname",  "osversion",  "systemtype"};
    return names;
}

QStringList FakeRegService::packageFaults(const Fields &posted,
                                          const QMap<QString, QString> &expected,
                                          const QString &sessionId) {
    QStringList faults;
    QStringList names;
    for (const auto &field : posted)
        names << field.first;
    if (names != packageInputs())
        faults << QStringLiteral("the inputs are (%1), expected (%2)")
                      .arg(names.join(QStringLiteral(", ")),
                           packageInputs().join(QStringLiteral(", ")));
    for (const auto &field : posted) {
        QString want;
        if (field.first == QLatin1String("session_ID"))
            want = sessionId;
        else if (expected.contains(field.first))
            want = expected.value(field.first);
        else
            continue;
        if (field.second != want)
            faults << QStringLiteral("%1 is \"%2\", expected \"%3\"")
                          .arg(field.first, field.second, want);
    }
    return faults;
}

quint16 FakeRegService::refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void FakeRegService::setScenario(const QList<FakeRegStep> &steps) {
    QMutexLocker lock(&mShared.mutex);
    mShared.steps = steps;
}

int FakeRegService::stepsLeft() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.steps.size();
}

void FakeRegService::setIdentity(Identity identity) {
    const char *stem = identity == Identity::Service     ? "service"
                       : identity == Identity::WrongName ? "wrong-name"
                                                         : "expired";
    const TestAuthority::Identity id = TestAuthority::identity(QString::fromLatin1(stem));
    QMutexLocker lock(&mShared.mutex);
    mShared.certificate = id.certificate;
    mShared.key = id.key;
}

void FakeRegService::requireProxyCredentials(const QString &user, const QString &password) {
    QMutexLocker lock(&mShared.mutex);
    mShared.proxyCredentials = user + QLatin1Char(':') + password;
}

void FakeRegService::expectPackage(const QMap<QString, QString> &values) {
    QMutexLocker lock(&mShared.mutex);
    mShared.checkPackageValues = true;
    mShared.package = values;
}

bool FakeRegService::isListening() const {
    bool listening = false;
    mServing->run([&] { listening = mServer->isListening(); });
    return listening;
}

bool FakeRegService::resumeListening() {
    bool listening = false;
    mServing->run([&] {
        listening = mServer->isListening() || mServer->listen(QHostAddress::LocalHost, port());
    });
    return listening;
}

QList<FakeRegService::Exchange> FakeRegService::exchanges() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.exchanges;
}

QStringList FakeRegService::faults() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.faults;
}

QStringList FakeRegService::connectTargets() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.connectTargets;
}

QStringList FakeRegService::credentials() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.credentials;
}

int FakeRegService::connectionCount() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.connections;
}

int FakeRegService::tlsSessions() const {
    QMutexLocker lock(&mShared.mutex);
    return mShared.tlsSessions;
}

bool FakeRegService::waitForExchanges(int count, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (exchanges().size() < count && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return exchanges().size() >= count;
}

void FakeRegService::setLog(std::function<void(const QString &)> log) {
    QMutexLocker lock(&mShared.mutex);
    mShared.log = std::move(log);
}
