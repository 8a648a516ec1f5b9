#pragma once

#include "FakeRegStep.h"
#include "ServerThread.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FakeRegServer;

// The registration service on loopback, reached the way the wizard reaches
// the real one: as the HTTP proxy it finds in http_proxy / https_proxy. Qt
// sends no loopback address through a proxy, so the pages name the build's
// registration host and the service answers under that name: plain requests
// with absolute URLs, and CONNECT for HTTPS, where it ends TLS itself with a
// certificate of the test authority (TestAuthority.h). Nothing is forwarded
// and no name is resolved.
//
// Requests for the start address and for the addresses its pages post on to
// are answered by the scenario, one step each; every other address of the
// registration host gets a 404 and takes no step. A CONNECT to the service's
// own port (the connectivity probe's tunnel) is accepted and left idle.
// Served from its own thread, so code under test may block on its sockets.
//
//   FakeRegService service;
//   qputenv("http_proxy", service.proxyUrl().toLatin1());
//   service.setScenario({FakeRegStep::dynamicPage("S-1"), FakeRegStep::successPage(...)});
//   service.expectPackage(values); // the run's form package, session_ID aside
//   ... run ...
//   QCOMPARE(service.faults(), QStringList());
class FakeRegService {
public:
    using Fields = FakeRegStep::Fields;

    enum class Identity { Service, WrongName, Expired };

    // One request for the registration host.
    struct Exchange {
        QByteArray method;
        QString url;         // absolute, as the browser addressed it
        bool secure = false; // came inside a TLS tunnel
        QHash<QByteArray, QByteArray> headers;
        Fields fields;             // the decoded fields of a posted form
        QString expectedSessionId; // the last session_ID handed out before it
        QString answer;            // the step that answered, or "not found" / "no step left"
    };

    FakeRegService();
    ~FakeRegService();
    FakeRegService(const FakeRegService &) = delete;
    FakeRegService &operator=(const FakeRegService &) = delete;

    quint16 port() const { return mServing->port(); }
    // "http://127.0.0.1:<port>", for http_proxy and https_proxy.
    QString proxyUrl() const;

    // The build's registration host, its second-level domain, and the start
    // address on it (https unless told otherwise).
    static QString registrationHost();
    static QString registrationDomain();
    static QString startUrl(bool secure = true);
    // The fourteen inputs of the form package, in the order the pages post them.
    static const QStringList &packageInputs();
    // What is wrong with a posted form package: the inputs, their order and
    // their values (expected holds the run's values, session_ID aside).
    static QStringList packageFaults(const Fields &posted, const QMap<QString, QString> &expected,
                                     const QString &sessionId);
    // A loopback port that nothing listens on at the moment of the call.
    static quint16 refusedPort();

    void setScenario(const QList<FakeRegStep> &steps);
    int stepsLeft() const;
    // The certificate shown in CONNECT tunnels (default: Service).
    void setIdentity(Identity identity);
    // Answer 407 with a Basic challenge to every proxy request without these.
    void requireProxyCredentials(const QString &user, const QString &password);
    // The run's values of the form package; without them only its inputs and
    // session_ID are checked.
    void expectPackage(const QMap<QString, QString> &values);

    bool isListening() const;
    // Listens again on the same port after a "refuse" step.
    bool resumeListening();

    QList<Exchange> exchanges() const;
    // Everything the service found wrong with what it received.
    QStringList faults() const;
    // "host:port" of every CONNECT, in arrival order.
    QStringList connectTargets() const;
    // Decoded "user:password" of every Basic Proxy-Authorization received.
    QStringList credentials() const;
    int connectionCount() const;
    // TLS sessions the service ended successfully inside tunnels.
    int tlsSessions() const;
    // Spins the caller's event loop until count exchanges have arrived.
    bool waitForExchanges(int count, int timeoutMs = 10000) const;

    // Called in the service's thread with a line for every exchange and
    // fault (for the stand-alone tool).
    void setLog(std::function<void(const QString &)> log);

private:
    friend class FakeRegServer;
    struct Shared {
        mutable QMutex mutex;
        QList<FakeRegStep> steps;
        int pagesServed = 0;
        QString lastSessionId;
        QStringList nextPaths; // where the pages served so far post on to
        QSslCertificate certificate;
        QSslKey key;
        QString proxyCredentials; // "user:password", empty when none are asked for
        bool checkPackageValues = false;
        QMap<QString, QString> package;
        QList<Exchange> exchanges;
        QStringList faults;
        QStringList connectTargets;
        QStringList credentials;
        int connections = 0;
        int tlsSessions = 0;
        std::function<void(const QString &)> log;
    };
    Shared mShared;
    FakeRegServer *mServer = nullptr; // owned by mServing
    std::unique_ptr<ServerThread> mServing;
};
