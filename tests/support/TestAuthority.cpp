/*
 * Loads the test certificates and keys from the fixture folder and swaps the process-wide default
 * TLS configuration for the life of a guard object.
 */
#include "TestAuthority.h"

#include "BuildSettings.h"

#include <QFile>

namespace {
QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(WZ_TEST_FIXTURES_DIR "/ereg/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test identity %s", qPrintable(file.fileName()));
    return file.readAll();
}
} // namespace

QSslCertificate TestAuthority::certificate() {
    return QSslCertificate(fixture(QStringLiteral("ca.pem")));
}

TestAuthority::Identity TestAuthority::identity(const QString &stem) {
    // The stem picks a pair of files: "expired" reads expired.pem and expired.key, the key as RSA.
    return {QSslCertificate(fixture(stem + QStringLiteral(".pem"))),
            QSslKey(fixture(stem + QStringLiteral(".key")), QSsl::Rsa)};
}

const char *const TestAuthority::NotCoveredReason =
    "the test identities name another host; remake them with make-identities.sh";

bool TestAuthority::coversRegistrationHost() {
    const QSslCertificate service = identity(QStringLiteral("service")).certificate;
    const QStringList names = service.subjectAlternativeNames().values(QSsl::DnsEntry);
    // Compares whole names, ignoring case; a wildcard entry would not count as covering the host.
    return names.contains(QString::fromUtf8(BuildSettings::RegHost), Qt::CaseInsensitive);
}

TrustTestAuthority::TrustTestAuthority() : mPrevious(QSslConfiguration::defaultConfiguration()) {
    // Starts from a copy, so that only the CA list changes and the other default settings stay.
    QSslConfiguration trusting = mPrevious;
    trusting.setCaCertificates({TestAuthority::certificate()});
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustTestAuthority::~TrustTestAuthority() {
    QSslConfiguration::setDefaultConfiguration(mPrevious);
}
