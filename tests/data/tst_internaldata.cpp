/*
 * Checks what a CInternalData record holds after its setters have run: texts, numbers, flags, the
 * data folder and the registration address. One table pairs text setters and getters with the rule
 * expected of them; it feeds the default, reset and text tests, and also snapshot(), which turns a
 * record into lines that can be compared. The other tests mostly take rows of input and expected
 * result. Several store a different value first, so that a setter which ignores its input can be
 * told from one that stores the default. Records are local to a test function, so the tests need
 * no order.
 */
#include <QtTest>

#include "BuildSettings.h"
#include "data/InternalData.h"

#include <functional>

namespace {

// What a setter does with its text. Unchanged stores it as given, Trimmed strips blanks at both
// ends, and IfNonEmpty ignores an empty text and keeps the old value, but does not trim.
enum Rule { Unchanged, Trimmed, IfNonEmpty };

// Holds a setter and a getter as callables, so one loop can run the same checks over fields that
// have nothing but their naming scheme in common.
struct TextAccessor {
    const char *name;
    std::function<void(CInternalData &, const QString &)> set;
    std::function<QString(const CInternalData &)> get;
    Rule rule;
};

// The field name is used three times: as text for the row name and pasted behind "set" and "get".
// WZ_TEXT(City, Trimmed) gives the name "City" with setCity and getCity, so a renamed accessor
// stops the build here.
#define WZ_TEXT(field, rule)                                                                       \
    TextAccessor {                                                                                 \
#field,                                                                                    \
            [](CInternalData & d,                                                                  \
               const QString &v) { d.set##field(v); }, [](const CInternalData                      \
                                                              &d) { return d.get##field(); }, rule \
    }

// Built on the first call and shared afterwards. A field added here is covered by defaults(), the
// reset test, textSetters() and snapshot() at once. It must start out empty, because defaults()
// demands that of each entry.
const QVector<TextAccessor> &textAccessors() {
    static const QVector<TextAccessor> all = {
        WZ_TEXT(CustomerType, Unchanged),
        WZ_TEXT(Comp, Trimmed),
        WZ_TEXT(CompKat, Trimmed),
        WZ_TEXT(Dept, Trimmed),
        WZ_TEXT(Add1, Trimmed),
        WZ_TEXT(Add2, Trimmed),
        WZ_TEXT(Add3, Trimmed),
        WZ_TEXT(City, Trimmed),
        WZ_TEXT(State, Unchanged),
        WZ_TEXT(StateLong, Unchanged),
        WZ_TEXT(Zip, Trimmed),
        WZ_TEXT(Country, Unchanged),
        WZ_TEXT(CountryLong, Unchanged),
        WZ_TEXT(Sal, Unchanged),
        WZ_TEXT(SalLong, Unchanged),
        WZ_TEXT(FName, Trimmed),
        WZ_TEXT(LName, Trimmed),
        WZ_TEXT(Email, Trimmed),
        WZ_TEXT(NoMail, Unchanged),
        WZ_TEXT(AppUsage, Unchanged),
        WZ_TEXT(AppUsageLong, Unchanged),
        WZ_TEXT(CustId, Trimmed),
        WZ_TEXT(FormWebData, Unchanged),
        WZ_TEXT(FormEmailData, Unchanged),
        WZ_TEXT(FormFaxData, Unchanged),
        WZ_TEXT(FormMailData, Unchanged),
        WZ_TEXT(FormMailDataRegister, Unchanged),
        WZ_TEXT(FormCallData, Unchanged),
        WZ_TEXT(EmailRecipient, Unchanged),
        WZ_TEXT(ProdLang, IfNonEmpty),
        WZ_TEXT(ComponentVersion, Unchanged),
        WZ_TEXT(SubError, Unchanged),
        WZ_TEXT(PageParameter, Unchanged),
        WZ_TEXT(AuthReturnPage, Unchanged),
        WZ_TEXT(ConnectFailPage, Unchanged),
        WZ_TEXT(CountryReturnPage, Unchanged),
        WZ_TEXT(SessionID, Unchanged),
        WZ_TEXT(AssetId, IfNonEmpty),
        WZ_TEXT(UserId, IfNonEmpty),
        WZ_TEXT(StartPage, Unchanged),
        WZ_TEXT(DisplayThisPageOnly, IfNonEmpty),
        WZ_TEXT(ErrorMsg, IfNonEmpty),
        WZ_TEXT(SurveyText, IfNonEmpty),
        WZ_TEXT(SurveyUrl, IfNonEmpty),
    };
    return all;
}

// Everything a caller can read, one line per value, so two records can be
// compared whole.
QStringList snapshot(const CInternalData &d) {
    // The prefixes are part of the contract: defaults() looks for whole lines such as
    // "backtype=0", and the reset test picks out the fields without a setter by the name before
    // the equals sign.
    QStringList s;
    for (const TextAccessor &a : textAccessors())
        s << QStringLiteral("%1=%2").arg(QLatin1String(a.name), a.get(d));
    // The parts are handed back through reference arguments and joined with a bar, so a digit that
    // moves from one part to the next still changes the line: 1, 2, 3 gives "phone=1|2|3".
    QString p1, p2, p3, f1, f2, f3;
    d.getPhoneParts(p1, p2, p3);
    d.getFaxParts(f1, f2, f3);
    s << "phone=" + QStringList{p1, p2, p3}.join('|') << "fax=" + QStringList{f1, f2, f3}.join('|')
      << "dealer=" + d.getDealer() << "stpr=" + d.getFormStPrRegData()
      << "datafolder=" + d.getDataFolder() << "ereg=" + d.getEregURL()
      << QStringLiteral("hasEreg=%1").arg(d.hasEregURL())
      << QStringLiteral("zipfield=%1").arg(d.getFormHasZipPostalField())
      << QStringLiteral("pagetype=%1").arg(d.getPageType())
      << QStringLiteral("backtype=%1").arg(d.getBackType())
      << QStringLiteral("errorNum=%1").arg(d.getErrorNum())
      << QStringLiteral("emailcheck=%1").arg(d.getEmailCheck())
      << QStringLiteral("betamode=%1").arg(d.getBetaMode())
      << QStringLiteral("emailstatus=%1").arg(d.getEmailStatus())
      << QStringLiteral("validationstatus=%1").arg(d.getValidationStatus())
      << QStringLiteral("navigationType=%1").arg(d.getNavigationType())
      << QStringLiteral("debugereg=%1").arg(d.getDebugEreg())
      << QStringLiteral("benchmark=%1").arg(d.getBenchmark())
      << QStringLiteral("timeout=%1").arg(d.getTimeOut())
      << QStringLiteral("rebrand=%1").arg(d.getRebrandStatus());
    return s;
}

// Put together from the build settings instead of written out, so the expectations hold for
// whatever host the build is set up with.
QString builtInAddress() {
    return QStringLiteral("https://") + QLatin1String(BuildSettings::RegHost) +
           QLatin1String(BuildSettings::RegStartPath);
}

} // namespace

// Qt Test pairs a slot with its "_data" slot by name and runs it once for each row, so the two
// must be renamed together.
class TestInternalData : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void resetRestoresEveryDefault();
    void textSetters_data();
    void textSetters();
    void formattedNumbers_data();
    void formattedNumbers();
    void cleanAppUsage_data();
    void cleanAppUsage();
    void stateCaption_data();
    void stateCaption();
    void zipPostalField_data();
    void zipPostalField();
    void pageTypeFromText_data();
    void pageTypeFromText();
    void timeOutSeconds_data();
    void timeOutSeconds();
    void benchmark_data();
    void benchmark();
    void dataFolder_data();
    void dataFolder();
    void registrationDomain();
    void eregUrl_data();
    void eregUrl();
    void eregUrlKeepsOldValue();
};

// Looks at a record straight from its constructor; reset() is deliberately not called, since the
// next test uses such a record as its yardstick.
void TestInternalData::defaults() {
    CInternalData d;
    for (const TextAccessor &a : textAccessors())
        QVERIFY2(a.get(d).isEmpty(), a.name);
    // These two do not start at zero or false, so clearing the fields wholesale would give the
    // wrong start values.
    QCOMPARE(d.getPageType(), 1);
    QCOMPARE(d.getFormHasZipPostalField(), true);
    QCOMPARE(d.getTimeOut(), 0);
    QVERIFY(!d.hasTimeOut());
    QVERIFY(!d.hasEregURL());
    // With no address stored, the getter still returns a usable one, the built-in address. Only
    // hasEregURL() tells the two cases apart.
    QCOMPARE(d.getEregURL(), builtInAddress());
    QVERIFY(d.getDataFolder().isEmpty());
    QVERIFY(d.getFormattedPhone().isEmpty());
    QVERIFY(d.getCleanAppUsage().isEmpty());
    QVERIFY(!d.hasFormWebData() && !d.hasFormEmailData() && !d.hasFormFaxData());
    QVERIFY(!d.hasFormMailDataRegister() && !d.hasFormCallData() && !d.hasDisplayThisPageOnly());
    // The list is searched for a whole line, not a part of one, so "errorNum=0" is not satisfied
    // by a longer value that begins the same way.
    const QStringList s = snapshot(d);
    for (const char *zero :
         {"backtype=0", "errorNum=0", "emailcheck=0", "betamode=0", "emailstatus=0",
          "validationstatus=0", "navigationType=0", "debugereg=0", "benchmark=0", "rebrand=0"})
        QVERIFY2(s.contains(QLatin1String(zero)), zero);
}

// Moves the fields away from their defaults, proves that they moved, and only then resets. Without
// the middle step a field that was never changed would pass as restored.
void TestInternalData::resetRestoresEveryDefault() {
    CInternalData fresh;
    CInternalData d;
    // The text is not empty, so the IfNonEmpty setters take it too.
    for (const TextAccessor &a : textAccessors())
        a.set(d, QStringLiteral("v-%1").arg(QLatin1String(a.name)));
    d.setPhoneParts("1", "2", "3");
    d.setFaxParts("4", "5", "6");
    d.setFormStPrRegData("State:");
    // The default is true, so only "false" makes a difference here.
    d.setFormHasZipPostalField("false");
    d.setDataFolder("/tmp/somewhere");
    // The built-in address itself would leave the "ereg=" line as it was, because the getter
    // returns it anyway. The added query changes the text and still passes the address check.
    d.setEregURL(builtInAddress() + "?x");
    d.setLastLoadedPage("WZCountry.html");
    d.setPageType(7);
    d.setErrorNum(12);
    d.setBetaMode(true);
    d.setEmailStatus(2);
    d.setValidationStatus(3);
    d.setNavigationType(4);
    d.setDebugEreg(true);
    d.setBenchmark(1);
    d.setTimeOutSeconds("60");

    const QStringList changed = snapshot(d);
    // The loop below compares line by line at the same index, which only means something when both
    // lists have the same length.
    QCOMPARE(changed.size(), snapshot(fresh).size());
    // A line that still equals the fresh record's is accepted only for the four names in the
    // pattern. A new line in snapshot() therefore needs a setter call above or a place in that
    // pattern.
    for (int i = 0; i < changed.size(); ++i) {
        // Values that have no setter cannot differ here.
        if (changed.at(i) == snapshot(fresh).at(i))
            QVERIFY2(QRegularExpression("^(dealer|backtype|emailcheck|rebrand)=")
                         .match(changed.at(i))
                         .hasMatch(),
                     qPrintable(changed.at(i)));
    }

    d.reset();
    // Comparing the whole snapshot means that a field reset() forgets shows up here without a
    // check of its own.
    QCOMPARE(snapshot(d), snapshot(fresh));
}

// The row carries an index and not the accessor itself, since a test column needs a type known to
// Qt's meta-type system and an int already is one.
void TestInternalData::textSetters_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < textAccessors().size(); ++i)
        QTest::newRow(textAccessors().at(i).name) << i;
}

void TestInternalData::textSetters() {
    QFETCH(int, index);
    const TextAccessor &a = textAccessors().at(index);
    CInternalData d;

    // Blanks of several kinds: a space and a tab in front, a space and the ideographic space
    // U+3000 behind. Trimming must therefore go by Unicode white space and not by ASCII alone.
    const QString padded = QStringLiteral(" \tNew York \u3000");
    a.set(d, padded);
    QCOMPARE(a.get(d), a.rule == Trimmed ? QStringLiteral("New York") : padded);

    // Inner blanks and letter case always survive.
    a.set(d, QStringLiteral("Ab  Cd"));
    QCOMPARE(a.get(d), QStringLiteral("Ab  Cd"));

    // A null text clears the field, except under IfNonEmpty, where "Ab  Cd" from the step before
    // must survive. The empty but non-null text below has to behave the same, as Qt tells the two
    // apart only through isNull().
    a.set(d, QString());
    QCOMPARE(a.get(d), a.rule == IfNonEmpty ? QStringLiteral("Ab  Cd") : QString());
    a.set(d, QStringLiteral(""));
    QCOMPARE(a.get(d), a.rule == IfNonEmpty ? QStringLiteral("Ab  Cd") : QString());

    // A blank text is not empty: only trimming setters turn it into nothing.
    a.set(d, QStringLiteral("  "));
    // Under IfNonEmpty the two blanks replace "Ab  Cd": that rule asks whether the text is empty
    // as given, not whether it would be empty once trimmed.
    QCOMPARE(a.get(d), a.rule == Trimmed ? QString() : QStringLiteral("  "));
}

// The form is area, hyphen, number, then "x" and the extension if there is one. The hyphen stays
// even when a part beside it is missing, but without number and extension the result is empty,
// whatever the area.
void TestInternalData::formattedNumbers_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("area and number") << "41"
                                     << "555"
                                     << ""
                                     << "41-555";
    QTest::newRow("with extension") << "41"
                                    << "555"
                                    << "12"
                                    << "41-555x12";
    QTest::newRow("extension only") << ""
                                    << ""
                                    << "12"
                                    << "-x12";
    QTest::newRow("area only") << "41"
                               << ""
                               << ""
                               << "";
    QTest::newRow("number only") << ""
                                 << "555"
                                 << ""
                                 << "-555";
    QTest::newRow("area and extension") << "41"
                                        << ""
                                        << "12"
                                        << "41-x12";
    QTest::newRow("parts are trimmed") << " 41 "
                                       << "\t555 "
                                       << " 12"
                                       << "41-555x12";
    // The parts are trimmed before they are tested for being empty, so this row ends like "area
    // only".
    QTest::newRow("blank parts count as empty") << "41"
                                                << "  "
                                                << " "
                                                << "";
    // Parts must go in as plain text. Filling "%1-%2" with one arg() call after another would turn
    // area "%2" into "%2-%2", and number "%1" would then make it "%1-%1".
    QTest::newRow("placeholders in parts") << "%2"
                                           << "%1"
                                           << ""
                                           << "%2-%1";
}

void TestInternalData::formattedNumbers() {
    QFETCH(QString, area);
    QFETCH(QString, number);
    QFETCH(QString, extension);
    QFETCH(QString, formatted);

    // Phone and fax are set in separate records, and each time the other number must stay empty,
    // so neither setter may write into the other's parts.
    CInternalData d;
    d.setPhoneParts(area, number, extension);
    QCOMPARE(d.getFormattedPhone(), formatted);
    QVERIFY(d.getFormattedFax().isEmpty());
    QString a, n, e;
    d.getPhoneParts(a, n, e);
    // What is stored is the trimmed part, not the text as entered; formatting is not the only
    // place where blanks vanish.
    QCOMPARE(QStringList({a, n, e}),
             QStringList({area.trimmed(), number.trimmed(), extension.trimmed()}));

    CInternalData f;
    f.setFaxParts(area, number, extension);
    QCOMPARE(f.getFormattedFax(), formatted);
    QVERIFY(f.getFormattedPhone().isEmpty());
    f.getFaxParts(a, n, e);
    QCOMPARE(QStringList({a, n, e}),
             QStringList({area.trimmed(), number.trimmed(), extension.trimmed()}));
}

// Entries that are exactly "00" or "select" drop out and the rest is joined again with commas. The
// comparison neither trims nor ignores case, as " 00" and "Select" show.
void TestInternalData::cleanAppUsage_data() {
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("clean");
    QTest::newRow("placeholders dropped") << "00,select,01,03"
                                          << "01,03";
    QTest::newRow("select only") << "select"
                                 << "";
    QTest::newRow("00 only") << "00"
                             << "";
    QTest::newRow("empty entry kept") << "01,,02"
                                      << "01,,02";
    // This follows from adding a comma only when the result already has text: the empty first
    // entry leaves nothing, so "01" comes without one. In "01,,02" and "01," there is text before
    // the empty entry, and its comma stays.
    QTest::newRow("leading comma lost") << ",01"
                                        << "01";
    QTest::newRow("trailing comma kept") << "01,"
                                         << "01,";
    QTest::newRow("case-sensitive") << "Select,01"
                                    << "Select,01";
    QTest::newRow("entries not trimmed") << " 00,01"
                                         << " 00,01";
    QTest::newRow("single code") << "05"
                                 << "05";
    QTest::newRow("empty") << ""
                           << "";
}

void TestInternalData::cleanAppUsage() {
    QFETCH(QString, usage);
    QFETCH(QString, clean);
    CInternalData d;
    d.setAppUsage(usage);
    QCOMPARE(d.getCleanAppUsage(), clean);
    // Cleaning happens on reading; the stored usage keeps its placeholders.
    QCOMPARE(d.getAppUsage(), usage);
}

// The caption is cut at its last colon, so "a:b:c" loses ":c" and keeps the first colon. Blanks
// before the cut are not trimmed.
void TestInternalData::stateCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ending colon") << "State/Province:"
                                  << "State/Province";
    QTest::newRow("no colon") << "State"
                              << "State";
    QTest::newRow("two colons") << "a:b:c"
                                << "a:b";
    QTest::newRow("blank before colon kept") << "Province :"
                                             << "Province ";
    QTest::newRow("colon only") << ":"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestInternalData::stateCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, stored);
    CInternalData d;
    // With an older caption in place, the rows "colon only" and "empty" show that an empty result
    // overwrites it and is not ignored.
    d.setFormStPrRegData(QStringLiteral("old"));
    d.setFormStPrRegData(caption);
    QCOMPARE(d.getFormStPrRegData(), stored);
}

// Only the word "false", in any letter case and without blanks around it, switches the flag off.
// Everything else, even "0" and "no", means true.
void TestInternalData::zipPostalField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("flag");
    QTest::newRow("false") << "false" << false;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("other word") << "no" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("padded false") << " false" << true;
}

void TestInternalData::zipPostalField() {
    QFETCH(QString, text);
    QFETCH(bool, flag);
    CInternalData d;
    // The flag defaults to true, so it is switched off first; otherwise the rows that expect true
    // would pass even if the second call did nothing.
    d.setFormHasZipPostalField(QStringLiteral("false"));
    d.setFormHasZipPostalField(text);
    QCOMPARE(d.getFormHasZipPostalField(), flag);
}

// Five words are recognised in any letter case, without trimming. Any other text, digits included,
// leaves the page type as it was.
void TestInternalData::pageTypeFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("PASSIVE") << "PASSIVE" << 2;
    QTest::newRow("close") << "close" << 4;
    QTest::newRow("Failure") << "Failure" << 5;
    QTest::newRow("TimeOut") << "TimeOut" << 6;
    QTest::newRow("resend") << "resend" << 7;
    QTest::newRow("empty keeps") << "" << 3;
    QTest::newRow("other keeps") << "ACTIVE" << 3;
    QTest::newRow("padded keeps") << " CLOSE" << 3;
    QTest::newRow("number keeps") << "4" << 3;
}

void TestInternalData::pageTypeFromText() {
    QFETCH(QString, text);
    QFETCH(int, type);
    CInternalData d;
    // No word in the table stands for 3, so a result of 3 can only mean that the old value was
    // kept.
    d.setPageType(3);
    d.setPageTypeFromText(text);
    QCOMPARE(d.getPageType(), type);
}

// Seconds come in as decimal text and are kept as milliseconds without their sign. Text that is no
// whole number, or a result that does not fit an int, gives 0, which means no time-out.
void TestInternalData::timeOutSeconds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::newRow("thirty") << "30" << 30000;
    QTest::newRow("minus thirty") << "-30" << 30000;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
    QTest::newRow("hexadecimal") << "0x10" << 0;
    QTest::newRow("beyond 32 bits") << "99999999999" << 0;
    // An int ends at 2147483647. 2147483 seconds make 2147483000 ms and fit; one second more makes
    // 2147484000 and does not.
    QTest::newRow("largest that fits") << "2147483" << 2147483000;
    QTest::newRow("too long to hold") << "2147484" << 0;
    // This number can be read as an int, but its positive counterpart cannot be held by one, so
    // dropping the sign needs care before the multiplication.
    QTest::newRow("most negative") << "-2147483648" << 0;
}

void TestInternalData::timeOutSeconds() {
    QFETCH(QString, text);
    QFETCH(int, ms);
    CInternalData d;
    // Leaves 45000 ms behind, so the rows that expect 0 prove that bad text clears an earlier
    // time-out and does not keep it.
    d.setTimeOutSeconds(QStringLiteral("45"));
    d.setTimeOutSeconds(text);
    QCOMPARE(d.getTimeOut(), ms);
    QCOMPARE(d.hasTimeOut(), ms != 0);
}

void TestInternalData::benchmark_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("-1") << -1 << 1;
    QTest::newRow("0") << 0 << 0;
}

void TestInternalData::benchmark() {
    QFETCH(int, value);
    QFETCH(int, stored);
    CInternalData d;
    // Starts from the opposite of the expected value: a row expecting 1 begins at 0 and the other
    // way round, so the second call has to change something.
    d.setBenchmark(1 - stored);
    d.setBenchmark(value);
    QCOMPARE(d.getBenchmark(), stored);
}

// The folder is stored with native separators and exactly one at the end. Callers such as
// Run::filePath() append a file name directly and rely on that last separator. A relative path
// stays relative.
void TestInternalData::dataFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    const QString sep = QDir::separator();
    QTest::newRow("no final separator")
        << "/home/ann/Vorn" << QDir::toNativeSeparators("/home/ann/Vorn/");
    QTest::newRow("final separator")
        << "/home/ann/Vorn/" << QDir::toNativeSeparators("/home/ann/Vorn/");
    QTest::newRow("native separators") << QDir::toNativeSeparators("/home/ann/Vorn")
                                       << QDir::toNativeSeparators("/home/ann/Vorn/");
    QTest::newRow("relative") << "data" << ("data" + sep);
}

void TestInternalData::dataFolder() {
    QFETCH(QString, path);
    QFETCH(QString, stored);
    CInternalData d;
    d.setDataFolder(path);
    QCOMPARE(d.getDataFolder(), stored);
    // Normalising twice changes nothing.
    d.setDataFolder(d.getDataFolder());
    QCOMPARE(d.getDataFolder(), stored);
}

// The domain is the second-last label of the host plus ".com", whatever the last label is:
// "ereg.morvane.com" splits into three labels, and the one at index 1 gives "morvane.com". The
// host needs at least two labels for this index to exist.
void TestInternalData::registrationDomain() {
    const QString host = QString::fromLatin1(BuildSettings::RegHost);
    const QStringList labels = host.split('.');
    QCOMPARE(CInternalData::registrationDomain(), labels.at(labels.size() - 2) + ".com");
    // The literal can only be checked when the build uses this host; for other hosts the computed
    // comparison above has to do.
    if (host == QLatin1String("ereg.morvane.com"))
        QCOMPARE(CInternalData::registrationDomain(), QStringLiteral("morvane.com"));
    QCOMPARE(CInternalData::defaultEregURL(), builtInAddress());
}

// An address must pass a pattern on a folded copy and must also have a host for a URL parser. The
// rows come in near pairs around one condition each, such as a port of 2 to 6 digits, which is
// refused with 1 or 7.
void TestInternalData::eregUrl_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    // %D stands for the registration domain and %X for it with its dot
    // turned into a letter, so the table holds under any build's host.
    QTest::newRow("built-in start address") << builtInAddress() << true;
    QTest::newRow("https host") << "https://ereg.%D/prodreg/begin.action" << true;
    QTest::newRow("capitals") << "HTTPS://TEST-EREG.%D/ProdReg/Begin.action" << true;
    QTest::newRow("http, labels, no path") << "http://a.b_c.d-e.%D" << true;
    QTest::newRow("port of 2") << "https://ereg.%D:80/x" << true;
    QTest::newRow("port of 6") << "https://ereg.%D:123456/x" << true;
    QTest::newRow("port of 1") << "https://ereg.%D:8/x" << false;
    QTest::newRow("port of 7") << "https://ereg.%D:1234567/x" << false;
    QTest::newRow("query and marks") << "https://ereg.%D/a/b?c=d&e=(f)+g;h%20~i#j@k$" << true;
    QTest::newRow("brackets and caret") << "https://ereg.%D/[a]^\\b" << true;
    QTest::newRow("empty segments") << "https://ereg.%D//a/" << true;
    // Two backslashes pass the pattern, but a URL parser finds no host there.
    QTest::newRow("backslashes") << "https:\\\\ereg.%D\\prodreg\\x" << false;
    QTest::newRow("mixed slashes") << "https:/\\ereg.%D/x" << false;
    // The blanks do not count against the address, yet they are kept: the test expects the getter
    // to return the text exactly as it was set.
    QTest::newRow("outer blanks") << "  https://ereg.%D/x\t" << true;
    // Folded it passes the pattern, but as stored it is no URL with a host.
    QTest::newRow("full-width scheme")
        << QString::fromUtf16(u"\xff48\xff54\xff54\xff50\xff53\xff1a//ereg.%D/x") << false;
    // Folding turns the full-width dot into a plain one for the check, while the stored text keeps
    // the full-width form.
    QTest::newRow("full-width dot in the host")
        << QString::fromUtf16(u"https://ereg\xff0e%D/x") << true;
    // The folded copy reads these as a path; a URL parser reads user info
    // and the host after "@".
    QTest::newRow("backslash before @") << "https://x.%D\\@evil.example/a" << false;
    QTest::newRow("full-width solidus before @")
        << QString::fromUtf16(u"https://x.%D\xff0f@evil.example/a") << false;
    QTest::newRow("full-width reverse solidus before @")
        << QString::fromUtf16(u"https://x.%D\xff3c@evil.example/a") << false;
    QTest::newRow("full-width solidus after the domain")
        << QString::fromUtf16(u"https://ereg.%D\xff0fprodreg") << false;
    QTest::newRow("@ in the path") << "https://ereg.%D/a/@evil.example" << true;
    // At least one label is required in front of the domain, and the domain has to end the host,
    // so "ereg.%D.example.com" is refused as well.
    QTest::newRow("bare domain") << "https://%D/x" << false;
    QTest::newRow("other domain") << "https://ereg.example.com/x" << false;
    QTest::newRow("domain as label") << "https://ereg.%D.example.com/x" << false;
    // For "morvane.com" this makes "morvanexcom", which would match if the dot went into the
    // pattern unescaped.
    QTest::newRow("dot of domain is literal") << "https://ereg.%X/x" << false;
    QTest::newRow("ftp") << "ftp://ereg.%D/x" << false;
    QTest::newRow("one slash") << "https:/ereg.%D/x" << false;
    QTest::newRow("blank in path") << "https://ereg.%D/a b" << false;
    QTest::newRow("brace in path") << "https://ereg.%D/a{b}" << false;
    QTest::newRow("bar in path") << "https://ereg.%D/a|b" << false;
    QTest::newRow("quote in path") << "https://ereg.%D/a\"b" << false;
    QTest::newRow("user info") << "https://user@ereg.%D/x" << false;
    QTest::newRow("empty label") << "https://ereg..%D/x" << false;
}

void TestInternalData::eregUrl() {
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    const QString domain = CInternalData::registrationDomain();
    url.replace(QLatin1String("%D"), domain);
    url.replace(QLatin1String("%X"), QString(domain).replace('.', 'x'));

    CInternalData d;
    d.setEregURL(url);
    QCOMPARE(d.hasEregURL(), accepted);
    // A refused address leaves this new record without one, so the getter falls back to the
    // built-in address.
    QCOMPARE(d.getEregURL(), accepted ? url : builtInAddress());
}

// Once an address has been accepted, a refused one must leave it alone: no clearing and no return
// to the built-in address. Three kinds are tried: a null text, a foreign domain and the domain
// without a label in front.
void TestInternalData::eregUrlKeepsOldValue() {
    const QString good =
        QStringLiteral("https://Test.%1/Begin").arg(CInternalData::registrationDomain());
    CInternalData d;
    d.setEregURL(good);
    // The capitals in "Test" and "Begin" come back unchanged, so the check may ignore letter case
    // but must not store a lowered copy.
    QCOMPARE(d.getEregURL(), good);
    d.setEregURL(QString());
    QCOMPARE(d.getEregURL(), good);
    d.setEregURL(QStringLiteral("https://ereg.example.com/"));
    QCOMPARE(d.getEregURL(), good);
    d.setEregURL(QStringLiteral("https://%1/").arg(CInternalData::registrationDomain()));
    QCOMPARE(d.getEregURL(), good);
}

// Runs on a QCoreApplication, so these tests need no display; a test that used widgets would need
// another main macro.
QTEST_GUILESS_MAIN(TestInternalData)
#include "tst_internaldata.moc"
