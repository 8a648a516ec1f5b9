/*
 * Has the context write the printable registration page from a filled record and compares the
 * UTF-16 text on disk, either with a golden page or by looking for exact pieces of HTML. The
 * layout depends on customer type, country and which contact details are present, so the tables
 * vary these and keep the rest of the record fixed. Most tests go through writePage(), which
 * writes and reads back in one step. The clock override is shared by the whole process: cleanup()
 * removes it after every test, and even after each row of a table.
 */
#include "DocumentTestSupport.h"

#include <QSettings>

using namespace wzdoc;

namespace {

// Built by joining, so the data folder's path has to end in a separator.
QString infoPath(const Run &run) {
    return run.dataFolder() + run.context->getRegInfoFileName();
}

// The bias is what must be added to local time to get UTC, in minutes: negative east of Greenwich,
// such as -540 for Tokyo, and positive west of it.
void fixClock(const QDateTime &local, int biasMinutes) {
    wzplatform::setLocalTimeInfoOverride(wzplatform::LocalTimeInfo{local, biasMinutes});
}

QString writePage(Run &run) {
    // On failure the result is a text that no expected piece matches, so the caller's check fails
    // and names what was missing, instead of reading a file that is not there.
    if (run.context->createRegInfoFile() != 0)
        return QStringLiteral("<not written>");
    return utf16Text(readBytes(infoPath(run)));
}

// The reseller has no setter: it only ever comes from the data file.
void loadDealer(Run &run, const QString &dealer) {
    run.data.initDataFilePath();
    {
        // The inner block matters: QSettings may hold changes back until it is destroyed, and
        // loadRegData() has to find the value in the file. The part of the key before the slash is
        // the section name passed to that call.
        QSettings file(run.dataFolder() + run.context->getRegDataFileName(), QSettings::IniFormat);
        file.setValue("User Data/dealer", dealer);
    }
    run.data.loadRegData("User Data");
}

// The label cell that opens a new row and, on the next line, the same cell inside a row that is
// already open. Expected texts use one or the other to fix where a label stands.
const char *const R = "\t\t<tr><td align=left id=1 width=15%>";
const char *const C = "\t\t<td align=left id=1 width=15%>";

// A text with every character the page escapes, and its escaped form.
const QString Hostile = QStringLiteral("x<y>&\"'\\z");
// The characters around the special ones show that nothing next to them is lost. The raw text also
// contains something shaped like a tag, which the tests look for as a sign of missing escaping.
const QString HostileShown = QStringLiteral("x&lt;y&gt;&amp;&quot;&apos;&#92;z");

// Gives one of the record's shown fields the text.
void setShownField(Run &run, const QString &field, const QString &text) {
    CInternalData &d = run.data;
    using Setter = void (CInternalData::*)(const QString &);
    // Built once and kept for all rows. A field name that is neither listed here nor telephone or
    // fax would give a null member pointer, and calling through it is undefined, so rows and
    // entries have to be kept in step.
    static const QHash<QString, Setter> setters = {
        {"salutation text", &CInternalData::setSalLong},
        {"first name", &CInternalData::setFName},
        {"last name", &CInternalData::setLName},
        {"company", &CInternalData::setComp},
        {"company in kana", &CInternalData::setCompKat},
        {"customer ID", &CInternalData::setCustId},
        {"department", &CInternalData::setDept},
        {"ZIP", &CInternalData::setZip},
        {"state text", &CInternalData::setStateLong},
        {"city", &CInternalData::setCity},
        {"address 1", &CInternalData::setAdd1},
        {"address 2", &CInternalData::setAdd2},
        {"address 3", &CInternalData::setAdd3},
        {"country text", &CInternalData::setCountryLong},
        {"e-mail", &CInternalData::setEmail},
        {"usage text", &CInternalData::setAppUsageLong},
        {"asset ID", &CInternalData::setAssetId},
        {"customer type", &CInternalData::setCustomerType},
    };
    // Telephone and fax are set in three parts. The text goes in the middle one with an empty last
    // part, so the page shows it as 089- followed by the text, without a second dash.
    if (field == "telephone")
        d.setPhoneParts("089", text, "");
    else if (field == "fax")
        d.setFaxParts("089", text, "");
    else
        (d.*setters.value(field))(text);
}

} // namespace

class TestRegInfoFile : public QObject {
    Q_OBJECT
private slots:
    // Runs even when a test has failed, so a fixed clock cannot leak into realClock(), which needs
    // the real one.
    void cleanup() { wzplatform::setLocalTimeInfoOverride(std::nullopt); }

    void japaneseCompany() {
        Run run;
        // The footer keeps minutes and drops seconds, and the bias of -540 becomes +09:00, so the
        // stamp reads 2027-03-04T05:06+09:00.
        fixClock(QDateTime(QDate(2027, 3, 4), QTime(5, 6, 59)), -540);
        run.context->setProductName("Pellomar Studio");
        run.context->setReqType(4);
        run.data.setComponentVersion("1.0.0");
        run.data.setCustomerType("c");
        run.data.setCountry("JP");
        run.data.setCountryLong("Japan");
        run.data.setComp("A&B <Kobe>");
        run.data.setCustId("C-77");
        run.data.setDept("R&D");
        run.data.setCompKat(QString::fromUtf8("コウベ"));
        run.data.setZip("650-0001");
        run.data.setState("28");
        run.data.setStateLong("Hyogo");
        run.data.setFormStPrRegData("Prefecture:");
        run.data.setCity("Kobe");
        run.data.setAdd1("1-2-3 Chuo");
        run.data.setAdd2("Sannomiya");
        run.data.setSal("Mr");
        run.data.setSalLong("Mr.");
        run.data.setFName("Taro");
        run.data.setLName("Yamada");
        run.data.setPhoneParts("078", "555", "");
        run.data.setFaxParts("078", "556", "");
        run.data.setEmail("taro@example.jp");
        run.data.setAppUsageLong("Design");
        run.data.setAssetId("A-9");
        run.data.setFormWebData("www.morvane.co.jp/register");
        run.data.setFormEmailData("reg@morvane.jp");
        run.data.setFormFaxData("03-1234");
        // The supplied addresses separate their lines with this tag; the page shows a comma and a
        // space in its place.
        run.data.setFormMailDataRegister("PO Box 1<br>Tokyo");
        run.data.setFormMailData("Office<br>Osaka");
        run.data.setFormCallData("03-5555");
        QCOMPARE(run.context->createRegInfoFile(), 0);
        // The page prints its own path, which lies in a folder that differs from run to run, so
        // the golden page holds a placeholder for it.
        WZ_COMPARE_GOLDEN(infoPath(run), "RegInfo-jp-company.html", Encoding::Utf16WithMark,
                          {{"{{PATH}}", infoPath(run)}});
    }

    void individualOutsideJapan() {
        Run run;
        // A bias of 300 gives the offset -05:00. Applied to the time itself it would move this
        // stamp into the next year, so a conversion to UTC would be noticed at once.
        fixClock(QDateTime(QDate(2027, 12, 31), QTime(23, 59)), 300);
        // Called ahead of the setters, so whatever loading the file does to the record, the values
        // set below come after it.
        loadDealer(run, "Acme Resellers");
        run.context->setProductName("Pellomar Studio");
        run.context->setReqType(5);
        run.data.setComponentVersion("2.5");
        run.data.setCustomerType("i");
        run.data.setCountry("US");
        run.data.setCountryLong("United States");
        run.data.setSal("select");
        run.data.setSalLong("Select");
        run.data.setFName("Ann <b>");
        run.data.setLName("O'Neil & Co");
        run.data.setAdd1("1 Main St");
        run.data.setAdd3("Suite 3");
        run.data.setCity("Springfield");
        run.data.setState("IL");
        run.data.setStateLong("Illinois");
        run.data.setFormStPrRegData("State/Province:");
        run.data.setZip("62701");
        run.data.setPhoneParts("217", "555", "");
        run.data.setDept("Sales");
        // The scheme is recognized in capitals, so nothing is put in front of this address.
        run.data.setFormWebData("HTTPS://reg.morvane.com/us");
        run.data.setFormFaxData("1-800-FAX");
        run.data.setFormMailData("Morvane Inc.<br>Boston<br>MA");
        QCOMPARE(run.context->createRegInfoFile(), 0);
        WZ_COMPARE_GOLDEN(infoPath(run), "RegInfo-us-individual.html", Encoding::Utf16WithMark,
                          {{"{{PATH}}", infoPath(run)}});
    }

    // Branches the two pages above do not take, each shown by the lines it
    // must and must not produce.
    void branches_data() {
        QTest::addColumn<QString>("customerType");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("sal");
        QTest::addColumn<bool>("zipField");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // A QString is needed for the additions below, as two plain character pointers cannot be
        // added.
        const QString r = QLatin1String(R);
        // For an individual the salutation text is shown even though its code is empty; the next
        // row has the same empty code and expects the opposite.
        QTest::newRow("individual, empty salutation code")
            << "i"
            << "DE"
            << "" << true
            << QStringList{r + "Name:</td><td align=left id=3>Dr.&nbsp;Eva&nbsp;Berg</td>"}
            << QStringList{"Company Information"};
        // A company's contact person gets the salutation just when the code is filled, so the name
        // starts directly with the first name here.
        QTest::newRow("company contact person, empty salutation code")
            << "c"
            << "DE"
            << "" << true
            << QStringList{r + "Name:</td><td align=left id=3>Eva&nbsp;Berg</td>",
                           "\t\t<hr><b>Company Information</b>\r\n",
                           "\t\t<hr><b>Contact Information</b>\r\n"}
            << QStringList{"Dr.&nbsp;"};
        QTest::newRow("company contact person with salutation")
            << "c"
            << "DE"
            << "Dr" << true
            << QStringList{r + "Name:</td><td align=left id=3>Dr.&nbsp;Eva&nbsp;Berg</td>"}
            << QStringList{};
        // With an unknown type the name row and the company block are both gone, while the heading
        // of the contact block remains.
        QTest::newRow("neither company nor individual")
            << "x"
            << "DE"
            << "Dr" << true << QStringList{"\t\t<hr><b>Contact Information</b>\r\n"}
            << QStringList{"Name:", "Company Information"};
        // Without a ZIP field the city opens a row of its own right after the address lines, and
        // the ZIP label does not appear anywhere on the page.
        QTest::newRow("no ZIP field: city stays in the address table")
            << "i"
            << "DE"
            << "Dr" << false
            << QStringList{"</td></tr></tr>\r\n" + r + "City:",
                           "</tr>\r\n\t\t<tr>\t\t<td align=left id=1 width=15%>Country or region:"}
            << QStringList{"ZIP/Postal code"};
        // The country is compared with its case, so jp gets the layout for other countries: Street
        // address instead of Town, a department row across three columns, and no customer ID or
        // kana name.
        QTest::newRow("lower-case jp is not Japan")
            << "c"
            << "jp"
            << "Dr" << true
            << QStringList{r + "Street address:", r + "Department:</td><td align=left colspan=3>"}
            << QStringList{"Customer ID", "Zenkaku Kana", "Town"};
    }
    void branches() {
        QFETCH(QString, customerType);
        QFETCH(QString, country);
        QFETCH(QString, sal);
        QFETCH(bool, zipField);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Run run;
        run.data.setCustomerType(customerType);
        run.data.setCountry(country);
        run.data.setSal(sal);
        // The long form is set in every row, so its absence from a page is the effect of type and
        // code and not of an empty field.
        run.data.setSalLong("Dr.");
        run.data.setFName("Eva");
        run.data.setLName("Berg");
        run.data.setComp("Berg GmbH");
        run.data.setDept("Einkauf");
        run.data.setZip("10115");
        // The spelling in capitals must also count as no ZIP field; the row without that field
        // depends on it.
        run.data.setFormHasZipPostalField(zipField ? "true" : "FALSE");
        const QString page = writePage(run);
        for (const QString &text : present)
            QVERIFY2(page.contains(text), qPrintable("missing: " + text));
        // These texts show that a branch was not taken, which the expected texts alone cannot
        // prove.
        for (const QString &text : absent)
            QVERIFY2(!page.contains(text), qPrintable("unexpected: " + text));
    }

    // Every value of the record the page shows, in each place it is shown,
    // is written escaped.
    void everyShownFieldIsEscaped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("customerType");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("shown"); // {V}: the escaped text
        const QString r = QLatin1String(R);
        const QString c = QLatin1String(C);
        // The same opening as a new row, but with the line break in front, which also fixes that
        // the row starts on a fresh line.
        const QString nl = QStringLiteral("\r\n\t\t<tr><td align=left id=1 width=15%>");
        // The label is set as State: in the test but appears here without the colon, so the page
        // drops the colon at its end.
        const QString stateCells =
            "\r\n" + c + "State</td><td align=left id=2 width=35%>{V}</td></tr>\r\n";
        // clang-format off
        QTest::newRow("salutation text")    << "salutation text" << "i" << "DE" << r + "Name:</td><td align=left id=3>{V}&nbsp;Eva&nbsp;Berg</td></tr>";
        // The salutation is built in one place for individuals and in another for contact persons,
        // so each needs its own row.
        QTest::newRow("salutation text, contact person") << "salutation text" << "c" << "DE" << r + "Name:</td><td align=left id=3>{V}&nbsp;Eva&nbsp;Berg</td></tr>";
        QTest::newRow("first name")         << "first name" << "i" << "DE" << "Dr.&nbsp;{V}&nbsp;Berg</td></tr>";
        QTest::newRow("last name")          << "last name"  << "i" << "DE" << "Dr.&nbsp;Eva&nbsp;{V}</td></tr>";
        // In Japan the contact person's name has no salutation, although the record holds both its
        // code and its text.
        QTest::newRow("first name, contact person in Japan") << "first name" << "c" << "JP" << r + "Name:</td><td align=left id=3>{V}&nbsp;Berg</td></tr>";
        QTest::newRow("company")            << "company" << "c" << "DE" << r + "Name:</td><td align=left id=3>{V}</td></tr>";
        QTest::newRow("customer ID")        << "customer ID" << "c" << "JP" << r + "Customer ID:</td><td align=left id=2 width=35%>{V}</td>\r\n";
        // Here the department is the second cell of the customer ID's row, hence the label cell
        // without a row start; elsewhere it has a row to itself.
        QTest::newRow("department in Japan") << "department" << "c" << "JP" << c + "Department:</td><td align=left id=2 width=35%>{V}</td></tr>";
        QTest::newRow("department")         << "department" << "i" << "DE" << r + "Department:</td><td align=left colspan=3>{V}</td></tr>";
        QTest::newRow("company in kana")    << "company in kana" << "c" << "JP" << r + "Company name (Zenkaku Kana):</td><td align=left id=2 valign=\"top\">{V}</td></tr>";
        QTest::newRow("ZIP in Japan")       << "ZIP" << "c" << "JP" << r + "ZIP/Postal code:</td><td align=left id=2 width=35%>{V}</td>\r\n";
        QTest::newRow("ZIP")                << "ZIP" << "i" << "DE" << "<tr><td align=left id=1 width=15%>ZIP/Postal code:</td><td align=left id=2 width=35%>{V}</td>\r\n";
        QTest::newRow("state text in Japan") << "state text" << "c" << "JP" << stateCells;
        // The added row start shows that the state's cell ends its row and that another row
        // follows directly.
        QTest::newRow("state text")         << "state text" << "i" << "DE" << stateCells + "\t\t<tr>";
        QTest::newRow("city in Japan")      << "city" << "c" << "JP" << r + "City:</td><td align=left id=2>{V}</td>";
        QTest::newRow("city")               << "city" << "i" << "DE" << r + "City:</td><td align=left id=2 width=35%>{V}</td>";
        // The three address fields carry other labels in Japan: the first is the town, the second
        // the street and the third the building.
        QTest::newRow("address 1 in Japan") << "address 1" << "c" << "JP" << r + "Town</td><td align=left id=3>{V}</td></tr>";
        QTest::newRow("address 2 in Japan") << "address 2" << "c" << "JP" << nl + "Street address</td><td align=left id=3>{V}</td></tr>";
        QTest::newRow("address 3 in Japan") << "address 3" << "c" << "JP" << nl + "Building name (and Suite number)</td><td align=left id=3>{V}</td></tr>";
        QTest::newRow("address 1")          << "address 1" << "i" << "DE" << r + "Street address:</td><td align=left id=3>{V}</td></tr>";
        QTest::newRow("address 2")          << "address 2" << "i" << "DE" << nl + "Address line 2:</td><td align=left id=3>{V}</td></tr>";
        QTest::newRow("address 3")          << "address 3" << "i" << "DE" << nl + "Address line 3:</td><td align=left id=3>{V}</td></tr>";
        QTest::newRow("country text in Japan") << "country text" << "c" << "JP" << r + "Country or region:</td><td align=left id=2 width=35%>{V}</td>\r\n";
        QTest::newRow("country text")       << "country text" << "i" << "DE" << c + "Country or region:</td><td align=left id=2 width=35%>{V}</td></tr>";
        QTest::newRow("telephone")          << "telephone" << "i" << "DE" << r + "Telephone:</td><td align=left id=2 width=35%>089-{V}</td>";
        QTest::newRow("fax")                << "fax" << "i" << "DE" << "\r\n" + c + "Fax:</td><td align=left id=2 width=35%>089-{V}</td></tr>";
        QTest::newRow("e-mail")             << "e-mail" << "i" << "DE" << r + "Email:</td><td align=left colspan=3>{V}</td></tr>";
        QTest::newRow("reseller")           << "reseller" << "i" << "DE" << r + "Morvane Authorized Reseller name:</td><td align=left colspan=3 valign=\"top\">{V}</td></tr>";
        QTest::newRow("usage text")         << "usage text" << "i" << "DE" << r + "Market solution:</td><td align=left id=3>{V}</td></tr>";
        // This value and the customer type stand inside HTML comments. Escaping the > there keeps
        // a value containing --> from ending the comment and spilling onto the page.
        QTest::newRow("asset ID")           << "asset ID" << "i" << "DE" << "<!-- assetid = {V} -->\r\n";
        // The text replaces the type itself, so the page is then written for a type that is
        // neither company nor individual, whatever the row's second column says.
        QTest::newRow("customer type")      << "customer type" << "i" << "DE" << "<!-- customertype = {V} -->\r\n";
        // clang-format on
    }
    void everyShownFieldIsEscaped() {
        QFETCH(QString, field);
        QFETCH(QString, customerType);
        QFETCH(QString, country);
        QFETCH(QString, shown);
        Run run;
        // The reseller's text has to come in through the data file, so this field is handled here
        // and skipped further down.
        loadDealer(run, field == "reseller" ? Hostile : QStringLiteral("Acme"));
        run.data.setCustomerType(customerType);
        run.data.setCountry(country);
        run.data.setSal("Dr");
        run.data.setSalLong("Dr.");
        run.data.setFName("Eva");
        run.data.setLName("Berg");
        run.data.setComp("Berg GmbH");
        run.data.setCompKat(QString::fromUtf8("ベルク"));
        run.data.setCustId("C-1");
        run.data.setDept("Sales");
        run.data.setZip("80331");
        run.data.setState("BY");
        run.data.setStateLong("Bayern");
        run.data.setFormStPrRegData("State:");
        run.data.setCity("Munich");
        run.data.setAdd1("Main 1");
        run.data.setAdd2("Floor 2");
        run.data.setAdd3("Suite 3");
        run.data.setCountryLong("Germany");
        run.data.setPhoneParts("089", "555", "");
        run.data.setFaxParts("089", "556", "");
        run.data.setEmail("eva@example.de");
        run.data.setAppUsageLong("Design");
        run.data.setAssetId("A-1");
        // Set after all the ordinary values, so that it replaces exactly one of them and the rest
        // of the page stays the same from row to row.
        if (field != "reseller")
            setShownField(run, field, Hostile);
        const QString page = writePage(run);
        const QString expected = shown.replace("{V}", HostileShown);
        QVERIFY2(page.contains(expected), qPrintable("missing: " + expected));
        // One appearance means that the value was not also written somewhere the expected text
        // does not cover.
        QCOMPARE(page.count(HostileShown), 1);
        // Looks for the raw form anywhere on the page, not just at the place the row describes.
        QVERIFY2(!page.contains("<y>"), "the text is written unescaped");
    }

    // What the country page and the host supply is text too: markup in it,
    // a quote that would end an attribute or an ampersand is shown as
    // written, never taken as part of the page.
    void suppliedTextsAreEscaped_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("times"); // places the escaped text appears
        const QString r = QLatin1String(R);
        const QString c = QLatin1String(C);
        const QString script = QStringLiteral("<script>alert(1)</script>");
        const QString scriptShown = QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
        // clang-format off
        QTest::newRow("product name in the title") << "product name" << script
            << "\t<H2>" + scriptShown + "&nbsp;Registration Information</H2><hr>\r\n" << 3;
        // Unescaped, the arrow would close the HTML comment around the product name and the rest
        // would become part of the page.
        QTest::newRow("product name in the data block") << "product name" << "x --> <u>"
            << "<!-- product = x --&gt; &lt;u&gt; -->\r\n" << 3;
        // The quote would close the HREF attribute. The address is used twice, as the target and
        // as the visible text, so the count is 2.
        QTest::newRow("registration address leaving its attribute") << "web" << "x\" onmouseover=\"alert(1)"
            << "<A HREF=\"http://x&quot; onmouseover=&quot;alert(1)\">x&quot; onmouseover=&quot;alert(1)</A>" << 2;
        QTest::newRow("e-mail address leaving its attribute") << "e-mail" << "a@b\">" + script
            << "<a href=\"mailto:a@b&quot;&gt;" + scriptShown + "\">a@b&quot;&gt;" + scriptShown + "</a>" << 2;
        QTest::newRow("fax with an ampersand") << "fax" << "1 & 2"
            << "<td align=left id=1 width=15%>Fax:</td><td align=left id=2 width=35%>1 &amp; 2</td></tr>" << 1;
        // The break between the two address lines turns into a comma and a space, while the markup
        // supplied in the second line is escaped: the tag is a separator here and not text.
        QTest::newRow("mail-registration address") << "mail register" << "A<br>" + script
            << r + "Mail registration to:</td><td align=left id=3>A, " + scriptShown + "</td></tr>\r\n" << 1;
        QTest::newRow("local-office address") << "local mail" << "Q&A<br>Bonn"
            << r + "Mail registration to:</td><td align=left id=3 width=85%>Q&amp;A, Bonn</td></tr>\r\n" << 1;
        QTest::newRow("telephone") << "telephone" << "<img src=x onerror=alert(1)>"
            << r + "Telephone:</td><td align=left id=2 width=85%>&lt;img src=x onerror=alert(1)&gt;</td></tr>\r\n" << 1;
        // Unlike the labels in the other tests this one has no colon at its end, and it is shown
        // whole.
        QTest::newRow("state label") << "state label" << "<u>State</u>"
            << "\r\n" + c + "&lt;u&gt;State&lt;/u&gt;</td><td align=left id=2 width=35%>Bayern</td>" << 1;
        // The braces stand for the run's own folder and the page's file name, which are not known
        // when the table is built; the test fills them in.
        QTest::newRow("data folder") << "folder" << "a&b<i>"
            << "&nbsp;{FOLDER}a&amp;b&lt;i&gt;/{NAME}\r\n" << 1;
        // clang-format on
    }
    void suppliedTextsAreEscaped() {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, times);
        Run run;
        run.data.setCustomerType("i");
        run.data.setCountry("DE");
        run.data.setState("BY");
        run.data.setStateLong("Bayern");
        run.data.setFormStPrRegData("State:");
        using Setter = void (CInternalData::*)(const QString &);
        // Covers the texts set on the record. The product name belongs to the context and the
        // folder has to exist on disk, so those two have branches of their own below.
        const QHash<QString, Setter> setters = {
            {"web", &CInternalData::setFormWebData},
            {"e-mail", &CInternalData::setFormEmailData},
            {"fax", &CInternalData::setFormFaxData},
            {"mail register", &CInternalData::setFormMailDataRegister},
            {"local mail", &CInternalData::setFormMailData},
            {"telephone", &CInternalData::setFormCallData},
            {"state label", &CInternalData::setFormStPrRegData},
        };
        if (source == "product name") {
            run.context->setProductName(text);
        } else if (source == "folder") {
            // The folder has to be made first, because the page's writer returns 1 for a missing
            // folder instead of creating it.
            QVERIFY(QDir(run.dataFolder()).mkdir(text));
            // Must be done before setDataFolder(), as the expected text needs the original folder
            // in front of the new one's name.
            shown.replace("{FOLDER}", run.dataFolder())
                .replace("{NAME}", run.context->getRegInfoFileName());
            // Passed without a separator at the end; the expected footer has a slash between
            // folder and file name all the same.
            run.data.setDataFolder(run.dataFolder() + text);
        } else {
            (run.data.*setters.value(source))(text);
        }
        const QString page = writePage(run);
        QVERIFY2(page.contains(shown), qPrintable("missing: " + shown));
        // A text with breaks does not appear in one piece, so the part after the last one is
        // counted: for Q&A<br>Bonn that is Bonn. Without a break, this is the whole text.
        const QString escaped = CWizardContext::escapeXmlText(text.split("<br>").last());
        QCOMPARE(page.count(escaped), times);
        // No piece of the text that holds a character to escape is there as it is.
        for (const QString &piece : text.split("<br>")) {
            // Pieces such as A or Bonn have nothing to escape and rightly appear as they are, so
            // they are left out of this check.
            if (piece.contains(QRegularExpression("[<>\"&]")))
                QVERIFY2(!page.contains(piece), qPrintable("unescaped: " + piece));
        }
    }

    // The maker's e-mail and fax share a row that either may open.
    void contactRow_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("row");
        const QString mail = QStringLiteral(
            "Email:</td><td align=left id=2 width=35%><a href=\"mailto:m@x\">m@x</a></td>");
        const QString fax =
            QStringLiteral("<td align=left id=1 width=15%>Fax:</td><td align=left id=2 "
                           "width=35%>9</td>");
        // The e-mail cell opens the row and the fax cell follows in it, so there is a single row
        // start for the two.
        QTest::newRow("both") << "m@x"
                              << "9"
                              << "</tr>\r\n" + QLatin1String(R) + mail + "\r\n\t\t" + fax +
                                     "</tr>\t</table>";
        // The row has to be closed by the e-mail cell alone when there is no fax number.
        QTest::newRow("e-mail only") << "m@x"
                                     << ""
                                     << "</tr>\r\n" + QLatin1String(R) + mail + "</tr>\t</table>";
        // With no e-mail address the fax cell must open the row itself, or it would stand outside
        // any row.
        QTest::newRow("fax only") << ""
                                  << "9"
                                  << "</tr>\r\n\t\t<tr>" + fax + "</tr>\t</table>";
        // Neither value means no row at all: the table ends right after the row with the
        // registration link.
        QTest::newRow("neither") << ""
                                 << ""
                                 << "</a></td>\r\n</tr>\r\n\t</table>";
    }
    void contactRow() {
        QFETCH(QString, email);
        QFETCH(QString, fax);
        QFETCH(QString, row);
        Run run;
        run.data.setFormEmailData(email);
        run.data.setFormFaxData(fax);
        const QString page = writePage(run);
        // The whole page is the failure message, because the expected piece is mostly markup and
        // its surroundings are needed to see what differs.
        QVERIFY2(page.contains(row), qPrintable(page));
    }

    void registrationLink_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("href");
        QTest::newRow("no scheme") << "reg.example/x"
                                   << "http://reg.example/x";
        QTest::newRow("http") << "http://reg.example"
                              << "http://reg.example";
        // The scheme is matched without regard to case, and the address is kept in its original
        // spelling.
        QTest::newRow("HTTPS in capitals") << "HTTPS://reg.example"
                                           << "HTTPS://reg.example";
        // Every other scheme counts as none, so the prefix is added even here, giving an address
        // with two schemes.
        QTest::newRow("ftp is no scheme of ours") << "ftp://reg.example"
                                                  << "http://ftp://reg.example";
    }
    void registrationLink() {
        QFETCH(QString, address);
        QFETCH(QString, href);
        Run run;
        run.data.setFormWebData(address);
        const QString page = writePage(run);
        // The visible text is the address as supplied; the added prefix belongs to the target
        // alone.
        QVERIFY2(page.contains("<A HREF=\"" + href + "\">" + address + "</A>"), qPrintable(page));
    }

    void timeStamp_data() {
        QTest::addColumn<int>("bias");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("UTC") << 0 << "2027-01-02T03:04+00:00";
        // The sign is turned round and the minutes become hours: -540 divided by 60 is -9, shown
        // as +09:00.
        QTest::newRow("Tokyo") << -540 << "2027-01-02T03:04+09:00";
        QTest::newRow("New York") << 300 << "2027-01-02T03:04-05:00";
        // 330 minutes are five and a half hours; whole hours are kept and the minutes of the
        // offset are written as 00.
        QTest::newRow("India drops the half hour") << -330 << "2027-01-02T03:04+05:00";
        // 210 minutes west are three and a half hours, shown as -03:00. The fraction is cut toward
        // zero; rounding down would give -04:00.
        QTest::newRow("Newfoundland") << 210 << "2027-01-02T03:04-03:00";
        // Less than an hour leaves zero hours, and zero has a plus sign even though the place lies
        // west of Greenwich.
        QTest::newRow("half an hour west") << 30 << "2027-01-02T03:04+00:00";
    }
    void timeStamp() {
        QFETCH(int, bias);
        QFETCH(QString, stamp);
        Run run;
        // The five seconds must not show up: the expected stamps stop at the minute.
        fixClock(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)), bias);
        const QString page = writePage(run);
        QVERIFY2(page.contains("<font color=\"#7f7f7f\">" + stamp + "&nbsp;"), qPrintable(page));
    }

    // Without the override the footer still carries a well-formed stamp.
    void realClock() {
        Run run;
        const QString page = writePage(run);
        // The date and the offset's hours depend on the machine, so only their shape is checked.
        // The offset's minutes are a fixed 00, and with no component version set, nothing follows
        // the word Version.
        QVERIFY(QRegularExpression("<font color=\"#7f7f7f\">\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d[+-]"
                                   "\\d\\d:00(&nbsp;){15}Version&nbsp;</font>")
                    .match(page)
                    .hasMatch());
    }

    void secondCallReplacesAndMissingFolderGivesOne() {
        Run run;
        // Much longer than the second text, so a page written over the old one without cutting it
        // would still contain x's or lack its proper ending.
        run.data.setFormMailData(QString(400, 'x'));
        QCOMPARE(run.context->createRegInfoFile(), 0);
        run.data.setFormMailData("short");
        const QString page = writePage(run);
        QVERIFY(page.endsWith("</html>\r\n"));
        QVERIFY(!page.contains("xxx"));
        // Removed after two successful writes, so the result 1 below is due to the missing folder
        // and not to the record.
        QVERIFY(QDir(run.dataFolder()).removeRecursively());
        QCOMPARE(run.context->createRegInfoFile(), 1);
        QVERIFY(!QFileInfo::exists(infoPath(run)));
    }
};

QTEST_GUILESS_MAIN(TestRegInfoFile)
#include "tst_reginfofile.moc"
