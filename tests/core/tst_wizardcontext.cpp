/*
 * Checks the life of a CWizardContext: the private temporary folder it creates, what its
 * destructor deletes, and which values reset clears or keeps. Further table tests cover the file
 * names built from product and locale, the static insertAfter helper, and the choice of resource
 * folder with its effect on the locale. The tests share one temporary directory, which
 * initTestCase puts into TMPDIR and cleanupTestCase takes out again. A test that changes TMPDIR or
 * the shell folder instance in between has to put it back for those that follow.
 */
#include <QtTest>

#include "core/WizardContext.h"
#include "platform/PlatformShellFolders.h"

#include <memory>

// Every context here makes its folder below a private TMPDIR, so the tests
// can look at the whole of it and leave the real temporary folder alone.
class TestWizardContext : public QObject {
    Q_OBJECT

    QTemporaryDir mTmp;
    // The value of TMPDIR before the tests, kept for cleanupTestCase.
    QByteArray mOldTmpDir;

    // Writes one byte and closes the file on return, so it exists on disk for the caller. If the
    // open fails, QVERIFY2 records the failure and leaves this helper only; the calling test
    // carries on.
    static void touch(const QString &path) {
        QFile f(path);
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
        f.write("x");
    }

private slots:
    // QtTest calls this before the other tests and skips them if it fails, so no context is made
    // while the temporary folder is still the real one.
    void initTestCase() {
        QVERIFY(mTmp.isValid());
        mOldTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(mTmp.path()));
        // Confirms that Qt really follows the variable. Canonical paths are compared because the
        // temporary directory may be reached through a symbolic link.
        QCOMPARE(QDir(QDir::tempPath()).canonicalPath(), QDir(mTmp.path()).canonicalPath());
    }

    void cleanupTestCase() { qputenv("TMPDIR", mOldTmpDir); }

    // Both contexts are alive at the same time, so the second has to find a name that is not taken
    // by the first.
    void twoContextsGetTwoPrivateFolders() {
        CWizardContext a;
        CWizardContext b;
        QVERIFY(a.getTempFolder() != b.getTempFolder());
        for (const QString &folder : {a.getTempFolder(), b.getTempFolder()}) {
            // Exactly one slash at the end is part of the contract: callers append a file name
            // directly, as destructionRemovesGeneratedFiles does with folder + name.
            QVERIFY2(folder.endsWith('/') && !folder.endsWith("//"), qPrintable(folder));
            // The slash is cut off first, since QFileInfo reports an empty file name for a path
            // that ends in one.
            const QFileInfo info(folder.chopped(1));
            QVERIFY(info.isDir());
            QCOMPARE(QDir(info.absolutePath()).canonicalPath(), QDir(mTmp.path()).canonicalPath());
            QVERIFY(info.fileName().startsWith("WZ"));
            // The folder will hold the customer's data.
            QCOMPARE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                           QFileDevice::WriteGroup | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
    }

    // "generated" lists files the destructor must delete, "others" those it must leave alone. A
    // file in the second list also keeps the folder itself alive.
    void destructionRemovesGeneratedFiles_data() {
        QTest::addColumn<QStringList>("generated");
        QTest::addColumn<QStringList>("others");
        const QStringList all = {"WZConnectLive.html", "wzeregconfdata.js", "wzthinpackage.js"};
        QTest::newRow("nothing written") << QStringList() << QStringList();
        QTest::newRow("the three files") << all << QStringList();
        QTest::newRow("one of them") << QStringList{"wzeregconfdata.js"} << QStringList();
        QTest::newRow("another file as well") << all << QStringList{"WZRegEmail.xml"};
        // Needs a file system that tells upper from lower case; the same letters in capitals are a
        // different file there.
        QTest::newRow("names differing in case are not ours")
            << QStringList() << QStringList{"WZEREGCONFDATA.JS"};
    }

    // Creates the listed files in the context's folder, destroys the context and looks at what is
    // left on disk.
    void destructionRemovesGeneratedFiles() {
        QFETCH(QStringList, generated);
        QFETCH(QStringList, others);
        auto context = std::make_unique<CWizardContext>();
        // Copied while the context exists, because the path is needed after its destruction.
        const QString folder = context->getTempFolder();
        for (const QString &name : generated + others)
            touch(folder + name);

        // This is the reset of unique_ptr, which destroys the context and so runs its destructor.
        // It is not CWizardContext::reset, which clears values.
        context.reset();

        for (const QString &name : generated)
            QVERIFY2(!QFile::exists(folder + name), qPrintable(name));
        for (const QString &name : others)
            QVERIFY2(QFile::exists(folder + name), qPrintable(name));
        // The folder must be gone when nothing foreign was in it and must remain otherwise. That
        // includes the row where no file was written at all.
        QCOMPARE(QFileInfo::exists(folder), !others.isEmpty());
        // The context has left this folder behind on purpose, so the test clears it away itself.
        if (!others.isEmpty())
            QDir(folder).removeRecursively();
    }

    void folderNameFallsBackWhenNoTemporaryFileCanBeMade() {
        // A temporary "folder" that is a file: neither the temporary file nor
        // the folder can be made there, and nothing breaks.
        const QString notAFolder = mTmp.filePath("plain-file");
        touch(notAFolder);
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        {
            // The block ends the context while TMPDIR still names the plain file, so its
            // destructor also runs against a folder that was never made.
            CWizardContext context;
            const QString folder = context.getTempFolder();
            QVERIFY2(folder.startsWith(notAFolder + "/WZ{") && folder.endsWith("}/"),
                     qPrintable(folder));
            // Cuts the name down to the braced id. With notAFolder "/t/plain-file", 13 characters,
            // mid(16) skips "/WZ" and starts at the brace, and chopped(1) drops the final slash. A
            // malformed id would parse to a null QUuid.
            QVERIFY(!QUuid::fromString(folder.mid(notAFolder.size() + 3).chopped(1)).isNull());
        }
        // Later tests create contexts too and need the private folder back.
        qputenv("TMPDIR", QFile::encodeName(mTmp.path()));
        // The destructor must not have deleted the file that stood in the folder's place.
        QVERIFY(QFileInfo(notAFolder).isFile());
    }

    // File names are code, release, locale and a fixed ending, joined with nothing in between. The
    // default data file puts en_US in place of the locale, and the pattern has a star for both
    // release and locale.
    void fileNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("defaultData");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("joined without separators") << "ABC"
                                                   << "2010"
                                                   << "de_DE"
                                                   << "ABC2010de_DERegData.ini"
                                                   << "ABC2010en_USRegData.ini"
                                                   << "ABC2010de_DERegInfo.html"
                                                   << "ABC2010de_DERegEmail.xml"
                                                   << "ABC*RegInfo.html";
        // Null strings add nothing to the names. The en_US comes from the locale that reset sets,
        // as this row makes no setLocale call.
        QTest::newRow("after reset, no product")
            << QString() << QString() << QString() << "en_USRegData.ini"
            << "en_USRegData.ini"
            << "en_USRegInfo.html"
            << "en_USRegEmail.xml"
            << "*RegInfo.html";
        QTest::newRow("default ignores the locale") << "PST"
                                                    << "11"
                                                    << "ja_JP"
                                                    << "PST11ja_JPRegData.ini"
                                                    << "PST11en_USRegData.ini"
                                                    << "PST11ja_JPRegInfo.html"
                                                    << "PST11ja_JPRegEmail.xml"
                                                    << "PST*RegInfo.html";
        // The code is one argument of the pattern: a "%2" in it is not expanded.
        QTest::newRow("percent in code") << "A%2"
                                         << "1"
                                         << "fr_FR"
                                         << "A%21fr_FRRegData.ini"
                                         << "A%21en_USRegData.ini"
                                         << "A%21fr_FRRegInfo.html"
                                         << "A%21fr_FRRegEmail.xml"
                                         << "A%2*RegInfo.html";
    }

    void fileNames() {
        QFETCH(QString, code);
        QFETCH(QString, release);
        QFETCH(QString, locale);
        CWizardContext context;
        context.reset();
        // Only the first release goes into the names. "r2" and "r3" are there to show up in the
        // comparison if another one were used.
        context.setProductInfo(code, release, "r2", "r3");
        // An empty locale in the row means that the one set by reset is to be tested.
        if (!locale.isEmpty())
            context.setLocale(locale);
        QTEST(context.getRegDataFileName(), "data");
        QTEST(context.getDefaultRegDataFileName(), "defaultData");
        QTEST(context.getRegInfoFileName(), "info");
        QTEST(context.getRegEmailFileName(), "email");
        QTEST(context.getRegInfoFilePattern(), "pattern");
    }

    // Gives the context values that differ from the defaults, resets it, and checks two groups:
    // host values go back to zero, false, null or en_US, while release type, registration type,
    // folders and system name stay.
    void resetClearsHostValuesAndKeepsTheRest() {
        CWizardContext context;
        const QString folder = context.getTempFolder();
        const QString osName = context.getOsName();
        context.setReqType(4);
        context.setVoluntary(true);
        context.setUserFirstName("Anna");
        context.setUserLastName("Berg");
        context.setUserCompany("Acme");
        context.setUserInfo4("four");
        context.setUserInfo5("five");
        context.setProductInfo("PST", "2010", "1", "2");
        context.setProductName("Pellomar");
        context.setUsage(3);
        context.setLocale("de_DE");
        context.setNoDynamic(true);
        context.setNoMarketingQuestion(true);
        context.setRelType('R');
        context.setRelTypeFlag('F');
        context.setRegType(1);
        context.setResourceFolder(mTmp.path());
        // Read back instead of assuming the path passed in: that directory has no Webdepot folder,
        // so the context picks the en-US folder next to it.
        const QString resourceFolder = context.getResourceFolder();

        context.reset();

        QCOMPARE(context.getReqType(), 0);
        QCOMPARE(context.isVoluntary(), false);
        QCOMPARE(context.getUsage(), 0);
        QCOMPARE(context.isNoDynamic(), false);
        QCOMPARE(context.isNoMarketingQuestion(), false);
        QCOMPARE(context.getLocale(), QStringLiteral("en_US"));
        QCOMPARE(context.getLocaleDash(), QStringLiteral("en-US"));
        // Filled with "x" beforehand, so the null check below also proves that getProductInfo
        // wrote to each of the four.
        QString code("x"), rel1("x"), rel2("x"), rel3("x");
        context.getProductInfo(code, rel1, rel2, rel3);
        // The strings must be null, not merely empty; a reset that assigned "" would fail here.
        for (const QString &t :
             {context.getUserFirstName(), context.getUserLastName(), context.getUserCompany(),
              context.getProductName(), code, rel1, rel2, rel3})
            QVERIFY(t.isNull());

        // From here on the values that reset must leave untouched.
        QCOMPARE(context.getRelType(), QChar('R'));
        QCOMPARE(context.getRelTypeFlag(), QChar('F'));
        QCOMPARE(context.getRegType(), 1);
        QCOMPARE(context.getTempFolder(), folder);
        QCOMPARE(context.getOsName(), osName);
        QCOMPARE(context.getResourceFolder(), resourceFolder);
    }

    // The inserted text is "++" in each row, so expected strings without it mean that nothing was
    // inserted.
    void insertAfter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("expected");
        QTest::newRow("after the marker") << "<html><body>x"
                                          << "<body>"
                                          << "<html><body>++x";
        QTest::newRow("first occurrence only") << "a;b;c"
                                               << ";"
                                               << "a;++b;c";
        QTest::newRow("at the end") << "ab"
                                    << "b"
                                    << "ab++";
        // A marker right at the start is treated like a missing one: the text stays as it is.
        QTest::newRow("marker at position 0") << "<body>x"
                                              << "<body>"
                                              << "<body>x";
        // The search does not go on to the second "ab" at index 3 once the first was found at 0.
        QTest::newRow("marker at 0 and later too") << "ab ab"
                                                   << "ab"
                                                   << "ab ab";
        QTest::newRow("case-sensitive") << "x<BODY>"
                                        << "<body>"
                                        << "x<BODY>";
        QTest::newRow("absent") << "plain"
                                << "<body>"
                                << "plain";
        QTest::newRow("empty text") << ""
                                    << "<body>"
                                    << "";
    }

    void insertAfter() {
        QFETCH(QString, text);
        QFETCH(QString, marker);
        // Works without a context, being static, and changes text in place; there is no result to
        // compare.
        CWizardContext::insertAfter(text, marker, "++");
        QTEST(text, "expected");
    }

    void textCodec() { QCOMPARE(CWizardContext::getTextCodecName(), QStringLiteral("UTF-16")); }

    // An empty locale becomes en_US. Otherwise the locale is kept as given, and only the dashed
    // form has its underscores replaced.
    void setLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("dash");
        QTest::newRow("empty") << ""
                               << "en_US"
                               << "en-US";
        QTest::newRow("de_DE") << "de_DE"
                               << "de_DE"
                               << "de-DE";
        // Both underscores must be replaced, not just the first.
        QTest::newRow("every underscore") << "zh_Hant_TW"
                                          << "zh_Hant_TW"
                                          << "zh-Hant-TW";
        QTest::newRow("already dashed") << "ja-JP"
                                        << "ja-JP"
                                        << "ja-JP";
    }

    void setLocale() {
        QFETCH(QString, locale);
        CWizardContext context;
        context.setLocale(locale);
        QTEST(context.getLocale(), "expected");
        QTEST(context.getLocaleDash(), "dash");
    }

    // A location counts as usable when it holds a Webdepot folder. If not, its last path part is
    // replaced by en-US and the locale changes to match.
    void setResourceFolder_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("locale");
        const QString root = mTmp.filePath("res");
        QTest::newRow("language folder with pages") << root + "/de-DE" << root + "/de-DE"
                                                    << "de_DE";
        QTest::newRow("trailing slash") << root + "/de-DE/" << root + "/de-DE"
                                        << "de_DE";
        // Slashes at the end are removed first, however many there are; otherwise the last path
        // part would be empty.
        QTest::newRow("two trailing slashes") << root + "/de-DE//" << root + "/de-DE"
                                              << "de_DE";
        QTest::newRow("no pages: English sibling") << root + "/fr-FR" << root + "/en-US"
                                                   << "en_US";
        QTest::newRow("missing folder: English sibling") << root + "/xx-XX/" << root + "/en-US"
                                                         << "en_US";
        // With no slash there is no parent to take, so en-US is appended to the location instead
        // of replacing its last part.
        QTest::newRow("no slash at all") << "fr-FR"
                                         << "fr-FR/en-US"
                                         << "en_US";
    }

    // Only de-DE gets a Webdepot folder. The en-US folder is never created, which shows that the
    // fallback is chosen without checking that it exists.
    void setResourceFolder() {
        QFETCH(QString, location);
        const QString root = mTmp.filePath("res");
        // mkpath also succeeds for a folder that is already there, so each row can repeat these
        // calls.
        QVERIFY(QDir().mkpath(root + "/de-DE/Webdepot"));
        QVERIFY(QDir().mkpath(root + "/fr-FR"));
        CWizardContext context;
        // Set before the folder, so a change to en_US can be told from a locale that was kept.
        context.setLocale("de_DE");
        context.setResourceFolder(location);
        QTEST(context.getResourceFolder(), "folder");
        QTEST(context.getLocale(), "locale");
    }

    // The candidates are tried in the order shared folder, folder beside the application,
    // application folder. "expected" holds a short key, which the test turns into a path.
    void emptyResourceLocationUsesTheDefaultFolder_data() {
        QTest::addColumn<bool>("shellAnswers");
        QTest::addColumn<bool>("sharedExists");
        QTest::addColumn<bool>("besideAppExists");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shared folder first") << true << true << true << "shared";
        QTest::newRow("beside the application") << true << false << true << "beside";
        // The shared folder exists on disk here, but it must not be used because the shell query
        // reports failure.
        QTest::newRow("no shell folder") << false << true << true << "beside";
        QTest::newRow("the application folder itself") << true << false << false << "app";
    }

    // Sets up the folders a row asks for, passes an empty location to setResourceFolder and
    // compares the folder chosen.
    void emptyResourceLocationUsesTheDefaultFolder() {
        QFETCH(bool, shellAnswers);
        QFETCH(bool, sharedExists);
        QFETCH(bool, besideAppExists);
        QFETCH(QString, expected);

        // Fills in the path even when it returns false, so a caller that ignores the return value
        // would pick the shared folder and fail the "no shell folder" row.
        struct FakeShell : CPlatformShellFolders {
            bool answers = false;
            QString common;
            bool commonProgramFilesFolder(QString &folder) const override {
                folder = common;
                return answers;
            }
        } shell;
        shell.answers = shellAnswers;
        shell.common = mTmp.filePath("common");
        const QString shared = shell.common + "/Morvane Shared/Vorn/zz-QQ";
        const QString appDir = QCoreApplication::applicationDirPath();
        // Lies next to the test program, outside the private temporary directory, which would not
        // clean it up. The made-up locale keeps it apart from real language folders.
        const QString beside = appDir + "/zz-QQ";
        if (sharedExists)
            QVERIFY(QDir().mkpath(shared));
        if (besideAppExists)
            QVERIFY(QDir().mkpath(beside));

        // Must be in place before setResourceFolder, which asks the shell for the common folder.
        CPlatformShellFolders::setInstance(&shell);
        CWizardContext context;
        // Comes first because the default folder is named after the locale in its dashed form,
        // zz-QQ.
        context.setLocale("zz_QQ");
        context.setResourceFolder(QString());
        // The instance is withdrawn and the folders are deleted before the comparisons, since a
        // failing QCOMPARE returns at once. Otherwise the pointer would outlive the local shell
        // object, and leftover folders would upset the next row.
        CPlatformShellFolders::setInstance(nullptr);
        QDir(mTmp.filePath("common")).removeRecursively();
        QDir(beside).removeRecursively();

        // Maps the row's key to a path that is only known at run time. A misspelt key would give
        // an empty string and fail the comparison.
        const QMap<QString, QString> folders{
            {"shared", shared}, {"beside", beside}, {"app", appDir}};
        QCOMPARE(context.getResourceFolder(), folders.value(expected));
        // Unlike the English fallback for a given location, the default folder leaves the locale
        // alone, even when it ends up at the application folder.
        QCOMPARE(context.getLocale(), QStringLiteral("zz_QQ"));
    }
};

QTEST_GUILESS_MAIN(TestWizardContext)
#include "tst_wizardcontext.moc"
