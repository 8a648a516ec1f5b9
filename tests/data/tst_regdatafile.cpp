/*
 * Checks how the registration data object reads, writes and preserves its INI file, with real
 * files in a test folder. The usual path of a test is to put a file in place, load it through a
 * Run, compare the getters, save, and then read the file back by separate means. Table-driven
 * tests get their rows from the slot of the same name ending in _data. The executable has a second
 * role: when main finds WZ_SAVE_LOOP_FOLDER set, it saves in an endless loop instead of testing.
 * The kill test starts such copies of itself and kills them in mid-work.
 */
#include "RegDataTestSupport.h"
#include "ScopedUmask.h"

#include <QProcess>

#include <memory>

#include <sys/stat.h>

using namespace wzregdata;

namespace {

// Makes the lock beside dataFile look ten seconds old, so that a test need not wait for it to age.
// Where there is no lock, as when a child was killed between two saves, nothing happens.
void backdateLock(const QString &dataFile) {
    QFile lock(dataFile + QStringLiteral(".lock"));
    // Opening with ReadWrite would create a missing file, so without the exists() test this helper
    // could itself leave a lock that no writer took.
    if (lock.exists() && lock.open(QIODevice::ReadWrite)) {
        // The time can be set only while the file is open, hence the open and close around it.
        lock.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                         QFileDevice::FileModificationTime);
        lock.close();
    }
}

// With values of 120 characters each this comes to 48,000 characters that every save has to carry
// over besides its own keys.
const int kBulkKeys = 400;
// Keys of "User Data" that a save with every flag off writes.
const int kSavedKeys = 32;

// The child of the kill test: saves the record in a loop and reports each
// finished save on stdout until it is killed.
int saveForever(const QString &folder) {
    Run run(folder);
    run.data.setCustomerType(QStringLiteral("i"));
    for (int n = 0;; ++n) {
        // Saves of changing length: a writer that rewrote the file in place
        // would leave the tail of a longer save behind a shorter one.
        run.data.setCity(QString(n % 2 ? 20 : 2000, QLatin1Char('c')));
        // The name carries the same n that chose the length of the city, so a reader can tell
        // whether both come from one save: run7 belongs with 20 letters, run8 with 2000.
        run.data.setFName(QStringLiteral("run%1").arg(n));
        run.data.saveRegData();
        // Printed only after saveRegData has returned, so a number that reaches the parent stands
        // for a finished save. Stdout is a pipe here and would be buffered in blocks, hence the
        // flush after each line.
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first to fill the table. The tests count on folder() holding no data file when a test or a row
// begins, as in the "new file" row of modeAcrossSaves. Within one row, several Run objects on
// folder() share the same file.
class TestRegDataFile : public DataFolderSuite {
    Q_OBJECT
private slots:
    void firstRunGivesLoadDefaults();
    void saveAndLoadKeepEveryText();
    void handWrittenFileLoadsAndSurvivesASave();
    void timeOut_data();
    void timeOut();
    void diagnosticSwitches_data();
    void diagnosticSwitches();
    void emailCheck_data();
    void emailCheck();
    void errorNumber_data();
    void errorNumber();
    void serviceAddress_data();
    void serviceAddress();
    void identifiersKeepTheirValueWhenMissing();
    void betaDataAndFinalRelease_data();
    void betaDataAndFinalRelease();
    void englishPreReleaseFallback_data();
    void englishPreReleaseFallback();
    void voluntaryChoiceIsItsOwnGroup();
    void unchangedChoiceLeavesTheFileAlone();
    void killedWriterLeavesAWholeFile();
    void abandonedEmptyLockDoesNotStallASave();
    void modeAcrossSaves_data();
    void modeAcrossSaves();
};

void TestRegDataFile::firstRunGivesLoadDefaults() {
    Run run(folder());
    run.data.loadSavedRegData();
    // With no file to read, the load itself supplies these values: "c" for the customer type and
    // "select" for the fields picked from a list. Plain text fields stay empty.
    QCOMPARE(run.data.getCustomerType(), QStringLiteral("c"));
    QCOMPARE(run.data.getState(), QStringLiteral("select"));
    QCOMPARE(run.data.getCountry(), QStringLiteral("select"));
    QCOMPARE(run.data.getSal(), QStringLiteral("select"));
    QCOMPARE(run.data.getAppUsage(), QStringLiteral("select"));
    QCOMPARE(run.data.getFName(), QString());
    QCOMPARE(run.data.getCity(), QString());
    QCOMPARE(run.data.getFormattedPhone(), QString());
    QVERIFY(!run.data.getEmailCheck());
    QVERIFY(!run.data.getBetaMode());
    // Loading never creates the file.
    QVERIFY(!QFile::exists(run.filePath()));
}

void TestRegDataFile::saveAndLoadKeepEveryText() {
    // Texts that Qt's INI form has to quote or escape.
    const QString comp = QStringLiteral("Smith, Jones & \"Co\"; Ltd = 1");
    // Qt's INI form uses a leading @ to mark typed values, so a plain text that starts with one
    // must be escaped to come back as text.
    const QString add1 = QStringLiteral("@home \\ back; slash");
    const QString city = QString::fromUtf8("Zürich 東京");
    // Unquoted commas make QSettings read a value as a list. The empty entry in the middle and the
    // comma at the end must both survive.
    const QString usage = QStringLiteral("01,,03,");
    // The date is written in the system's language, so it is compared with
    // the same format of the moments around the save, not parsed as English.
    const QDateTime before = QDateTime::currentDateTime();
    {
        // This object is gone before the second one loads, so what is compared further down can
        // only have come through the file.
        Run run(folder());
        run.data.setCustomerType(QStringLiteral("i"));
        run.data.setComp(comp);
        run.data.setAdd1(add1);
        run.data.setCity(city);
        // The INI reader trims spaces around an unquoted value, so the outer blanks show whether
        // the text was quoted.
        run.data.setState(QStringLiteral(" CA "));
        run.data.setAppUsage(usage);
        run.data.setPhoneParts(QStringLiteral("41"), QStringLiteral("555"), QStringLiteral("12"));
        run.data.setFaxParts(QString(), QStringLiteral("777"), QString());
        run.data.setCustId(QStringLiteral("C1"));
        run.data.setAssetId(QStringLiteral("A1"));
        run.data.setUserId(QStringLiteral("U1"));
        run.data.saveRegData();
    }
    const QDateTime after = QDateTime::currentDateTime();
    // Looks at the bytes themselves, since a reader would hide how the group name is escaped: its
    // space is written as %20.
    const QByteArray raw = fileBytes(Run(folder()).filePath());
    QVERIFY2(raw.contains("[User%20Data]"), raw.constData());
    QVERIFY(raw.contains("emailcheck=n"));
    const QString date = savedValue(Run(folder()).filePath(), QStringLiteral("date")).toString();
    QStringList moments;
    // The text form has no fractions of a second, so the walk starts at a whole second. From
    // 10:00:00.700 to 10:00:01.300, steps from the unrounded start would give only 10:00:00, as
    // the next one, 10:00:01.700, is past the end. A save at 10:00:01.200 would then find no
    // match.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        moments << t.toString(Qt::TextDate);
    QVERIFY2(moments.contains(date), qPrintable(date + " not in " + moments.join(" | ")));
    // Flags that are off and an unset time-out write nothing.
    for (const char *absent : {"betamode", "debugereg", "benchmark", "EregURL", "TimeOut"})
        QVERIFY2(!raw.contains(QByteArray(absent) + '='), absent);

    Run again(folder());
    again.data.loadSavedRegData();
    QCOMPARE(again.data.getCustomerType(), QStringLiteral("i"));
    QCOMPARE(again.data.getComp(), comp);
    QCOMPARE(again.data.getAdd1(), add1);
    QCOMPARE(again.data.getCity(), city);
    QCOMPARE(again.data.getState(), QStringLiteral(" CA "));
    QCOMPARE(again.data.getAppUsage(), usage);
    // The parts 41, 555 and 12 are joined with a dash and an x. For the fax only the middle part
    // is set: the dash stays in front of 777, and the x goes with the empty extension.
    QCOMPARE(again.data.getFormattedPhone(), QStringLiteral("41-555x12"));
    QCOMPARE(again.data.getFormattedFax(), QStringLiteral("-777"));
    QCOMPARE(again.data.getCountry(), QString()); // present but empty: not the default
    QCOMPARE(again.data.getCustId(), QStringLiteral("C1"));
    QCOMPARE(again.data.getAssetId(), QStringLiteral("A1"));
    QCOMPARE(again.data.getUserId(), QStringLiteral("U1"));
}

void TestRegDataFile::handWrittenFileLoadsAndSurvivesASave() {
    Run run(folder());
    QVERIFY(
        QFile::copy(QStringLiteral(WZ_TEST_FIXTURES_DIR "/data/handwritten.ini"), run.filePath()));
    // QFile::copy takes over the permissions of the source. A fixture from a read-only source tree
    // would give a copy that could not be written, so the mode is set here.
    QFile::setPermissions(run.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Differs from the 12 expected after the load, which shows that the number in the file
    // replaces one already held.
    run.data.setErrorNum(3);
    run.data.loadSavedRegData();

    QCOMPARE(run.data.getCustomerType(), QStringLiteral("i"));
    QCOMPARE(run.data.getComp(), QStringLiteral("Smith, Jones & Co"));
    // Earlier builds matched keys without regard to case: a key found only in
    // another case is read, and the exact key wins where both are there.
    QCOMPARE(run.data.getFName(), QStringLiteral("Anna"));
    QCOMPARE(run.data.getEmail(), QStringLiteral("anna@example.com"));
    QCOMPARE(run.data.getZip(), QStringLiteral("8001"));
    QCOMPARE(run.data.getBenchmark(), 1);
    QCOMPARE(run.data.getLName(), QStringLiteral("O\"Brien"));
    QCOMPARE(run.data.getAdd1(), QStringLiteral("Line with \\ backslash"));
    QCOMPARE(run.data.getCity(), QString::fromUtf8("Zürich"));
    QCOMPARE(run.data.getAppUsage(), QStringLiteral("01,03")); // unquoted commas
    QCOMPARE(run.data.getCountry(), QStringLiteral("select"));
    QCOMPARE(run.data.getDisplayThisPageOnly(), QStringLiteral("WZUserInfo.html"));
    QCOMPARE(run.data.getErrorNum(), 12);
    QCOMPARE(run.data.getErrorMsg(), QStringLiteral("Set by hand"));
    QCOMPARE(run.data.getEregURL(), CInternalData::defaultEregURL()); // other domain
    // Seconds in the file, milliseconds in memory: the 60000 here goes back as 60 in the saved
    // file below.
    QCOMPARE(run.data.getTimeOut(), 60000);
    QCOMPARE(run.data.getAssetId(), QStringLiteral("A-100"));
    QVERIFY(!run.data.getDebugEreg());

    // Both names are also in the list of other spellings checked after the save. An old value left
    // under such a spelling would stand beside the new one.
    run.data.setFName(QStringLiteral("Bea"));
    run.data.setEmail(QStringLiteral("bea@example.com"));
    run.data.saveRegData();

    const QString path = run.filePath();
    QSettings saved(path, QSettings::IniFormat);
    QCOMPARE(saved.status(), QSettings::NoError);
    // Read with full names before beginGroup, because afterwards every key is looked up inside the
    // user data group.
    QCOMPARE(saved.value("note").toString(), QStringLiteral("written by hand"));
    QCOMPARE(saved.value("Voluntary/volnoshow").toString(), QStringLiteral("1"));
    QCOMPARE(saved.value("Other Group/alpha").toString(), QStringLiteral("1"));
    // Had the save lost the quotes, this would come back as a list of two, and toString() of such
    // a list is empty.
    QCOMPARE(saved.value("Other Group/beta").toString(), QStringLiteral("two, three"));
    saved.beginGroup(QLatin1String(kUserData));
    QCOMPARE(saved.value("fname").toString(), QStringLiteral("Bea"));
    // Other spellings of the keys the save wrote are gone.
    for (const char *other : {"FName", "Email", "ZIP", "Benchmark"})
        QVERIFY2(!saved.contains(QLatin1String(other)), other);
    // Loaded as 1 and written as "y": the save uses one form for a switch that is on, whatever
    // form the file had.
    QCOMPARE(saved.value("benchmark").toString(), QStringLiteral("y"));
    QCOMPARE(saved.value("custom").toString(), QStringLiteral("kept"));
    QCOMPARE(saved.value("displaythispageonly").toString(), QStringLiteral("WZUserInfo.html"));
    QCOMPARE(saved.value("errorNum").toString(), QStringLiteral("12"));
    QCOMPARE(saved.value("errorMsg").toString(), QStringLiteral("Set by hand"));
    QCOMPARE(saved.value("TimeOut").toString(), QStringLiteral("60"));
    const QByteArray raw = fileBytes(path);
    // Lines the save has no business with stay as they were.
    QVERIFY(raw.contains("EregURL=https://ereg.example.com/start"));
    QVERIFY(raw.contains("debugereg=n"));

    // The key the save wrote is the one the next run reads.
    Run next(folder());
    next.data.loadSavedRegData();
    QCOMPARE(next.data.getFName(), QStringLiteral("Bea"));
    QCOMPARE(next.data.getEmail(), QStringLiteral("bea@example.com"));
    QCOMPARE(next.data.getZip(), QStringLiteral("8001"));
}

// The columns are the text in the file, the value after loading and the text after the next save.
// A value of 0 milliseconds means that no usable time-out was found.
void TestRegDataFile::timeOut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("afterSave");
    QTest::newRow("60 seconds") << "60" << 60000 << "60";
    // The sign is dropped on loading, so -60 is held as 60000 and the save writes 60.
    QTest::newRow("minus 60 is 60") << "-60" << 60000 << "60";
    // Not a time-out: the window's default applies and the line stays.
    QTest::newRow("zero") << "0" << 0 << "0";
    QTest::newRow("letters") << "soon" << 0 << "soon";
    QTest::newRow("fraction") << "1.5" << 0 << "1.5";
}

void TestRegDataFile::timeOut() {
    QFETCH(QString, text);
    QFETCH(int, milliseconds);
    QFETCH(QString, afterSave);
    Run run(folder());
    writeUserData(run.filePath(), {{"TimeOut", text}});
    run.data.loadSavedRegData();
    QCOMPARE(run.data.getTimeOut(), milliseconds);
    // A time-out of 0 is not written, so the save has to leave the old line in place. Removing it
    // or writing a 0 would fail the "soon" and "1.5" rows.
    run.data.saveRegData();
    QCOMPARE(savedValue(run.filePath(), "TimeOut").toString(), afterSave);
}

// The rows that switch a diagnostic on are y, in either case for debugereg, and 1, and the save
// turns them into "y". Text that does not count as on, such as "yes" or "2", is neither taken nor
// rewritten.
void TestRegDataFile::diagnosticSwitches_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("afterSave");
    QTest::newRow("debugereg Y") << "debugereg"
                                 << "Y" << true << "y";
    QTest::newRow("debugereg 1") << "debugereg"
                                 << "1" << true << "y";
    QTest::newRow("debugereg n") << "debugereg"
                                 << "n" << false << "n";
    QTest::newRow("debugereg yes") << "debugereg"
                                   << "yes" << false << "yes";
    QTest::newRow("debugereg empty") << "debugereg"
                                     << "" << false << "";
    QTest::newRow("benchmark y") << "benchmark"
                                 << "y" << true << "y";
    QTest::newRow("benchmark 2") << "benchmark"
                                 << "2" << false << "2";
}

void TestRegDataFile::diagnosticSwitches() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, on);
    QFETCH(QString, afterSave);
    Run run(folder());
    writeUserData(run.filePath(), {{key, text}});
    run.data.loadSavedRegData();
    // The two switches have different getters: debugereg is a bool, while benchmark is a number
    // that is 1 when on.
    const bool isOn = key == "debugereg" ? run.data.getDebugEreg() : run.data.getBenchmark() == 1;
    QCOMPARE(isOn, on);
    run.data.saveRegData();
    QCOMPARE(savedValue(run.filePath(), key).toString(), afterSave);

    // The file can switch a diagnostic on, never off.
    Run preset(folder());
    preset.data.setDebugEreg(true);
    preset.data.setBenchmark(1);
    writeUserData(preset.filePath(), {{key, "n"}});
    // Calls the override step on its own, on an object whose switches are both already on. Both
    // are checked in each row, so reading one key must not clear the other switch either.
    preset.data.loadOverrideSettings(QLatin1String(kUserData));
    QVERIFY(preset.data.getDebugEreg());
    QCOMPARE(preset.data.getBenchmark(), 1);
}

// Here every text in the table other than an empty one or an n in either case counts as checked,
// even "perhaps". Unlike the diagnostic switches, the key is written by each save, as y or n, so a
// missing key comes back as "n".
void TestRegDataFile::emailCheck_data() {
    QTest::addColumn<QString>("text"); // null: key missing
    QTest::addColumn<bool>("checked");
    QTest::newRow("missing") << QString() << false;
    // An empty literal gives a QString that is empty but not null. That is how the test tells this
    // row from the missing one above.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("n") << "n" << false;
    QTest::newRow("N") << "N" << false;
    QTest::newRow("y") << "y" << true;
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("any word") << "perhaps" << true;
}

void TestRegDataFile::emailCheck() {
    QFETCH(QString, text);
    QFETCH(bool, checked);
    Run run(folder());
    // Makes sure that the file and its group exist in the "missing" row too, so that row is about
    // a missing key and not a missing file.
    writeUserData(run.filePath(), {{"fname", "x"}});
    if (!text.isNull())
        writeUserData(run.filePath(), {{"emailcheck", text}});
    run.data.loadSavedRegData();
    QCOMPARE(run.data.getEmailCheck(), checked);
    run.data.saveRegData();
    QCOMPARE(savedValue(run.filePath(), "emailcheck").toString(),
             checked ? QStringLiteral("y") : QStringLiteral("n"));
}

// The number is unsigned with 32 bits. Text that is no number or does not fit gives 0, while an
// empty or missing entry leaves the number already held.
void TestRegDataFile::errorNumber_data() {
    QTest::addColumn<QString>("text"); // null: key missing
    QTest::addColumn<quint32>("errorNum");
    QTest::newRow("12") << "12" << 12u;
    QTest::newRow("4294967295") << "4294967295" << 4294967295u;
    // A negative text wraps around: 4294967296 - 8 = 4294967288.
    QTest::newRow("negative, as a signed reader wrote it") << "-8" << 4294967288u;
    QTest::newRow("letters") << "twelve" << 0u;
    // One more than the largest 32-bit value, so it is refused like letters and does not wrap to a
    // small number by accident of the row above.
    QTest::newRow("too large") << "4294967296" << 0u;
    QTest::newRow("empty keeps") << "" << 5u;
    QTest::newRow("missing keeps") << QString() << 5u;
}

void TestRegDataFile::errorNumber() {
    QFETCH(QString, text);
    QFETCH(quint32, errorNum);
    Run run(folder());
    writeUserData(run.filePath(), {{"fname", "x"}});
    if (!text.isNull())
        writeUserData(run.filePath(), {{"errorNum", text}});
    // Has to come before the load. Being neither 0 nor a number from the table, 5 can only appear
    // afterwards if the load left it alone.
    run.data.setErrorNum(5);
    run.data.loadSavedRegData();
    QCOMPARE(run.data.getErrorNum(), errorNum);
}

void TestRegDataFile::serviceAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    // Taken from the code under test, so the rows follow the domain it uses. An address is
    // accepted for a host below that domain, but not for the domain itself.
    const QString domain = CInternalData::registrationDomain();
    QTest::newRow("host below the domain")
        << QStringLiteral("https://test.") + domain + QStringLiteral("/start") << true;
    QTest::newRow("other domain") << "https://ereg.example.com/start" << false;
    QTest::newRow("bare domain") << QStringLiteral("https://") + domain + QStringLiteral("/x")
                                 << false;
}

void TestRegDataFile::serviceAddress() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    Run run(folder());
    writeUserData(run.filePath(), {{"EregURL", address}});
    run.data.loadSavedRegData();
    // A refused address leaves the getter at the default, and the save must not write that default
    // over the line in the file.
    QCOMPARE(run.data.getEregURL(), accepted ? address : CInternalData::defaultEregURL());
    run.data.saveRegData();
    // Saved back when accepted; a refused line stays as it was.
    QCOMPARE(savedValue(run.filePath(), "EregURL").toString(), address);
}

void TestRegDataFile::identifiersKeepTheirValueWhenMissing() {
    Run run(folder());
    // The asset id is present but empty and must not wipe the one already held. The user id has a
    // value, which replaces the held one.
    writeUserData(run.filePath(), {{"userid", "U-file"}, {"assetid", ""}});
    run.data.setAssetId(QStringLiteral("A-held"));
    run.data.setUserId(QStringLiteral("U-held"));
    run.data.loadSavedRegData();
    QCOMPARE(run.data.getAssetId(), QStringLiteral("A-held"));
    QCOMPARE(run.data.getUserId(), QStringLiteral("U-file"));
}

// The release letter is handed to the Run: a final build, F, ignores a file marked as beta data,
// while a build with B loads it. The mark and the flag are judged separately, so "1" is no mark
// and is loaded by a final build, yet still switches the beta flag on.
void TestRegDataFile::betaDataAndFinalRelease_data() {
    QTest::addColumn<QString>("betamode");
    QTest::addColumn<QChar>("release");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("beta");
    QTest::newRow("y, pre-release build") << "y" << QChar('B') << true << true;
    QTest::newRow("y, final build") << "y" << QChar('F') << false << false;
    // Only the exact "y" marks the file; a number still sets the flag.
    QTest::newRow("Y, final build") << "Y" << QChar('F') << true << false;
    QTest::newRow("1, final build") << "1" << QChar('F') << true << true;
    QTest::newRow("0, pre-release build") << "0" << QChar('B') << true << false;
}

void TestRegDataFile::betaDataAndFinalRelease() {
    QFETCH(QString, betamode);
    QFETCH(QChar, release);
    QFETCH(bool, loaded);
    QFETCH(bool, beta);
    Run run(folder(), QStringLiteral("en_US"), release);
    writeUserData(run.filePath(), {{"fname", "Saved"}, {"betamode", betamode}});
    // The mark depends on the file alone. The release letter decides only what the load then does
    // with it.
    QCOMPARE(run.data.isBetaDataFile(run.filePath()), betamode == "y");
    run.data.loadSavedRegData();
    // Ignored data leaves the reset values, not the load defaults.
    QCOMPARE(run.data.getFName(), loaded ? QStringLiteral("Saved") : QString());
    QCOMPARE(run.data.getCustomerType(), loaded ? QStringLiteral("c") : QString());
    QCOMPARE(run.data.getBetaMode(), beta);
    if (beta) {
        run.data.saveRegData();
        // Whatever text switched the flag on, the save writes it as "y"; the row with "1" shows
        // the change.
        QCOMPARE(savedValue(run.filePath(), "betamode").toString(), QStringLiteral("y"));
    }
}

// The English file stands in only when the run's own file is missing, the build is a pre-release,
// the language is not English and that file is marked "y". Each row after the first breaks one of
// these conditions, and "EN_us" also shows that the case of the language does not matter.
void TestRegDataFile::englishPreReleaseFallback_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("release");
    QTest::addColumn<QString>("englishBeta");
    QTest::addColumn<bool>("fallback");
    QTest::newRow("German pre-release") << "de_DE" << QChar('B') << "y" << true;
    QTest::newRow("German final") << "de_DE" << QChar('F') << "y" << false;
    QTest::newRow("English file not beta") << "de_DE" << QChar('B') << "n" << false;
    QTest::newRow("English run") << "EN_us" << QChar('B') << "y" << false;
}

void TestRegDataFile::englishPreReleaseFallback() {
    QFETCH(QString, locale);
    QFETCH(QChar, release);
    QFETCH(QString, englishBeta);
    QFETCH(bool, fallback);
    Run run(folder(), locale, release);
    const QString english = run.data.getDataFolder() + run.context.getDefaultRegDataFileName();
    // If both names were the same, the run would load the English file as its own and the rows
    // would say nothing about the fallback.
    QVERIFY(english != run.filePath());
    writeUserData(english, {{"betamode", englishBeta},
                            {"emailcheck", "y"},
                            {"fname", "English"},
                            {"assetid", "A-en"},
                            {"debugereg", "y"}});
    run.data.loadSavedRegData();
    QCOMPARE(run.data.getFName(), fallback ? QStringLiteral("English") : QString());
    QCOMPARE(run.data.getAssetId(), fallback ? QStringLiteral("A-en") : QString());
    QCOMPARE(run.data.getDebugEreg(), fallback);
    // Only the customer data stands in for the missing file: the English
    // file's marks are its own.
    QVERIFY(!run.data.getBetaMode());
    QVERIFY(!run.data.getEmailCheck());
    // Without the fallback this is an ordinary first run, so the load defaults apply. A beta file
    // ignored by a final build leaves the reset values instead.
    if (!fallback)
        QCOMPARE(run.data.getCountry(), QStringLiteral("select"));

    // The run's own file is the one saved; the English file is left alone.
    const QByteArray englishBefore = fileBytes(english);
    run.data.saveRegData();
    QVERIFY(QFile::exists(run.filePath()));
    QCOMPARE(fileBytes(english), englishBefore);
    // The saved file must not carry the beta mark, because the final release would then ignore it.
    QVERIFY(!savedValue(run.filePath(), "betamode").isValid());
    QCOMPARE(savedValue(run.filePath(), "emailcheck").toString(), QStringLiteral("n"));

    // So the final release of the same language takes the saved data up.
    Run finalRun(folder(), locale, QLatin1Char('F'));
    finalRun.data.loadSavedRegData();
    QCOMPARE(finalRun.data.getFName(), fallback ? QStringLiteral("English") : QString());
}

void TestRegDataFile::voluntaryChoiceIsItsOwnGroup() {
    Run run(folder());
    {
        QSettings settings(run.filePath(), QSettings::IniFormat);
        settings.setValue("Voluntary/VolNoShow", "0");
    }
    QVERIFY(run.data.setVolNoShow(QStringLiteral("1")));
    run.data.setFName(QStringLiteral("Ann"));
    // A full save must keep the choice in its own group and must not copy it into the user data
    // group. The checks that follow cover both.
    run.data.saveRegData();
    QCOMPARE(savedValue(run.filePath(), "volnoshow", "Voluntary").toString(), QStringLiteral("1"));
    QVERIFY(!savedValue(run.filePath(), "volnoshow").isValid());
    QVERIFY(!savedValue(run.filePath(), "VolNoShow", "Voluntary").isValid());
    // The third argument comes back only when the key is missing, as the next line shows.
    QCOMPARE(run.data.readSetting("Voluntary", "volnoshow", "d"), QStringLiteral("1"));
    QCOMPARE(run.data.readSetting("Voluntary", "missing", "d"), QStringLiteral("d"));
}

// Storing the value the file holds writes nothing (every write waits for the
// disk); another value, or the key in another spelling, is written as before.
void TestRegDataFile::unchangedChoiceLeavesTheFileAlone() {
    Run run(folder());
    // The comment line and the spaces around the equals sign are things QSettings does not write.
    // Even a rewrite with the same value would therefore change the bytes.
    const QByteArray handWritten = "; written by hand\r\n[Voluntary]\r\nvolnoshow = 0\r\n";
    {
        QFile file(run.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handWritten);
    }
    QVERIFY(run.data.setVolNoShow(QStringLiteral("0")));
    QCOMPARE(fileBytes(run.filePath()), handWritten);
    QVERIFY(!QFile::exists(run.filePath() + QStringLiteral(".lock")));

    QVERIFY(run.data.setVolNoShow(QStringLiteral("1")));
    QVERIFY(fileBytes(run.filePath()) != handWritten);
    QCOMPARE(savedValue(run.filePath(), "volnoshow", "Voluntary").toString(), QStringLiteral("1"));

    {
        QSettings settings(run.filePath(), QSettings::IniFormat);
        // The value stays 1 and only the spelling of the key changes. A check that ignored case
        // would call this unchanged and leave the old key in place.
        settings.remove("Voluntary/volnoshow");
        settings.setValue("Voluntary/VolNoShow", "1");
    }
    QVERIFY(run.data.setVolNoShow(QStringLiteral("1")));
    QCOMPARE(savedValue(run.filePath(), "volnoshow", "Voluntary").toString(), QStringLiteral("1"));
    QVERIFY(!savedValue(run.filePath(), "VolNoShow", "Voluntary").isValid());
}

void TestRegDataFile::killedWriterLeavesAWholeFile() {
    const QString path = Run(folder()).filePath();
    {
        // A large other group makes every save long enough to be cut.
        QSettings settings(path, QSettings::IniFormat);
        for (int i = 0; i < kBulkKeys; ++i)
            settings.setValue(QStringLiteral("Bulk/key%1").arg(i), QString(120, QLatin1Char('b')));
    }
    // A killed child never removes its run's temporary folder; they pile up
    // in a folder of the test's own, not in the system's.
    const QString childTemp = folder() + QStringLiteral("/tmp");
    QVERIFY(QDir().mkdir(childTemp));
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Turns the child, which is this same program, into the endless saver instead of a second
        // test run.
        env.insert(QStringLiteral("WZ_SAVE_LOOP_FOLDER"), folder());
        // Qt takes the temporary folder from this variable on Unix. The count of folders after the
        // loop shows that the children used it.
        env.insert(QStringLiteral("TMPDIR"), childTemp);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        // Let it finish a few saves, then kill it at a varying moment.
        int lines = 0;
        // Waits for at least 2, 3 or 4 finished saves in turn. The loop also ends when nothing
        // arrives for ten seconds or the child has exited, which the check below then reports.
        while (lines < 2 + round % 3 && child.waitForReadyRead(10000))
            lines += child.readAll().count('\n');
        QVERIFY2(lines >= 2, "the child did not save");
        // Pauses of 0 to 16 milliseconds in mixed order: round 5 gives 15, round 6 gives 18 % 17 =
        // 1 and round 11 gives 33 % 17 = 16. The kill thus lands at different points of a save.
        if (const int pause = round * 3 % 17)
            QTest::qSleep(pause);
        // On Unix this sends SIGKILL, which cannot be caught, so the child gets no chance to
        // finish the save or clean up.
        child.kill();
        QVERIFY(child.waitForFinished());
        // A kill right after the lock was created leaves it empty; the next
        // run comes later, when such a lock is plainly abandoned.
        backdateLock(path);

        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        // The first and the last bulk key are compared in full, so a file cut short within the
        // group would be noticed.
        QCOMPARE(settings.value("Bulk/key0").toString(), QString(120, QLatin1Char('b')));
        QCOMPARE(settings.value(QStringLiteral("Bulk/key%1").arg(kBulkKeys - 1)).toString(),
                 QString(120, QLatin1Char('b')));
        settings.beginGroup(QLatin1String(kUserData));
        QCOMPARE(settings.childKeys().size(), kSavedKeys);
        const int n = settings.value("fname").toString().mid(3).toInt();
        // Putting the name together again catches damaged text: "run12x" gives n = 0 and so does
        // not equal "run0".
        QCOMPARE(settings.value("fname").toString(), QStringLiteral("run%1").arg(n));
        // The length must fit the number in the name. A file mixed from two saves, say run8 with
        // 20 letters, fails here.
        QCOMPARE(settings.value("city").toString(), QString(n % 2 ? 20 : 2000, QLatin1Char('c')));
    }
    // One folder left by each of the 12 children.
    QCOMPARE(QDir(childTemp).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 12);
    // After all the kills an ordinary save must still get through, whatever the last child left
    // behind.
    Run run(folder());
    run.data.setFName(QStringLiteral("after"));
    run.data.saveRegData();
    QCOMPARE(savedValue(path, "fname").toString(), QStringLiteral("after"));
}

void TestRegDataFile::abandonedEmptyLockDoesNotStallASave() {
    Run run(folder());
    const QString lock = run.filePath() + QStringLiteral(".lock");
    QFile empty(lock);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The age is what marks the empty lock as abandoned. A new one could belong to a writer that
    // has created it but not yet filled it.
    backdateLock(run.filePath());
    QElapsedTimer timer;
    timer.start();
    run.data.setFName(QStringLiteral("saved"));
    run.data.saveRegData();
    QVERIFY2(timer.elapsed() < 5000, "the save waited for the abandoned lock");
    QCOMPARE(savedValue(run.filePath(), "fname").toString(), QStringLiteral("saved"));
    // The save has to clear the lock away as well, not merely get past it.
    QVERIFY(!QFile::exists(lock));
}

// A new file is the owner's alone; a file already there keeps the mode it
// has, whoever gave it that, through every save; a link under the name is
// replaced by a file of our own, and the file it led to stays as it was.
void TestRegDataFile::modeAcrossSaves_data() {
    QTest::addColumn<QString>("before"); // "none", "file" or "link"
    QTest::addColumn<int>("mode");       // of the file or the link's target before
    QTest::addColumn<int>("saved");      // of the name after each save
    QTest::newRow("new file") << "none" << 0 << 0600;
    QTest::newRow("file of mode 0644") << "file" << 0644 << 0644;
    QTest::newRow("file of mode 0640") << "file" << 0640 << 0640;
    QTest::newRow("link to a file of mode 0644") << "link" << 0644 << 0600;
}

void TestRegDataFile::modeAcrossSaves() {
    QFETCH(QString, before);
    QFETCH(int, mode);
    QFETCH(int, saved);
    // With this mask a file created in the plain way gets 0666 & ~022 = 0644. The 0600 expected
    // for a new file must therefore come from the save itself.
    const ScopedUmask umask(022);
    Run run(folder());
    const QString target = folder() + QStringLiteral("/elsewhere.ini");
    const QByteArray content = "[User%20Data]\r\nfname=Old\r\n";
    if (before != QLatin1String("none")) {
        const QString file = before == QLatin1String("link") ? target : run.filePath();
        writeBytes(file, content);
        // Set explicitly, so that the mode before the save does not depend on how writeBytes
        // creates the file. For a link, the target gets the mode before the link is made.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        if (before == QLatin1String("link"))
            QVERIFY(QFile::link(target, run.filePath()));
    }
    const QByteArray name = QFile::encodeName(run.filePath());
    QStringList modes;
    // The second save meets the file that the first one left. In the link row the first save puts
    // a file in place of the link, and the second has to keep that file at 0600.
    for (const char *city : {"Salem", "Portland"}) {
        run.data.setCity(QLatin1String(city));
        QVERIFY(run.data.saveRegData());
        struct stat s {};
        // stat would follow a link that was still there and report its target as a regular file,
        // so the name itself is examined.
        QCOMPARE(::lstat(name.constData(), &s), 0);
        QVERIFY(S_ISREG(s.st_mode));
        // The mask drops the file type and keeps the permission and special bits. Octal text makes
        // a failure readable: 0600 is shown as 600.
        modes << QString::number(s.st_mode & 07777, 8);
        QCOMPARE(savedValue(run.filePath(), "city").toString(), QLatin1String(city));
    }
    const QString expected = QString::number(saved, 8);
    QCOMPARE(modes, (QStringList{expected, expected}));
    if (before == QLatin1String("link"))
        QCOMPARE(fileBytes(target), content);
}

int main(int argc, char **argv) {
    // Looked up before any test is set up. The variable must not be set in the shell that starts
    // the tests, or the program would save in that folder without end and test nothing.
    const QString loopFolder = qEnvironmentVariable("WZ_SAVE_LOOP_FOLDER");
    if (!loopFolder.isEmpty()) {
        QCoreApplication app(argc, argv);
        return saveForever(loopFolder);
    }
    QCoreApplication app(argc, argv);
    TestRegDataFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_regdatafile.moc"
