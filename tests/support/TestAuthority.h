#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

// The test-only certificate authority of the fake registration service and
// the server identities it signed (tests/fixtures/ereg/), and a guard that
// makes this process, and only it, trust that authority.
//
//   TrustTestAuthority trust; // while it lives: default TLS trusts the test CA only
//   service.setIdentity(FakeRegService::Identity::Service);
class TestAuthority {
public:
    struct Identity {
        QSslCertificate certificate;
        QSslKey key;
    };

    static QSslCertificate certificate();
    // "service" (the build's registration host), "wrong-name" or "expired".
    static Identity identity(const QString &stem);
    // Whether the "service" certificate names the build's registration host;
    // the fixtures are made for the default host and must be remade
    // (make-identities.sh) for another.
    static bool coversRegistrationHost();
    // Why a test that needs the "service" identity cannot run here.
    static const char *const NotCoveredReason;
};

// Skips the current test function when the "service" identity names another
// host. A macro, because QSKIP leaves only the function it is written in.
#define WZ_REQUIRE_TEST_IDENTITIES()                                                               \
    do {                                                                                           \
        if (!TestAuthority::coversRegistrationHost())                                              \
            QSKIP(TestAuthority::NotCoveredReason);                                                \
    } while (0)

// Sets the default TLS configuration to trust the test authority alone (no
// system certificate) until it is destroyed, which puts the previous default
// back. Sockets and network managers made meanwhile take it as their own.
class TrustTestAuthority {
public:
    TrustTestAuthority();
    ~TrustTestAuthority();
    TrustTestAuthority(const TrustTestAuthority &) = delete;
    TrustTestAuthority &operator=(const TrustTestAuthority &) = delete;

private:
    QSslConfiguration mPrevious;
};
