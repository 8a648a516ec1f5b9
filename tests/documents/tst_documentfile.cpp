// Opening a generated document replaces what the file held, as truncating
// it would: the same name, the same permissions, links followed; a file the
// process may not write stays as it was.
#include "documents/DocumentFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Before { Nothing, PlainFile, ReadOnlyFile, SymbolicLink, HardLink, Folder };

const QByteArray kOld = "old text that is longer than the new one";

QByteArray read(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeOld(const QString &path, QFileDevice::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(kOld) == kOld.size() &&
           file.setPermissions(permissions);
}

int modeOf(const QString &path) {
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

} // namespace

Q_DECLARE_METATYPE(Before)

class TestDocumentFile : public QObject {
    Q_OBJECT
private slots:
    void replacesLikeTruncating_data() {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("no file yet") << Before::Nothing << false;
        QTest::newRow("plain file, mode 0640") << Before::PlainFile << false;
        QTest::newRow("plain file, UTF-8 document") << Before::PlainFile << true;
        QTest::newRow("read-only file") << Before::ReadOnlyFile << false;
        QTest::newRow("symbolic link to a file") << Before::SymbolicLink << false;
        QTest::newRow("one of two hard links") << Before::HardLink << true;
        QTest::newRow("folder") << Before::Folder << false;
    }
    void replacesLikeTruncating() {
        QFETCH(Before, before);
        QFETCH(bool, utf8);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("wzeregconfdata.js");
        const QString other = dir.filePath("other.js");
        const auto ownerRead = QFileDevice::ReadOwner | QFileDevice::ReadUser;
        const auto ownerReadWrite = ownerRead | QFileDevice::WriteOwner | QFileDevice::WriteUser;
        switch (before) {
        case Before::Nothing:
            break;
        case Before::PlainFile:
            QVERIFY(writeOld(path, ownerReadWrite | QFileDevice::ReadGroup));
            break;
        case Before::ReadOnlyFile:
            QVERIFY(writeOld(path, ownerRead));
            break;
        case Before::SymbolicLink:
            QVERIFY(writeOld(other, ownerReadWrite));
            QVERIFY(QFile::link(other, path));
            break;
        case Before::HardLink:
            QVERIFY(writeOld(other, ownerReadWrite));
            QCOMPARE(
                ::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                0);
            break;
        case Before::Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        }
        const int oldMode = modeOf(path);
        // Root may write a read-only file; truncating would then succeed too.
        const bool mayWrite =
            before != Before::Folder && (before != Before::ReadOnlyFile ||
                                         ::access(QFile::encodeName(path).constData(), W_OK) == 0);

        QFile file(path);
        QTextStream stream;
        const bool opened = utf8 ? wzdocuments::openUtf8Document(file, stream)
                                 : wzdocuments::openUtf16Document(file, stream);
        QCOMPARE(opened, mayWrite);
        if (opened) {
            stream << "var a=\"1\";\r\n";
            stream.flush();
            file.close();
        }

        const QByteArray expected =
            !mayWrite ? kOld
            : utf8    ? QByteArray("var a=\"1\";\r\n")
                      : QByteArray("\xFF\xFE", 2) +
                         QByteArray("v\0a\0r\0 \0a\0=\0\"\0001\0\"\0;\0\r\0\n\0", 24);
        if (before == Before::Folder) {
            QVERIFY(QFileInfo(path).isDir());
            return;
        }
        QCOMPARE(read(path), expected);
        if (before == Before::SymbolicLink) {
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(read(other), expected);
        }
        if (before == Before::HardLink)
            QCOMPARE(read(other), expected);
        if (before == Before::PlainFile || before == Before::ReadOnlyFile)
            QCOMPARE(modeOf(path), oldMode);
    }
};

QTEST_GUILESS_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
