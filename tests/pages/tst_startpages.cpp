/*
 * Drives the handlers of the start page and the country page against a fake browser page and
 * checks what they store and which handler they choose next. Each test builds its own harness,
 * fills the fake page and the record, installs a handler and then calls its load or leave method
 * directly. Values have to be in place before that call, since the handler reads them during it.
 * The outcome is read from the cancel flag, the record, the data file, the fakes' logs and the
 * class name of the next handler.
 */
#include <QtTest>

#include "FaultBox.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/StartPages.h"

#include <QSettings>

namespace {

const QString Local = QStringLiteral("file:///res/en-US/Webdepot/");

// Compared as a whole by countryMissing(), so the line breaks and the tab are part of the expected
// text.
const QString MissingCountryText =
    QStringLiteral("Please enter information in the required fields:\n\n\tSelect country\n");

// Reads the data file and not the record's getter, so a test sees what was really written. A
// missing key gives an empty string, which equals neither "0" nor "1".
QString volNoShow(const HandlerHarness &h) {
    return QSettings(h.dataFilePath(), QSettings::IniFormat)
        .value("Voluntary/volnoshow")
        .toString();
}

// The result codes in the order in which the dialog finished; an empty list means that it was not
// closed.
QList<int> results(const QSignalSpy &finished) {
    QList<int> codes;
    for (const QList<QVariant> &arguments : finished)
        codes.append(arguments.at(0).toInt());
    return codes;
}

} // namespace

// Holds no state of its own: the harness is local to each test, so the tests can run alone or in
// any order.
class TestStartPages : public QObject {
    Q_OBJECT
private slots:
    void startPageLoad_data();
    void startPageLoad();
    void noShow_data();
    void noShow();
    void startPageLeaving_data();
    void startPageLeaving();
    void failedProbeLoadsConnectPageLast();
    void countryPageLoad_data();
    void countryPageLoad();
    void countryChosen_data();
    void countryChosen();
    void countryMissing();
    void countryPageOtherTargets_data();
    void countryPageOtherTargets();
    void askedBeforePageLoaded();
};

void TestStartPages::startPageLoad_data() {
    QTest::addColumn<QString>("pageLang");
    QTest::addColumn<QString>("expectedLang");
    QTest::newRow("page declares a language") << "de"
                                              << "de";
    // An empty value on the page must not wipe the record: "fr", set before the load, stays.
    QTest::newRow("empty language keeps the record's") << ""
                                                       << "fr";
}

void TestStartPages::startPageLoad() {
    QFETCH(QString, pageLang);
    QFETCH(QString, expectedLang);
    HandlerHarness h;
    h.data()->setProdLang("fr");
    // Both this page name and the "1" below differ from what the load has to leave behind, so the
    // test notices if either is not reset.
    h.data()->setConnectFailPage("WZConfirm.html");
    h.data()->setVolNoShow("1");
    // The fake page keys its fields as "form/field".
    h.page->values["WZForm/prodlang"] = pageLang;

    h.install<CBeginVoluntaryPage>()->processDocComplete(Local + "WZRegVol.html?p=x");

    QCOMPARE(h.data()->getProdLang(), expectedLang);
    QCOMPARE(h.data()->getConnectFailPage(), QString());
    QCOMPARE(volNoShow(h), QString("0"));
    QVERIFY(QFile::exists(h.scriptPath()));
}

// The stored flag is the reverse of the select's value: a value that reads as the number 0 stores
// "1", and any other number in the rows, -1 included, stores "0".
void TestStartPages::noShow_data() {
    QTest::addColumn<bool>("hasSelect");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 shows the page again next time") << true << "0"
                                                      << "1";
    QTest::newRow("not a number counts as 0") << true << "abc"
                                              << "1";
    QTest::newRow("empty value counts as 0") << true << ""
                                             << "1";
    // The value column is not used in this row, because the select is never added to the page.
    QTest::newRow("no select on the page") << false << ""
                                           << "1";
    QTest::newRow("1") << true << "1"
                       << "0";
    QTest::newRow("2") << true << "2"
                       << "0";
    QTest::newRow("-1") << true << "-1"
                        << "0";
}

void TestStartPages::noShow() {
    QFETCH(bool, hasSelect);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    HandlerHarness h;
    if (hasSelect)
        h.page->addSelect("WZForm", "noshow", {{value, "Do not show"}});
    auto *start = h.install<CBeginVoluntaryPage>();
    // The page's own load writes "0" first; the way to the country page decides.
    start->processDocComplete(Local + "WZRegVol.html?p=x");
    QCOMPARE(volNoShow(h), QString("0"));
    // Sets the opposite of the expected value, so the handler has to write it. Without this, the
    // rows expecting "0" would pass on what the load wrote before.
    h.data()->setVolNoShow(expected == "1" ? "0" : "1");

    bool cancel = false;
    start->processBeforeNavigate(Local + "WZCountryPage.html?p=x", cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(volNoShow(h), expected);
    QCOMPARE(takeNextPage(start), QString("CCountryPage"));
}

// The record starts with "0" in each row. Only the way to the country page stores the flag anew,
// and as the page has no select here, it becomes "1"; all other targets leave "0".
void TestStartPages::startPageLeaving_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("expectCancel");
    QTest::addColumn<QString>("expectNext");
    QTest::addColumn<bool>("expectProbe");
    QTest::addColumn<QStringList>("expectLoads"); // page names navigated to
    QTest::addColumn<QList<int>>("expectFinished");
    QTest::addColumn<QString>("expectNoShow");

    const QString start = CInternalData::defaultEregURL();
    // Going back is the one case that cancels the navigation: the dialog finishes with result 0
    // and no next handler is chosen.
    QTest::newRow("back closes with result 0") << Local + "WZBack.html" << false << true << "null"
                                               << false << QStringList() << QList<int>{0} << "0";
    QTest::newRow("back in other case") << Local + "wzBACK.html" << false << true << "null" << false
                                        << QStringList() << QList<int>{0} << "0";
    QTest::newRow("country page in other case")
        << Local + "wzcountrypage.html?p=x" << false << false << "CCountryPage" << false
        << QStringList() << QList<int>() << "1";
    // The handler probes the address but loads nothing itself. As the navigation is not cancelled,
    // the browser goes on to the address on its own.
    QTest::newRow("start address reachable")
        << start << true << false << "CDynamicPage" << true << QStringList() << QList<int>() << "0";
    QTest::newRow("start address in other case")
        << start.toUpper() << true << false << "CDynamicPage" << true << QStringList()
        << QList<int>() << "0";
    // With the probe failing, the handler loads the local no-connection page itself and chooses
    // that page's handler, yet does not cancel the navigation.
    QTest::newRow("start address unreachable")
        << start << false << false << "CConnectPage" << true << QStringList{"WZConnect.html"}
        << QList<int>() << "0";
    // The start address has to match in full apart from case, so the query prevents the probe.
    // Local pages differ: there "?p=x" does not stand in the way of a match.
    QTest::newRow("start address with a query is not it")
        << start + "?x=1" << true << false << "null" << false << QStringList() << QList<int>()
        << "0";
    QTest::newRow("another web address") << "https://www.example.com/page.html" << true << false
                                         << "null" << false << QStringList() << QList<int>() << "0";
    QTest::newRow("the start page itself") << Local + "WZRegVol.html?p=x" << true << false << "null"
                                           << false << QStringList() << QList<int>() << "0";
    QTest::newRow("another local page") << Local + "WZUserInfo.html?p=x" << true << false << "null"
                                        << false << QStringList() << QList<int>() << "0";
}

void TestStartPages::startPageLeaving() {
    QFETCH(QString, url);
    QFETCH(bool, online);
    QFETCH(bool, expectCancel);
    QFETCH(QString, expectNext);
    QFETCH(bool, expectProbe);
    QFETCH(QStringList, expectLoads);
    QFETCH(QList<int>, expectFinished);
    QFETCH(QString, expectNoShow);
    HandlerHarness h;
    // Rows without this call run with the start address out of reach.
    if (online)
        h.goOnline();
    h.data()->setVolNoShow("0");
    auto *start = h.install<CBeginVoluntaryPage>();
    // Created before the handler is asked, because a spy records only the signals sent after its
    // creation.
    QSignalSpy finished(h.window.data(), &QDialog::finished);

    bool cancel = false;
    start->processBeforeNavigate(url, cancel);

    QCOMPARE(cancel, expectCancel);
    // Only whether a probe took place matters here, not how many there were.
    QCOMPARE(h.probeCount > 0, expectProbe);
    QStringList loads;
    for (const QString &page : expectLoads)
        loads.append(h.localUrl(page));
    QCOMPARE(h.browser->navigations, loads);
    QCOMPARE(results(finished), expectFinished);
    QCOMPARE(volNoShow(h), expectNoShow);
    QCOMPARE(takeNextPage(start), expectNext);
}

// Loading the no-connection page can come back into the routing before the
// load returns, and the routing then replaces and deletes the start page's
// handler; the handler must not touch itself afterwards (seen under ASan).
void TestStartPages::failedProbeLoadsConnectPageLast() {
    HandlerHarness h;
    h.browser->raiseBeforeNavigate = true;
    // Stands in for the window's routing: the current handler, then the hand-over.
    QObject::disconnect(h.browser, &CBrowserWidget::sigBeforeNavigate2, h.window.data(), nullptr);
    // Keeps the class of each handler asked from inside a load, in order. The direct call further
    // down does not pass through the lambda and so is not listed.
    QStringList routed;
    QObject::connect(h.browser, &CBrowserWidget::sigBeforeNavigate2, h.window.data(),
                     [&h, &routed](QString url, bool &cancel) {
                         CPageHandler *current = h.window->mpCurrentPage;
                         routed.append(handlerClass(current));
                         current->processBeforeNavigate(url, cancel);
                         // Runs while the outer processBeforeNavigate() of the start page is still
                         // on the stack, which is the situation this test is about.
                         h.context()->switchToNextPage(h.window->mpCurrentPage);
                     });
    auto *start = h.install<CBeginVoluntaryPage>();
    // Taken after install(), so the start page's own controller is included. One fewer at the end
    // shows that it went with its handler and that the new handler has none yet.
    const int controllers = FakeContentController::liveCount();

    bool cancel = false;
    start->processBeforeNavigate(CInternalData::defaultEregURL(), cancel);

    // From here on the start pointer is no longer valid, so the checks go through the window and
    // the harness.
    QCOMPARE(cancel, false);
    QCOMPARE(routed, QStringList{"CBeginVoluntaryPage"});
    QCOMPARE(handlerClass(h.window->mpCurrentPage), QString("CConnectPage"));
    QCOMPARE(FakeContentController::liveCount(), controllers - 1);
    QCOMPARE(h.browser->navigations, QStringList{h.localUrl("WZConnect.html")});
}

// Only a small "i" selects type "1". A capital "I", another letter or an empty type selects "0".
void TestStartPages::countryPageLoad_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("customerType");
    QTest::addColumn<QString>("expectSelected");
    QTest::addColumn<QString>("expectType");
    QTest::newRow("individual") << "DE"
                                << "i"
                                << "DE"
                                << "1";
    QTest::newRow("individual in capitals is not one") << "DE"
                                                       << "I"
                                                       << "DE"
                                                       << "0";
    QTest::newRow("business") << "US"
                              << "c"
                              << "US"
                              << "0";
    QTest::newRow("no type, no country") << ""
                                         << ""
                                         << ""
                                         << "0";
}

void TestStartPages::countryPageLoad() {
    QFETCH(QString, country);
    QFETCH(QString, customerType);
    QFETCH(QString, expectSelected);
    QFETCH(QString, expectType);
    HandlerHarness h;
    // Only the country gets a select in the fake page. The customer type is therefore checked
    // through the log of calls.
    h.page->addSelect("WZForm", "country",
                      {{"select", "Select"}, {"DE", "Germany"}, {"US", "United States"}});
    h.data()->setCountry(country);
    h.data()->setCustomerType(customerType);

    h.install<CCountryPage>()->processDocComplete(Local + "WZCountryPage.html?p=x");

    QCOMPARE(h.page->selected("WZForm", "country"), expectSelected);
    // The log shows that the call was made for an empty country too.
    QVERIFY(h.page->log.contains("setSelect WZForm/country=" + country));
    QVERIFY2(h.page->log.contains("setSelect WZForm/customertype=" + expectType),
             qPrintable(h.page->log.join('\n')));
}

namespace {
// Fills the page with one value for each contact field, which verifyContactDataStored() then
// expects in the record. The given country becomes the selected option; "select" stands for no
// choice made.
void addCountryPage(FakePage &page, const QString &country) {
    page.addSelect("WZForm", "country",
                   {{"select", "Select"}, {"SELECT", "Other"}, {"US", "United States"}});
    // The comparison respects case, so "select" and "SELECT" are two different options. The
    // reference is needed to change the options in the page and not copies of them.
    for (auto &option : page.selects["WZForm/country"].options)
        option.selected = option.value == country;
    page.addGroup("WZForm", "customertype", {"I", "C"});
    page.check("WZForm", "customertype", {"I"});
    page.values["WZForm/formWebData"] = "www.morvane.example";
    page.values["WZForm/formEmailData"] = "reg@morvane.example";
    page.values["WZForm/formFaxData"] = "+1 555 0100";
    page.values["WZForm/formMailData"] = "PO Box 1";
    page.values["WZForm/formMailDataRegister"] = "PO Box 2";
    page.values["WZForm/formCallData"] = "+1 555 0101";
    // Ends in a colon and has another one inside, to show which of the two is removed on storing.
    page.values["WZForm/formStPrRegData"] = "State: or Province:";
    page.values["WZForm/formHasZipPostalField"] = "FALSE";
}

// A failed QCOMPARE leaves only this function. The calling test goes on, but is still reported as
// failed.
void verifyContactDataStored(const CInternalData &data) {
    QCOMPARE(data.getFormWebData(), QString("www.morvane.example"));
    QCOMPARE(data.getFormEmailData(), QString("reg@morvane.example"));
    QCOMPARE(data.getFormFaxData(), QString("+1 555 0100"));
    QCOMPARE(data.getFormMailData(), QString("PO Box 1"));
    QCOMPARE(data.getFormMailDataRegister(), QString("PO Box 2"));
    QCOMPARE(data.getFormCallData(), QString("+1 555 0101"));
    // Only the colon at the end is gone; the one after "State" stays.
    QCOMPARE(data.getFormStPrRegData(), QString("State: or Province"));
    QCOMPARE(data.getFormHasZipPostalField(), false);
}
} // namespace

void TestStartPages::countryChosen_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expectLong");
    QTest::newRow("a country") << "US"
                               << "United States";
    // Only the small "select" means that nothing was chosen, so this option has to be accepted and
    // its text "Other" stored as the long name.
    QTest::newRow("SELECT in capitals is a country") << "SELECT"
                                                     << "Other";
}

void TestStartPages::countryChosen() {
    QFETCH(QString, country);
    QFETCH(QString, expectLong);
    HandlerHarness h;
    addCountryPage(*h.page, country);
    // An old name that fits neither row, so the long name has to come from the chosen option's
    // text.
    h.data()->setCountryLong("Germany");
    auto *page = h.install<CCountryPage>();

    bool cancel = false;
    // Written in small letters on purpose: the page name must be recognised in any case.
    page->processBeforeNavigate(Local + "wzuserinfo.html?p=x", cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(h.messageBoxes, QStringList());
    QCOMPARE(h.data()->getCountry(), country);
    QCOMPARE(h.data()->getCountryLong(), expectLong);
    // The page's group holds "I", the record gets "i". The small letter matters, because the load
    // of the country page takes only that one for an individual.
    QCOMPARE(h.data()->getCustomerType(), QString("i"));
    verifyContactDataStored(*h.data());
    QCOMPARE(takeNextPage(page), QString("CUserInfoPage"));
}

void TestStartPages::countryMissing() {
    HandlerHarness h;
    addCountryPage(*h.page, "select");
    // Replaces the "I" checked by the helper, so the "c" in the record must come from the page.
    h.page->check("WZForm", "customertype", {"C"});
    h.data()->setCountry("DE");
    h.data()->setCountryLong("Germany");
    auto *page = h.install<CCountryPage>();

    bool cancel = false;
    page->processBeforeNavigate(Local + "WZUserInfo.html?p=x", cancel);

    QCOMPARE(cancel, true);
    QCOMPARE(shownBoxes(h), QStringList{faultBox(MissingCountryText)});
    // With the navigation cancelled and no next handler, the wizard stays on the country page.
    QCOMPARE(page->mpNextPage, nullptr);
    // What was read before the test stays; the long name is the old one.
    QCOMPARE(h.data()->getCountry(), QString("select"));
    QCOMPARE(h.data()->getCountryLong(), QString("Germany"));
    QCOMPARE(h.data()->getCustomerType(), QString("c"));
    verifyContactDataStored(*h.data());
}

// None of these targets needs a country. The local pages are matched by name without regard to
// case or query, and an unknown target leaves the next handler null without cancelling.
void TestStartPages::countryPageOtherTargets_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expectNext");
    QTest::newRow("start page") << Local + "WZRegVol.html?p=x"
                                << "CBeginVoluntaryPage";
    QTest::newRow("start page in other case") << Local + "wzregvol.html"
                                              << "CBeginVoluntaryPage";
    QTest::newRow("processing error") << Local + "WZProcessingError.html"
                                      << "CWZProcessingErrorPage";
    QTest::newRow("no connection") << Local + "WZConnect.html?p=x"
                                   << "CConnectPage";
    QTest::newRow("back is not its business") << Local + "WZBack.html"
                                              << "null";
    QTest::newRow("a web address") << "https://www.example.com/x.html"
                                   << "null";
}

void TestStartPages::countryPageOtherTargets() {
    QFETCH(QString, url);
    QFETCH(QString, expectNext);
    HandlerHarness h;
    // Nothing is chosen on the page, so a handler that checked the country for these targets would
    // show a message box and cancel.
    addCountryPage(*h.page, "select");
    h.data()->setCountry("DE");
    auto *page = h.install<CCountryPage>();
    QSignalSpy finished(h.window.data(), &QDialog::finished);

    bool cancel = false;
    page->processBeforeNavigate(url, cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(takeNextPage(page), expectNext);
    QCOMPARE(h.messageBoxes, QStringList());
    // "DE" and the empty contact field show that the page was not read into the record at all.
    QCOMPARE(h.data()->getCountry(), QString("DE"));
    QCOMPARE(h.data()->getFormWebData(), QString());
    QCOMPARE(finished.count(), 0);
}

// A navigation can come before the page's first load has completed; the
// handler then has no controller and reads a page without fields.
void TestStartPages::askedBeforePageLoaded() {
    HandlerHarness h;
    // Built by hand and not through install(), with only the window set, so that the handler has
    // no content controller.
    auto *start = new CBeginVoluntaryPage;
    start->mpCPortalWnd = h.window;
    h.window->mpCurrentPage = start;
    bool cancel = false;
    start->processBeforeNavigate(Local + "WZCountryPage.html", cancel);
    // Without a controller there is no select to read, which counts as 0 and stores "1", as in the
    // noShow() row without a select.
    QCOMPARE(volNoShow(h), QString("1"));
    QCOMPARE(handlerClass(start->mpNextPage), QString("CCountryPage"));
    // Hands over to the country page's handler, which is then fetched from the window. The start
    // pointer is not used after this.
    h.context()->switchToNextPage(start);

    CPageHandler *country = h.window->mpCurrentPage;
    QCOMPARE(country->mpContentController, nullptr);
    h.data()->setCountry("DE");
    country->processBeforeNavigate(Local + "WZUserInfo.html", cancel);
    // The read of a page without fields replaces "DE" with an empty country. Empty is not
    // "select", so no choice counts as missing and the wizard moves on.
    QCOMPARE(h.data()->getCountry(), QString());
    QCOMPARE(cancel, false);
    QCOMPARE(takeNextPage(country), QString("CUserInfoPage"));
}

QTEST_MAIN(TestStartPages)
#include "tst_startpages.moc"
