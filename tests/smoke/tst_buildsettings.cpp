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
};

QTEST_GUILESS_MAIN(TestBuildSettings)
#include "tst_buildsettings.moc"
