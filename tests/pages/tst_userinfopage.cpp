/*
 * Checks what the customer-information page does around its field check: storing the typed values
 * in the record, writing the registration files, choosing the next page and filling the form from
 * the record. Most tests prepare a harness, install the page and call processBeforeNavigate, then
 * read the record, the files or the cancel flag; fill goes the other way, through
 * processDocComplete, and compares the log of writes. Several tests plant an old value in the
 * record first, so that it can be seen whether the page replaced, cleared or kept it. Every data
 * row works on a new harness.
 */
#include <QtTest>

#include "../documents/DocumentTestSupport.h"
#include "UserInfoFixture.h"
#include "pages/UserInfoPage.h"

class TestUserInfoPage : public QObject {
    Q_OBJECT
private slots:
    void passingCheckWritesAndMovesOn_data();
    void passingCheckWritesAndMovesOn();
    void failedCheckKeepsWhatWasTyped();
    void individualKeepsEarlierCompany();
    void japaneseNamePairsAreJoined_data();
    void japaneseNamePairsAreJoined();
    void selections_data();
    void selections();
    void newsAnswerReachesTheEmailDocument_data();
    void newsAnswerReachesTheEmailDocument();
    void fill_data();
    void fill();
    void otherTargets_data();
    void otherTargets();
};

// The network decides just the fail page, not the move: both rows must pass and write the same
// files.
void TestUserInfoPage::passingCheckWritesAndMovesOn_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("expectFailPage");
    QTest::newRow("network reachable") << true << "";
    QTest::newRow("network unreachable: still moves on") << false << "WZConfirm.html";
}

void TestUserInfoPage::passingCheckWritesAndMovesOn() {
    QFETCH(bool, online);
    QFETCH(QString, expectFailPage);
    HandlerHarness h;
    if (online)
        h.goOnline();
    prepare(h, "US", true, {});
    // A value that neither row expects. Online it has to be cleared and offline replaced by the
    // confirmation page, so a page that left it alone would fail both rows.
    h.data()->setConnectFailPage("WZUserInfo.html");
    auto *page = h.install<CUserInfoPage>();

    bool cancel = false;
    page->processBeforeNavigate(ConfirmUrl, cancel);

    QCOMPARE(cancel, false);
    QCOMPARE(h.messageBoxes, QStringList());
    // The probe must run in both rows; offline it is the failing probe that leads to the fail
    // page.
    QVERIFY(h.probeCount > 0);
    QCOMPARE(h.data()->getConnectFailPage(), expectFailPage);
    QVERIFY(QFile::exists(h.scriptPath()));
    QVERIFY(QFile::exists(h.regEmailPath()));
    QVERIFY(QFile::exists(h.regInfoPath()));
    QCOMPARE(takeNextPage(page), QString("CConfirmInfoPage"));
}

// Shows that values are stored even though the check refuses the page. The city "***" causes the
// refusal and is itself kept, so the user's input is not lost. Blanks around a text are dropped on
// the way: " Acme Corp " becomes "Acme Corp".
void TestUserInfoPage::failedCheckKeepsWhatWasTyped() {
    HandlerHarness h;
    prepare(h, "US", true,
            {{"comp", " Acme Corp "},
             {"fname", "  John "},
             {"city", "***"},
             {"phoneext", " 12 "},
             {"faxarea", "217"},
             {"faxnumber", "5550000"}});
    auto *page = h.install<CUserInfoPage>();
    bool cancel = false;
    page->processBeforeNavigate(ConfirmUrl, cancel);
    QCOMPARE(cancel, true);
    QCOMPARE(h.messageBoxes.size(), 1);

    const CInternalData &d = *h.data();
    QCOMPARE(d.getComp(), QString("Acme Corp"));
    QCOMPARE(d.getDept(), QString("Sales"));
    QCOMPARE(d.getAdd1(), QString("1 Main Street"));
    QCOMPARE(d.getAdd2(), QString("Suite 5"));
    QCOMPARE(d.getAdd3(), QString("Building B"));
    QCOMPARE(d.getCity(), QString("***"));
    QCOMPARE(d.getState(), QString("IL"));
    QCOMPARE(d.getStateLong(), QString("Illinois"));
    QCOMPARE(d.getZip(), QString("62701"));
    QCOMPARE(d.getSal(), QString("Mr"));
    QCOMPARE(d.getSalLong(), QString("Mr."));
    QCOMPARE(d.getFName(), QString("John"));
    QCOMPARE(d.getLName(), QString("Smith"));
    QCOMPARE(d.getAppUsage(), QString("01"));
    QCOMPARE(d.getAppUsageLong(), QString("Design"));
    QCOMPARE(d.getEmail(), QString("john.smith@acme.com"));
    // The record joins the parts as area, hyphen, number and then "x" with the extension. The
    // typed " 12 " arrives trimmed; the fax below has no extension and gets no "x".
    QCOMPARE(d.getFormattedPhone(), QString("217-5551234x12"));
    QCOMPARE(d.getFormattedFax(), QString("217-5550000"));
    QCOMPARE(d.getNoMail(), QString("1"));
}

// For an individual the company fields on the page are not stored, so the earlier values survive
// although the page holds other ones. The stored city proves that the rest of the page was taken
// over in the same call.
void TestUserInfoPage::individualKeepsEarlierCompany() {
    HandlerHarness h;
    prepare(h, "US", false, {{"comp", "New Co"}, {"compkat", "ニュー"}, {"city", "***"}});
    h.data()->setComp("Old Co");
    h.data()->setCompKat("オールド");
    auto *page = h.install<CUserInfoPage>();
    bool cancel = false;
    page->processBeforeNavigate(ConfirmUrl, cancel);
    QCOMPARE(cancel, true);
    QCOMPARE(h.data()->getComp(), QString("Old Co"));
    QCOMPARE(h.data()->getCompKat(), QString("オールド"));
    QCOMPARE(h.data()->getCity(), QString("***"));
}

// In Japan the page has two fields for each name while the record holds one text, joined with a
// blank. With an empty second field no blank is left at the end.
void TestUserInfoPage::japaneseNamePairsAreJoined_data() {
    QTest::addColumn<QVariantMap>("overrides");
    QTest::addColumn<QString>("expectFName");
    QTest::addColumn<QString>("expectLName");
    QTest::newRow("both pairs") << QVariantMap{} << "山田 太郎"
                                << "ヤマダ タロウ";
    QTest::newRow("second fields empty") << QVariantMap{{"fname1", ""}, {"lname1", ""}} << "山田"
                                         << "ヤマダ";
    // The joined " 太郎" loses its leading blank in the record's trimming setter.
    QTest::newRow("first fields empty") << QVariantMap{{"fname", ""}, {"lname", ""}} << "太郎"
                                        << "タロウ";
}

// The cancel flag is not compared, because the rows with empty name fields are refused. The names
// are stored either way, which is what counts here.
void TestUserInfoPage::japaneseNamePairsAreJoined() {
    QFETCH(QVariantMap, overrides);
    QFETCH(QString, expectFName);
    QFETCH(QString, expectLName);
    HandlerHarness h;
    prepare(h, "JP", false, overrides);
    auto *page = h.install<CUserInfoPage>();
    bool cancel = false;
    page->processBeforeNavigate(ConfirmUrl, cancel);
    QCOMPARE(h.data()->getFName(), expectFName);
    QCOMPARE(h.data()->getLName(), expectLName);
    takeNextPage(page);
}

void TestUserInfoPage::selections_data() {
    QTest::addColumn<QVariantMap>("overrides");
    QTest::addColumn<QString>("expectSalLong");
    QTest::addColumn<QString>("expectUsage");
    QTest::addColumn<QString>("expectUsageLong");
    QTest::newRow("chosen entries") << QVariantMap{} << "Mr."
                                    << "01"
                                    << "Design";
    // The first usage entry keeps its code "00" but gives no text, so code and text have to be
    // looked at separately. With the list missing, in the next row, the code is empty as well.
    QTest::newRow("first entries say nothing")
        << QVariantMap{{"@sal", "0"}, {"@appusage", "0"}} << ""
        << "00"
        << "";
    QTest::newRow("lists missing") << QVariantMap{{"@sal", "-"}, {"@appusage", "-"}} << ""
                                   << ""
                                   << "";
}

void TestUserInfoPage::selections() {
    QFETCH(QVariantMap, overrides);
    QFETCH(QString, expectSalLong);
    QFETCH(QString, expectUsage);
    QFETCH(QString, expectUsageLong);
    HandlerHarness h;
    prepare(h, "US", true, overrides);
    auto *page = h.install<CUserInfoPage>();
    bool cancel = false;
    page->processBeforeNavigate(ConfirmUrl, cancel);
    // Neither the salutation nor the usage is required, so all three rows pass the check.
    QCOMPARE(cancel, false);
    QCOMPARE(h.data()->getSalLong(), expectSalLong);
    QCOMPARE(h.data()->getAppUsage(), expectUsage);
    QCOMPARE(h.data()->getAppUsageLong(), expectUsageLong);
    takeNextPage(page);
}

void TestUserInfoPage::newsAnswerReachesTheEmailDocument_data() {
    QTest::addColumn<QString>("checked");      // the checked "mq1" button, "" for none
    QTest::addColumn<bool>("questionLeftOut"); // the host's no-marketing flag
    QTest::addColumn<QString>("expectAnswer"); // kept in the record
    QTest::addColumn<QString>("expectNoMail"); // the e-mail document's <nomail>
    QTest::newRow("yes") << "0" << false << "0"
                         << "0";
    QTest::newRow("no") << "1" << false << "1"
                        << "1";
    QTest::newRow("not answered") << "" << false << ""
                                  << "1";
    // The button is checked, yet the host's flag wins: the answer is not kept and the document
    // says "1".
    QTest::newRow("question left out by the host") << "0" << true << ""
                                                   << "1";
    // Button "2" exists just in this test's group. Its value is treated like no answer and is not
    // stored.
    QTest::newRow("a value the page does not offer") << "2" << false << ""
                                                     << "1";
}

// A "no", and any question without an answer, never goes out as consent;
// the answer does not touch the host's flag.
void TestUserInfoPage::newsAnswerReachesTheEmailDocument() {
    QFETCH(QString, checked);
    QFETCH(bool, questionLeftOut);
    QFETCH(QString, expectAnswer);
    QFETCH(QString, expectNoMail);
    HandlerHarness h;
    prepare(h, "US", true, {});
    // Adds the third button so that the row with the unknown value can check it.
    h.page->addGroup("WZForm", "mq1", {"0", "1", "2"});
    h.page->check("WZForm", "mq1", {checked});
    h.context()->setNoMarketingQuestion(questionLeftOut);
    // Plants an earlier consent. The rows that expect an empty answer then prove that the page
    // clears it and does not let it reach the document.
    h.data()->setNoMail("0");
    auto *page = h.install<CUserInfoPage>();
    bool cancel = false;
    page->processBeforeNavigate(ConfirmUrl, cancel);
    QCOMPARE(cancel, false);
    QCOMPARE(h.data()->getNoMail(), expectAnswer);
    QCOMPARE(h.context()->isNoMarketingQuestion(), questionLeftOut);
    QString error;
    // Reads the answer back from the written file, since record and document differ when there is
    // no answer: the record holds an empty text, the document "1".
    const QMap<QString, QString> xml =
        wzdoc::xmlElements(wzdoc::readBytes(h.regEmailPath()), "registration", &error);
    QCOMPARE(error, QString());
    // The fallback "absent" keeps a missing element apart from one that is present but empty.
    QCOMPARE(xml.value("nomail", "absent"), expectNoMail);
    takeNextPage(page);
}

// The expected log is put together from a company part, the shared address, a name part and the
// shared tail. The country and the record change just the company and name parts.
void TestUserInfoPage::fill_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("lname");
    QTest::addColumn<QString>("comp");
    QTest::addColumn<QStringList>("expectLog"); // the writes, in order

    // Empty values are written too, as with the telephone extension, so a field cannot keep an
    // older text. The news answer comes last.
    const QStringList tail{"setValue WZForm/email=a@b.com",
                           "setValue WZForm/phonearea=217",
                           "setValue WZForm/phonenumber=5551234",
                           "setValue WZForm/phoneext=",
                           "setValue WZForm/faxarea=",
                           "setValue WZForm/faxnumber=",
                           "setValue WZForm/faxext=9",
                           "setChecked WZForm/mq1=1"};
    const QStringList address{"setValue WZForm/add1=Main St", "setValue WZForm/add2=",
                              "setValue WZForm/add3=",        "setValue WZForm/city=Springfield",
                              "setSelect WZForm/state=IL",    "setValue WZForm/zip=62701",
                              "setSelect WZForm/sal=Mr"};
    QTest::newRow("outside Japan")
        << "US"
        << "Ann"
        << "Lee"
        << "Acme"
        << QStringList{"setValue WZForm/comp=Acme"} + address +
               QStringList{"setValue WZForm/fname=Ann", "setValue WZForm/lname=Lee"} + tail;
    // The host's company and names step in where the record is empty. The other rows use the same
    // host texts and show that a filled record takes precedence.
    QTest::newRow("empty record: the host's texts")
        << "US"
        << ""
        << ""
        << ""
        << QStringList{"setValue WZForm/comp=HostCo"} + address +
               QStringList{"setValue WZForm/fname=Hank", "setValue WZForm/lname=Hill"} + tail;
    // The split is at the first blank, so "山田 太郎 次" gives "山田" and "太郎 次"; later blanks stay in
    // the second field. It is the reverse of the joining done when the page is stored.
    QTest::newRow("Japan: pairs split at the first blank")
        << "JP"
        << "山田 太郎 次"
        << "ヤマダ タロウ"
        << "Acme"
        << QStringList{"setValue WZForm/comp=Acme", "setValue WZForm/compkat=アクメ"} + address +
               QStringList{"setValue WZForm/fname=山田", "setValue WZForm/fname1=太郎 次",
                           "setValue WZForm/lname=ヤマダ", "setValue WZForm/lname1=タロウ"} +
               tail;
    // Lower case gets neither the kana company nor the split, so the joined name goes whole into
    // one field.
    QTest::newRow("jp in lower case fills as outside Japan")
        << "jp"
        << "山田 太郎"
        << "ヤマダ タロウ"
        << "Acme"
        << QStringList{"setValue WZForm/comp=Acme"} + address +
               QStringList{"setValue WZForm/fname=山田 太郎",
                           "setValue WZForm/lname=ヤマダ タロウ"} +
               tail;
}

// Loads the record and the host's texts, reports the document as complete and compares the writes
// with the expected list, including their order.
void TestUserInfoPage::fill() {
    QFETCH(QString, country);
    QFETCH(QString, fname);
    QFETCH(QString, lname);
    QFETCH(QString, comp);
    QFETCH(QStringList, expectLog);
    HandlerHarness h;
    CInternalData &d = *h.data();
    h.context()->setUserCompany("HostCo");
    h.context()->setUserFirstName("Hank");
    h.context()->setUserLastName("Hill");
    d.setCountry(country);
    d.setComp(comp);
    d.setCompKat("アクメ");
    // The expected logs hold no write for the department or the usage set here, so a page that
    // began to fill them would fail these rows.
    d.setDept("Sales");
    d.setAdd1("Main St");
    d.setCity("Springfield");
    d.setState("IL");
    d.setZip("62701");
    d.setSal("Mr");
    d.setFName(fname);
    d.setLName(lname);
    d.setAppUsage("01");
    d.setEmail("a@b.com");
    d.setPhoneParts("217", "5551234", "");
    d.setFaxParts("", "", "9");
    // The answer to the news question, given earlier in the run.
    d.setNoMail("1");
    // Set beforehand so that the last comparison can show that completing the document clears it.
    d.setConnectFailPage("WZConfirm.html");

    h.install<CUserInfoPage>()->processDocComplete(ConfirmUrl);

    QCOMPARE(h.page->log, expectLog);
    QCOMPARE(d.getConnectFailPage(), QString());
}

// The second column holds a page name, "null" for no next page, or the marker "check" for a target
// that must start the field check.
void TestUserInfoPage::otherTargets_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expectNext");
    QTest::newRow("back to the country page") << "file:///r/Webdepot/wzcountrypage.html?p=x"
                                              << "CCountryPage";
    // The file name is matched without regard to case.
    QTest::newRow("confirmation page in other case is checked")
        << "file:///r/Webdepot/wzCONFIRM.html?p=x"
        << "check";
    QTest::newRow("another page") << "file:///r/Webdepot/WZRegVol.html"
                                  << "null";
    QTest::newRow("a web address") << "https://www.example.com/WZConfirm.htm"
                                   << "null";
}

// Only the confirmation page is checked; going back stores nothing.
void TestUserInfoPage::otherTargets() {
    QFETCH(QString, url);
    QFETCH(QString, expectNext);
    HandlerHarness h;
    // The empty first name makes the page fail if it is checked, so a box and a set cancel flag
    // reveal whether the check ran.
    prepare(h, "US", true, {{"fname", ""}});
    h.data()->setFName("Earlier");
    auto *page = h.install<CUserInfoPage>();
    bool cancel = false;
    page->processBeforeNavigate(url, cancel);
    const bool checked = expectNext == "check";
    QCOMPARE(cancel, checked);
    QCOMPARE(h.messageBoxes.size(), checked ? 1 : 0);
    // When the check runs, the empty field replaces "Earlier" although the page is refused. For
    // the other targets the record must stay as it was.
    QCOMPARE(h.data()->getFName(), checked ? QString() : QString("Earlier"));
    QCOMPARE(takeNextPage(page), checked ? QString("null") : expectNext);
}

// Provides main; the include below brings in the moc code for the class declared in this source
// file.
QTEST_MAIN(TestUserInfoPage)
#include "tst_userinfopage.moc"
