#include "RegDataTestSupport.h"

using namespace wzregdata;

namespace {

QString phonePart(const CInternalData &d, int part, bool fax) {
    QString parts[3];
    if (fax)
        d.getFaxParts(parts[0], parts[1], parts[2]);
    else
        d.getPhoneParts(parts[0], parts[1], parts[2]);
    return parts[part];
}

// The customer keys of the file and the field each one is: the file's
// format, shared with every earlier and later build.
const struct {
    const char *key;
    QString (*field)(const CInternalData &);
} kCustomerKeys[] = {
    {"customertype", [](const CInternalData &d) { return d.getCustomerType(); }},
    {"comp", [](const CInternalData &d) { return d.getComp(); }},
    {"compkat", [](const CInternalData &d) { return d.getCompKat(); }},
    {"dept", [](const CInternalData &d) { return d.getDept(); }},
    {"add1", [](const CInternalData &d) { return d.getAdd1(); }},
    {"add2", [](const CInternalData &d) { return d.getAdd2(); }},
    {"add3", [](const CInternalData &d) { return d.getAdd3(); }},
    {"city", [](const CInternalData &d) { return d.getCity(); }},
    {"state", [](const CInternalData &d) { return d.getState(); }},
    {"statelong", [](const CInternalData &d) { return d.getStateLong(); }},
    {"zip", [](const CInternalData &d) { return d.getZip(); }},
    {"country", [](const CInternalData &d) { return d.getCountry(); }},
    {"countrylong", [](const CInternalData &d) { return d.getCountryLong(); }},
    {"sal", [](const CInternalData &d) { return d.getSal(); }},
    {"sallong", [](const CInternalData &d) { return d.getSalLong(); }},
    {"fname", [](const CInternalData &d) { return d.getFName(); }},
    {"lname", [](const CInternalData &d) { return d.getLName(); }},
    {"email", [](const CInternalData &d) { return d.getEmail(); }},
    {"appusage", [](const CInternalData &d) { return d.getAppUsage(); }},
    {"appusagelong", [](const CInternalData &d) { return d.getAppUsageLong(); }},
    {"phone", [](const CInternalData &d) { return phonePart(d, 0, false); }},
    {"phone1", [](const CInternalData &d) { return phonePart(d, 1, false); }},
    {"phone2", [](const CInternalData &d) { return phonePart(d, 2, false); }},
    {"fax", [](const CInternalData &d) { return phonePart(d, 0, true); }},
    {"fax1", [](const CInternalData &d) { return phonePart(d, 1, true); }},
    {"fax2", [](const CInternalData &d) { return phonePart(d, 2, true); }},
    {"dealer", [](const CInternalData &d) { return d.getDealer(); }},
    {"custid", [](const CInternalData &d) { return d.getCustId(); }},
};

// The "key=value" lines of one group as the file holds them.
QStringList rawLines(const QString &path, const QByteArray &section) {
    QStringList lines;
    bool inSection = false;
    for (const QByteArray &line : fileBytes(path).split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith('['))
            inSection = text == '[' + section + ']';
        else if (inSection && !text.isEmpty())
            lines << QString::fromLatin1(text);
    }
    return lines;
}

} // namespace

// The file's form as Qt's INI format and earlier builds have it: key names,
// values with commas, keys in other letter cases.
class TestRegDataFormat : public DataFolderSuite {
    Q_OBJECT
private slots:
    void keyNamesOfTheFile();
    void commaValuesKeepTheirText_data();
    void commaValuesKeepTheirText();
    void commaValuesKeepTheirTextThroughAWrite_data();
    void commaValuesKeepTheirTextThroughAWrite();
    void otherSpellingsAreWrittenOnce_data();
    void otherSpellingsAreWrittenOnce();
};

// Every key is read into its own field and written back under its own name.
void TestRegDataFormat::keyNamesOfTheFile() {
    const QString eregUrl =
        QStringLiteral("https://test.") + CInternalData::registrationDomain() + "/start";
    QStringList lines;
    for (const auto &k : kCustomerKeys)
        lines << QStringLiteral("%1=v-%1").arg(QLatin1String(k.key));
    lines << "emailcheck=y"
          << "assetid=v-assetid"
          << "userid=v-userid"
          << "betamode=y"
          << "debugereg=y"
          << "benchmark=y"
          << "EregURL=" + eregUrl << "TimeOut=60";
    QVERIFY(QDir(folder()).mkdir("read") && QDir(folder()).mkdir("written"));
    Run run(folder() + "/read");
    QFile file(run.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[User%20Data]\r\n" + lines.join("\r\n").toLatin1() + "\r\n");
    file.close();
    run.data.loadSavedRegData();
    for (const auto &k : kCustomerKeys)
        QCOMPARE(k.field(run.data), QStringLiteral("v-") + QLatin1String(k.key));
    QCOMPARE(run.data.getAssetId(), QStringLiteral("v-assetid"));
    QCOMPARE(run.data.getUserId(), QStringLiteral("v-userid"));
    QVERIFY(run.data.getEmailCheck());
    QVERIFY(run.data.getBetaMode());
    QVERIFY(run.data.getDebugEreg());
    QCOMPARE(run.data.getBenchmark(), 1);
    QCOMPARE(run.data.getEregURL(), eregUrl);
    QCOMPARE(run.data.getTimeOut(), 60000);

    run.data.setDataFolder(folder() + "/written");
    run.data.initDataFilePath();
    run.data.saveRegData();
    QStringList written = rawLines(run.filePath(), "User%20Data");
    const int date = written.indexOf(QRegularExpression("^date=.+"));
    QVERIFY2(date >= 0, qPrintable(written.join('\n')));
    written.removeAt(date);
    written.sort();
    lines.sort();
    QCOMPARE(written, lines);
}

// Qt reads an unquoted value with commas as a list and drops the blanks
// around each comma; the record takes the value's text as the file holds it.
void TestRegDataFormat::commaValuesKeepTheirText_data() {
    QTest::addColumn<QByteArray>("lines"); // of the group "User Data"
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("blank after the comma") << QByteArray("comp=Smith, Jones and Co") << "comp" << "Smith, Jones and Co";
    QTest::newRow("blanks around commas")  << QByteArray("comp=a ,  b ,c")          << "comp" << "a ,  b ,c";
    QTest::newRow("tab after the comma")   << QByteArray("comp=a,\tb,\tc")       << "comp" << "a,\tb,\tc";
    QTest::newRow("codes")                 << QByteArray("appusage=01,03")           << "appusage" << "01,03";
    QTest::newRow("empty items")           << QByteArray("appusage=01,,03,")         << "appusage" << "01,,03,";
    QTest::newRow("only commas")           << QByteArray("appusage=, ,")             << "appusage" << ", ,";
    QTest::newRow("outer blanks go, as for any value") << QByteArray("comp=  Smith, Jones  ") << "comp" << "Smith, Jones";
    QTest::newRow("blanks around the equals sign")     << QByteArray("comp = Smith, Jones")   << "comp" << "Smith, Jones";
    QTest::newRow("comment after the value")           << QByteArray("comp=Smith, Jones ; ok") << "comp" << "Smith, Jones";
    QTest::newRow("escaped quote")          << QByteArray("comp=O\\\"Brien, Jones") << "comp" << "O\"Brien, Jones";
    QTest::newRow("hex escape")             << QByteArray("city=Z\\xfcrich, Ost")    << "city" << QString::fromUtf8("Zürich, Ost");
    QTest::newRow("quoted part")            << QByteArray("comp=\"A, B\", C")         << "comp" << "A, B, C";
    QTest::newRow("quoted whole value")     << QByteArray("comp=\"A,  B\"")           << "comp" << "A,  B";
    QTest::newRow("key in another case")    << QByteArray("Comp=Smith, Jones")         << "comp" << "Smith, Jones";
    QTest::newRow("the later line wins")    << QByteArray("comp=a, b\r\ncomp=c,  d")  << "comp" << "c,  d";
    QTest::newRow("same key in another group")
        << QByteArray("comp=a, b\r\n[Other]\r\ncomp=x,  y") << "comp" << "a, b";
    QTest::newRow("group written without percent")
        << QByteArray("[User Data]\r\ncomp=a,  b") << "comp" << "a,  b";
    QTest::newRow("override key")           << QByteArray("errorMsg=Try again, later") << "errorMsg" << "Try again, later";
    // clang-format on
}

void TestRegDataFormat::commaValuesKeepTheirText() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, key);
    QFETCH(QString, text);
    Run run(folder());
    writeBytes(run.filePath(),
               "[General]\r\ncomp=top, level\r\n[User%20Data]\r\n" + lines + "\r\n");
    run.data.loadSavedRegData();
    const QString loaded = key == "comp"       ? run.data.getComp()
                           : key == "city"     ? run.data.getCity()
                           : key == "appusage" ? run.data.getAppUsage()
                                               : run.data.getErrorMsg();
    QCOMPARE(loaded, text);
    QCOMPARE(run.data.readSetting(QLatin1String(kUserData), key, QString()), text);
}

// Qt rewrites the whole file on every write and writes a list it read with
// ", " between the items: a key no write touches must still read as it did.
void TestRegDataFormat::commaValuesKeepTheirTextThroughAWrite_data() {
    QTest::addColumn<QByteArray>("lines"); // of the group "User Data"
    QTest::addColumn<QString>("text");     // of "errorMsg"
    QTest::addColumn<bool>("save");        // else the start page's choice is written
    // clang-format off
    QTest::newRow("no blank, save")         << QByteArray("errorMsg=Try again,later")   << "Try again,later" << true;
    QTest::newRow("no blank, choice")       << QByteArray("errorMsg=Try again,later")   << "Try again,later" << false;
    QTest::newRow("two blanks, save")       << QByteArray("errorMsg=a,  b ,c")          << "a,  b ,c"        << true;
    QTest::newRow("empty items, choice")    << QByteArray("errorMsg=,a,,")              << ",a,,"            << false;
    QTest::newRow("another spelling, save") << QByteArray("ERRORMSG=x,y")              << "x,y"             << true;
    QTest::newRow("a NUL in an item, save") << QByteArray("errorMsg=a, b\\0c")         << QString("a, b") + QChar(0) + "c" << true;
    // clang-format on
}

void TestRegDataFormat::commaValuesKeepTheirTextThroughAWrite() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, text);
    QFETCH(bool, save);
    {
        Run run(folder());
        writeBytes(run.filePath(), "[User%20Data]\r\n" + lines + "\r\n");
        run.data.loadSavedRegData();
        QCOMPARE(run.data.getErrorMsg(), text);
        if (save)
            run.data.saveRegData();
        else
            QVERIFY(run.data.setVolNoShow(QStringLiteral("1")));
    }
    Run next(folder());
    next.data.loadSavedRegData();
    QCOMPARE(next.data.getErrorMsg(), text);
}

// A key found only in another letter case is read, and the save writes it
// once, in its own spelling: an old spelling left beside it would be what a
// later hand edit changes, and the next run would not see the edit.
void TestRegDataFormat::otherSpellingsAreWrittenOnce_data() {
    QTest::addColumn<QStringList>("lines"); // key, value, key, value...
    QTest::addColumn<QString>("savedKey");
    QTest::addColumn<QString>("savedValue"); // null: not compared
    const QString eregUrl =
        QStringLiteral("https://test.") + CInternalData::registrationDomain() + "/start";
    // clang-format off
    QTest::newRow("customer key")       << QStringList{"Email", "ann@example.com"} << "email" << "ann@example.com";
    QTest::newRow("both spellings, the exact one wins")
                                        << QStringList{"fname", "Anna", "FNAME", "Upper"} << "fname" << "Anna";
    QTest::newRow("two other spellings") << QStringList{"ZIP", "8001", "Zip", "9"} << "zip" << QString();
    QTest::newRow("date")               << QStringList{"Date", "long ago"}       << "date"       << QString();
    QTest::newRow("emailcheck")         << QStringList{"EmailCheck", "Y"}        << "emailcheck" << "y";
    QTest::newRow("identifier")         << QStringList{"AssetID", "A-7"}         << "assetid"    << "A-7";
    QTest::newRow("betamode")           << QStringList{"BetaMode", "y"}          << "betamode"   << "y";
    QTest::newRow("diagnostic switched on") << QStringList{"Benchmark", "Y"}     << "benchmark"  << "y";
    QTest::newRow("service address")    << QStringList{"eregurl", eregUrl}       << "EregURL"    << eregUrl;
    QTest::newRow("time-out")           << QStringList{"TIMEOUT", "-60"}         << "TimeOut"    << "60";
    // Keys the save does not write keep the spelling they have.
    QTest::newRow("diagnostic left off") << QStringList{"DebugEreg", "n"}        << "DebugEreg"  << "n";
    QTest::newRow("never written")      << QStringList{"ErrorNum", "12"}         << "ErrorNum"   << "12";
    // clang-format on
}

void TestRegDataFormat::otherSpellingsAreWrittenOnce() {
    QFETCH(QStringList, lines);
    QFETCH(QString, savedKey);
    QFETCH(QString, savedValue);
    Run run(folder());
    {
        QSettings settings(run.filePath(), QSettings::IniFormat);
        settings.beginGroup(QLatin1String(kUserData));
        for (int i = 0; i + 1 < lines.size(); i += 2)
            settings.setValue(lines[i], lines[i + 1]);
    }
    run.data.loadSavedRegData();
    run.data.saveRegData();

    QSettings saved(run.filePath(), QSettings::IniFormat);
    saved.beginGroup(QLatin1String(kUserData));
    QStringList spellings;
    for (const QString &key : saved.childKeys()) {
        if (key.compare(savedKey, Qt::CaseInsensitive) == 0)
            spellings << key;
    }
    QCOMPARE(spellings, QStringList{savedKey});
    if (!savedValue.isNull())
        QCOMPARE(saved.value(savedKey).toString(), savedValue);
}

QTEST_GUILESS_MAIN(TestRegDataFormat)
#include "tst_regdataformat.moc"
