// A generated document is a new file that takes the old one's name when it
// is complete: private to its owner, a plain file's permissions carried
// over, a link replaced with what it points at left alone, a file the
// process may not write and a folder left as they were, and no draft left
// behind. The writers of the documents all go that way.
#include "DocumentTestSupport.h"
#include "ScopedUmask.h"

#include "documents/DocumentFile.h"
#include "net/ProbeEnvironment.h"

#include <QNetworkInterface>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace wzdoc;

namespace {

// What stands under the document's name before it is written; plant() creates it.
enum class Before {
    Nothing,
    PlainFile,
    ReadOnlyFile,
    SymbolicLink,
    DanglingLink,
    HardLink,
    Folder
};

// 40 bytes, against 12 for the new text in UTF-8 and 26 in UTF-16 with its mark, so leftovers of
// an overwrite in place would show.
const QByteArray kOld = "old text that is longer than the new one";

QByteArray read(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeOld(const QString &path, QFileDevice::Permissions permissions) {
    QFile file(path);
    // Permissions come last, since a read-only file could not be filled afterwards, and setting
    // them explicitly makes the mode independent of the umask.
    return file.open(QIODevice::WriteOnly) && file.write(kOld) == kOld.size() &&
           file.setPermissions(permissions);
}

// The mode of the name itself, not of what a link points at.
int modeOf(const QString &path) {
    struct stat s {};
    // Gives -1 when nothing has that name, which matches no expected mode.
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

bool isLink(const QString &path) {
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 && S_ISLNK(s.st_mode);
}

QStringList entries(const QString &folder) {
    // Hidden and System are included so that a draft with a leading dot and a dangling link are
    // listed too; the comparisons of folder contents rely on that.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Makes what the row names at path; other is the file a link leads to.
void plant(Before before, const QString &path, const QString &other) {
    const auto ownerRead = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    const auto ownerReadWrite = ownerRead | QFileDevice::WriteOwner | QFileDevice::WriteUser;
    switch (before) {
    case Before::Nothing:
        break;
    case Before::PlainFile:
        // Mode 0640 differs from the 0600 of a new document, so the test can tell a mode that was
        // carried over from a fresh one.
        QVERIFY(writeOld(path, ownerReadWrite | QFileDevice::ReadGroup));
        break;
    case Before::ReadOnlyFile:
        QVERIFY(writeOld(path, ownerRead));
        break;
    case Before::SymbolicLink:
        // The target gets 0644. A document that took over the target's mode, or wrote through the
        // link, would be noticed.
        QVERIFY(writeOld(other, ownerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(QFile::link(other, path));
        break;
    case Before::DanglingLink:
        // The target is deliberately not created; a writer that followed the link would bring it
        // into being.
        QVERIFY(QFile::link(other, path));
        break;
    case Before::HardLink:
        QVERIFY(writeOld(other, ownerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Both names now lead to the same file, so writing into it under one name would change
        // what the other shows.
        QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                 0);
        break;
    case Before::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    }
}

// One document and how to produce it. Both members are functions because the folder and file name
// are known only once a Run exists.
struct Document {
    std::function<QString(const Run &)> path;
    std::function<int(Run &)> write;
};

QMap<QString, Document> documents() {
    const auto temp = [](const char *name) {
        // The inner lambda copies the pointer, as the parameter is gone when it runs; the string
        // literals passed in live as long as the program.
        return [name](const Run &r) { return r.context->getTempFolder() + name; };
    };
    return {
        {"page-configuration script",
         {temp("wzeregconfdata.js"), [](Run &r) { return r.context->createVarInputFile(); }}},
        {"form package",
         {temp("wzthinpackage.js"), [](Run &r) { return r.context->createThinPackageFile(); }}},
        {"printable page",
         {[](const Run &r) { return r.dataFolder() + r.context->getRegInfoFileName(); },
          [](Run &r) { return r.context->createRegInfoFile(); }}},
        {"e-mail document",
         {[](const Run &r) { return r.dataFolder() + r.context->getRegEmailFileName(); },
          [](Run &r) { return r.context->createRegEmailFile(); }}},
        {"debug dump",
         {[](const Run &r) { return r.dataFolder() + "WZDebugEreg.html"; },
          [](Run &r) { return r.context->writeDebugFile("<html>"); }}},
    };
}

} // namespace

// Lets the enum be a column of test data and be fetched again. It has to stand at global scope,
// after the enum's definition.
Q_DECLARE_METATYPE(Before)

class TestDocumentFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The page-configuration script asks the probe: only loopback is up,
        // so it answers at once, without a socket.
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{
                {"00:00:00:00:00:00", int(QNetworkInterface::IsUp | QNetworkInterface::IsRunning |
                                          QNetworkInterface::IsLoopBack)}};
        });
    }
    // The interface source is process-wide state, so it is put back once all tests have run.
    void cleanupTestCase() { WZProbeEnvironment::resetAll(); }

    void replacesTheName_data() {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<int>("mode"); // of the name afterwards
        QTest::newRow("no file yet") << Before::Nothing << false << 0600;
        QTest::newRow("plain file, mode 0640") << Before::PlainFile << false << 0640;
        QTest::newRow("plain file, UTF-8 document") << Before::PlainFile << true << 0640;
        // 0400 holds in both outcomes: an ordinary user's attempt leaves the file alone, while for
        // root the replacement takes over the old mode.
        QTest::newRow("read-only file") << Before::ReadOnlyFile << false << 0400;
        // The link's target has 0644, yet the new file starts at 0600: permissions are taken over
        // from a plain file, not through a link.
        QTest::newRow("symbolic link to a file") << Before::SymbolicLink << false << 0600;
        QTest::newRow("dangling symbolic link") << Before::DanglingLink << true << 0600;
        // A name that shares its file with another one is also given a private mode instead of the
        // shared file's 0644.
        QTest::newRow("one of two hard links") << Before::HardLink << true << 0600;
        // mkdir asks for 0777 and the umask of 022 leaves 0755; the refused document must not
        // alter it.
        QTest::newRow("folder") << Before::Folder << false << 0755;
    }
    void replacesTheName() {
        QFETCH(Before, before);
        QFETCH(bool, utf8);
        QFETCH(int, mode);
        // Fixed so that the folder's mode does not depend on the caller's environment. It would
        // also give an ordinary new file 0644, which makes the expected 0600 meaningful.
        const ScopedUmask umask(022);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("wzeregconfdata.js");
        const QString other = dir.filePath("other.js");
        plant(before, path, other);
        // A failed check inside plant() returns from plant() alone, so the test has to look for it
        // here before going on.
        if (QTest::currentTestFailed())
            return;
        // Taken after planting, so that any further difference comes from the document, a
        // forgotten draft included.
        const QStringList entriesBefore = entries(dir.path());
        // Root may write a read-only file; the document then replaces it.
        const bool mayWrite =
            before != Before::Folder && (before != Before::ReadOnlyFile ||
                                         ::access(QFile::encodeName(path).constData(), W_OK) == 0);

        {
            // The inner block destroys the document before the folder is examined; whatever its
            // destructor cleans up has then been done.
            wzdocuments::CDocumentFile document(path);
            const bool opened = utf8 ? document.openUtf8() : document.openUtf16();
            QCOMPARE(opened, mayWrite);
            if (opened) {
                document.stream() << "var a=\"1\";\r\n";
                // Finishing is what puts the new file under the name; unfinishedLeavesTheOldFile()
                // covers the case without it.
                QVERIFY(document.finish());
            }
        }

        // The UTF-16 bytes need explicit lengths because they contain NULs: 2 for the mark and 12
        // characters of two bytes each, 24. In the literal, \0001 is a NUL followed by the digit
        // 1, as an octal escape takes at most three digits.
        const QByteArray expected =
            !mayWrite ? kOld
            : utf8    ? QByteArray("var a=\"1\";\r\n")
                      : QByteArray("\xFF\xFE", 2) +
                         QByteArray("v\0a\0r\0 \0a\0=\0\"\0001\0\"\0;\0\r\0\n\0", 24);
        // The one new entry may simply be appended: in the row without a file the folder was empty
        // before, so sorting cannot put it elsewhere.
        QCOMPARE(entries(dir.path()),
                 entriesBefore + (before == Before::Nothing ? QStringList{"wzeregconfdata.js"}
                                                            : QStringList{}));
        QCOMPARE(modeOf(path), mode);
        // A folder has no text to compare, so its row ends once it is known to be still a folder.
        if (before == Before::Folder) {
            QVERIFY(QFileInfo(path).isDir());
            return;
        }
        QCOMPARE(read(path), expected);
        QVERIFY(!isLink(path));
        // The other name must keep both text and mode, which proves that the document was not
        // written into the shared or linked file.
        if (before == Before::SymbolicLink || before == Before::HardLink) {
            QCOMPARE(read(other), kOld);
            QCOMPARE(modeOf(other), 0644);
        }
        if (before == Before::DanglingLink)
            QVERIFY(!QFileInfo::exists(other));
    }

    // A document dropped before it is finished changes nothing.
    void unfinishedLeavesTheOldFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("RegEmail.xml");
        QVERIFY(writeOld(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        {
            wzdocuments::CDocumentFile document(path);
            QVERIFY(document.openUtf8());
            // Long enough that part of it can reach the draft before the document is dropped, so
            // the check covers a partly written draft as well.
            document.stream() << QString(100000, 'x');
        }
        QCOMPARE(read(path), kOld);
        QCOMPARE(entries(dir.path()), QStringList{"RegEmail.xml"});
    }

    // Every writer of a document that holds the customer's data: the file
    // is the owner's alone, and a link under its name is replaced.
    void writers_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<Before>("before");
        // Each document gets three rows, and a new entry in documents() is picked up here without
        // further change.
        const QStringList names = documents().keys();
        for (const QString &name : names) {
            QTest::addRow("%s, no file yet", qPrintable(name)) << name << Before::Nothing;
            QTest::addRow("%s, link to another file", qPrintable(name))
                << name << Before::SymbolicLink;
            QTest::addRow("%s, dangling link", qPrintable(name)) << name << Before::DanglingLink;
        }
    }
    void writers() {
        QFETCH(QString, document);
        QFETCH(Before, before);
        const ScopedUmask umask(022);
        const Document d = documents().value(document);
        Run run;
        // The path is needed before the write, because the link has to be in place when the
        // document is created.
        const QString path = d.path(run);
        const QFileInfo name(path);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // Kept in a folder of its own, so that the listing of the document's folder at the end
        // does not include it.
        const QString victim = elsewhere.filePath("victim.txt");
        plant(before, path, victim);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(d.write(run), 0);
        QVERIFY(!isLink(path));
        // The umask would allow 0644 and the linked file has 0644, so 0600 can come neither from a
        // default nor from the target.
        QCOMPARE(modeOf(path), 0600);
        const QByteArray bytes = readBytes(path);
        // Accepts the two forms the writers produce, UTF-16 with its mark or an XML declaration,
        // and shows the first 20 bytes otherwise.
        QVERIFY2(bytes.startsWith("\xFF\xFE") || bytes.startsWith("<?xml"), bytes.left(20));
        if (before == Before::SymbolicLink)
            QCOMPARE(read(victim), kOld);
        if (before == Before::DanglingLink)
            QVERIFY(!QFileInfo::exists(victim));
        // The filter matches parts of names, so a draft named after the document, with something
        // added in front or behind, would be found; unrelated files in the folder are ignored.
        QCOMPARE(entries(name.path()).filter(name.fileName()), QStringList{name.fileName()});
    }
};

QTEST_GUILESS_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
