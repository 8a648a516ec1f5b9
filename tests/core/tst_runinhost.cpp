// A run inside a Qt host's process: resource folders whose names are not URL
// syntax, the host's texts that become file names, and what the host's
// application keeps of its own process-wide settings. The real browser,
// offscreen, on small fixture pages; the probe sees no network.
#include <QtTest>

#include "HandlerClass.h"
#include "RunnerFixture.h"
#include "StderrCapture.h"
#include "WizardDriver.h"
#include "core/PortalWnd.h"
#include "core/Runner.h"
#include "net/ProbeEnvironment.h"
#include "pages/StartPages.h"
#include "platform/InternetSettings.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QWebPage>
#include <QWebView>

// Each test builds its folders below mWork, fills a CHostAttributes and calls
// RunAuthorizationWizard, which returns once the run is over. A WizardDriver is set up beforehand,
// because its callback is the place where the open window can be looked at; the checks follow
// after the call.
class TestRunInHost : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    QByteArray mOldHome;
    QTemporaryDir mWork;
    // Numbers the folders in the order they are asked for. Several tests and rows ask for "res" or
    // "data", and the number keeps a later one from finding an earlier one's files.
    int mFolders = 0;

    // A copy of a fixture's language folder below parent.
    static QString resourcesIn(const QString &parent, const QString &fixture) {
        // The last path part is en-US whatever parent is called, so the odd names under test sit
        // higher up in the path. Callers get an empty string when the copy fails.
        const QString target = parent + "/en-US";
        return copyTree(QString(WZ_TEST_FIXTURES_DIR "/runner/") + fixture + "/en-US", target)
                   ? target
                   : QString();
    }
    QString newFolder(const QString &name) {
        // The number is filled in first and the name last, so a percent sign in the name is not
        // taken for a place marker: "%1-%2" becomes "2-%2" and then "2-res%41".
        const QString folder = mWork.filePath(QString("%1-%2").arg(++mFolders).arg(name));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void initTestCase() {
        mOldHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
        });
    }
    // Qt Test calls this before each data row, so the proxy that one row of
    // hostsProxySettingsStay() sets does not reach the next.
    void init() { WZInternetSettings::setTestValues({{"ProxyEnable", 0}}); }
    void cleanupTestCase() {
        qputenv("HOME", mOldHome);
        WZInternetSettings::clearTestValues();
        WZProbeEnvironment::resetAll();
    }

    // Each folder's start page opens with its handler, and a page that
    // quits at once ends the run as finished.
    void resourceFolderNeedsEncoding_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        // In a URL # starts the fragment and ? the query, so an unencoded path would end at "res"
        // in this row and in the question mark one.
        QTest::newRow("hash") << "res#1" << false;
        // %41 is the escape for A: decoded once too often, the path would name a folder ending in
        // "resA", which does not exist.
        QTest::newRow("percent escape") << "res%41" << false;
        QTest::newRow("question mark") << "res?x=1" << false;
        QTest::newRow("blank") << "my res" << false;
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Müller 日本") << false;
        // The host passes "stay/en-US" here, which leads to the pages only from the parent folder
        // that the test makes current.
        QTest::newRow("relative") << "rel" << true;
    }
    void resourceFolderNeedsEncoding() {
        QFETCH(QString, name);
        QFETCH(bool, relative);
        const QString parent = newFolder(name);
        const QString stay = resourcesIn(parent + "/stay", "stay");
        const QString quit = resourcesIn(parent + "/quit", "quit");
        QVERIFY(!stay.isEmpty() && !quit.isEmpty());
        const QString oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(parent));
        const QString data = newFolder("data");

        QString loadedFile;
        QString handler;
        WizardDriver driver;
        driver.onLoaded = [&](CPortalWnd *w) {
            // toLocalFile() undoes the URL encoding and leaves out the query, so the result can be
            // compared with the plain path.
            loadedFile = QUrl(w->mCurrentUrl).toLocalFile();
            handler = classOf(w->mpCurrentPage);
            w->done(1);
        };
        const CHostAttributes stayHost = runnerHost(relative ? "stay/en-US" : stay, data);
        const int stayed = RunAuthorizationWizard(&stayHost);
        WizardDriver deadline; // the quitting page ends the run itself
        const CHostAttributes quitHost = runnerHost(relative ? "quit/en-US" : quit, data);
        const int quitted = RunAuthorizationWizard(&quitHost);
        // Put back before the checks below, since a failed check returns from the function at once
        // and would leave later tests in this folder.
        QDir::setCurrent(oldCurrent);

        QCOMPARE(stayed, 0);
        QVERIFY(driver.ran);
        // Absolute in the relative row too: the run has to turn "stay/en-US" into the full path
        // for the page it opens.
        QCOMPARE(loadedFile, stay + "/Webdepot/WZRegVol.html");
        QCOMPARE(handler, classOf<CBeginVoluntaryPage>());
        QCOMPARE(quitted, 0);
        QVERIFY(!deadline.timedOut);
    }

    // The product code, the first release part and the locale are joined
    // into the names of the data file, the printable page and the e-mail
    // document; none may reach out of the data folder.
    void textsThatWouldLeaveTheDataFolder_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("what"); // empty: the run goes ahead
        // Joined, the data file would be called "../escaped-2010en_USRegData.ini" and end up in
        // the parent, next to the data folder.
        QTest::newRow("code into the parent") << "../escaped-"
                                              << "2010"
                                              << "en_US"
                                              << "product code";
        QTest::newRow("code with a backslash") << "a\\b"
                                               << "2010"
                                               << "en_US"
                                               << "product code";
        QTest::newRow("code with two dots") << "PLM..x"
                                            << "2010"
                                            << "en_US"
                                            << "product code";
        // This would make "PLM2010/xen_USRegData.ini", a file in a folder PLM2010 of its own.
        QTest::newRow("release into a folder") << "PLM"
                                               << "2010/x"
                                               << "en_US"
                                               << "release part";
        QTest::newRow("release with a line break") << "PLM"
                                                   << "2010\n"
                                                   << "en_US"
                                                   << "release part";
        QTest::newRow("locale into the parent") << "PLM"
                                                << "2010"
                                                << "../de_DE"
                                                << "locale";
        QTest::newRow("locale with a tab") << "PLM"
                                           << "2010"
                                           << "de\tDE"
                                           << "locale";
        // The release parts count only together with a product code. With an empty code they are
        // dropped, so this "../2010" does not get into a name.
        QTest::newRow("release without a code is no name part") << ""
                                                                << "../2010"
                                                                << "en_US"
                                                                << "";
        // A single dot, a hyphen, an underscore and a letter beyond ASCII are accepted; the names
        // need not be plain ASCII.
        QTest::newRow("one dot and other letters") << "P.L-M_ü"
                                                   << "2010.1"
                                                   << "de_DE"
                                                   << "";
    }
    void textsThatWouldLeaveTheDataFolder() {
        QFETCH(QString, code);
        QFETCH(QString, release);
        QFETCH(QString, locale);
        QFETCH(QString, what);
        const QString parent = newFolder("parent");
        // The parent starts with this one entry, so a file written one level too high shows up as
        // a second.
        const QString data = parent + "/data";
        QVERIFY(QDir().mkpath(data));
        CHostAttributes a = runnerHost(resourcesIn(newFolder("res"), "quit"), data);
        a.mProductCode = code;
        a.mRelPart1 = release;
        a.mLocale = locale;

        StderrCapture capture;
        WizardDriver deadline;
        const int result = RunAuthorizationWizard(&a);
        const QByteArray err = capture.take();
        QVERIFY(!deadline.timedOut);
        // Only the data folder itself is in the parent, whatever happened.
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"data"});
        if (what.isEmpty()) {
            QCOMPARE(result, 0);
            return;
        }
        // A refused text gives the host the same code as a failed run; the message tells the two
        // apart.
        QCOMPARE(result, 1);
        QCOMPARE(err, "wzreg: the host's " + what.toUtf8() +
                          " cannot be part of a file name (it holds \"/\", \"\\\", \"..\" or a "
                          "control character); the registration wizard did not run\n");
        // The refusal must come before the run creates a file in the data folder.
        QVERIFY(QDir(data).isEmpty());
    }

    // The run uses its own proxy while it runs and leaves the host's
    // application as it was, a proxy factory of the host's included: Qt
    // cannot hand one back, so the run must never replace it.
    void hostsProxySettingsStay_data() {
        QTest::addColumn<QString>("hostSetting");
        QTest::addColumn<bool>("wizardFindsProxy");
        for (const char *setting : {"host proxy", "system configuration", "host factory"}) {
            QTest::addRow("%s, wizard finds one", setting) << setting << true;
            QTest::addRow("%s, wizard finds none", setting) << setting << false;
        }
    }
    void hostsProxySettingsStay() {
        QFETCH(QString, hostSetting);
        QFETCH(bool, wizardFindsProxy);
        struct HostFactory : QNetworkProxyFactory {
            int queries = 0;
            bool *destroyed = nullptr;
            // Writes through the pointer unchecked, so destroyed must be set before the factory is
            // handed to Qt.
            ~HostFactory() override { *destroyed = true; }
            QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &) override {
                ++queries;
                return {QNetworkProxy(QNetworkProxy::HttpProxy, "factoryproxy.example", 3129)};
            }
        };
        bool factoryDestroyed = false;
        HostFactory *factory = nullptr;
        if (hostSetting == "system configuration") {
            QNetworkProxyFactory::setUseSystemConfiguration(true);
        } else if (hostSetting == "host factory") {
            factory = new HostFactory;
            factory->destroyed = &factoryDestroyed;
            // Qt owns the factory from here on and deletes it when another one, or none, is
            // installed.
            QNetworkProxyFactory::setApplicationProxyFactory(factory);
        } else {
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, "hostproxy.example", 3128));
        }
        if (wizardFindsProxy)
            WZInternetSettings::setTestValues(
                {{"ProxyEnable", 1}, {"ProxyServer", "wizardproxy.test:8080"}});
        const QString appName = QCoreApplication::applicationName();
        const QNetworkProxyQuery query(QUrl("http://registration.example/"));
        // Asks Qt as the host's own code would and gives the first answer as "host:port"; an empty
        // list gives ":0". With the host factory installed, each call raises its counter.
        const auto hostsAnswer = [&query] {
            const QNetworkProxy p = QNetworkProxyFactory::proxyForQuery(query).value(0);
            return QString("%1:%2").arg(p.hostName()).arg(p.port());
        };
        const QString hostsBefore = hostsAnswer();
        // Read after hostsAnswer(), whose own question is thereby left out of the difference taken
        // during the run.
        const int queriesBefore = factory ? factory->queries : 0;

        // Stays if the page's network manager has no factory of its own, which keeps that case
        // apart from a factory that answers with no proxy.
        QString wizardsDuring = "<no factory>";
        QString hostsDuring;
        int queriesDuring = -1;
        WizardDriver driver;
        driver.onLoaded = [&](CPortalWnd *w) {
            // Has to come before hostsAnswer() further down, which asks the host's factory itself
            // and would make this 1 instead of 0.
            queriesDuring = factory ? factory->queries - queriesBefore : 0;
            QNetworkProxyFactory *own =
                w->findChild<QWebView *>()->page()->networkAccessManager()->proxyFactory();
            if (own) {
                const QNetworkProxy p = own->queryProxy(query).value(0);
                wizardsDuring = QString("%1:%2").arg(p.hostName()).arg(p.port());
            }
            hostsDuring = hostsAnswer();
            w->done(1);
        };
        const CHostAttributes a =
            runnerHost(resourcesIn(newFolder("res"), "stay"), newFolder("data"));
        QCOMPARE(RunAuthorizationWizard(&a), 0);
        QVERIFY(driver.ran);
        // A proxy without a name and port prints as ":0", so the rows without a wizard proxy still
        // require a factory that gives such an answer.
        QCOMPARE(wizardsDuring,
                 wizardFindsProxy ? QString("wizardproxy.test:8080") : QString(":0"));
        QCOMPARE(queriesDuring, 0);
        QCOMPARE(hostsDuring, hostsBefore);

        QCOMPARE(QNetworkProxyFactory::usesSystemConfiguration(),
                 hostSetting == "system configuration");
        QCOMPARE(hostsAnswer(), hostsBefore);
        if (hostSetting == "host proxy") {
            const QNetworkProxy after = QNetworkProxy::applicationProxy();
            QCOMPARE(after.type(), QNetworkProxy::HttpProxy);
            QCOMPARE(after.hostName(), QString("hostproxy.example"));
            QCOMPARE(after.port(), quint16(3128));
        }
        if (factory) {
            QCOMPARE(hostsBefore, QString("factoryproxy.example:3129"));
            QVERIFY(!factoryDestroyed);
            // Still the one installed: it goes when the host replaces it.
            QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
            QVERIFY(factoryDestroyed);
        }
        QCOMPARE(QCoreApplication::applicationName(), appName);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::DefaultProxy);
    }
};

// Creates the application object before the tests, so the runs find one already in the process, as
// they would in a host.
QTEST_MAIN(TestRunInHost)
#include "tst_runinhost.moc"
