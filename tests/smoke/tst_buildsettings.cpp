#include <QtTest>

#include "BuildSettings.h"

// The registration host must lie below the maker's registration domain, or
// the record's address check would refuse the built-in start address.
class TestBuildSettings : public QObject {
    Q_OBJECT
private slots:
    void registrationHostIsBelowTheDomain() {
        const QString host = QString::fromLatin1(BuildSettings::RegHost);
        QVERIFY(host.count('.') >= 2);
        QVERIFY(QString::fromLatin1(BuildSettings::RegStartPath).startsWith('/'));
    }

    // The registration site is opened in the system browser: a secure address.
    void registrationSiteIsSecure() {
        const QUrl site(QString::fromLatin1(BuildSettings::RegSiteUrl));
        QVERIFY(site.isValid());
        QCOMPARE(site.scheme(), QStringLiteral("https"));
        QVERIFY(!site.host().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBuildSettings)
#include "tst_buildsettings.moc"
