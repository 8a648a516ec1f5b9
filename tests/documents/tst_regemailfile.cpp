/*
 * Fills a Run's customer record, lets the context write its registration e-mail document, and
 * checks the XML on disk. Some tests compare bytes with a golden file or run an external
 * validator; others parse the document back into a map from element name to text, so they see what
 * a receiving parser would. Setters have to run before createRegEmailFile(), since a document
 * already written does not follow later changes. Each test has its own Run, and so starts from a
 * fresh record.
 */
#include "DocumentTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

using namespace wzdoc;

namespace {

QString emailPath(const Run &run) {
    return run.dataFolder() + run.context->getRegEmailFileName();
}

void fillJapaneseCompany(Run &run) {
    run.context->setReqType(4);
    run.context->setUsage(-1);
    run.data.setCountry("JP");
    run.data.setCustomerType("c");
    // Holds the five characters with named XML references, and a backslash, so the golden file
    // covers their escaping.
    run.data.setComp("A&B <\"Kobe\"> 'KK' \\");
    run.data.setCustId("C-77");
    run.data.setAdd1("1-2-3");
    // A line break inside a value must survive as two character references.
    run.data.setCity("Kobe\r\nChuo");
    // The lower-case word select stands for a choice not made; values_data() shows it written as
    // an empty state.
    run.data.setState("select");
    run.data.setZip("650-0001");
    run.data.setSal("Mr");
    run.data.setLName("Yamada");
    run.data.setFName("Taro");
    run.data.setDept("R&D");
    run.data.setCompKat(QString::fromUtf8("コウベ"));
    run.data.setPhoneParts("078", "555", "12");
    run.data.setEmail("taro@example.jp");
    run.data.setNoMail("0");
    run.data.setAppUsage("00,select,01,03");
    run.data.setProdLang("ja");
}

} // namespace

class TestRegEmailFile : public QObject {
    Q_OBJECT
private slots:
    void goldenFile() {
        Run run;
        fillJapaneseCompany(run);
        QCOMPARE(run.context->createRegEmailFile(), 0);
        // The list of replacements is empty: nothing in this document depends on the machine or
        // the time of the run.
        WZ_COMPARE_GOLDEN(emailPath(run), "RegEmail-jp-company.xml", Encoding::Utf8, {});
    }

    // Its own internal DTD must validate the document.
    void validAgainstItsDtd() {
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed (scripts/setup installs it)");
        Run run;
        fillJapaneseCompany(run);
        // The percent signs would be replaced if values went through chained QString::arg() calls,
        // where a later call also sees text put in by an earlier one.
        run.data.setAdd2(QString::fromUtf8("Üñí \U0001F600 %2 %1"));
        QCOMPARE(run.context->createRegEmailFile(), 0);
        QProcess lint;
        // The document is checked against the DTD it carries, and the parsed tree is not printed,
        // so the error output holds just the complaints.
        lint.start(xmllint, {"--valid", "--noout", emailPath(run)});
        QVERIFY(lint.waitForFinished());
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    }

    void values_data() {
        QTest::addColumn<QString>("customerType");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("sal");
        QTest::addColumn<int>("usage");
        QTest::addColumn<QStringList>("expected"); // comp, compkat, state, sal, usage
        // The company name is set in this test too, so the empty result shows that the writer
        // dropped it. A usage of 0 is a real value and is written.
        QTest::newRow("individual hides the company")
            << "i"
            << "US"
            << "IL"
            << "Ms" << 0 << QStringList{"", "", "IL", "Ms", "0"};
        // The type is matched in either case here, and the kana name appears because the country
        // is exactly JP. The lower-case select gives empty text for both state and salutation.
        QTest::newRow("capital C is a company")
            << "C"
            << "JP"
            << "select"
            << "select" << 7 << QStringList{"Firm", "Kana", "", "", "7"};
        // Country and the word select are compared with their case: jp brings no kana name, and
        // Select and SELECT are written as they are. A usage of -5 is written as well.
        QTest::newRow("lower-case jp is not Japan")
            << "c"
            << "jp"
            << "Select"
            << "SELECT" << -5 << QStringList{"Firm", "", "Select", "SELECT", "-5"};
        // A type that is neither company nor individual shows no company, and a usage of -1 gives
        // an empty element, unlike other negative numbers.
        QTest::newRow("unknown type") << "x"
                                      << "DE"
                                      << ""
                                      << "" << -1 << QStringList{"", "", "", "", ""};
    }
    void values() {
        QFETCH(QString, customerType);
        QFETCH(QString, country);
        QFETCH(QString, state);
        QFETCH(QString, sal);
        QFETCH(int, usage);
        QFETCH(QStringList, expected);
        Run run;
        run.data.setCustomerType(customerType);
        run.data.setCountry(country);
        run.data.setState(state);
        run.data.setSal(sal);
        // Both company fields are filled in every row, so an empty result comes from the writer's
        // choice and not from a missing value.
        run.data.setComp("Firm");
        run.data.setCompKat("Kana");
        run.context->setUsage(usage);
        QCOMPARE(run.context->createRegEmailFile(), 0);
        QString error;
        const auto values = xmlElements(readBytes(emailPath(run)), "registration", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The number of elements is the same in every row: a value that is held back leaves an
        // empty element behind, not a gap.
        QCOMPARE(values.size(), 31);
        QCOMPARE(values.value("comp"), expected[0]);
        QCOMPARE(values.value("compkat"), expected[1]);
        QCOMPARE(values.value("state"), expected[2]);
        QCOMPARE(values.value("sal"), expected[3]);
        QCOMPARE(values.value("usage"), expected[4]);
    }

    // Values reach the parser as they were, whatever they hold.
    void awkwardValues() {
        Run run;
        // The last three arguments end up joined by dots in one element. With the middle one
        // empty, the result is %2..%3, still with its percent signs.
        run.context->setProductInfo("P%1", "%2", "", "%3");
        run.data.setCustomerType("c");
        run.data.setComp("<a href=\"x\">&amp;</a>");
        run.data.setCity(QString::fromUtf8("Zürich 東京 \U0001F600"));
        // The value is cut at the NUL, so the element reads back as the word before it.
        run.data.setAdd1(QStringLiteral("before") + QChar(0) + QStringLiteral("after"));
        run.data.setDept("%1 %2 %3");
        QCOMPARE(run.context->createRegEmailFile(), 0);
        const QByteArray bytes = readBytes(emailPath(run));
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(!bytes.contains("\n\n"));
        // Each CR LF pair contains one LF, so equal counts mean that no line ends in a bare LF.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        QString error;
        const auto values = xmlElements(bytes, "registration", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(values.value("product"), "P%1");
        QCOMPARE(values.value("rel"), "%2..%3");
        QCOMPARE(values.value("comp"), "<a href=\"x\">&amp;</a>");
        QCOMPARE(values.value("city"), QString::fromUtf8("Zürich 東京 \U0001F600"));
        QCOMPARE(values.value("add1"), "before");
        QCOMPARE(values.value("dept"), "%1 %2 %3");
    }

    // A character XML does not allow, as the service's record "Ann&#1;e"
    // gives one, would make the parser reject the whole document.
    void disallowedCharacters_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        const QString r(QChar(0xFFFD));
        QTest::newRow("U+0001 in a name")
            << "fname" << QStringLiteral("Ann\u0001e") << "Ann" + r + "e";
        QTest::newRow("U+000B in the city")
            << "city" << QStringLiteral("a\u000Bb") << "a" + r + "b";
        QTest::newRow("U+FFFE in the company") << "comp" << QStringLiteral("X\uFFFE") << "X" + r;
        // A high surrogate followed by a digit has no partner; it becomes one U+FFFD and the digit
        // stays.
        QTest::newRow("lone surrogate in an address")
            << "add1" << QString(QChar(0xD800)) + "1" << r + "1";
        QTest::newRow("tab stays") << "dept"
                                   << "a\tb"
                                   << "a\tb";
        // A parser turns a raw CR LF into a single LF, so getting both back shows that they were
        // written as character references.
        QTest::newRow("line ends stay") << "lname"
                                        << "a\r\nb"
                                        << "a\r\nb";
    }
    void disallowedCharacters() {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, read);
        Run run;
        // Needed for the company row, since the name is written empty for a record that is not a
        // company's.
        run.data.setCustomerType("c");
        using Setter = void (CInternalData::*)(const QString &);
        // Maps element names to setters. A name not listed here would yield a null member pointer
        // and the call below would be undefined, so a new row with another element needs an entry
        // too.
        const QHash<QString, Setter> setters = {
            {"fname", &CInternalData::setFName}, {"lname", &CInternalData::setLName},
            {"city", &CInternalData::setCity},   {"comp", &CInternalData::setComp},
            {"add1", &CInternalData::setAdd1},   {"dept", &CInternalData::setDept}};
        (run.data.*setters.value(element))(text);
        QCOMPARE(run.context->createRegEmailFile(), 0);
        QString error;
        const auto values = xmlElements(readBytes(emailPath(run)), "registration", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(values.value(element), read);
    }

    void secondCallReplacesTheWholeFile() {
        Run run;
        run.data.setCustomerType("c");
        // Far longer than the second name, so remains of the first document would show as a run of
        // x's.
        run.data.setComp(QString(300, 'x'));
        QCOMPARE(run.context->createRegEmailFile(), 0);
        run.data.setComp("short");
        QCOMPARE(run.context->createRegEmailFile(), 0);
        const QByteArray bytes = readBytes(emailPath(run));
        QVERIFY(bytes.endsWith("</registration>\r\n"));
        QVERIFY(bytes.contains("<comp>short</comp>"));
        QVERIFY(!bytes.contains("xxx"));
    }

    void missingFolderGivesOne() {
        Run run;
        const QString folder = run.dataFolder();
        QVERIFY(QDir(folder).removeRecursively());
        // The writer reports the missing folder and does not create it, which the next check
        // confirms.
        QCOMPARE(run.context->createRegEmailFile(), 1);
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_GUILESS_MAIN(TestRegEmailFile)
#include "tst_regemailfile.moc"
