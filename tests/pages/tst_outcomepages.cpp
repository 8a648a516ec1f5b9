/*
 * Drives the handlers of the no-connection, success, processing-error and time-out pages directly,
 * without a real browser, by calling their load and before-navigate methods on a fresh harness for
 * each row. A before-navigate call gives its verdict through the cancel flag and through the
 * handler it leaves as next page, and the checks read both together with the probe count, refresh
 * count, time-out timer and dialog result. The last two tests replace the probe's clock, so cached
 * answers and displayed times don't depend on how fast the machine runs.
 */
#include <QtTest>

#include "HandlerHarness.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "net/ProbeEnvironment.h"
#include "pages/OutcomePages.h"

#include <QTcpServer>

namespace {
// Used only as a navigation target. It is https and the address below is plain http, and the
// no-connection rows expect the same outcome for both.
const QString Service =
    QStringLiteral("https://ereg.morvane.com/prodreg/pellomar/beginPellomar.action");
// Never contacted: the probe only ever reaches the loopback server.
const QString Elsewhere = QStringLiteral("http://www.example.org/");
} // namespace

// Qt Test runs these slots in order, and a slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestOutcomePages : public QObject {
    Q_OBJECT
private slots:
    void connectPageLoadStopsTheTimeout();
    void loadsWriteTheDocuments_data();
    void loadsWriteTheDocuments();
    void navigation_data();
    void navigation();
    void retryProbesAnew();
    void retryTellsWhenItChecked_data();
    void retryTellsWhenItChecked();
};

void TestOutcomePages::connectPageLoadStopsTheTimeout() {
    HandlerHarness h;
    auto *page = h.install<CConnectPage>();
    // Started by hand and checked to be running, otherwise the inactive timer at the end would
    // prove nothing.
    h.window->StartTimeoutMonitor();
    QVERIFY(h.window->mQTimer.isActive());
    page->processDocComplete(h.localUrl(PageNames::ConnectPage));
    QVERIFY(!h.window->mQTimer.isActive());
    // Loading the page must not probe; a probe belongs to a retry, which goes through
    // processBeforeNavigate.
    QCOMPARE(h.probeCount, 0);
}

// Of the four outcome pages only the success page may leave documents behind, since the others
// show a registration that did not go through.
void TestOutcomePages::loadsWriteTheDocuments_data() {
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<bool>("written");
    QTest::newRow("success page") << "WZRegConfirmed.html" << true;
    QTest::newRow("processing-error page") << "WZProcessingError.html" << false;
    QTest::newRow("time-out page") << "WZTimeout.html" << false;
    QTest::newRow("no-connection page") << "WZConnect.html" << false;
}

void TestOutcomePages::loadsWriteTheDocuments() {
    QFETCH(QString, pageName);
    QFETCH(bool, written);
    HandlerHarness h;
    CPageHandler *page = createPageHandler(pageName);
    h.installHandler(page);
    h.data()->setFName(QStringLiteral("Anna"));

    // The success page writes on every load, also after a reload.
    for (int load = 0; load < 2; ++load) {
        // Both files go before each load, so what exists afterwards was written by that load and
        // not left by the previous one.
        QFile::remove(h.regInfoPath());
        QFile::remove(h.regEmailPath());
        page->processDocComplete(h.localUrl(pageName));
        QCOMPARE(QFile::exists(h.regInfoPath()), written);
        QCOMPARE(QFile::exists(h.regEmailPath()), written);
    }
    // Even the success page writes just those two documents: no load creates the data file or the
    // script, or navigates by itself.
    QVERIFY(!QFile::exists(h.dataFilePath()));
    QVERIFY(!QFile::exists(h.scriptPath()));
    QVERIFY(h.browser->navigations.isEmpty());
}

// The cancelBefore column is the flag as it comes in and cancel as it must go out. Rows where they
// differ show that the handler sets the flag itself: an online retry turns true into false, an
// offline one false into true. A next of "null" means that no handler was chosen.
void TestOutcomePages::navigation_data() {
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("cancelBefore");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("probes");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<int>("result");

    const QString connect = PageNames::ConnectPage;
    const QString success = PageNames::RegConfirmedPage;
    const QString error = PageNames::ProcessingErrorPage;
    const QString timeout = PageNames::TimeoutPage;

    // No-connection page: a web address of any kind runs the probe.
    QTest::newRow("connect: retry while offline stays")
        << connect << Service << false << false << true << "null" << 1 << 1 << false << 0;
    QTest::newRow("connect: any web address while offline stays")
        << connect << Elsewhere << false << false << true << "null" << 1 << 1 << false << 0;
    // The one path that ends with the timer running: after a successful probe the wizard waits for
    // the service, and the time-out guards that wait.
    QTest::newRow("connect: retry while online goes to the service")
        << connect << Service << true << true << false << "CDynamicPage" << 1 << 0 << true << 0;
    QTest::newRow("connect: any web address while online")
        << connect << Elsewhere << true << false << false << "CDynamicPage" << 1 << 0 << true << 0;
    QTest::newRow("connect: country page") << connect << "WZCountryPage.html" << false << true
                                           << false << "CCountryPage" << 0 << 0 << false << 0;
    // Page names are compared without regard to case, so this spelling still finds the start page.
    QTest::newRow("connect: start page in other case")
        << connect << "wzregvol.html" << false << false << false << "CBeginVoluntaryPage" << 0 << 0
        << false << 0;
    // Going back ends the dialog instead of changing page, so the navigation is cancelled and no
    // handler follows.
    QTest::newRow("connect: back closes with result 4")
        << connect << "WZBack.html" << false << false << true << "null" << 0 << 0 << false << 4;
    QTest::newRow("connect: other page")
        << connect << "WZUserInfo.html" << false << true << false << "null" << 0 << 0 << false << 0;

    // Success page: only a web address matters; the cancel flag stays as it came.
    QTest::newRow("success: web address")
        << success << Service << false << false << false << "CDynamicPage" << 0 << 0 << false << 0;
    QTest::newRow("success: cancel flag untouched")
        << success << Service << false << true << true << "CDynamicPage" << 0 << 0 << false << 0;
    QTest::newRow("success: back goes ahead")
        << success << "WZBack.html" << false << false << false << "null" << 0 << 0 << false << 0;
    QTest::newRow("success: country page") << success << "WZCountryPage.html" << false << false
                                           << false << "null" << 0 << 0 << false << 0;

    // Processing-error and time-out pages go online without a probe.
    for (const QString &name : {error, timeout}) {
        // The name up to its first dot becomes the prefix, which keeps the tags of the two pages
        // apart.
        const QByteArray tag = name.section(QLatin1Char('.'), 0, 0).toLatin1() + ": ";
        QTest::newRow(tag + "web address while offline")
            << name << Service << false << true << false << "CDynamicPage" << 0 << 0 << false << 0;
        QTest::newRow(tag + "local page whose query names a web address")
            << name << "WZCountryPage.html?r=http://x" << false << false << false << "CDynamicPage"
            << 0 << 0 << false << 0;
        QTest::newRow(tag + "country page in other case")
            << name << "wzcountrypage.html" << false << true << false << "CCountryPage" << 0 << 0
            << false << 0;
        QTest::newRow(tag + "back goes ahead")
            << name << "WZBack.html" << false << true << false << "null" << 0 << 0 << false << 0;
        QTest::newRow(tag + "start page")
            << name << "WZRegVol.html" << false << false << false << "null" << 0 << 0 << false << 0;
    }
}

void TestOutcomePages::navigation() {
    QFETCH(QString, pageName);
    QFETCH(QString, target);
    QFETCH(bool, online);
    QFETCH(bool, cancelBefore);
    QFETCH(bool, cancel);
    QFETCH(QString, next);
    QFETCH(int, probes);
    QFETCH(int, refreshes);
    QFETCH(bool, timeout);
    QFETCH(int, result);

    HandlerHarness h;
    if (online)
        h.goOnline();
    CPageHandler *page = createPageHandler(pageName);
    h.installHandler(page);
    // Only the start of the target counts here, so a local name with http in its query still
    // becomes a local address.
    const QString url = target.startsWith(QLatin1String("http")) ? target : h.localUrl(target);

    bool cancelled = cancelBefore;
    page->processBeforeNavigate(url, cancelled);

    QCOMPARE(cancelled, cancel);
    QCOMPARE(takeNextPage(page), next);
    QCOMPARE(h.probeCount, probes);
    QCOMPARE(h.browser->refreshCount, refreshes);
    QCOMPARE(h.window->mQTimer.isActive(), timeout);
    QCOMPARE(h.window->result(), result);
    // The handler only decides. It must not navigate or open the system browser itself, as the
    // navigation under way carries on unless cancelled.
    QVERIFY(h.browser->navigations.isEmpty());
    QVERIFY(h.systemBrowser.urls.isEmpty());
}

// The network comes back within 30 seconds of the failed probe that showed
// the page: the probe's own calls still answer from its cache, but the
// customer's "Try again" checks again and goes online.
void TestOutcomePages::retryProbesAnew() {
    HandlerHarness h;
    // Listening once and closing again yields a port that was free, so the first probe is refused
    // and the service can later return on the same port.
    QTcpServer service;
    QVERIFY(service.listen(QHostAddress::LocalHost));
    const quint16 port = service.serverPort();
    service.close();
    WZProbeEnvironment::setInterfaceSource([] {
        return QList<WZInterfaceEntry>{{"02:00:00:00:00:01", 0x1 | 0x2}};
    });
    WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), port);
    WZClockReading now{QTime(18, 2, 13), 1000};
    // The clock is captured by reference, so assigning to now moves the probe's time.
    WZProbeEnvironment::setClock([&now] { return now; });
    QVERIFY(!h.context()->testConnectivity());

    QVERIFY(service.listen(QHostAddress::LocalHost, port));
    // Ten seconds on, from 1000 to 11000, is within the 30 seconds: the answer stays negative
    // although the service is listening again.
    now = {QTime(18, 2, 23), 11000};
    QVERIFY(!h.context()->testConnectivity());

    auto *page = h.install<CConnectPage>();
    bool cancel = false;
    page->processBeforeNavigate(Service, cancel);
    QVERIFY(!cancel);
    QCOMPARE(takeNextPage(page), QStringLiteral("CDynamicPage"));
    QCOMPARE(h.browser->refreshCount, 0);
    // The retry's result has replaced the cached failure, so an ordinary call now sees the
    // connection too.
    QVERIFY(h.context()->testConnectivity());
}

void TestOutcomePages::retryTellsWhenItChecked_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The same instant, 18:02:13, in each locale's form, and one second later; dropping the
    // seconds would make the two columns equal.
    QTest::newRow("en_US") << "en_US"
                           << "6:02:13 PM"
                           << "6:02:14 PM";
    QTest::newRow("de_DE") << "de_DE"
                           << "18:02:13"
                           << "18:02:14";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "18時02分13秒"
                           << "18時02分14秒";
}

// Still offline: the reloaded page says when the check ran, to the second
// in the wizard's locale (no zone), so two retries within a minute read
// differently; a load before any retry says nothing.
void TestOutcomePages::retryTellsWhenItChecked() {
    QFETCH(QString, locale);
    QFETCH(QString, first);
    QFETCH(QString, second);
    HandlerHarness h;
    h.context()->setLocale(locale);
    WZClockReading now{QTime(18, 2, 13), 1000};
    WZProbeEnvironment::setClock([&now] { return now; });
    auto *page = h.install<CConnectPage>();
    const QString url = h.localUrl(PageNames::ConnectPage);
    page->processDocComplete(url);
    QVERIFY(!h.page->innerHtml.contains(QStringLiteral("checkresult")));

    for (const QString &time : {first, second}) {
        bool cancel = false;
        page->processBeforeNavigate(Service, cancel);
        QVERIFY(cancel);
        // The test delivers the load that follows the refresh; the text is put into the page then,
        // not during the retry.
        page->processDocComplete(url);
        QCOMPARE(h.page->innerHtml.value(QStringLiteral("checkresult")),
                 "Checked at " + time + ": still no connection.");
        // Moved only after the first check has been read, so the second retry runs at 18:02:14.
        now = {QTime(18, 2, 14), 2000};
    }
    QCOMPARE(h.browser->refreshCount, 2);
}

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestOutcomePages)
#include "tst_outcomepages.moc"
