/*
 * Drives complete wizard runs and checks what reaches the open window, which code the host gets
 * back and what remains afterwards. A test prepares folders and perhaps a data file, since the run
 * reads them, then fills a CHostAttributes and calls run() or runHost(). Both block until the
 * wizard has ended, so a driver callback copies the window's values while it is open, often into a
 * Seen record, and closes it with a chosen result. The tests share one temporary home folder, and
 * one that points HOME elsewhere puts it back before checking the outcome.
 */
#include <QtTest>

#include "HandlerClass.h"
#include "MessageBoxAnswerer.h"
#include "RunnerFixture.h"
#include "ScopedUmask.h"
#include "WizardDriver.h"
#include "api/HostAttributes.h"
#include "core/PageHandler.h"
#include "core/PortalWnd.h"
#include "core/Runner.h"
#include "core/Version.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "net/ProbeEnvironment.h"
#include "pages/StartPages.h"
#include "pages/UserInfoPage.h"
#include "platform/InternetSettings.h"

#include <wzreg.h>

#include <sys/stat.h>

namespace {

// What the test saw of the window while it was open.
struct Seen {
    QString handler;
    QString url;
    QString startPage;
    QString dataFolder;
    QString pageParameter;
    QString tempFolder;
    QString version;
    QString locale;
    QString resourceFolder;
    QString title;
    QString authReturn;
    QString countryReturn;
    QStringList product;
    // No test expects -99, so a record that look() did not fill cannot pass for one with real
    // values.
    int pageType = -99;
    int navigationType = -99;
    int parentPid = -99;
    bool frontTimer = false;
    bool iconSet = false;
    // Looked up while the run's translators are installed; afterwards the same lookups give the
    // source texts again.
    QString wizardTranslation;
    QString qtTranslation;
};

// Copies the values out, so the checks can be made after the window is gone. It follows the
// window's pointers without checking them, so it belongs in an onLoaded callback, when the first
// page is up.
Seen look(CPortalWnd *w) {
    Seen s;
    s.handler = classOf(w->mpCurrentPage);
    s.url = w->mCurrentUrl;
    s.startPage = w->mpInternalData->getStartPage();
    s.dataFolder = w->mpInternalData->getDataFolder();
    s.pageParameter = w->mpInternalData->getPageParameter();
    s.tempFolder = w->mpContext->getTempFolder();
    s.version = w->mpInternalData->getComponentVersion();
    s.locale = w->mpContext->getLocale();
    s.resourceFolder = w->mpContext->getResourceFolder();
    s.title = w->windowTitle();
    s.authReturn = w->mpInternalData->getAuthReturnPage();
    s.countryReturn = w->mpInternalData->getCountryReturnPage();
    QString code, rel1, rel2, rel3;
    w->mpContext->getProductInfo(code, rel1, rel2, rel3);
    s.product = QStringList{code, rel1, rel2, rel3};
    s.pageType = w->mpInternalData->getPageType();
    s.navigationType = w->mpInternalData->getNavigationType();
    s.parentPid = w->mParentPid;
    s.frontTimer = w->mpBringToFrontTimer != nullptr;
    // A QIcon of a missing file is not null: only a read image has sizes.
    s.iconSet = !w->windowIcon().availableSizes().isEmpty();
    s.wizardTranslation = QCoreApplication::translate("CPortalWnd", "Pellomar", "IDS_CAPTION");
    s.qtTranslation = QCoreApplication::translate("WZFixture", "qt");
    return s;
}

} // namespace

// The runner with the real browser, offscreen, on small fixture pages. The
// home folder is a temporary one; the probe sees no network.
class TestRunner : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    QByteArray mOldHome;
    QTemporaryDir mWork;
    int mFolders = 0;

    // A fresh copy of a fixture's resource folder, with the translations,
    // under the given language folder name.
    QString resources(const QString &fixture, const QString &language = "en-US") {
        return resourcesIn(mWork.filePath(QString("res%1").arg(++mFolders)), fixture, language);
    }
    static QString resourcesIn(const QString &parent, const QString &fixture,
                               const QString &language) {
        // The source is the fixture's en-US folder for any language, so a German folder made here
        // holds the same pages and differs in its name.
        const QString target = parent + "/" + language;
        if (!copyTree(QString(WZ_TEST_FIXTURES_DIR "/runner/") + fixture + "/en-US", target))
            return QString();
        QFile::copy(WZ_TEST_QM_DIR "/Pellomar.qm", target + "/Pellomar.qm");
        QFile::copy(WZ_TEST_QM_DIR "/qt.qm", target + "/qt.qm");
        return target;
    }
    QString newDataFolder() {
        const QString folder = mWork.filePath(QString("data%1").arg(++mFolders));
        QDir().mkpath(folder);
        return folder;
    }
    // The run finds the file only under the name it builds itself: product code, first release
    // part and locale, then RegData.ini. "PLM", "2010" and "de_DE" give PLM2010de_DERegData.ini;
    // without a product code en_USRegData.ini is left.
    static void writeDataFile(const QString &folder, const QString &name,
                              const QVariantHash &userData) {
        // The settings object writes its file when it goes out of scope at the end of the
        // function, so the data is on disk before a run starts.
        QSettings settings(folder + "/" + name, QSettings::IniFormat);
        settings.beginGroup("User Data");
        for (auto it = userData.begin(); it != userData.end(); ++it)
            settings.setValue(it.key(), it.value());
    }
    static CHostAttributes host(const QString &resources, const QString &data = QString()) {
        return runnerHost(resources, data);
    }
    // For tests that bring their own driver or expect no window. Unlike run(), it does not look at
    // a driver, so such a test checks ran or timedOut itself where that matters.
    static int runHost(const CHostAttributes &a) { return RunAuthorizationWizard(&a); }
    // Runs the wizard; the driver looks at the window once its first page
    // has loaded and ends it with result. -1 when the driver never got to
    // the window or its deadline ended the run: the deadline's own close
    // would otherwise pass for a cancelled run.
    static int run(const CHostAttributes &a, Seen *seen, int result = 1) {
        WizardDriver driver;
        driver.onLoaded = [seen, result](CPortalWnd *w) {
            if (seen)
                *seen = look(w);
            w->done(result);
        };
        const int code = RunAuthorizationWizard(&a);
        if (!driver.ran || driver.timedOut) {
            // -1 is none of the codes 0 to 4 that the tests expect, so the caller's comparison
            // fails.
            qWarning("the wizard window did not come up as expected");
            return -1;
        }
        return code;
    }

private slots:
    void initTestCase() {
        mOldHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
        WZInternetSettings::setTestValues({{"ProxyEnable", 0}});
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
        });
    }
    void cleanupTestCase() {
        qputenv("HOME", mOldHome);
        WZInternetSettings::clearTestValues();
        WZProbeEnvironment::resetAll();
    }

    void versionRecord() {
        QCOMPARE(getVersionString(), QStringLiteral("1.1.200.0"));
        QCOMPARE(getVersionTag(), QStringLiteral("1"));
        const WZVersionRecord &v = getVersionRecord();
        QCOMPARE((QList<int>{v.major, v.minor, v.build, v.revision}), (QList<int>{1, 1, 200, 0}));
        QCOMPARE(QString(v.text), getVersionString());
        QCOMPARE(QString(v.tag), getVersionTag());
    }

    // The host's codes are numbered differently from the dialog's: 1 becomes 0, 3 becomes 1, 4
    // becomes 2 and 5 becomes 4. The rest of the table, values outside 0 to 5 included, counts as
    // cancelled, code 3.
    void resultCodes_data() {
        QTest::addColumn<int>("dialogResult");
        QTest::addColumn<int>("code");
        QTest::newRow("closed") << 0 << 3;
        QTest::newRow("finished") << 1 << 0;
        QTest::newRow("cancelled") << 2 << 3;
        QTest::newRow("failed") << 3 << 1;
        QTest::newRow("back") << 4 << 2;
        QTest::newRow("quit with error 10") << 5 << 4;
        QTest::newRow("unknown") << 6 << 3;
        QTest::newRow("negative") << -1 << 3;
    }
    void resultCodes() {
        QFETCH(int, dialogResult);
        QTEST(resultCodeOfDialogResult(dialogResult), "code");
    }

    // Same table as above, but each value goes through a real window: done() takes it, and the run
    // has to hand back the code.
    void everyDialogResultReachesTheHost_data() { resultCodes_data(); }
    void everyDialogResultReachesTheHost() {
        QFETCH(int, dialogResult);
        QTEST(run(host(resources("stay")), nullptr, dialogResult), "code");
    }

    void defaults() {
        CHostAttributes a = host(resources("stay"));
        a.mRelPart1 = "2010"; // without a product code the release parts go too
        a.mRelPart2 = "1";
        Seen s;
        QCOMPARE(run(a, &s), 0);
        QCOMPARE(s.handler, classOf<CBeginVoluntaryPage>());
        QCOMPARE(s.startPage, QStringLiteral("WZRegVol.html"));
        QCOMPARE(s.authReturn, QStringLiteral("WZRegVol.html"));
        QCOMPARE(s.countryReturn, QStringLiteral("WZRegVol.html"));
        QCOMPARE(s.navigationType, 8);
        QCOMPARE(s.pageType, 0);
        QCOMPARE(s.version, QStringLiteral("1.1.200.0"));
        QCOMPARE(s.locale, QStringLiteral("en_US"));
        QCOMPARE(s.product, (QStringList{"", "", "", ""}));
        // No data folder was named, so the run uses Vorn in the home folder; the path it keeps
        // ends in a slash.
        QCOMPARE(s.dataFolder, QDir::toNativeSeparators(mHome.path() + "/Vorn/"));
        QVERIFY(QFileInfo(mHome.path() + "/Vorn").isDir());
        // The pages learn the temporary folder through the p parameter, percent-encoded to fit
        // into the query.
        QCOMPARE(s.pageParameter,
                 CWizardContext::percentEncode(QDir::toNativeSeparators(s.tempFolder)));
        QCOMPARE(s.url,
                 "file://" + s.resourceFolder + "/Webdepot/WZRegVol.html?p=" + s.pageParameter);
        QVERIFY(!s.frontTimer);
        QVERIFY(s.iconSet);
        // Both translations were in force during the run, and are gone after it.
        QCOMPARE(s.title, QStringLiteral("Pellomar (translated)"));
        QCOMPARE(s.wizardTranslation, QStringLiteral("Pellomar (translated)"));
        QCOMPARE(s.qtTranslation, QStringLiteral("qt translation installed"));
        QCOMPARE(QCoreApplication::translate("CPortalWnd", "Pellomar", "IDS_CAPTION"),
                 QStringLiteral("Pellomar"));
        QCOMPARE(QCoreApplication::translate("WZFixture", "qt"), QStringLiteral("qt"));
        // The run's temporary folder went with the window.
        QVERIFY(!QFileInfo::exists(s.tempFolder));
    }

    void productCodeKeepsTheReleaseParts() {
        CHostAttributes a = host(resources("stay"));
        // With a code given, all three release parts come through; defaults() shows the opposite
        // case.
        a.mProductCode = "PLM";
        a.mRelPart1 = "2010";
        a.mRelPart2 = "1";
        a.mRelPart3 = "0";
        Seen s;
        QCOMPARE(run(a, &s), 0);
        QCOMPARE(s.product, (QStringList{"PLM", "2010", "1", "0"}));
    }

    void everyHostFieldReachesTheRun() {
        const QString data = newDataFolder();
        // The name has to match the fields below: code PLM, first release part 2010, locale de_DE.
        // The other two release parts, 1 and 0, are not in it.
        writeDataFile(data, "PLM2010de_DERegData.ini", {{"fname", "Saved"}});
        CHostAttributes a = host(resources("stay", "de-DE"), data);
        a.mReqType = 7;
        a.mUsage = 3;
        a.mRegType = 2;
        a.mUserFirstName = "Ann";
        a.mUserLastName = "Lee";
        a.mUserCompany = "Lee GmbH";
        a.mUserInfo4 = "four";
        a.mUserInfo5 = "five";
        a.mProductName = "Pellomar Pro";
        a.mProductCode = "PLM";
        a.mRelPart1 = "2010";
        a.mRelPart2 = "1";
        a.mRelPart3 = "0";
        a.mLocale = "de_DE";
        a.mNoDynamic = true;
        a.mNoMarketingQuestion = true;
        a.mRelType = 'F';
        QStringList texts;
        QList<int> numbers;
        QList<bool> flags;
        QString savedName;
        WizardDriver driver;
        // Seen has no room for these fields, so the test reads the context itself while the window
        // is open.
        driver.onLoaded = [&](CPortalWnd *w) {
            const CWizardContext *c = w->mpContext;
            texts = QStringList{c->getUserFirstName(), c->getUserLastName(), c->getUserCompany(),
                                c->getUserInfo4(),     c->getUserInfo5(),    c->getProductName(),
                                c->getLocale(),        c->getRelType(),      c->getRelTypeFlag()};
            numbers = QList<int>{c->getReqType(), c->getUsage(), c->getRegType()};
            flags = QList<bool>{c->isVoluntary(), c->isNoDynamic(), c->isNoMarketingQuestion()};
            savedName = w->mpInternalData->getFName();
            w->done(1);
        };
        QCOMPARE(runHost(a), 0);
        QVERIFY(driver.ran);
        QCOMPARE(texts, (QStringList{"Ann", "Lee", "Lee GmbH", "four", "five", "Pellomar Pro",
                                     "de_DE", "F", "F"}));
        QCOMPARE(numbers, (QList<int>{7, 3, 2}));
        QCOMPARE(flags, (QList<bool>{true, true, true}));
        // The record read the data file named after product, release and locale.
        QCOMPARE(savedName, QStringLiteral("Saved"));
    }

    // The locale is known before the resource folder is looked up or
    // checked: it names the shared folder, and a folder without pages falls
    // back to English together with the English data file.
    void localeAndResourceFolder_data() {
        QTest::addColumn<bool>("named");       // the host names the German folder
        QTest::addColumn<bool>("germanPages"); // the German folder holds Webdepot/
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("savedName");
        // The host names no folder, so the run has to find de-DE by itself below the shared data
        // folder.
        QTest::newRow("no location: the shared German folder") << false << true << "de-DE"
                                                               << "de_DE"
                                                               << "German";
        QTest::newRow("named German folder") << true << true << "de-DE"
                                             << "de_DE"
                                             << "German";
        // The de-DE folder exists but has no Webdepot in it. The run changes to en-US and the
        // locale changes with it, so en_USRegData.ini is read rather than the German file.
        QTest::newRow("German folder without pages: English") << true << false << "en-US"
                                                              << "en_US"
                                                              << "English";
    }
    void localeAndResourceFolder() {
        QFETCH(bool, named);
        QFETCH(bool, germanPages);
        // Serves as the system's data folder through XDG_DATA_DIRS; the language folders lie in
        // Morvane Shared/Vorn below it.
        const QString dataDirs = mWork.filePath(QString("share%1").arg(++mFolders));
        const QString vorn = dataDirs + "/Morvane Shared/Vorn";
        QVERIFY(!resourcesIn(vorn, "stay", "en-US").isEmpty());
        if (germanPages)
            QVERIFY(!resourcesIn(vorn, "stay", "de-DE").isEmpty());
        else
            QVERIFY(QDir().mkpath(vorn + "/de-DE"));
        const QString data = newDataFolder();
        // The two files differ in fname, so the name read back tells which locale's file was
        // opened.
        writeDataFile(data, "en_USRegData.ini", {{"fname", "English"}});
        writeDataFile(data, "de_DERegData.ini", {{"fname", "German"}});
        CHostAttributes a = host(named ? vorn + "/de-DE" : QString(), data);
        a.mLocale = "de_DE";

        const QByteArray oldDataDirs = qgetenv("XDG_DATA_DIRS");
        // qgetenv() gives an empty value both for an unset and for an empty variable. This flag
        // tells them apart, so that the variable can be unset again rather than left empty.
        const bool hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs));
        QString savedName;
        WizardDriver driver;
        Seen s;
        driver.onLoaded = [&](CPortalWnd *w) {
            s = look(w);
            savedName = w->mpInternalData->getFName();
            w->done(1);
        };
        // The variable goes back right after the run, before a failed check can leave the
        // function.
        const int code = runHost(a);
        if (hadDataDirs)
            qputenv("XDG_DATA_DIRS", oldDataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");

        QCOMPARE(code, 0);
        QVERIFY(driver.ran);
        QFETCH(QString, opened);
        QCOMPARE(s.resourceFolder, vorn + "/" + opened);
        QVERIFY2(s.url.contains("/" + opened + "/Webdepot/WZRegVol.html?p="), qPrintable(s.url));
        QTEST(s.locale, "locale");
        QTEST(savedName, "savedName");
    }

    void chosenDataFolder_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("the host's folder") << true;
        QTest::newRow("missing folder: Vorn in the home folder") << false;
    }
    void chosenDataFolder() {
        QFETCH(bool, exists);
        // The missing path is not created beforehand. The run must fall back to Vorn in the home
        // folder, as if the host had named no folder.
        const QString folder = exists ? newDataFolder() : mWork.filePath("no/such/folder");
        Seen s;
        QCOMPARE(run(host(resources("stay"), folder), &s), 0);
        QCOMPARE(s.dataFolder,
                 QDir::toNativeSeparators(exists ? folder + "/" : mHome.path() + "/Vorn/"));
    }

    void dataFolderFallsBackToTheTemporaryFolder() {
        // No "Vorn" can be made or entered when the home folder is a plain file.
        QFile plain(mWork.filePath("home-is-a-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        qputenv("HOME", QFile::encodeName(plain.fileName()));
        Seen s;
        const int code = run(host(resources("stay")), &s);
        // Back before the checks: later tests expect Vorn in the temporary home folder, and a
        // failed check would skip this line.
        qputenv("HOME", QFile::encodeName(mHome.path()));
        QCOMPARE(code, 0);
        // Without this, two empty strings would pass the comparison below.
        QVERIFY(!s.tempFolder.isEmpty());
        QCOMPARE(s.dataFolder, QDir::toNativeSeparators(s.tempFolder));
    }

    // The data folder holds the customer's data: one the run makes is the
    // owner's alone, one that is there already keeps the mode it has.
    void dataFolderMode_data() {
        QTest::addColumn<QString>("folder"); // made, there already, the host's
        QTest::addColumn<int>("mode");
        QTest::newRow("Vorn made by the run") << "made" << 0700;
        QTest::newRow("Vorn already there") << "there" << 0755;
        QTest::newRow("the host's folder") << "host" << 0755;
    }
    void dataFolderMode() {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        // With this mask a folder made with ordinary rights gets 0777 less 022, which is 0755, so
        // the 0700 of the first row has to come from the run itself. The mask must be set before
        // newDataFolder(), whose folder is expected to have 0755.
        const ScopedUmask umask(022);
        const QString vorn = mHome.filePath("Vorn");
        // Earlier tests may have left Vorn in the shared home folder; it must go, or the first row
        // would find an existing one.
        QVERIFY(QDir(vorn).removeRecursively());
        if (folder == "there")
            QVERIFY(QDir().mkdir(vorn));
        const QString chosen = folder == "host" ? newDataFolder() : vorn;
        Seen s;
        QCOMPARE(run(host(resources("stay"), folder == "host" ? chosen : QString()), &s), 0);
        QCOMPARE(s.dataFolder, QDir::toNativeSeparators(chosen + "/"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(chosen).constData(), &st), 0);
        // st_mode also carries the file type; the mask keeps the permission bits and the three
        // special ones.
        QCOMPARE(int(st.st_mode & 07777), mode);
    }

    void missingStartPage() {
        // A folder name with percent escapes and a place marker must reach the box as it is.
        const QString folder = mWork.filePath("empty %41%1/en-US");
        // Webdepot is there but empty, so it is the start page alone that is missing and not the
        // folder for the pages.
        QVERIFY(QDir().mkpath(folder + "/Webdepot"));
        MessageBoxAnswerer boxes;
        bool windowShown = false;
        QTimer watch;
        // Polls every 5 ms while the box's event loop runs. The result is or-ed in, so a window
        // seen once stays remembered even if it is gone at the next look.
        connect(&watch, &QTimer::timeout,
                [&] { windowShown |= WizardDriver::wizardWindow() != nullptr; });
        watch.start(5);
        QCOMPARE(runHost((host(folder))), 1);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Morvane Pellomar"));
        QCOMPARE(boxes.seen[0].text,
                 "File not found:" + QDir::toNativeSeparators(folder + "/Webdepot/WZRegVol.html"));
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The box has no parent, as the wizard window has not come up.
        QVERIFY(!boxes.seen[0].parent);
        QVERIFY(!windowShown);
    }

    void forcedStartPage_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("handler");
        QTest::newRow("customer information") << "WZUserInfo.html" << classOf<CUserInfoPage>();
        QTest::newRow("page without a handler") << "WZSavedReg.html"
                                                << "none";
    }
    void forcedStartPage() {
        QFETCH(QString, page);
        const QString data = newDataFolder();
        writeDataFile(data, "en_USRegData.ini", {{"displaythispageonly", page}});
        Seen s;
        QCOMPARE(run(host(resources("stay"), data), &s), 0);
        QTEST(s.handler, "handler");
        QVERIFY2(s.url.contains("/Webdepot/" + page + "?p="), qPrintable(s.url));
        // The forced page changes the URL that is opened; the record keeps the normal start page.
        QCOMPARE(s.startPage, QStringLiteral("WZRegVol.html"));
        QCOMPARE(s.navigationType, 8);
    }

    // Each value is more than a bare file name. The run must ignore it and open the normal start
    // page, and it still ends with code 0 instead of failing.
    void forcedStartPageOutsideThePages_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("parent folder") << "../WZUserInfo.html";
        QTest::newRow("sub-folder") << "en-US/WZUserInfo.html";
        QTest::newRow("absolute path") << "/etc/WZUserInfo.html";
        // The value holds a single backslash, which is refused even where the platform's own
        // separator is the slash.
        QTest::newRow("backslash") << "..\\WZUserInfo.html";
    }
    void forcedStartPageOutsideThePages() {
        QFETCH(QString, page);
        const QString data = newDataFolder();
        writeDataFile(data, "en_USRegData.ini", {{"displaythispageonly", page}});
        Seen s;
        QCOMPARE(run(host(resources("stay"), data), &s), 0);
        QCOMPARE(s.handler, classOf<CBeginVoluntaryPage>());
        QVERIFY2(s.url.contains("/Webdepot/WZRegVol.html?p="), qPrintable(s.url));
    }

    void betaModeStartsWithPageType1() {
        const QString data = newDataFolder();
        // Without this key the page type is 0, as defaults() expects.
        writeDataFile(data, "en_USRegData.ini", {{"betamode", "y"}});
        Seen s;
        QCOMPARE(run(host(resources("stay"), data), &s), 0);
        QCOMPARE(s.pageType, 1);
    }

    void parentPidStartsTheBringToFrontTimer_data() {
        QTest::addColumn<int>("pid");
        QTest::addColumn<bool>("timer");
        QTest::newRow("host's pid") << 4242 << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("default") << -1 << false;
    }
    void parentPidStartsTheBringToFrontTimer() {
        QFETCH(int, pid);
        QFETCH(bool, timer);
        CHostAttributes a = host(resources("stay"));
        a.mParentPid = pid;
        Seen s;
        QCOMPARE(run(a, &s), 0);
        QCOMPARE(s.frontTimer, timer);
        // For 0 and -1 alike the window must hold 0, so the default of -1 is not passed on as it
        // is.
        QCOMPARE(s.parentPid, timer ? pid : 0);
    }

    void closingTheWindow_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("code");
        // The same close gives two codes, because the page on display decides. Forcing the page
        // through the data file puts the wizard on it without a registration being gone through.
        QTest::newRow("on the processing-error page: failed") << "WZProcessingError.html" << 1;
        QTest::newRow("on another page: cancelled") << "WZUserInfo.html" << 3;
    }
    void closingTheWindow() {
        QFETCH(QString, page);
        const QString data = newDataFolder();
        writeDataFile(data, "en_USRegData.ini", {{"displaythispageonly", page}});
        WizardDriver driver;
        // close() leaves the choice of the result to the window, unlike done(), which would name
        // one.
        driver.onLoaded = [](CPortalWnd *w) { w->close(); };
        QTEST(runHost((host(resources("stay"), data))), "code");
        QVERIFY(driver.ran);
        QVERIFY(!driver.timedOut);
    }

    void escapeLeavesTheWizardOpen() {
        bool stillOpen = false;
        WizardDriver driver;
        driver.onLoaded = [&stillOpen](CPortalWnd *w) {
            // A QDialog rejects itself on Escape unless it is told otherwise; here the key must
            // have no such effect.
            QTest::keyClick(w, Qt::Key_Escape);
            // The wait gives a close time to happen. w is the timer's context, so if the window is
            // destroyed first the callback is dropped and stillOpen stays false.
            QTimer::singleShot(100, w, [w, &stillOpen] {
                stillOpen = w->isVisible();
                w->done(1);
            });
        };
        QCOMPARE(runHost((host(resources("stay")))), 0);
        QVERIFY(stillOpen);
    }

    void pageChoosesTheResult_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("errorNum"); // from the data file; empty: none
        QTest::addColumn<int>("code");
        QTest::newRow("quit") << "quit"
                              << "" << 0;
        // Error 10 has a code of its own, 4; error 12 in the next row gives 1, the code of a
        // failed run.
        QTest::newRow("quit with error 10") << "quit"
                                            << "10" << 4;
        QTest::newRow("quit with error 12") << "quit"
                                            << "12" << 1;
        QTest::newRow("cancel without asking") << "cancel"
                                               << "" << 3;
    }
    void pageChoosesTheResult() {
        QFETCH(QString, fixture);
        QFETCH(QString, errorNum);
        const QString data = newDataFolder();
        // With no file written, the page quits without an error number.
        if (!errorNum.isEmpty())
            writeDataFile(data, "en_USRegData.ini", {{"errorNum", errorNum}});
        WizardDriver driver; // only its deadline: the page ends the run
        QTEST(runHost((host(resources(fixture), data))), "code");
        QVERIFY(!driver.timedOut);
    }

    void twoRunsInTheHostsApplication() {
        // Goes through the C interface of wzreg.h instead of filling a CHostAttributes, with one
        // handle for both runs.
        WZHandle handle = WZCreateInstance();
        const QString folder = resources("quit");
        // The pointer from utf16() is good while folder exists and is unchanged, so the string is
        // kept in a variable and not made inside the call. The cast changes the type alone; both
        // sides are 16-bit units.
        WZSetResourceLocation(handle, reinterpret_cast<const char16_t *>(folder.utf16()), -1);
        QCOMPARE(WZVoluntaryRegistration(handle), 0);
        // The second run on the same handle must end like the first: nothing the first one leaves
        // in the process may stand in its way.
        QCOMPARE(WZVoluntaryRegistration(handle), 0);
        WZReleaseInstance(handle);
        QCOMPARE(QCoreApplication::instance(), static_cast<QCoreApplication *>(qApp));
    }
};

QTEST_MAIN(TestRunner)
#include "tst_runner.moc"
