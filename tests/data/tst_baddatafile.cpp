// Data files nobody should have to meet: garbage, huge, a folder, unreadable,
// held by another writer, on a full disk. The run starts with the defaults
// or what it could read, shows nothing, and a later save writes a whole file
// that keeps every key the load could read, or fails and leaves the old file.
#include "RegDataTestSupport.h"

#include "HandlerClass.h"
#include "MessageBoxAnswerer.h"
#include "WizardDriver.h"
#include "api/HostAttributes.h"
#include "core/PageHandler.h"
#include "core/PortalWnd.h"
#include "core/Runner.h"
#include "net/ProbeEnvironment.h"
#include "pages/StartPages.h"
#include "platform/InternetSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace wzregdata;

namespace {

const char kChildMode[] = "WZ_BADDATA_CHILD";

// Under AddressSanitizer every allocation is recorded with its stack and a
// 50 MB file takes many minutes: there the huge files are 5 MB, and the time
// they take is the plain build's concern.
#if defined(__SANITIZE_ADDRESS__)
const int kHugeBytes = 5 * 1024 * 1024;
#else
const int kHugeBytes = 50 * 1024 * 1024;
const qint64 kHugeLoadAndSaveMs = 60000;
#endif

// Bytes without any meaning for an INI reader, from a fixed seed.
QByteArray garbage(int size, quint32 seed, bool plain) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes) {
        c = char(random.bounded(256));
        // Quotes, escapes and brackets would pull the readable part into the garbage.
        if (plain && (c == '"' || c == '\\' || c == '[' || c == ']' || c == '='))
            c = '#';
    }
    return bytes;
}

QByteArray huge(const QByteArray &unit) {
    QByteArray bytes;
    bytes.reserve(kHugeBytes + unit.size());
    while (bytes.size() < kHugeBytes)
        bytes += unit;
    return bytes;
}

// The fields these files feed, as "name=value".
QStringList loaded(const CInternalData &d) {
    return {"customertype=" + d.getCustomerType(), "fname=" + d.getFName(), "city=" + d.getCity(),
            "country=" + d.getCountry(), "errorMsg=" + d.getErrorMsg()};
}

QStringList defaults() {
    return {"customertype=c", "fname=", "city=", "country=select", "errorMsg="};
}

// Every key of the file but those a save writes: those of the record's
// group as the texts the record reads from them, the rest as Qt reads them.
QHash<QString, QVariant> unsavedKeys(const QString &path) {
    static const QStringList written = {
        "customertype", "comp",       "compkat",   "dept",  "add1",     "add2",         "add3",
        "city",         "state",      "statelong", "zip",   "country",  "countrylong",  "sal",
        "sallong",      "fname",      "lname",     "email", "appusage", "appusagelong", "phone",
        "phone1",       "phone2",     "fax",       "fax1",  "fax2",     "dealer",       "custid",
        "date",         "emailcheck", "assetid",   "userid"};
    QHash<QString, QVariant> keys;
    Run reader(QFileInfo(path).path() + QLatin1Char('/'));
    QSettings settings(path, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        // Qt lists a line "=x" as a key without a name, which nobody can
        // read back or write.
        if (key.isEmpty() || key.endsWith(QLatin1Char('/')))
            continue;
        const QString name = key.section(QLatin1Char('/'), 1);
        if (!key.startsWith(QLatin1String(kUserData) + QLatin1Char('/')))
            keys.insert(key, settings.value(key));
        else if (!written.contains(name, Qt::CaseInsensitive))
            keys.insert(key, reader.data.readSetting(QLatin1String(kUserData), name, QString()));
    }
    return keys;
}

// Records the text of every message box and closes it.
class BoxWatcher {
public:
    BoxWatcher() {
        mTimer.setInterval(20);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                texts << box->windowTitle();
                box->close();
            }
        });
        mTimer.start();
    }
    QStringList texts;

private:
    QTimer mTimer;
};

// The child of the permission and disk tests: loads the folder's file,
// prints what it read, saves a changed first name and prints the answer.
int childRun(const QString &mode, const QString &folder, int argc, char **argv) {
    if (mode.startsWith(QLatin1String("nobody"))) {
        // Root reads every file: the check runs as nobody, where the mode counts.
        const passwd *nobody = getpwnam("nobody");
        if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            return 3;
    }
    if (mode.startsWith(QLatin1String("limit"))) {
        // A file may grow to this many bytes, as on a disk that is all but full.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = mode.mid(5).toULongLong();
        const rlimit limit = {bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
    }
    QCoreApplication app(argc, argv);
    Run run(folder);
    run.data.loadSavedRegData();
    for (const QString &line : loaded(run.data))
        std::printf("%s\n", line.toUtf8().constData());
    run.data.setFName(QString(3000, QLatin1Char('n')));
    std::printf("saved=%d\n", int(run.data.saveRegData()));
    return 0;
}

struct ChildResult {
    bool started = false;
    int exitCode = -1;
    QStringList lines;
};

ChildResult runChild(const QString &mode, const QString &folder) {
    ChildResult result;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildMode), mode);
    // The child's temporary folder too must be one it may write.
    env.insert(QStringLiteral("TMPDIR"), folder);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {folder});
    result.started = child.waitForStarted();
    if (result.started && child.waitForFinished(60000)) {
        result.exitCode = child.exitCode();
        result.lines =
            QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    return result;
}

} // namespace

class TestBadDataFile : public DataFolderSuite {
    Q_OBJECT
private slots:
    void wizardStartsOverABadFile_data();
    void wizardStartsOverABadFile();
    void badFile_data();
    void badFile();
    void unreadable_data();
    void unreadable();
    void heldByAnotherWriter_data();
    void heldByAnotherWriter();
    void fullDisk_data();
    void fullDisk();
};

// The whole run: the runner loads the file, the start page comes up, and
// nothing is said about the file.
void TestBadDataFile::wizardStartsOverABadFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: a folder in the file's place
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("binary garbage") << garbage(64 * 1024, 5, false) << defaults();
    QTest::newRow("garbage around a readable group")
        << garbage(4096, 6, true) +
               "\r\n[User%20Data]\r\nfname=Anna\r\ncity=Oslo\r\n[Garbage]\r\n" +
               garbage(4096, 7, true)
        << QStringList{"customertype=c", "fname=Anna", "city=Oslo", "country=select", "errorMsg="};
    QTest::newRow("a folder") << QByteArray() << defaults();
}

void TestBadDataFile::wizardStartsOverABadFile() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    const QString pages = folder() + QStringLiteral("/res/en-US/Webdepot/");
    QVERIFY(QDir().mkpath(pages));
    for (const QString &page :
         QDir(WZ_TEST_FIXTURES_DIR "/runner/stay/en-US/Webdepot").entryList(QDir::Files))
        QVERIFY(
            QFile::copy(WZ_TEST_FIXTURES_DIR "/runner/stay/en-US/Webdepot/" + page, pages + page));
    const QString data = folder() + QStringLiteral("/data/");
    QVERIFY(QDir().mkpath(data));
    const QString file = data + QStringLiteral("PEL2027en_USRegData.ini");
    if (content.isNull())
        QVERIFY(QDir().mkpath(file));
    else
        writeBytes(file, content);

    CHostAttributes host;
    host.reset();
    host.mResourceLocation = folder() + QStringLiteral("/res/en-US");
    host.mRegDataPath = data;
    host.mProductCode = QStringLiteral("PEL");
    host.mRelPart1 = QStringLiteral("2027");
    host.mVoluntary = true;
    host.mReqType = 1;
    WZInternetSettings::setTestValues({{"ProxyEnable", 0}});
    WZProbeEnvironment::setInterfaceSource([] {
        return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
    });
    MessageBoxAnswerer boxes;
    QStringList seen;
    QString handler;
    WizardDriver driver;
    driver.onLoaded = [&](CPortalWnd *w) {
        seen = loaded(*w->mpInternalData);
        handler = classOf(w->mpCurrentPage);
        w->done(1);
    };
    QCOMPARE(RunAuthorizationWizard(&host), 0);
    WZProbeEnvironment::resetAll();
    WZInternetSettings::clearTestValues();
    QVERIFY(driver.ran && !driver.timedOut);
    QCOMPARE(handler, classOf<CBeginVoluntaryPage>());
    QCOMPARE(seen, expected);
    QCOMPARE(boxes.seen.size(), 0);
    if (content.isNull()) {
        QVERIFY(QFileInfo(file).isDir());
        return;
    }
    // The start page's choice was written: the file is whole and still says
    // what the run read from it.
    QCOMPARE(QSettings(file, QSettings::IniFormat).status(), QSettings::NoError);
    Run next(data);
    next.data.loadSavedRegData();
    QCOMPARE(loaded(next.data), expected);
}

void TestBadDataFile::badFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("keepsOthers"); // holds a key the wizard does not write

    const QByteArray readable = "\r\n[User%20Data]\r\ncustomertype=i\r\nfname=Anna\r\ncity=Oslo\r\n"
                                "errorMsg=Kept,  as written\r\ncustom=kept\r\n[Garbage]\r\n";
    const QStringList readableFields = {"customertype=i", "fname=Anna", "city=Oslo",
                                        "country=select", "errorMsg=Kept,  as written"};
    QTest::newRow("binary garbage") << garbage(64 * 1024, 1, false) << defaults() << false;
    QTest::newRow("garbage around a readable group")
        << garbage(4096, 2, true) + readable + garbage(4096, 3, true) << readableFields << true;
    QTest::newRow("NUL bytes and bytes that are no UTF-8")
        << QByteArray("[User%20Data]\r\nfname=An\0na\r\ncity=Z\xfc\xffrich\r\n", 40)
        << QStringList{"customertype=c", "fname=An" + QString(QChar(0)) + "na",
                       QString::fromUtf8("city=Z\u00fc\u00ffrich"), "country=select", "errorMsg="}
        << false;
    QTest::newRow("huge file of garbage") << huge(garbage(1 << 20, 4, false)) << defaults() << false;
    QTest::newRow("huge file of keys after the readable group")
        << readable + huge("key=value, and more\r\nother=\"quoted, text\"\r\n") << readableFields
        << true;
    QTest::newRow("huge value with commas")
        << "[User%20Data]\r\nfname=Anna\r\ncity=" + huge("Oslo, ") + "\r\ncountry=NO\r\n"
        << QStringList{"customertype=c", "fname=Anna", "city=" + QString(huge("Oslo, ")).trimmed(),
                       "country=NO", "errorMsg="}
        << false;
}

void TestBadDataFile::badFile() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    BoxWatcher boxes;
    Run run(folder());
    writeBytes(run.filePath(), content);
    QElapsedTimer timer;
    timer.start();
    run.data.loadSavedRegData();
    QCOMPARE(loaded(run.data), expected);
    const QHash<QString, QVariant> before = unsavedKeys(run.filePath());
    QFETCH(bool, keepsOthers);
    if (keepsOthers)
        QCOMPARE(before.value(QLatin1String(kUserData) + QStringLiteral("/custom")).toString(),
                 QStringLiteral("kept"));

    run.data.setFName(QStringLiteral("Saved"));
    QVERIFY(run.data.saveRegData());
#if !defined(__SANITIZE_ADDRESS__)
    QVERIFY2(timer.elapsed() < kHugeLoadAndSaveMs, qPrintable(QString::number(timer.elapsed())));
#endif
    QSettings saved(run.filePath(), QSettings::IniFormat);
    QCOMPARE(saved.status(), QSettings::NoError);
    QCOMPARE(saved.value("User Data/fname").toString(), QStringLiteral("Saved"));
    QCOMPARE(saved.value("User Data/customertype").toString(), expected.first().mid(13));
    const QHash<QString, QVariant> after = unsavedKeys(run.filePath());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));

    Run next(folder());
    next.data.loadSavedRegData();
    expected[1] = QStringLiteral("fname=Saved");
    QCOMPARE(loaded(next.data), expected);
    QCOMPARE(boxes.texts, QStringList());
}

// Modes as the test's user sees them; the load and save run as nobody when
// the test runs as root.
void TestBadDataFile::unreadable_data() {
    QTest::addColumn<int>("permissions"); // QFileDevice::Permissions
    QTest::newRow("neither readable nor writable") << 0;
    QTest::newRow("writable only") << int(QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

void TestBadDataFile::unreadable() {
    QFETCH(int, permissions);
    const QString path = Run(folder()).filePath();
    const QByteArray content = "[User%20Data]\r\nfname=Anna\r\ncustom=kept\r\n";
    writeBytes(path, content);
    // Anyone may write the folder, so only the file's own mode stands in the way.
    QVERIFY(QFile::setPermissions(folder(), QFileDevice::Permissions(0x7777)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(permissions)));

    const ChildResult child = runChild(geteuid() == 0 ? "nobody" : "as-is", folder());
    QVERIFY(child.started);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.lines, defaults() + QStringList{"saved=0"});
    // What it could not read, it did not replace.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(fileBytes(path), content);
}

void TestBadDataFile::heldByAnotherWriter_data() {
    QTest::addColumn<int>("holdMs"); // -1: until the test ends it
    QTest::addColumn<bool>("saved");
    QTest::newRow("a writer that never finishes") << -1 << false;
    QTest::newRow("a writer that finishes soon") << 500 << true;
}

void TestBadDataFile::heldByAnotherWriter() {
    QFETCH(int, holdMs);
    QFETCH(bool, saved);
    BoxWatcher boxes;
    Run run(folder());
    const QByteArray content = "[User%20Data]\r\nfname=Anna\r\ncustom=kept\r\n";
    writeBytes(run.filePath(), content);

    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildMode), QStringLiteral("hold") + QString::number(holdMs));
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(), {run.filePath()});
    QVERIFY(writer.waitForReadyRead(10000));
    QCOMPARE(writer.readLine(), QByteArray("locked\n"));

    run.data.loadSavedRegData();
    QCOMPARE(run.data.getFName(), QStringLiteral("Anna"));
    run.data.setFName(QStringLiteral("Saved"));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(run.data.saveRegData(), saved);
    QVERIFY2(timer.elapsed() < 10000, "the save waited for the other writer");
    if (!saved)
        QCOMPARE(fileBytes(run.filePath()), content);
    writer.kill();
    writer.waitForFinished();

    // Once the writer has gone, the next save goes through and keeps the rest.
    QVERIFY(run.data.saveRegData());
    QCOMPARE(savedValue(run.filePath(), "fname").toString(), QStringLiteral("Saved"));
    QCOMPARE(savedValue(run.filePath(), "custom").toString(), QStringLiteral("kept"));
    QCOMPARE(boxes.texts, QStringList());
}

void TestBadDataFile::fullDisk_data() {
    QTest::addColumn<int>("limit"); // bytes a file may grow to
    QTest::newRow("room for the lock file only") << 1024;
    QTest::newRow("no room at all") << 0;
}

void TestBadDataFile::fullDisk() {
    QFETCH(int, limit);
    const QString path = Run(folder()).filePath();
    const QByteArray content = "[User%20Data]\r\ncustomertype=i\r\nfname=Anna\r\ncity=Oslo\r\n"
                               "errorMsg=Kept, as written\r\ncustom=kept\r\n";
    writeBytes(path, content);

    const ChildResult child = runChild(QStringLiteral("limit") + QString::number(limit), folder());
    QVERIFY(child.started);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.lines, (QStringList{"customertype=i", "fname=Anna", "city=Oslo",
                                       "country=select", "errorMsg=Kept, as written", "saved=0"}));
    QCOMPARE(fileBytes(path), content);
    // Nothing half-written is left beside it (the child's temporary folder aside).
    const QStringList files = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{QFileInfo(path).fileName()});
}

namespace {
// The other writer: holds the file's lock as Qt's writers take it, then
// gives it back after holdMs or holds it until killed.
int holdLock(int holdMs, const QString &path) {
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return 3;
    std::printf("locked\n");
    std::fflush(stdout);
    if (holdMs < 0)
        for (;;)
            pause();
    QThread::msleep(ulong(holdMs));
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    const QString mode = qEnvironmentVariable(kChildMode);
    if (!mode.isEmpty()) {
        const QString path = QString::fromLocal8Bit(argc > 1 ? argv[1] : "");
        if (mode.startsWith(QLatin1String("hold"))) {
            QCoreApplication app(argc, argv);
            return holdLock(mode.mid(4).toInt(), path);
        }
        return childRun(mode, path, argc, argv);
    }
    QApplication app(argc, argv);
    TestBadDataFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_baddatafile.moc"
