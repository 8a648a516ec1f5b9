/*
 * Walks the customer-information page through an attempt to reach the confirmation page and
 * compares the complete outcome: the boxes shown, the cancel flag and the page that follows. Both
 * tables describe a page as a country, a customer kind and a few overrides on top of a fixture
 * page that passes by itself, so a row names just what differs from a good page. The first table
 * covers single faults, their labels and the order of sections; the second covers the number rules
 * and runs every row for telephone and fax. Every run builds its own harness, so rows share no
 * state and can be added or reordered freely.
 */
#include <QtTest>

#include "UserInfoFixture.h"
#include "pages/UserInfoPage.h"

// The check of the customer-information page and the message that lists
// its faults, compared whole.

namespace {

// The heading ends in a line break and block adds a second one, which makes the empty line between
// heading and labels. For City alone the text is the heading, an empty line, then a tab and "City"
// with a line break.
const QString Missing = QStringLiteral("Please enter information in the required fields:\n");
const QString Invalid =
    QStringLiteral("Field contains invalid character(s) or is not formatted correctly:\n");
// This section has no labels, so the rows use it as it stands and do not pass it through block. It
// ends in a single line break, like a finished block.
const QString EmailBlock = QStringLiteral("Invalid Email address - do not include spaces or "
                                          "commas.  Example: john.smith@company.com\n");
// Unlike the other sections this one ends in two line breaks. As messages are compared whole, the
// trailing empty line is part of the expected text.
const QString ContactBlock = QStringLiteral(
    "You must enter at least one of the following:\n\tEmail\n\tTelephone\n\tFax\n\n");

// One section of the message: its heading, then a tab and a label per line.
QString block(const QString &heading, const QStringList &labels) {
    // With no labels the result is the heading plus one line break. The rows that expect a heading
    // without labels write that out as the constant plus "\n".
    QString text = heading + "\n";
    for (const QString &label : labels)
        text += "\t" + label + "\n";
    return text;
}
// Sections follow one another after an empty line.
QString joined(const QStringList &blocks) {
    // Every section already ends in a line break, so the single one put between two sections shows
    // as an empty line. A list with one section comes back unchanged.
    return blocks.join("\n");
}

} // namespace

class TestUserInfoCheck : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a private slot as a test and calls the slot of the same name ending in _data
    // first to fill its table. The two names have to be changed together, or the test runs without
    // its rows.
    void check_data();
    void check();
    void phoneRules_data();
    void phoneRules();
};

// Values are streamed into a row in the order in which the columns are added, and check fetches
// them by column name, so a new column needs a value in every row and a matching fetch. Override
// keys beginning with "@" steer a selection list: "-" takes the list away, "blank" makes it show
// no text and "0" picks its first entry. The other keys replace the text of an input field.
void TestUserInfoCheck::check_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QVariantMap>("overrides");
    QTest::addColumn<QString>("expected"); // the whole message; empty: the check passes

    const auto M = [](const QStringList &labels) { return block(Missing, labels); };
    const auto I = [](const QStringList &labels) { return block(Invalid, labels); };
    const QVariantMap none;
    // Leaves e-mail as the one contact, because the fixture page has no fax number. If it had one,
    // the row that empties just e-mail and telephone could not expect the contact section.
    const QVariantMap noPhone{{"phonearea", ""}, {"phonenumber", ""}};

    // Passing pages.
    QTest::newRow("US business passes") << "US" << true << none << "";
    QTest::newRow("US individual passes") << "US" << false << none << "";
    QTest::newRow("JP business passes") << "JP" << true << none << "";
    QTest::newRow("JP individual passes") << "JP" << false << none << "";
    QTest::newRow("DE business passes") << "DE" << true << none << "";
    // Letters and a blank are accepted here, while the slash in the German row further down is
    // not.
    QTest::newRow("Canadian postal code passes")
        << "CA" << true << QVariantMap{{"zip", "K1A 0B1"}} << "";
    // An empty ZIP code is a fault just when a state list with a text is present. This row and the
    // next take away the list and its text in turn; the row for a missing zip with a state list is
    // the counterpart.
    QTest::newRow("no state list: empty zip is no fault")
        << "US" << true << QVariantMap{{"@state", "-"}, {"zip", ""}} << "";
    QTest::newRow("state list showing no text: neither state nor zip needed")
        << "US" << true << QVariantMap{{"@state", "blank"}, {"zip", ""}} << "";
    QTest::newRow("outside Japan empty second and third lines pass")
        << "US" << true << QVariantMap{{"add2", ""}, {"add3", ""}} << "";
    QTest::newRow("outside Japan empty department passes")
        << "US" << true << QVariantMap{{"dept", ""}} << "";
    // A company of "***" would be refused for a business, so passing shows that the field is
    // skipped for an individual. The department may be empty too, but a filled one is still
    // judged, as the row with "123" shows.
    QTest::newRow("individual: company neither read nor judged")
        << "US" << false << QVariantMap{{"comp", "***"}, {"dept", ""}} << "";
    QTest::newRow("JP individual needs no building or department")
        << "JP" << false << QVariantMap{{"add3", ""}, {"dept", ""}} << "";
    QTest::newRow("JP individual needs no kana company name")
        << "JP" << false << QVariantMap{{"compkat", ""}} << "";
    // The Japanese street line takes ASCII text, in contrast to the town and the city, where wide
    // or Japanese characters are expected. The same field in kanji is refused below.
    QTest::newRow("JP street line of ASCII letters, digits, hyphen, blank")
        << "JP" << true << QVariantMap{{"add2", "12-3 B"}} << "";
    QTest::newRow("contact by fax only") << "US" << true
                                         << QVariantMap{{"email", ""},
                                                        {"phonearea", ""},
                                                        {"phonenumber", ""},
                                                        {"faxarea", "217"},
                                                        {"faxnumber", "5551234"}}
                                         << "";
    QTest::newRow("contact by e-mail only") << "US" << true << noPhone << "";

    // Each fault outside Japan.
    QTest::newRow("company missing")
        << "US" << true << QVariantMap{{"comp", ""}} << M({"Company name"});
    QTest::newRow("company invalid")
        << "US" << true << QVariantMap{{"comp", "Acme*"}} << I({"Company name"});
    // Three blanks count as filled in, so the fault goes under the invalid heading, not the
    // missing one. Trimming the text before the test for emptiness would move it to the other
    // section. The rows with blank first and last names hold the same rule.
    QTest::newRow("company of blanks is invalid")
        << "US" << true << QVariantMap{{"comp", "   "}} << I({"Company name"});
    QTest::newRow("street missing")
        << "US" << true << QVariantMap{{"add1", ""}} << M({"Street address"});
    QTest::newRow("street invalid")
        << "US" << true << QVariantMap{{"add1", "<Main>"}} << I({"Street address"});
    // Outside Japan the three address lines share one label, so a fault in the second or third
    // line also reads "Street address".
    QTest::newRow("second line invalid")
        << "US" << true << QVariantMap{{"add2", "{5}"}} << I({"Street address"});
    QTest::newRow("third line invalid")
        << "US" << true << QVariantMap{{"add3", "~B"}} << I({"Street address"});
    QTest::newRow("city missing") << "US" << true << QVariantMap{{"city", ""}} << M({"City"});
    QTest::newRow("city invalid") << "US" << true << QVariantMap{{"city", "***"}} << I({"City"});
    // Entry "0" stands for no choice: the list is there, but its first entry does not count as a
    // state.
    QTest::newRow("state not chosen")
        << "US" << true << QVariantMap{{"@state", "0"}} << M({"State"});
    QTest::newRow("zip missing with a state list")
        << "US" << true << QVariantMap{{"zip", ""}} << M({"ZIP/Postal code"});
    QTest::newRow("US zip 1234") << "US" << true << QVariantMap{{"zip", "1234"}}
                                 << I({"ZIP/Postal code"});
    // The ZIP rule applies whatever the case of the country code. The "jp" rows at the end of the
    // table show that the choice of labels does depend on case.
    QTest::newRow("us in lower case gets the ZIP rule")
        << "us" << true << QVariantMap{{"zip", "1234"}} << I({"ZIP/Postal code"});
    QTest::newRow("postal code with a slash")
        << "DE" << true << QVariantMap{{"zip", "627/01"}} << I({"ZIP/Postal code"});
    QTest::newRow("first name missing")
        << "US" << true << QVariantMap{{"fname", ""}} << M({"First name"});
    // The letter "a" is fine by itself, so it is the length of 60 that gets this name refused. The
    // row does not tell where the limit lies.
    QTest::newRow("first name of 60 characters")
        << "US" << true << QVariantMap{{"fname", QString(60, QLatin1Char('a'))}}
        << I({"First name"});
    QTest::newRow("first name without a letter")
        << "US" << true << QVariantMap{{"fname", "1234"}} << I({"First name"});
    QTest::newRow("first name of blanks is invalid, not missing")
        << "US" << false << QVariantMap{{"fname", "   "}} << I({"First name"});
    QTest::newRow("last name missing")
        << "US" << true << QVariantMap{{"lname", ""}} << M({"Last name"});
    QTest::newRow("last name invalid")
        << "US" << true << QVariantMap{{"lname", "Sm!th"}} << I({"Last name"});
    QTest::newRow("last name of blanks")
        << "US" << true << QVariantMap{{"lname", "  "}} << I({"Last name"});
    // An incomplete number is listed as missing. The contact section stays away because the
    // fixture's e-mail still counts; the next row empties the e-mail too and then expects both
    // sections.
    QTest::newRow("telephone area only")
        << "US" << true << QVariantMap{{"phonenumber", ""}} << M({"Telephone"});
    QTest::newRow("telephone area only and no other contact")
        << "US" << true << QVariantMap{{"phonenumber", ""}, {"email", ""}}
        << joined({M({"Telephone"}), ContactBlock});
    QTest::newRow("telephone number only")
        << "US" << true << QVariantMap{{"phonearea", ""}} << M({"Telephone"});
    QTest::newRow("telephone extension only")
        << "US" << true << QVariantMap{{"phonearea", ""}, {"phonenumber", ""}, {"phoneext", "12"}}
        << M({"Telephone"});
    // An area code that is too long counts as incomplete, not as invalid, so it comes under the
    // missing heading. The number rules below set the border between 5 and 6 characters.
    QTest::newRow("telephone area of 6 is incomplete")
        << "US" << true << QVariantMap{{"phonearea", "123456"}} << M({"Telephone"});
    // An invalid contact brings the contact section with it even though the fixture's e-mail is
    // filled in. That sets it apart from an incomplete number, which adds just its label. Fax and
    // e-mail faults behave the same way in the rows that follow.
    QTest::newRow("telephone invalid") << "US" << true << QVariantMap{{"phonearea", "21"}}
                                       << joined({I({"Telephone"}), ContactBlock});
    QTest::newRow("fax incomplete")
        << "US" << true << QVariantMap{{"faxarea", "217"}} << M({"Fax"});
    QTest::newRow("fax invalid") << "US" << true
                                 << QVariantMap{{"faxarea", "21"}, {"faxnumber", "5551234"}}
                                 << joined({I({"Fax"}), ContactBlock});
    // A faulty e-mail has a section of its own and no label under the invalid heading. The contact
    // section follows although the telephone is complete.
    QTest::newRow("e-mail with a blank")
        << "US" << true << QVariantMap{{"email", "john smith@acme.com"}}
        << joined({EmailBlock, ContactBlock});
    QTest::newRow("e-mail with a comma")
        << "US" << true << QVariantMap{{"email", "john,smith@acme.com"}}
        << joined({EmailBlock, ContactBlock});
    // The text is spelled out instead of taken from ContactBlock, so a slip in that constant shows
    // up here and does not cancel itself out on both sides of the comparison.
    QTest::newRow("no contact at all")
        << "US" << true << QVariantMap{{"email", ""}, {"phonearea", ""}, {"phonenumber", ""}}
        << QString("You must enter at least one of the following:\n\tEmail\n\tTelephone\n\tFax\n"
                   "\n");
    QTest::newRow("department without a letter (business)")
        << "US" << true << QVariantMap{{"dept", "123"}} << I({"Department"});
    // The department of an individual is judged, but it has no label in this case, which leaves
    // the heading and the empty line.
    QTest::newRow("department without a letter (individual): heading only")
        << "US" << false << QVariantMap{{"dept", "123"}} << Invalid + "\n";

    // Sections and label order.
    QTest::newRow("missing and invalid: the example")
        << "US" << false << QVariantMap{{"lname", ""}, {"city", "***"}}
        << QString("Please enter information in the required fields:\n\n\tLast name\n\n"
                   "Field contains invalid character(s) or is not formatted correctly:\n\n"
                   "\tCity\n");
    // A QVariantMap is sorted by key, so the order of the overrides written here has no influence.
    // The order of the expected labels is the page's own: for a business the company comes first
    // and the name follows the address.
    QTest::newRow("business order: company, address, name, contact")
        << "US" << true
        << QVariantMap{{"fname", ""}, {"city", ""}, {"comp", ""}, {"phonenumber", ""}}
        << M({"Company name", "City", "First name", "Telephone"});
    QTest::newRow("individual order: name before address")
        << "US" << false << QVariantMap{{"fname", ""}, {"city", ""}} << M({"First name", "City"});
    QTest::newRow("address order outside Japan")
        << "US" << true << QVariantMap{{"zip", ""}, {"@state", "0"}, {"city", ""}, {"add1", ""}}
        << M({"Street address", "City", "State", "ZIP/Postal code"});
    // A section lists just its own faults, and the missing section stands before the invalid one
    // even though City comes before State in the address order.
    QTest::newRow("state missing, city invalid: the state under the missing heading only")
        << "US" << true << QVariantMap{{"@state", "0"}, {"city", "***"}}
        << joined({M({"State"}), I({"City"})});
    // The full order of sections is missing, invalid, e-mail, contact. One fault of each kind is
    // enough to produce it, since the faulty e-mail already brings the contact section.
    QTest::newRow("every section")
        << "US" << true << QVariantMap{{"comp", ""}, {"city", "***"}, {"email", "a b@c.com"}}
        << joined({M({"Company name"}), I({"City"}), EmailBlock, ContactBlock});

    // Japan.
    QTest::newRow("JP company missing")
        << "JP" << true << QVariantMap{{"comp", ""}} << M({"Company name (Kanji)"});
    QTest::newRow("JP company with half-width kana")
        << "JP" << true << QVariantMap{{"comp", "ﾔﾏﾀﾞ商事"}} << I({"Company name (Kanji)"});
    QTest::newRow("JP kana company missing")
        << "JP" << true << QVariantMap{{"compkat", ""}} << M({"Company name (Zenkaku Kana)"});
    QTest::newRow("JP kana company in hiragana")
        << "JP" << true << QVariantMap{{"compkat", "やまだ"}} << I({"Company name (Zenkaku Kana)"});
    // A Japanese business must give a department. Outside Japan, and for a Japanese individual, it
    // may stay empty.
    QTest::newRow("JP department missing")
        << "JP" << true << QVariantMap{{"dept", ""}} << M({"Department"});
    QTest::newRow("JP department in katakana")
        << "JP" << true << QVariantMap{{"dept", "エイギョウ"}} << I({"Department"});
    // In Japan the three address lines have separate meanings and labels: the first is the town,
    // the second the street address and the third the building. The same keys outside Japan share
    // one label.
    QTest::newRow("JP town missing") << "JP" << true << QVariantMap{{"add1", ""}} << M({"Town"});
    QTest::newRow("JP town with a wide digit")
        << "JP" << true << QVariantMap{{"add1", "千代田区１"}} << I({"Town"});
    QTest::newRow("JP street missing")
        << "JP" << true << QVariantMap{{"add2", ""}} << M({"Street address"});
    QTest::newRow("JP individual street missing")
        << "JP" << false << QVariantMap{{"add2", ""}} << M({"Street address"});
    QTest::newRow("JP street in kanji")
        << "JP" << true << QVariantMap{{"add2", "丸の内"}} << I({"Street address"});
    // The building is required of a business; the passing row for a Japanese individual leaves
    // this field empty.
    QTest::newRow("JP building missing")
        << "JP" << true << QVariantMap{{"add3", ""}} << M({"Building name (and Suite number)"});
    QTest::newRow("JP building with half-width kana")
        << "JP" << true << QVariantMap{{"add3", "ﾋﾞﾙ"}} << I({"Building name (and Suite number)"});
    QTest::newRow("JP city missing") << "JP" << true << QVariantMap{{"city", ""}} << M({"City"});
    QTest::newRow("JP city in Latin letters")
        << "JP" << true << QVariantMap{{"city", "Tokyo"}} << I({"City"});
    // Wide digits are decimal digits to Unicode, so a test with QChar::isDigit would accept them.
    // This row keeps the rule to ASCII digits.
    QTest::newRow("JP zip in wide digits")
        << "JP" << true << QVariantMap{{"zip", "１００-０００１"}} << I({"ZIP/Postal code"});
    QTest::newRow("JP address order")
        << "JP" << true << QVariantMap{{"add1", ""}, {"city", ""}, {"@state", "0"}, {"zip", ""}}
        << M({"ZIP/Postal code", "State", "City", "Town"});
    // In Japan the field names do not match what they hold: "fname" and "fname1" are the last and
    // first name in kanji, "lname" and "lname1" the last and first name in kana. The rows down to
    // the name order depend on this mapping.
    QTest::newRow("JP kanji last name missing")
        << "JP" << true << QVariantMap{{"fname", ""}} << M({"Last name (Kanji)"});
    QTest::newRow("JP kanji first name missing")
        << "JP" << true << QVariantMap{{"fname1", ""}} << M({"First name (Kanji)"});
    QTest::newRow("JP kanji last name in ASCII")
        << "JP" << true << QVariantMap{{"fname", "Yamada"}} << I({"Last name (Kanji)"});
    QTest::newRow("JP kanji first name in ASCII")
        << "JP" << true << QVariantMap{{"fname1", "Taro"}} << I({"First name (Kanji)"});
    QTest::newRow("JP kana last name missing")
        << "JP" << true << QVariantMap{{"lname", ""}} << M({"Last name (Zenkaku Kana)"});
    QTest::newRow("JP kana first name missing")
        << "JP" << true << QVariantMap{{"lname1", ""}} << M({"First name (Zenkaku Kana)"});
    QTest::newRow("JP kana last name in hiragana")
        << "JP" << true << QVariantMap{{"lname", "やまだ"}} << I({"Last name (Zenkaku Kana)"});
    QTest::newRow("JP kana first name in hiragana")
        << "JP" << true << QVariantMap{{"lname1", "たろう"}} << I({"First name (Zenkaku Kana)"});
    QTest::newRow("JP name order")
        << "JP" << false
        << QVariantMap{{"lname1", ""}, {"lname", ""}, {"fname1", ""}, {"fname", ""}}
        << M({"Last name (Kanji)", "First name (Kanji)", "Last name (Zenkaku Kana)",
              "First name (Zenkaku Kana)"});
    // The state is set apart from the loop because a list is left unchosen by entry "0", not by an
    // empty text. Extension and fax are not emptied, as the fixture page leaves them empty.
    QVariantMap everythingEmpty{{"@state", "0"}};
    for (const char *field :
         {"comp", "compkat", "dept", "add1", "add2", "add3", "city", "zip", "fname", "fname1",
          "lname", "lname1", "email", "phonearea", "phonenumber"})
        everythingEmpty.insert(field, "");
    // Written out in full, this row fixes the complete Japanese label order. The department comes
    // after the names here, not beside the company, and the contact section closes the message.
    QTest::newRow("JP business leaves every field empty")
        << "JP" << true << everythingEmpty
        << QString("Please enter information in the required fields:\n\n"
                   "\tCompany name (Kanji)\n\tCompany name (Zenkaku Kana)\n\tZIP/Postal code\n"
                   "\tState\n\tCity\n\tTown\n\tStreet address\n"
                   "\tBuilding name (and Suite number)\n\tLast name (Kanji)\n"
                   "\tFirst name (Kanji)\n\tLast name (Zenkaku Kana)\n"
                   "\tFirst name (Zenkaku Kana)\n\tDepartment\n\n"
                   "You must enter at least one of the following:\n\tEmail\n\tTelephone\n"
                   "\tFax\n\n");
    // With "jp" the Japanese requirement still applies but the label is not found, so the message
    // consists of the heading and the empty line.
    QTest::newRow("jp in lower case: missing kana name has no label")
        << "jp" << true << QVariantMap{{"lname", ""}} << Missing + "\n";
    // "Yamada" would pass as a last or first name outside Japan. Its refusal shows the kanji rule
    // at work, while the label is the one used for other countries.
    QTest::newRow("jp in lower case: kanji rule, label from outside Japan")
        << "jp" << true << QVariantMap{{"fname", "Yamada"}} << I({"Last name"});
    QTest::newRow("jp in lower case: company labels as outside Japan")
        << "jp" << true << QVariantMap{{"comp", ""}, {"compkat", ""}}
        << M({"Company name", "Company name (Zenkaku Kana)"});
}

// Fills a fresh harness from the row, asks the page to move on to the confirmation page and then
// follows one of two paths. A passing row must show no box and lead to the next page; a refused
// one must show exactly the expected box and stay. QCOMPARE leaves the function at the first
// mismatch, so later steps may rely on earlier ones.
void TestUserInfoCheck::check() {
    QFETCH(QString, country);
    QFETCH(bool, business);
    QFETCH(QVariantMap, overrides);
    QFETCH(QString, expected);
    HandlerHarness h;
    prepare(h, country, business, overrides);
    auto *page = h.install<CUserInfoPage>();

    // Starts as false, so a true value afterwards can come just from the page.
    bool cancel = false;
    page->processBeforeNavigate(ConfirmUrl, cancel);

    // An empty text is free to mean "passes", because a refusal always expects at least a heading.
    if (expected.isEmpty()) {
        QCOMPARE(h.messageBoxes, QStringList());
        QCOMPARE(cancel, false);
        QCOMPARE(takeNextPage(page), QString("CConfirmInfoPage"));
        return;
    }
    // Comparing the whole list also catches a second box, or faults spread over several boxes.
    QCOMPARE(shownBoxes(h), QStringList{faultBox(expected)});
    QCOMPARE(cancel, true);
    QCOMPARE(page->mpNextPage, nullptr);
    // A refused page goes nowhere: no probe and no generated file.
    QCOMPARE(h.probeCount, 0);
    QVERIFY(!QFile::exists(h.scriptPath()));
}

// Gives area, number and extension with the verdict the page should reach. The first loop runs
// five cases for countries under the strict rule, the second runs four for countries under the
// looser one, and the single rows after them add edge cases.
void TestUserInfoCheck::phoneRules_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("verdict"); // "valid", "invalid" or "incomplete"

    for (const char *country : {"US", "CA", "PM", "", "us"}) {
        // The empty country would leave the row name without a start, so "empty" stands in for it
        // there. The country column still receives the empty text.
        const QByteArray c = QByteArray(*country ? country : "empty");
        QTest::newRow(c + ": area of 2") << country << "21"
                                         << "5551234"
                                         << ""
                                         << "invalid";
        QTest::newRow(c + ": number of 6") << country << "217"
                                           << "555123"
                                           << ""
                                           << "invalid";
        // The hyphen does not count towards the seven digits. "555-123" has seven characters but
        // six digits and fails; "555-1234" in the next row has seven digits and passes.
        QTest::newRow(c + ": 7 with a hyphen") << country << "217"
                                               << "555-123"
                                               << ""
                                               << "invalid";
        QTest::newRow(c + ": 8 with a hyphen") << country << "217"
                                               << "555-1234"
                                               << ""
                                               << "valid";
        QTest::newRow(c + ": full number") << country << "217"
                                           << "5551234"
                                           << ""
                                           << "valid";
    }
    // Here a short area or a short number is accepted, as "21" with "5551234" and "217" with
    // "555123" show. The whole must still not be too short: "21" with "3456" is refused.
    for (const char *country : {"DE", "GB"}) {
        const QByteArray c(country);
        QTest::newRow(c + ": area of 2") << country << "21"
                                         << "5551234"
                                         << ""
                                         << "valid";
        QTest::newRow(c + ": number of 6") << country << "217"
                                           << "555123"
                                           << ""
                                           << "valid";
        QTest::newRow(c + ": 7 with a hyphen") << country << "217"
                                               << "555-123"
                                               << ""
                                               << "valid";
        QTest::newRow(c + ": formatted too short") << country << "21"
                                                   << "3456"
                                                   << ""
                                                   << "invalid";
    }
    QTest::newRow("one-digit area") << "DE"
                                    << "1"
                                    << "2345678"
                                    << ""
                                    << "invalid";
    // The lengths, 2 and 7, equal those of the accepted "21" and "5551234", so it is the letters
    // that make this one invalid.
    QTest::newRow("area followed by letters") << "DE"
                                              << "12"
                                              << "abcdefg"
                                              << ""
                                              << "invalid";
    QTest::newRow("with an extension") << "US"
                                       << "555"
                                       << "1234567"
                                       << "12"
                                       << "valid";
    // The upper border of the area code: 5 digits are valid, and the sixth in the next row makes
    // the number incomplete.
    QTest::newRow("area of 5") << "US"
                               << "12345"
                               << "1234567"
                               << ""
                               << "valid";
    QTest::newRow("area of 6") << "US"
                               << "123456"
                               << "1234567"
                               << ""
                               << "incomplete";
    QTest::newRow("area only") << "DE"
                               << "217"
                               << ""
                               << ""
                               << "incomplete";
    QTest::newRow("number only") << "DE"
                                 << ""
                                 << "5551234"
                                 << ""
                                 << "incomplete";
    // An extension alone counts as a number that was begun, so it is reported and not treated as
    // an empty telephone.
    QTest::newRow("extension only") << "DE"
                                    << ""
                                    << ""
                                    << "12"
                                    << "incomplete";
}

// The same rules hold for the telephone and the fax number.
void TestUserInfoCheck::phoneRules() {
    QFETCH(QString, country);
    QFETCH(QString, area);
    QFETCH(QString, number);
    QFETCH(QString, extension);
    QFETCH(QString, verdict);
    // Runs the row twice, building the field names from the kind, for example "phone" and "area"
    // for "phonearea".
    for (const QString kind : {"phone", "fax"}) {
        const QString label = kind == "phone" ? "Telephone" : "Fax";
        // The telephone is emptied first and, for "phone", overwritten by the inserts below. For
        // "fax" it stays empty, so the fax alone decides the verdict.
        QVariantMap overrides{{"phonearea", ""}, {"phonenumber", ""}};
        overrides.insert(kind + "area", area);
        overrides.insert(kind + "number", number);
        overrides.insert(kind + "ext", extension);
        HandlerHarness h;
        prepare(h, country, false, overrides);
        auto *page = h.install<CUserInfoPage>();
        bool cancel = false;
        page->processBeforeNavigate(ConfirmUrl, cancel);

        QString expected;
        // A "valid" verdict matches neither branch and leaves the text empty. The incomplete case
        // has no contact section because the fixture's e-mail is still there; the invalid case has
        // one in spite of it.
        if (verdict == "invalid")
            expected = joined({block(Invalid, {label}), ContactBlock});
        else if (verdict == "incomplete")
            expected = block(Missing, {label});
        QCOMPARE(shownBoxes(h),
                 expected.isEmpty() ? QStringList() : QStringList{faultBox(expected)});
        QCOMPARE(cancel, !expected.isEmpty());
        takeNextPage(page);
    }
}
// Supplies main for the test program. The class is declared in a source file, so the moc output
// has to be included after it for the Q_OBJECT code to be built.
QTEST_MAIN(TestUserInfoCheck)
#include "tst_userinfocheck.moc"
