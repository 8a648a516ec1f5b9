#include <QtTest>

#include "core/WizardContext.h"
#include "platform/PlatformShellFolders.h"

// The shared folder the installed pages go to: the first system-wide data
// folder of XDG_DATA_DIRS that holds the maker's folder, else the first one,
// read afresh on each call, and the language folder below it that the wizard
// takes when the host names no resource folder.
class TstShellFolders : public QObject {
    Q_OBJECT

    QTemporaryDir mTmp;
    QByteArray mOldDataDirs, mOldDataHome;
    bool mHadDataDirs = false, mHadDataHome = false;

    static void setOrUnset(const char *name, const QString &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }

private slots:
    void initTestCase() {
        QVERIFY(mTmp.isValid());
        mHadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        mHadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        mOldDataDirs = qgetenv("XDG_DATA_DIRS");
        mOldDataHome = qgetenv("XDG_DATA_HOME");
    }

    void cleanup() {
        setOrUnset("XDG_DATA_DIRS", mHadDataDirs ? QFile::decodeName(mOldDataDirs) : QString());
        setOrUnset("XDG_DATA_HOME", mHadDataHome ? QFile::decodeName(mOldDataHome) : QString());
    }

    void commonFolderAmongTheSystemDataFolders_data() {
        QTest::addColumn<QString>("dataDirs");
        QTest::addColumn<QString>("expected");
        const QString a = mTmp.filePath("a"), b = mTmp.filePath("b");
        const QString own = mTmp.filePath("home");
        QTest::newRow("first of two") << a + ":" + b << a;
        QTest::newRow("the only one") << b << b;
        QTest::newRow("trailing slash") << a + "/:" + b << a;
        QTest::newRow("relative entry skipped") << "share/rel:" + b << b;
        QTest::newRow("the user's own data folder skipped") << own + ":" + b << b;
        QTest::newRow("unset: the usual first one") << QString() << "/usr/local/share";
        QTest::newRow("empty: the usual first one") << "" << "/usr/local/share";
        QTest::newRow("the first that holds the maker's folder")
            << a + ":" + mTmp.filePath("withShared") << mTmp.filePath("withShared");
    }

    void commonFolderAmongTheSystemDataFolders() {
        QFETCH(QString, dataDirs);
        QVERIFY(QDir().mkpath(mTmp.filePath("withShared/Morvane Shared")));
        setOrUnset("XDG_DATA_HOME", mTmp.filePath("home"));
        setOrUnset("XDG_DATA_DIRS", dataDirs);
        QString folder = "unchanged";
        QVERIFY(CPlatformShellFolders::instance().commonProgramFilesFolder(folder));
        QTEST(folder, "expected");
    }

    // Where an installed host, naming no resource folder, finds its pages.
    void defaultResourceFolderBelowTheDataFolders_data() {
        QTest::addColumn<QString>("pagesBelow");
        QTest::addColumn<QString>("expected");
        const QString first = mTmp.filePath("first"), second = mTmp.filePath("second");
        const QString appDir = QCoreApplication::applicationDirPath();
        QTest::newRow("pages below the first entry")
            << first << first + "/Morvane Shared/Vorn/de-DE";
        QTest::newRow("pages only below the second entry")
            << second << second + "/Morvane Shared/Vorn/de-DE";
        QTest::newRow("no pages below any entry: the host's folder") << QString() << appDir;
    }

    void defaultResourceFolderBelowTheDataFolders() {
        QFETCH(QString, pagesBelow);
        const QString first = mTmp.filePath("first"), second = mTmp.filePath("second");
        if (!pagesBelow.isEmpty())
            QVERIFY(QDir().mkpath(pagesBelow + "/Morvane Shared/Vorn/de-DE/Webdepot"));
        setOrUnset("XDG_DATA_HOME", mTmp.filePath("home"));
        setOrUnset("XDG_DATA_DIRS", first + ":" + second);

        CWizardContext context;
        context.setLocale("de_DE");
        context.setResourceFolder(QString());
        if (!pagesBelow.isEmpty())
            QDir(pagesBelow).removeRecursively();

        QTEST(context.getResourceFolder(), "expected");
        QCOMPARE(context.getLocale(), QStringLiteral("de_DE"));
    }
};

QTEST_GUILESS_MAIN(TstShellFolders)
#include "tst_shellfolders.moc"
