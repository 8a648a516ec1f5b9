/*
 * Runs a page handler for the registration service's replies against a fake web page and checks
 * what it leaves behind. The tests that read a page fill in its fields, seed the data record with
 * recognisable old values, then let the handler read the form directly or go through a finished
 * load. Others hand it a navigation, alone or after such a load. The outcome is read back from the
 * record, the generated files, the recorded navigations and the window. The page type kept in the
 * record links the steps: reading a reply changes it, and it then decides which page is loaded and
 * whether a later navigation restarts or finishes the wizard. Most tests take their cases from a
 * table of rows, and a new harness is built for every row.
 */
#include <QtTest>

#include "HandlerHarness.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "core/BrowserWidget.h"
#include "pages/ServerPages.h"

namespace {
// "form/field=value" entries of a fake page.
void fill(FakePage &page, const QStringList &fields) {
    // The cut is made at the first equals sign and blanks are kept, so "eRegForm/error= 12" stores
    // the key "eRegForm/error" with the value " 12". An entry that ends in the sign stores an
    // empty value under an existing key, which is how rows tell an empty field from one that is
    // not on the page. A key may have nothing before the slash, as in "/error=33".
    for (const QString &entry : fields) {
        const int equals = entry.indexOf(QLatin1Char('='));
        page.values.insert(entry.left(equals), entry.mid(equals + 1));
    }
}

QString serverUrl() {
    return CInternalData::defaultEregURL();
}

// A page on the web that is not the start URL; the restart tests rely on that difference. It holds
// "://", so the tests that accept both kinds of target pass it on unchanged instead of turning it
// into a local page.
const QString Next = QStringLiteral("https://ereg.morvane.com/prodreg/pellomar/next.action");
} // namespace

// QTest finds the tests through the meta-object: a function that is not declared under private
// slots is not run. A table belongs to its test by name alone, the test's name plus "_data", so
// both have to be renamed together.
class TestServerPages : public QObject {
    Q_OBJECT
private slots:
    void reply_data();
    void reply();
    void noController();
    void errorPageShows_data();
    void errorPageShows();
    void finalPageKeepsWhatIsNotSent_data();
    void finalPageKeepsWhatIsNotSent();
    void customerRecordOnlyWhenSent_data();
    void customerRecordOnlyWhenSent();
    void customerRecordNames_data();
    void customerRecordNames();
    void customerRecordFields();
    void plainPageCustomerId_data();
    void plainPageCustomerId();
    void debugDump_data();
    void debugDump();
    void pageChosenOnLoad_data();
    void pageChosenOnLoad();
    void localPagesAreNotRead();
    void navigation_data();
    void navigation();
    void timeoutRestartsOnTheNextNavigation_data();
    void timeoutRestartsOnTheNextNavigation();
    void loadReplacesTheHandlerInsideTheCall_data();
    void loadReplacesTheHandlerInsideTheCall();
};

// The rows cover three kinds of page. A dynamic page belongs to an exchange under way and carries
// a page type; a final page has dynamic=FALSE, or is read as final because of the flag, and
// carries an error number; a plain page has no eRegForm fields. The page types show up as numbers:
// 0 at the start, 1 after a final answer, 2 PASSIVE, 4 CLOSE, 5 FAILURE, 6 TIMEOUT, 7 RESEND.
void TestServerPages::reply_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("noDynamic");
    QTest::addColumn<int>("typeBefore");
    // Unsigned, because rows below expect numbers above 2147483647. QTest checks the type of each
    // cell against its column, so the values in the rows need the u suffix; a plain 0 would be an
    // int and stop the test.
    QTest::addColumn<uint>("error");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("subError");

    // These two must equal the values that reply() seeds. A row that expects one of them says the
    // read left the field alone; a row that expects "" says the read emptied it.
    const QString oldSession = QStringLiteral("S-OLD");
    const QString oldSub = QStringLiteral("SUB-OLD");
    const QStringList dyn = {QStringLiteral("eRegForm/dynamic=TRUE")};

    // The expected 0 is a real change, since reply() seeds error 7 before the read. The session is
    // taken from the page, while the old sub-code stays because no error was found.
    QTest::newRow("dynamic PASSIVE")
        << (dyn + QStringList{"eRegForm/pagetype=PASSIVE", "eRegForm/session_ID=S1"}) << false << 0
        << 0u << 2 << "S1" << oldSub;
    // The page type is matched without regard to case. The session is overwritten even though the
    // page does not send one, so a dynamic page without session_ID empties the stored session.
    QTest::newRow("dynamic close in lower case")
        << (dyn + QStringList{"eRegForm/pagetype=close"}) << false << 0 << 0u << 4 << "" << oldSub;
    // FAILURE and TIMEOUT carry no number of their own and are recorded as 15. The old sub-code is
    // dropped with it, as it belonged to a different error.
    QTest::newRow("dynamic FAILURE counts as 15")
        << (dyn + QStringList{"eRegForm/pagetype=Failure"}) << false << 2 << 15u << 5 << ""
        << "";
    QTest::newRow("dynamic TIMEOUT counts as 15")
        << (dyn + QStringList{"eRegForm/pagetype=TIMEOUT"}) << false << 2 << 15u << 6 << ""
        << "";
    QTest::newRow("dynamic RESEND")
        << (dyn + QStringList{"eRegForm/pagetype=RESEND"}) << false << 2 << 0u << 7 << "" << oldSub;
    QTest::newRow("dynamic empty page type keeps 0")
        << (dyn + QStringList{"eRegForm/pagetype="}) << false << 0 << 0u << 0 << "" << oldSub;
    QTest::newRow("dynamic unknown page type keeps 1")
        << (dyn + QStringList{"eRegForm/pagetype=ACTIVE"}) << false << 1 << 0u << 1 << "" << oldSub;
    // The error follows the type that is in force after the read, not the word on the page: ACTIVE
    // is unknown, the type stays 5, and 5 gives 15 again. The same word with type 1 before gives 0
    // in the row above.
    QTest::newRow("dynamic unknown page type keeps FAILURE")
        << (dyn + QStringList{"eRegForm/pagetype=ACTIVE"}) << false << 5 << 15u << 5 << ""
        << "";
    QTest::newRow("dynamic error fields are not read")
        << (dyn +
            QStringList{"eRegForm/pagetype=PASSIVE", "eRegForm/error=44", "eRegForm/suberror=9"})
        << false << 0 << 0u << 2 << "" << oldSub;
    // Leaving the field out has the same effect as TRUE: the page type is read and error=44 is
    // ignored.
    QTest::newRow("missing dynamic counts as dynamic")
        << QStringList{"eRegForm/pagetype=PASSIVE", "eRegForm/error=44"} << false << 0 << 0u << 2
        << "" << oldSub;
    // 901 stands for "no usable answer" in these rows. The type still becomes 1, as the page was a
    // final one, and the session is untouched, in contrast to a dynamic page.
    QTest::newRow("final empty error is no answer")
        << QStringList{"eRegForm/dynamic=FALSE", "eRegForm/error="} << false << 0 << 901u << 1
        << oldSession << "";
    QTest::newRow("final false in lower case, error 0")
        << QStringList{"eRegForm/dynamic=false", "eRegForm/error=0"} << false << 2 << 0u << 1
        << oldSession << oldSub;
    QTest::newRow("final error x12 is no answer")
        << QStringList{"eRegForm/dynamic=FALSE", "eRegForm/error=x12"} << false << 0 << 901u << 1
        << oldSession << "";
    QTest::newRow("final service error with sub-code")
        << QStringList{"eRegForm/dynamic=FALSE", "eRegForm/error=12", "eRegForm/suberror=3"}
        << false << 2 << 12u << 1 << oldSession << "3";
    QTest::newRow("final page ignores page type and session")
        << QStringList{"eRegForm/dynamic=FALSE", "eRegForm/error=0", "eRegForm/pagetype=PASSIVE",
                       "eRegForm/session_ID=S2"}
        << false << 0 << 0u << 1 << oldSession << oldSub;
    // The flag wins over dynamic=TRUE: PASSIVE is ignored, the error field is read, and the type
    // becomes 1.
    QTest::newRow("no-dynamic flag reads a dynamic page as final")
        << (dyn + QStringList{"eRegForm/pagetype=PASSIVE", "eRegForm/error=7"}) << true << 0 << 7u
        << 1 << oldSession << oldSub;
    QTest::newRow("no-dynamic flag, empty error")
        << QStringList{"eRegForm/pagetype=PASSIVE"} << true << 0 << 901u << 1 << oldSession << "";
    // What a plain page means depends on the type before it. With 0 or 1 no exchange is open, so a
    // page without an error gives 901 and the type stays. With 2 or 7 the service broke off an
    // exchange, so the same page gives 15 and the type becomes 5.
    QTest::newRow("plain page at the start is no answer")
        << QStringList{"body/other=1"} << false << 0 << 901u << 0 << oldSession << "";
    QTest::newRow("plain page after a final answer is no answer")
        << QStringList{} << false << 1 << 901u << 1 << oldSession << "";
    QTest::newRow("plain page in an exchange is a failure")
        << QStringList{} << false << 2 << 15u << 5 << oldSession << "";
    QTest::newRow("plain page after RESEND is a failure")
        << QStringList{} << false << 7 << 15u << 5 << oldSession << "";
    // A number sent on the plain page replaces the default 15, but the type still becomes 5
    // because the exchange has ended. The error is found both without a form name, as here, and
    // under "body", as in the next row.
    QTest::newRow("plain page with the service's error")
        << QStringList{"/error=33", "/suberror=4"} << false << 2 << 33u << 5 << oldSession << "4";
    QTest::newRow("plain page error at the start")
        << QStringList{"body/error=1012"} << false << 0 << 1012u << 0 << oldSession << oldSub;

    // The number as the service wrote it: unsigned 32-bit decimal, or no answer.
    const QStringList final = {QStringLiteral("eRegForm/dynamic=FALSE")};
    // Builds a final page whose error field holds exactly the given text, blanks and signs
    // included, so that a row differs from its neighbours in the number alone.
    const auto finalError = [&final](const char *error) {
        return final + QStringList{QStringLiteral("eRegForm/error=") + QLatin1String(error)};
    };
    QTest::newRow("3000000000 is read unsigned")
        << finalError("3000000000") << false << 0 << 3000000000u << 1 << oldSession << oldSub;
    QTest::newRow("4294967295 is read unsigned")
        << finalError("4294967295") << false << 0 << 4294967295u << 1 << oldSession << oldSub;
    QTest::newRow("leading zeros")
        << finalError("0012") << false << 0 << 12u << 1 << oldSession << oldSub;
    QTest::newRow("blanks around the digits")
        << finalError(" 12\t") << false << 0 << 12u << 1 << oldSession << oldSub;
    // One more than the largest 32-bit value. Cut down to 32 bits it would be 0, which is the
    // number for success, so a range check has to come before any narrowing. In the next row
    // 99999999999 would turn into 1215752191 in the same way.
    QTest::newRow("4294967296 is no answer")
        << finalError("4294967296") << false << 0 << 901u << 1 << oldSession << "";
    QTest::newRow("99999999999 is no answer")
        << finalError("99999999999") << false << 0 << 901u << 1 << oldSession << "";
    // A conversion that accepts a sign would turn this into 4294967295, which is a valid number
    // two groups further up. Only digits count, with blanks allowed around them but not between
    // them.
    QTest::newRow("-1 is no answer")
        << finalError("-1") << false << 0 << 901u << 1 << oldSession << "";
    QTest::newRow("+12 is no answer")
        << finalError("+12") << false << 0 << 901u << 1 << oldSession << "";
    QTest::newRow("1 2 is no answer")
        << finalError("1 2") << false << 0 << 901u << 1 << oldSession << "";
    QTest::newRow("12x is no answer")
        << finalError("12x") << false << 0 << 901u << 1 << oldSession << "";
    QTest::newRow("hexadecimal is no answer")
        << finalError("0x1F") << false << 0 << 901u << 1 << oldSession << "";
    // With 901 the old sub-code is dropped, but one that came with this very reply is kept, as it
    // describes this reply.
    QTest::newRow("a reply's own sub-code stays with no answer")
        << (finalError("-1") + QStringList{"eRegForm/suberror=5"}) << false << 0 << 901u << 1
        << oldSession << "5";
    // Blanks alone are not empty: no number, also where an empty one means 15.
    QTest::newRow("plain page in an exchange, blank error")
        << QStringList{"/error= "} << false << 2 << 901u << 5 << oldSession << "";
}

// Reads the form once without a load, so the type compared here is the one the reading step
// leaves. A complete load can change it further: a plain page at the start keeps 0 here but ends
// as 1 in pageChosenOnLoad().
void TestServerPages::reply() {
    QFETCH(QStringList, fields);
    QFETCH(bool, noDynamic);
    QFETCH(int, typeBefore);
    QFETCH(uint, error);
    QFETCH(int, typeAfter);
    QFETCH(QString, session);
    QFETCH(QString, subError);

    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, fields);
    // The seeds differ from what an empty record would hold, so a value that was wrongly kept and
    // one that was wrongly cleared both show up. The strings must match oldSession and oldSub in
    // the table.
    h.context()->setNoDynamic(noDynamic);
    h.data()->setPageType(typeBefore);
    h.data()->setSessionID(QStringLiteral("S-OLD"));
    h.data()->setSubError(QStringLiteral("SUB-OLD"));
    h.data()->setErrorNum(7);

    QCOMPARE(page->readServerForm(page->mpContentController), error);
    QCOMPARE(h.data()->getErrorNum(), error);
    QCOMPARE(h.data()->getPageType(), typeAfter);
    QCOMPARE(h.data()->getSessionID(), session);
    QCOMPARE(h.data()->getSubError(), subError);
    QVERIFY(h.page->log.isEmpty()); // reading writes nothing into the page
}

// Without a controller there is no page to read. The result is 901, and the sub-code and message
// of an earlier error are emptied so that they cannot be shown next to the new number. The page
// type stays 2; a plain page in the same situation would have moved it to 5.
void TestServerPages::noController() {
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    h.data()->setSubError(QStringLiteral("3"));
    h.data()->setErrorMsg(QStringLiteral("The serial number you entered is not valid."));
    h.data()->setPageType(2);
    QCOMPARE(page->readServerForm(nullptr), 901u);
    QCOMPARE(h.data()->getErrorNum(), 901u);
    QCOMPARE(h.data()->getSubError(), QString());
    QCOMPARE(h.data()->getErrorMsg(), QString());
    QCOMPARE(h.data()->getPageType(), 2);
}

// What the next page is given: the number as the service wrote it, and the
// service's message only where it belongs to that number.
void TestServerPages::errorPageShows_data() {
    // An empty "loaded" means that no page may be loaded. The number is held as text because it is
    // compared with what the generated script contains, where a signed conversion would be
    // visible.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("typeBefore");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("wzerrnum");
    QTest::addColumn<QString>("errormsg");

    const QString error = PageNames::ProcessingErrorPage;
    // Must be the same sentence that errorPageShows() stores before the load; rows that end in it
    // expect the old message to survive.
    const QString old = QStringLiteral("The serial number you entered is not valid.");
    const QStringList final = {QStringLiteral("eRegForm/dynamic=FALSE")};
    // Printed as a signed number this would be -1294967296. The old message stays, since the
    // service gave a number of its own and sent no message to replace the old one.
    QTest::newRow("3000000000 shown unsigned")
        << (final + QStringList{"eRegForm/error=3000000000"}) << 0 << error << "3000000000" << old;
    QTest::newRow("4294967295 shown unsigned")
        << (final + QStringList{"eRegForm/error=4294967295"}) << 0 << error << "4294967295" << old;
    QTest::newRow("the service's number with its message")
        << (final + QStringList{"eRegForm/error=12", "eRegForm/errormsg=Try later."}) << 0 << error
        << "12"
        << "Try later.";
    // The reply has no valid number, so 901 is put in its place, and a message the service once
    // gave for another error must not appear beside it. Two rows further down the message came
    // with the reply itself and is therefore kept.
    QTest::newRow("a number too large drops the old message")
        << (final + QStringList{"eRegForm/error=4294967296"}) << 0 << error << "901"
        << "";
    QTest::newRow("x12 drops the old message")
        << (final + QStringList{"eRegForm/error=x12"}) << 0 << error << "901"
        << "";
    QTest::newRow("no number keeps the reply's own message")
        << (final + QStringList{"eRegForm/errormsg=Try later."}) << 0 << error << "901"
        << "Try later.";
    QTest::newRow("plain page drops the old message") << QStringList{} << 0 << error << "901"
                                                      << "";
    QTest::newRow("failure in an exchange drops the old message")
        << QStringList{"eRegForm/pagetype=FAILURE"} << 2 << QString(PageNames::TimeoutPage) << "15"
        << "";
    // No error and no page to show: the exchange goes on, so the script gets 0 and the stored
    // message is left as it was.
    QTest::newRow("a passive page keeps it")
        << QStringList{"eRegForm/pagetype=PASSIVE"} << 0 << QString() << "0" << old;
}

// Goes through the whole load: the reply is read, the script for the next page is written from the
// record, and the next page is requested. Checking the script as well as the record's source
// values shows what the loaded page will really be given.
void TestServerPages::errorPageShows() {
    QFETCH(QStringList, fields);
    QFETCH(int, typeBefore);
    QFETCH(QString, loaded);
    QFETCH(QString, wzerrnum);
    QFETCH(QString, errormsg);

    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, fields);
    // A failed connection before this reply, and a message the service gave earlier.
    h.data()->setOwnErrorNum(0x800C0004u, true);
    h.data()->setErrorMsg(QStringLiteral("The serial number you entered is not valid."));
    h.data()->setPageType(typeBefore);

    page->processDocComplete(Next);

    QCOMPARE(h.navigatedPages(), loaded.isEmpty() ? QStringList() : QStringList{loaded});
    QCOMPARE(h.scriptValue(QStringLiteral("wzerrnum")), wzerrnum);
    QCOMPARE(h.scriptValue(QStringLiteral("errormsg")), errormsg);
    // Whatever the service answered, the connection worked.
    QCOMPARE(h.scriptValue(QStringLiteral("wzconnecterror")), QStringLiteral("n"));
}

// Both rows have the five fields on the page; in the second they are present but empty. An empty
// field must not wipe out a value the record already has.
void TestServerPages::finalPageKeepsWhatIsNotSent_data() {
    QTest::addColumn<bool>("sent");
    QTest::newRow("values sent") << true;
    QTest::newRow("values empty") << false;
}

void TestServerPages::finalPageKeepsWhatIsNotSent() {
    QFETCH(bool, sent);
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    const QStringList keys = {"errormsg", "assetid", "userid", "surveytext", "surveyurl"};
    h.page->values.insert(QStringLiteral("eRegForm/dynamic"), QStringLiteral("FALSE"));
    // A real service number is needed here. Without one the read would give 901 and drop the old
    // message, and the row with empty values would fail on errormsg.
    h.page->values.insert(QStringLiteral("eRegForm/error"), QStringLiteral("12"));
    // Each value contains its own key, "new assetid" for assetid and so on, so two fields stored
    // in each other's place would be noticed.
    for (const QString &key : keys)
        h.page->values.insert(QStringLiteral("eRegForm/") + key,
                              sent ? QLatin1String("new ") + key : QString());
    CInternalData *d = h.data();
    d->setErrorMsg(QStringLiteral("old errormsg"));
    d->setAssetId(QStringLiteral("old assetid"));
    d->setUserId(QStringLiteral("old userid"));
    d->setSurveyText(QStringLiteral("old surveytext"));
    d->setSurveyUrl(QStringLiteral("old surveyurl"));

    page->readServerForm(page->mpContentController);

    const QString prefix = sent ? QStringLiteral("new ") : QStringLiteral("old ");
    QCOMPARE(d->getErrorMsg(), prefix + QStringLiteral("errormsg"));
    QCOMPARE(d->getAssetId(), prefix + QStringLiteral("assetid"));
    QCOMPARE(d->getUserId(), prefix + QStringLiteral("userid"));
    QCOMPARE(d->getSurveyText(), prefix + QStringLiteral("surveytext"));
    QCOMPARE(d->getSurveyUrl(), prefix + QStringLiteral("surveyurl"));
}

// The customer data of a final page counts only if custinfosent is the whole word yes, in any
// case; "y" is not enough. The first column separates a field that is missing from one that is
// empty, which the text alone could not express.
void TestServerPages::customerRecordOnlyWhenSent_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("custinfosent");
    QTest::addColumn<bool>("read");
    QTest::newRow("YES") << true << "YES" << true;
    QTest::newRow("yes") << true << "yes" << true;
    QTest::newRow("Yes") << true << "Yes" << true;
    QTest::newRow("no") << true << "no" << false;
    QTest::newRow("y") << true << "y" << false;
    QTest::newRow("empty") << true << "" << false;
    QTest::newRow("missing") << false << "" << false;
}

void TestServerPages::customerRecordOnlyWhenSent() {
    QFETCH(bool, present);
    QFETCH(QString, custinfosent);
    QFETCH(bool, read);
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, {"eRegForm/dynamic=FALSE", "eRegForm/comp=Sent GmbH", "eRegForm/fname=Sent"});
    if (present)
        h.page->values.insert(QStringLiteral("eRegForm/custinfosent"), custinfosent);
    // Both values differ from those on the page, so a record that was skipped and one that was
    // read cannot look the same.
    h.data()->setComp(QStringLiteral("Kept AG"));
    h.data()->setFName(QStringLiteral("Kept"));

    page->readServerForm(page->mpContentController);

    QCOMPARE(h.data()->getComp(), read ? QStringLiteral("Sent GmbH") : QStringLiteral("Kept AG"));
    QCOMPARE(h.data()->getFName(), read ? QStringLiteral("Sent") : QStringLiteral("Kept"));
}

void TestServerPages::customerRecordNames_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("lname");
    // For JP the two name fields are put together anew. The first name becomes lname, a blank and
    // fname; the last name becomes lnamekat, a blank and fnamekat. The comparison is exact, so
    // "jp" leaves fname and lname as they were sent and the katakana parts do not appear in them.
    QTest::newRow("JP swaps to family name first") << "JP"
                                                   << "山田 太郎"
                                                   << "ヤマダ タロウ";
    QTest::newRow("jp in lower case does not") << "jp"
                                               << "太郎"
                                               << "山田";
    QTest::newRow("other country") << "US"
                                   << "太郎"
                                   << "山田";
}

void TestServerPages::customerRecordNames() {
    QFETCH(QString, country);
    QFETCH(QString, fname);
    QFETCH(QString, lname);
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, {"eRegForm/fname=太郎", "eRegForm/lname=山田", "eRegForm/fnamekat=タロウ",
                   "eRegForm/lnamekat=ヤマダ"});
    h.page->values.insert(QStringLiteral("eRegForm/country"), country);
    // The record's country before the reply does not count.
    h.data()->setCountry(country == QLatin1String("JP") ? QStringLiteral("US")
                                                        : QStringLiteral("JP"));

    // Called directly, so the page needs neither dynamic=FALSE nor custinfosent, which
    // readServerForm() looks at before it reads the customer data.
    page->readCustomerRecord(page->mpContentController);

    QCOMPARE(h.data()->getCountry(), country);
    QCOMPARE(h.data()->getFName(), fname);
    QCOMPARE(h.data()->getLName(), lname);
}

// Sends a complete customer record with a different value in every field, so a value stored in the
// wrong place fails a comparison. The blanks around "Sales" have to be gone afterwards. The
// country is DE, so the names are stored as sent.
void TestServerPages::customerRecordFields() {
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, {"eRegForm/dynamic=FALSE",
                   "eRegForm/custinfosent=yes",
                   "eRegForm/customertype=b",
                   "eRegForm/dept= Sales ",
                   "eRegForm/comp=ACME",
                   "eRegForm/compkat=アクメ",
                   "eRegForm/add1=Street 1",
                   "eRegForm/add2=Floor 2",
                   "eRegForm/add3=Box 3",
                   "eRegForm/city=Bonn",
                   "eRegForm/state=NW",
                   "eRegForm/zip=53111",
                   "eRegForm/country=DE",
                   "eRegForm/sal=Mrs",
                   "eRegForm/fname=Anna",
                   "eRegForm/lname=Berg",
                   "eRegForm/phone=228",
                   "eRegForm/phone1=12345",
                   "eRegForm/phone2=6",
                   "eRegForm/fax=229",
                   "eRegForm/fax1=54321",
                   "eRegForm/fax2=7",
                   "eRegForm/email=anna@example.org"});
    page->readServerForm(page->mpContentController);

    CInternalData *d = h.data();
    QCOMPARE(d->getCustomerType(), QStringLiteral("b"));
    QCOMPARE(d->getDept(), QStringLiteral("Sales"));
    QCOMPARE(d->getComp(), QStringLiteral("ACME"));
    QCOMPARE(d->getCompKat(), QStringLiteral("アクメ"));
    QCOMPARE(d->getAdd1(), QStringLiteral("Street 1"));
    QCOMPARE(d->getAdd2(), QStringLiteral("Floor 2"));
    QCOMPARE(d->getAdd3(), QStringLiteral("Box 3"));
    QCOMPARE(d->getCity(), QStringLiteral("Bonn"));
    QCOMPARE(d->getState(), QStringLiteral("NW"));
    QCOMPARE(d->getZip(), QStringLiteral("53111"));
    QCOMPARE(d->getCountry(), QStringLiteral("DE"));
    QCOMPARE(d->getSal(), QStringLiteral("Mrs"));
    QCOMPARE(d->getFName(), QStringLiteral("Anna"));
    QCOMPARE(d->getLName(), QStringLiteral("Berg"));
    // The same three variables serve phone and fax. Every part of the fax number differs from the
    // phone's, so a call that failed to set one of them would leave the phone's part and be
    // caught.
    QString area, number, extension;
    d->getPhoneParts(area, number, extension);
    QCOMPARE(QStringList({area, number, extension}), QStringList({"228", "12345", "6"}));
    d->getFaxParts(area, number, extension);
    QCOMPARE(QStringList({area, number, extension}), QStringList({"229", "54321", "7"}));
    QCOMPARE(d->getEmail(), QStringLiteral("anna@example.org"));
}

// With type 0 or 2 a customer number on a plain page is stored and the country is set to JP. With
// type 1 it is stored only if the country is already exactly "JP". An empty number changes neither
// field in the rows that send one.
void TestServerPages::plainPageCustomerId_data() {
    QTest::addColumn<int>("typeBefore");
    QTest::addColumn<QString>("countryBefore");
    QTest::addColumn<QString>("custid");
    QTest::addColumn<QString>("custidAfter");
    QTest::addColumn<QString>("countryAfter");

    QTest::newRow("at the start: stored, country becomes JP") << 0 << "US"
                                                              << "C-1"
                                                              << "C-1"
                                                              << "JP";
    QTest::newRow("at the start: empty changes nothing") << 0 << "US"
                                                         << ""
                                                         << "C-OLD"
                                                         << "US";
    QTest::newRow("final answer, not JP: not stored") << 1 << "US"
                                                      << "C-1"
                                                      << "C-OLD"
                                                      << "US";
    QTest::newRow("final answer, jp in lower case: not stored") << 1 << "jp"
                                                                << "C-1"
                                                                << "C-OLD"
                                                                << "jp";
    QTest::newRow("final answer, JP: stored") << 1 << "JP"
                                              << "C-1"
                                              << "C-1"
                                              << "JP";
    QTest::newRow("final answer, JP, empty: kept") << 1 << "JP"
                                                   << ""
                                                   << "C-OLD"
                                                   << "JP";
    // The number is stored although the same page ends the exchange as a failure: a plain page
    // without an error turns type 2 into 5.
    QTest::newRow("in an exchange: stored, country becomes JP") << 2 << "DE"
                                                                << "C-1"
                                                                << "C-1"
                                                                << "JP";
}

void TestServerPages::plainPageCustomerId() {
    QFETCH(int, typeBefore);
    QFETCH(QString, countryBefore);
    QFETCH(QString, custid);
    QFETCH(QString, custidAfter);
    QFETCH(QString, countryAfter);
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    // The only field on the page lies outside eRegForm, which makes this a plain page, also in the
    // rows where its value is empty.
    h.page->values.insert(QStringLiteral("body/custid"), custid);
    h.data()->setPageType(typeBefore);
    h.data()->setCountry(countryBefore);
    h.data()->setCustId(QStringLiteral("C-OLD"));

    page->readServerForm(page->mpContentController);

    QCOMPARE(h.data()->getCustId(), custidAfter);
    QCOMPARE(h.data()->getCountry(), countryAfter);
}

void TestServerPages::debugDump_data() {
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("dynamic page") << true << QStringList{"eRegForm/pagetype=PASSIVE"};
    QTest::newRow("plain page") << true << QStringList{};
    QTest::newRow("debug off") << false << QStringList{"eRegForm/pagetype=PASSIVE"};
}

// The dump is written for dynamic and plain pages alike, and only with the debug setting on. The
// row with debug off runs after two rows that create the file, so its check depends on the harness
// giving each row a data folder without old files.
void TestServerPages::debugDump() {
    QFETCH(bool, debug);
    QFETCH(QStringList, fields);
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, fields);
    h.page->documentHtml = QStringLiteral("<html><body>reply</body></html>");
    h.data()->setDebugEreg(debug);

    page->readServerForm(page->mpContentController);

    // The file name is appended without a separator, so the folder has to end in one.
    QFile dump(h.data()->getDataFolder() + QStringLiteral("WZDebugEreg.html"));
    QCOMPARE(dump.exists(), debug);
    if (debug) {
        QVERIFY(dump.open(QIODevice::ReadOnly));
        QTextStream in(&dump);
        // Has to be set before the first read; otherwise the stream may decode the UTF-16 file
        // with another codec and the text would not be found.
        in.setCodec("UTF-16");
        QVERIFY(in.readAll().contains(h.page->documentHtml));
    }
}

// Each row follows one reply from the type before it to the page that is loaded. "saved" stands
// for the data file, expected only on success, and "restarted" for the thin package together with
// the reset of both status values.
void TestServerPages::pageChosenOnLoad_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("typeBefore");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("placeHolder");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("restarted");

    const QString none;
    QTest::newRow("PASSIVE stays on the service's pages")
        << QStringList{"eRegForm/pagetype=PASSIVE"} << 0 << none << false << 2 << 0 << false
        << false;
    // The cancel page is not loaded directly but through the place-holder page, which gets its
    // name in the query. The type stays 4, and the window is closed only by a later navigation, as
    // the rows of navigation_data() show.
    QTest::newRow("CLOSE cancels without asking")
        << QStringList{"eRegForm/pagetype=CLOSE"} << 2 << "WZcancelWithoutAsking.html" << true << 4
        << 0 << false << false;
    QTest::newRow("FAILURE shows the time-out page")
        << QStringList{"eRegForm/pagetype=FAILURE"} << 2 << "WZTimeout.html" << false << 5 << 15
        << false << false;
    // Nothing is loaded yet, unlike for FAILURE, although both give 15. The restart waits for the
    // next navigation; see timeoutRestartsOnTheNextNavigation().
    QTest::newRow("TIMEOUT stays") << QStringList{"eRegForm/pagetype=TIMEOUT"} << 2 << none << false
                                   << 6 << 15 << false << false;
    // Type 7 is not seen afterwards: the restart happens within the load and has already put the
    // type back to 0 when the test looks.
    QTest::newRow("RESEND restarts at the start page")
        << QStringList{"eRegForm/pagetype=RESEND"} << 2 << "WZRegVol.html" << false << 0 << 0
        << false << true;
    // Without a known page type the stored 0 or 1 remains, the error is 0, and that combination
    // counts as a finished registration. The type is not raised to 1 here, whereas the plain page
    // at the start further down does end as 1.
    QTest::newRow("dynamic page without a page type at the start is a success")
        << QStringList{"eRegForm/pagetype="} << 0 << "WZRegConfirmed.html" << false << 0 << 0
        << true << false;
    QTest::newRow("dynamic page with an unknown page type after a final answer is a success")
        << QStringList{"eRegForm/pagetype=OTHER"} << 1 << "WZRegConfirmed.html" << false << 1 << 0
        << true << false;
    QTest::newRow("final page with error 0 is a success")
        << QStringList{"eRegForm/dynamic=FALSE", "eRegForm/error=0"} << 2 << "WZRegConfirmed.html"
        << false << 1 << 0 << true << false;
    QTest::newRow("final page with the service's error")
        << QStringList{"eRegForm/dynamic=FALSE", "eRegForm/error=12"} << 2
        << "WZProcessingError.html" << false << 1 << 12 << false << false;
    QTest::newRow("final page without an answer")
        << QStringList{"eRegForm/dynamic=FALSE"} << 2 << "WZProcessingError.html" << false << 1
        << 901 << false << false;
    QTest::newRow("plain page at the start")
        << QStringList{} << 0 << "WZProcessingError.html" << false << 1 << 901 << false << false;
    QTest::newRow("plain page with an error at the start")
        << QStringList{"/error=77"} << 0 << "WZProcessingError.html" << false << 1 << 77 << false
        << false;
    QTest::newRow("plain page in an exchange shows the time-out page")
        << QStringList{} << 2 << "WZTimeout.html" << false << 5 << 15 << false << false;
}

void TestServerPages::pageChosenOnLoad() {
    QFETCH(QStringList, fields);
    QFETCH(int, typeBefore);
    QFETCH(QString, loaded);
    QFETCH(bool, placeHolder);
    QFETCH(int, typeAfter);
    QFETCH(int, error);
    QFETCH(bool, saved);
    QFETCH(bool, restarted);

    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, fields);
    h.data()->setPageType(typeBefore);
    // Not zero, so that the reset to 0 on a restart can be told from values that were simply left
    // alone.
    h.data()->setEmailStatus(2);
    h.data()->setValidationStatus(1);
    h.data()->setFName(QStringLiteral("Anna"));

    page->processDocComplete(Next);

    QCOMPARE(h.data()->getPageType(), typeAfter);
    QCOMPARE(h.data()->getErrorNum(), error);
    // Every reply rewrites the generated files; the script shows the final state.
    QCOMPARE(h.scriptValue(QStringLiteral("processstage")), QString::number(typeAfter));
    QVERIFY(QFile::exists(h.regInfoPath()));
    QVERIFY(QFile::exists(h.regEmailPath()));
    QCOMPARE(QFile::exists(h.dataFilePath()), saved);
    QCOMPARE(QFile::exists(h.thinPackagePath()), restarted);
    QCOMPARE(h.data()->getEmailStatus(), restarted ? 0 : 2);
    QCOMPARE(h.data()->getValidationStatus(), restarted ? 0 : 1);
    QCOMPARE(h.scriptValue(QStringLiteral("emailstatus")), restarted ? "0" : "2");

    QStringList expected;
    // The address is built from the place-holder page up to its question mark, followed by
    // "?page=" and the page name, so a query that localUrl() may add does not get in the way.
    if (placeHolder)
        expected << h.localUrl(PageNames::PlaceHolderPage).section(QLatin1Char('?'), 0, 0) +
                        QStringLiteral("?page=") + loaded;
    else if (!loaded.isEmpty())
        expected << h.localUrl(loaded);
    QCOMPARE(h.browser->navigations, expected);
    QCOMPARE(h.messageBoxes, QStringList());
    // No handler is appointed on load: the load's own navigation does that.
    QCOMPARE(handlerClass(page->mpNextPage), QStringLiteral("null"));
    QCOMPARE(h.window->result(), 0);
}

// A finished load of a local page must not be taken for a reply. The fake page offers error 12,
// yet the record keeps 0 and type 2, and no file is written. The second load uses the same fields
// with the start URL, and now the 12 arrives, which shows that the address made the difference.
void TestServerPages::localPagesAreNotRead() {
    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    fill(*h.page, {"eRegForm/dynamic=FALSE", "eRegForm/error=12"});
    h.data()->setPageType(2);
    page->processDocComplete(h.localUrl(PageNames::ProcessingErrorPage));

    QCOMPARE(h.data()->getErrorNum(), 0);
    QCOMPARE(h.data()->getPageType(), 2);
    QVERIFY(!QFile::exists(h.scriptPath()));
    QVERIFY(!QFile::exists(h.regInfoPath()));
    QVERIFY(h.browser->navigations.isEmpty());

    // The start URL in another case is read although it is the service's own.
    page->processDocComplete(serverUrl().toUpper());
    QCOMPARE(h.data()->getErrorNum(), 12);
}

// A target without "://" is turned into a local address by the test. The expected class name is
// the handler appointed for the page to come, "null" if there is none, and the last column is the
// window's result, 0 while it stays open. Type 6 is left out because it has its own test below.
void TestServerPages::navigation_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("pageType");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("result");

    // Going back cancels the navigation and closes the window, here with type 2 and in the next
    // row with type 0. Page names are compared without regard to case.
    QTest::newRow("back closes with result 4") << "WZBack.html" << 2 << true << "null" << 4;
    QTest::newRow("back in other case") << "wzback.html" << 0 << true << "null" << 4;
    QTest::newRow("start page") << "WZRegVol.html" << 0 << false << "CBeginVoluntaryPage" << 0;
    QTest::newRow("success page") << "WZRegConfirmed.html" << 0 << false << "CWZRegConfirmedPage"
                                  << 0;
    QTest::newRow("processing-error page")
        << "WZProcessingError.html" << 1 << false << "CWZProcessingErrorPage" << 0;
    QTest::newRow("time-out page") << "WZTimeout.html" << 5 << false << "CWZTimeoutPage" << 0;
    QTest::newRow("country page") << "WZCountryPage.html" << 0 << false << "CCountryPage" << 0;
    QTest::newRow("names in other case")
        << "wzregconfirmed.html" << 0 << false << "CWZRegConfirmedPage" << 0;
    // The page is recognised by its file name even on a web address, and this is decided before
    // CLOSE is looked at. In the other order the window would finish with result 1.
    QTest::newRow("a named page wins over CLOSE")
        << "https://www.example.org/WZRegVol.html" << 4 << false << "CBeginVoluntaryPage" << 0;
    // CLOSE takes effect only now: the web navigation is cancelled and the window finishes with 1.
    // With a local target, as in the next row, it goes ahead, so the pages loaded for the
    // cancelling can still appear.
    QTest::newRow("CLOSE on a web navigation finishes") << Next << 4 << true << "null" << 1;
    QTest::newRow("CLOSE on a local navigation after a local page")
        << "WZConnect.html" << 4 << false << "null" << 0;
    QTest::newRow("PASSIVE web navigation goes ahead") << Next << 2 << false << "null" << 0;
    QTest::newRow("final answer web navigation goes ahead") << Next << 1 << false << "null" << 0;
    QTest::newRow("exchange under way web navigation goes ahead")
        << Next << 0 << false << "null" << 0;
    QTest::newRow("FAILURE web navigation goes ahead") << Next << 5 << false << "null" << 0;
    QTest::newRow("RESEND web navigation goes ahead") << Next << 7 << false << "null" << 0;
    QTest::newRow("other local page") << "WZUserInfo.html" << 2 << false << "null" << 0;
}

void TestServerPages::navigation() {
    QFETCH(QString, target);
    QFETCH(int, pageType);
    QFETCH(bool, cancel);
    QFETCH(QString, next);
    QFETCH(int, result);

    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    h.data()->setPageType(pageType);
    const QString url = target.contains(QLatin1String("://")) ? target : h.localUrl(target);

    bool cancelled = false;
    page->processBeforeNavigate(url, cancelled);

    QCOMPARE(cancelled, cancel);
    QCOMPARE(takeNextPage(page), next);
    QCOMPARE(h.window->result(), result);
    // Deciding about a navigation must neither change the type nor start a navigation of its own
    // in these cases; the restart after a time-out is the exception and is tested separately.
    QCOMPARE(h.data()->getPageType(), pageType);
    QVERIFY(h.browser->navigations.isEmpty());
}

// After TIMEOUT a web navigation restarts the wizard. A local one does so only if the page loaded
// before it was the start URL, in whatever case it is written; after another server page or a
// local page the type stays 6.
void TestServerPages::timeoutRestartsOnTheNextNavigation_data() {
    QTest::addColumn<QString>("loadedBefore");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("restart");

    const QString start = serverUrl();
    QTest::newRow("web navigation") << Next << Next << true;
    QTest::newRow("local navigation after the start URL") << start << "WZConnect.html" << true;
    QTest::newRow("local navigation after the start URL in other case")
        << start.toUpper() << "WZConnect.html" << true;
    QTest::newRow("local navigation after another server page")
        << Next << "WZConnect.html" << false;
    QTest::newRow("local navigation after a local page") << "WZConnect.html"
                                                         << "WZUserInfo.html" << false;
}

void TestServerPages::timeoutRestartsOnTheNextNavigation() {
    QFETCH(QString, loadedBefore);
    QFETCH(QString, target);
    QFETCH(bool, restart);

    HandlerHarness h;
    auto *page = h.install<CDynamicPage>();
    h.page->values.insert(QStringLiteral("eRegForm/pagetype"), QStringLiteral("TIMEOUT"));
    // Set by hand although the page says TIMEOUT, because the last row loads a local page, which
    // is not read. This way every row enters the navigation with type 6.
    h.data()->setPageType(6);
    h.data()->setEmailStatus(2);
    h.data()->setValidationStatus(1);
    const auto url = [&h](const QString &t) {
        return t.contains(QLatin1String("://")) ? t : h.localUrl(t);
    };
    page->processDocComplete(url(loadedBefore));
    QCOMPARE(h.data()->getPageType(), 6);
    QVERIFY(h.browser->navigations.isEmpty());
    // The load of a server page has already written the script. It is removed so that a script
    // found later can only come from the navigation. Where none was written, the call just returns
    // false.
    QFile::remove(h.scriptPath());

    bool cancel = false;
    page->processBeforeNavigate(url(target), cancel);

    // The navigation that triggers the restart is not cancelled; the handler asks for the start
    // page in addition, which is why exactly one entry is expected in the browser's list.
    QVERIFY(!cancel);
    QCOMPARE(takeNextPage(page), QStringLiteral("null"));
    QCOMPARE(h.data()->getPageType(), restart ? 0 : 6);
    QCOMPARE(h.data()->getEmailStatus(), restart ? 0 : 2);
    QCOMPARE(h.data()->getValidationStatus(), restart ? 0 : 1);
    QCOMPARE(QFile::exists(h.thinPackagePath()), restart);
    QCOMPARE(h.scriptValue(QStringLiteral("processstage")), restart ? "0" : QString());
    QCOMPARE(h.browser->navigations,
             restart ? QStringList{h.localUrl(PageNames::RegVolPage)} : QStringList{});
}

// An empty page type stands for a final page without an answer. ACTIVE is an unknown type and,
// with type 0 before, leads to the success page. The flag marks the one case where the replacement
// happens in processBeforeNavigate() and not in processDocComplete().
void TestServerPages::loadReplacesTheHandlerInsideTheCall_data() {
    QTest::addColumn<QString>("pageType");
    QTest::addColumn<bool>("onNavigation");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("current");

    QTest::newRow("success page") << "ACTIVE" << false << "WZRegConfirmed.html"
                                  << "CWZRegConfirmedPage";
    QTest::newRow("processing-error page") << "" << false << "WZProcessingError.html"
                                           << "CWZProcessingErrorPage";
    QTest::newRow("time-out page") << "FAILURE" << false << "WZTimeout.html"
                                   << "CWZTimeoutPage";
    QTest::newRow("start page after RESEND") << "RESEND" << false << "WZRegVol.html"
                                             << "CBeginVoluntaryPage";
    QTest::newRow("start page on the navigation after TIMEOUT")
        << "TIMEOUT" << true << "WZRegVol.html"
        << "CBeginVoluntaryPage";
}

// The window's hand-over, done here by a stand-in router so the handler is
// deleted inside its own load exactly as the window does it; the sanitizer
// then catches any touch of the handler after the load.
void TestServerPages::loadReplacesTheHandlerInsideTheCall() {
    QFETCH(QString, pageType);
    QFETCH(bool, onNavigation);
    QFETCH(QString, loaded);
    QFETCH(QString, current);

    HandlerHarness h;
    // Makes the fake browser raise its signal when a page is requested, so the hand-over runs
    // while the handler is still inside its own call.
    h.browser->raiseBeforeNavigate = true;
    // The window's own slots have to go first, or the window and the router below would both
    // answer the same navigation. The null method disconnects every slot the window has on this
    // signal.
    QObject::disconnect(h.browser, &CBrowserWidget::sigBeforeNavigate2, h.window.data(), nullptr);
    QObject::connect(h.browser, &CBrowserWidget::sigBeforeNavigate2, h.window.data(),
                     [&h](QString url, bool &cancel) {
                         // The current page is looked up when the signal arrives, not captured,
                         // since the switch in the next statement replaces it. The cancel flag is
                         // a reference and reaches the browser because the connection is direct
                         // within one thread.
                         h.window->mpCurrentPage->processBeforeNavigate(url, cancel);
                         h.context()->switchToNextPage(h.window->mpCurrentPage);
                     });
    auto *page = h.install<CDynamicPage>();
    if (pageType.isEmpty()) // a final page without an answer
        h.page->values.insert(QStringLiteral("eRegForm/dynamic"), QStringLiteral("FALSE"));
    else
        h.page->values.insert(QStringLiteral("eRegForm/pagetype"), pageType);
    h.data()->setPageType(0);
    // The starting point for the check at the end: one controller, owned by the handler just
    // installed. A controller left over from an earlier row would already show here.
    QCOMPARE(FakeContentController::liveCount(), 1);

    page->processDocComplete(Next);
    // In the other rows the handler no longer exists at this point and "page" must not be used.
    // After TIMEOUT the load has replaced nothing, which the comparison confirms before the
    // pointer is used again. The second call then deletes the handler, so afterwards only the
    // local flag is looked at.
    if (onNavigation) {
        QCOMPARE(h.window->mpCurrentPage, static_cast<CPageHandler *>(page));
        bool cancel = false;
        page->processBeforeNavigate(Next, cancel);
        QVERIFY(!cancel);
    }

    // The server-page handler and its controller are gone.
    QCOMPARE(handlerClass(h.window->mpCurrentPage), current);
    QCOMPARE(FakeContentController::liveCount(), 0);
    QCOMPARE(h.window->mpCurrentPage->mpCPortalWnd, h.window.data());
    QCOMPARE(h.navigatedPages(), QStringList{loaded});
    QVERIFY(h.browser->cancelled.isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without that the meta-object is missing and the program does not link.
QTEST_MAIN(TestServerPages)
#include "tst_serverpages.moc"
