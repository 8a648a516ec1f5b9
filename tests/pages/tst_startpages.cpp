#include <QtTest>

#include "PageHandlerHarness.h"

namespace {

const QString Local = QStringLiteral("file:///res/en-US/Webdepot/");

const QString MissingCountryText =
    QStringLiteral("Please enter information in the required fields:\n\n\tSelect country\n");

} // namespace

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
    QTest::newRow("empty language keeps the record's") << ""
                                                       << "fr";
}

void TestStartPages::startPageLoad() {
    QFETCH(QString, pageLang);
    QFETCH(QString, expectedLang);
    PageHandlerHarness h;
    h.data()->setProdLang("fr");
    h.data()->setConnectFailPage("WZConfirm.html");
    h.data()->setVolNoShow("1");
    h.page()->values["WZForm/prodlang"] = pageLang;

    h.install<CBeginVoluntaryPage>()->processDocComplete(Local + "WZRegVol.html?p=x");

    QCOMPARE(h.data()->getProdLang(), expectedLang);
    QCOMPARE(h.data()->getConnectFailPage(), QString());
    QCOMPARE(h.volNoShow(), QString("0"));
    QVERIFY(QFile::exists(h.varInputFile()));
}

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
    PageHandlerHarness h;
    if (hasSelect)
        h.page()->addSelect("WZForm", "noshow", {{value, "Do not show"}});
    auto *start = h.install<CBeginVoluntaryPage>();
    // The page's own load writes "0" first; the way to the country page decides.
    start->processDocComplete(Local + "WZRegVol.html?p=x");
    QCOMPARE(h.volNoShow(), QString("0"));
    h.data()->setVolNoShow(expected == "1" ? "0" : "1");

    bool cancel = false;
    start->processBeforeNavigate(Local + "WZCountryPage.html?p=x", cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(h.volNoShow(), expected);
    QCOMPARE(kindOf(start->mpNextPage), QString("CCountryPage"));
    h.takeNext(start);
    QCOMPARE(kindOf(h.window->mpCurrentPage), QString("CCountryPage"));
}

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
    QTest::newRow("back closes with result 0") << Local + "WZBack.html" << false << true << ""
                                               << false << QStringList() << QList<int>{0} << "0";
    QTest::newRow("back in other case") << Local + "wzBACK.html" << false << true << "" << false
                                        << QStringList() << QList<int>{0} << "0";
    QTest::newRow("country page in other case")
        << Local + "wzcountrypage.html?p=x" << false << false << "CCountryPage" << false
        << QStringList() << QList<int>() << "1";
    QTest::newRow("start address reachable")
        << start << true << false << "CDynamicPage" << true << QStringList() << QList<int>() << "0";
    QTest::newRow("start address in other case")
        << start.toUpper() << true << false << "CDynamicPage" << true << QStringList()
        << QList<int>() << "0";
    QTest::newRow("start address unreachable")
        << start << false << false << "CConnectPage" << true << QStringList{"WZConnect.html"}
        << QList<int>() << "0";
    QTest::newRow("start address with a query is not it")
        << start + "?x=1" << true << false << "" << false << QStringList() << QList<int>() << "0";
    QTest::newRow("another web address") << "https://www.example.com/page.html" << true << false
                                         << "" << false << QStringList() << QList<int>() << "0";
    QTest::newRow("the start page itself") << Local + "WZRegVol.html?p=x" << true << false << ""
                                           << false << QStringList() << QList<int>() << "0";
    QTest::newRow("another local page") << Local + "WZUserInfo.html?p=x" << true << false << ""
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
    PageHandlerHarness h;
    if (online)
        h.online();
    h.data()->setVolNoShow("0");
    auto *start = h.install<CBeginVoluntaryPage>();

    bool cancel = false;
    start->processBeforeNavigate(url, cancel);

    QCOMPARE(cancel, expectCancel);
    QCOMPARE(kindOf(start->mpNextPage), expectNext);
    QCOMPARE(h.probed(), expectProbe);
    QStringList loads;
    for (const QString &navigation : h.browser->navigations) {
        QVERIFY2(navigation.endsWith("?p=PARAM"), qPrintable(navigation));
        loads.append(getPageName(navigation));
    }
    QCOMPARE(loads, expectLoads);
    QCOMPARE(h.finished, expectFinished);
    QCOMPARE(h.volNoShow(), expectNoShow);
    h.takeNext(start);
}

// Loading the no-connection page can come back into the routing before the
// load returns, and the routing then replaces and deletes the start page's
// handler; the handler must not touch itself afterwards (seen under ASan).
void TestStartPages::failedProbeLoadsConnectPageLast() {
    PageHandlerHarness h;
    h.browser->raiseBeforeNavigate = true;
    QStringList routed;
    QObject::connect(h.browser, &CBrowserWidget::sigBeforeNavigate2,
                     [&h, &routed](QString url, bool &cancel) {
                         CPageHandler *current = h.window->mpCurrentPage;
                         routed.append(kindOf(current));
                         current->processBeforeNavigate(url, cancel);
                         h.takeNext(h.window->mpCurrentPage);
                     });
    auto *start = h.install<CBeginVoluntaryPage>();
    const int controllers = FakeContentController::liveCount();

    bool cancel = false;
    start->processBeforeNavigate(CInternalData::defaultEregURL(), cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(routed, QStringList{"CBeginVoluntaryPage"});
    QCOMPARE(kindOf(h.window->mpCurrentPage), QString("CConnectPage"));
    QCOMPARE(FakeContentController::liveCount(), controllers - 1);
    QCOMPARE(h.browser->navigations.size(), 1);
    QCOMPARE(getPageName(h.browser->navigations.first()), QString("WZConnect.html"));
}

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
    PageHandlerHarness h;
    h.page()->addSelect("WZForm", "country",
                        {{"select", "Select"}, {"DE", "Germany"}, {"US", "United States"}});
    h.data()->setCountry(country);
    h.data()->setCustomerType(customerType);

    h.install<CCountryPage>()->processDocComplete(Local + "WZCountryPage.html?p=x");

    QCOMPARE(h.page()->selected("WZForm", "country"), expectSelected);
    QVERIFY(h.page()->log.contains("setSelect WZForm/country=" + country));
    QVERIFY2(h.page()->log.contains("setSelect WZForm/customertype=" + expectType),
             qPrintable(h.page()->log.join('\n')));
}

namespace {
void addCountryPage(FakePage &page, const QString &country) {
    page.addSelect("WZForm", "country",
                   {{"select", "Select"}, {"SELECT", "Other"}, {"US", "United States"}});
    page.selects["WZForm/country"].options[0].selected = false;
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
    page.values["WZForm/formStPrRegData"] = "State: or Province:";
    page.values["WZForm/formHasZipPostalField"] = "FALSE";
}

void verifyContactDataStored(const CInternalData &data) {
    QCOMPARE(data.getFormWebData(), QString("www.morvane.example"));
    QCOMPARE(data.getFormEmailData(), QString("reg@morvane.example"));
    QCOMPARE(data.getFormFaxData(), QString("+1 555 0100"));
    QCOMPARE(data.getFormMailData(), QString("PO Box 1"));
    QCOMPARE(data.getFormMailDataRegister(), QString("PO Box 2"));
    QCOMPARE(data.getFormCallData(), QString("+1 555 0101"));
    QCOMPARE(data.getFormStPrRegData(), QString("State: or Province"));
    QCOMPARE(data.getFormHasZipPostalField(), false);
}
} // namespace

void TestStartPages::countryChosen_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expectLong");
    QTest::newRow("a country") << "US"
                               << "United States";
    QTest::newRow("SELECT in capitals is a country") << "SELECT"
                                                     << "Other";
}

void TestStartPages::countryChosen() {
    QFETCH(QString, country);
    QFETCH(QString, expectLong);
    PageHandlerHarness h;
    MessageBoxAnswerer boxes;
    addCountryPage(*h.page(), country);
    h.data()->setCountryLong("Germany");
    auto *page = h.install<CCountryPage>();

    bool cancel = false;
    page->processBeforeNavigate(Local + "wzuserinfo.html?p=x", cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(h.data()->getCountry(), country);
    QCOMPARE(h.data()->getCountryLong(), expectLong);
    QCOMPARE(h.data()->getCustomerType(), QString("i"));
    verifyContactDataStored(*h.data());
    QCOMPARE(kindOf(page->mpNextPage), QString("CUserInfoPage"));
    h.takeNext(page);
}

void TestStartPages::countryMissing() {
    PageHandlerHarness h;
    MessageBoxAnswerer boxes;
    addCountryPage(*h.page(), "select");
    h.page()->check("WZForm", "customertype", {"C"});
    h.data()->setCountry("DE");
    h.data()->setCountryLong("Germany");
    auto *page = h.install<CCountryPage>();

    bool cancel = false;
    page->processBeforeNavigate(Local + "WZUserInfo.html?p=x", cancel);

    QCOMPARE(cancel, true);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QString("Morvane Pellomar"));
    QCOMPARE(boxes.boxes[0].text, MissingCountryText);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(page->mpNextPage, nullptr);
    // What was read before the test stays; the long name is the old one.
    QCOMPARE(h.data()->getCountry(), QString("select"));
    QCOMPARE(h.data()->getCountryLong(), QString("Germany"));
    QCOMPARE(h.data()->getCustomerType(), QString("c"));
    verifyContactDataStored(*h.data());
}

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
                                              << "";
    QTest::newRow("a web address") << "https://www.example.com/x.html"
                                   << "";
}

void TestStartPages::countryPageOtherTargets() {
    QFETCH(QString, url);
    QFETCH(QString, expectNext);
    PageHandlerHarness h;
    MessageBoxAnswerer boxes;
    addCountryPage(*h.page(), "select");
    h.data()->setCountry("DE");
    auto *page = h.install<CCountryPage>();

    bool cancel = false;
    page->processBeforeNavigate(url, cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(kindOf(page->mpNextPage), expectNext);
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(h.data()->getCountry(), QString("DE"));
    QCOMPARE(h.data()->getFormWebData(), QString());
    QCOMPARE(h.finished, QList<int>());
    h.takeNext(page);
}

// A navigation can come before the page's first load has completed; the
// handler then has no controller and reads a page without fields.
void TestStartPages::askedBeforePageLoaded() {
    PageHandlerHarness h;
    MessageBoxAnswerer boxes;
    auto *start = new CBeginVoluntaryPage;
    start->mpCPortalWnd = h.window;
    h.window->mpCurrentPage = start;
    bool cancel = false;
    start->processBeforeNavigate(Local + "WZCountryPage.html", cancel);
    QCOMPARE(h.volNoShow(), QString("1"));
    QCOMPARE(kindOf(start->mpNextPage), QString("CCountryPage"));
    h.takeNext(start);

    CPageHandler *country = h.window->mpCurrentPage;
    QCOMPARE(country->mpContentController, nullptr);
    h.data()->setCountry("DE");
    country->processBeforeNavigate(Local + "WZUserInfo.html", cancel);
    QCOMPARE(h.data()->getCountry(), QString());
    QCOMPARE(cancel, false);
    QCOMPARE(kindOf(country->mpNextPage), QString("CUserInfoPage"));
    h.takeNext(country);
}

QTEST_MAIN(TestStartPages)
#include "tst_startpages.moc"
