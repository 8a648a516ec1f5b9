/*
 * Checks wzSendMail from the call down to the arguments an xdg-email process receives, and the
 * MAPI-style layer between them. A test sets PATH, environment variables or an export resolver,
 * calls wzSendMail, then compares the returned code with what the fake wrote to its log or what
 * captureSend left in gCaptured. Environment, log, resolver and gCaptured are shared by the whole
 * process, so init() puts them back before each test and each data row. Refusals are checked twice
 * over: by the code, and by the absence of a log or a captured call.
 */
#include <QtTest>

#include "browser/MailHandoff.h"
#include "platform/SimpleMapi.h"

#include <QFile>
#include <QTemporaryDir>

// The hand-off runs against a fake xdg-email first on PATH that records its
// arguments (NUL-separated) and exits with a chosen code or signal, or against
// a send function put in through the export seam that records the message.
namespace {

// Several defaults are the opposite of what a good message holds: session, uiParam, reserved and
// position start at 1 where messageRecords() expects 0. A zero found there therefore came from a
// real call. The texts are QByteArrays because the message is reached through the caller's
// pointers, and a copy stays valid after the send returns.
struct Captured {
    bool called = false;
    std::uintptr_t session = 1, uiParam = 1;
    std::uint32_t flags = 0, reserved = 1;
    QByteArray subject, note, name;
    bool addressNull = false;
    std::uint32_t recipCount = 0, recipClass = 0, fileCount = 0, position = 1;
    bool filesNull = false;
    QByteArray pathName, fileName;
};
// A global, because a plain function pointer such as captureSend carries no object to store its
// result in. It holds the last call only.
Captured gCaptured;

// Stands in for the MAPISendMail export. It reads recips[0] without looking at recipCount first,
// so a message sent through it needs at least one recipient. The 0 it returns is the success code,
// which wzSendMail hands on to the test.
std::uint32_t captureSend(std::uintptr_t session, std::uintptr_t uiParam, MapiMessage *m,
                          std::uint32_t flags, std::uint32_t reserved) {
    Captured c;
    c.called = true;
    c.session = session;
    c.uiParam = uiParam;
    c.flags = flags;
    c.reserved = reserved;
    c.subject = m->subject;
    c.note = m->noteText;
    c.recipCount = m->recipCount;
    c.name = m->recips[0].name;
    c.addressNull = m->recips[0].address == nullptr;
    c.recipClass = m->recips[0].recipClass;
    c.fileCount = m->fileCount;
    c.filesNull = m->files == nullptr;
    // Without an attachment files is null; pathName and fileName then stay empty and position
    // keeps its 1.
    if (m->files) {
        c.pathName = m->files[0].pathName;
        c.fileName = m->files[0].fileName;
        c.position = m->files[0].position;
    }
    gCaptured = c;
    return 0;
}

// Answers to the one name wzSendMail needs and gives null for others, as a symbol lookup would.
// The cast from function pointer to void pointer is what POSIX requires of dlsym, so it holds on
// this platform.
void *captureResolver(const QByteArray &name) {
    return name == "MAPISendMail" ? reinterpret_cast<void *>(&captureSend) : nullptr;
}

// A library that loads but exports nothing, which leads to code 1001 instead of 1000.
void *noExports(const QByteArray &) {
    return nullptr;
}

// Decoding replaces a broken sequence with U+FFFD, which encodes to other bytes. A text cut to end
// in a lone C3 comes back ending in EF BF BD, so the comparison fails; whole characters come back
// unchanged.
bool isWholeUtf8(const QByteArray &b) {
    return QString::fromUtf8(b).toUtf8() == b;
}

// With WZ_FAKE_MAIL_WAIT_FOR set, the fake stays in the foreground until that
// file appears, for at most five seconds, and fails when it does not.
const char *FakeScript =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$WZ_FAKE_MAIL_LOG\"\n"
    "if [ -n \"$WZ_FAKE_MAIL_WAIT_FOR\" ]; then\n"
    "  PATH=/usr/bin:/bin i=0\n"
    "  while [ ! -e \"$WZ_FAKE_MAIL_WAIT_FOR\" ] && [ $i -lt 100 ]; do\n"
    "    sleep 0.05; i=$((i+1))\n"
    "  done\n"
    "  [ -e \"$WZ_FAKE_MAIL_WAIT_FOR\" ] || exit 4\n"
    "fi\n"
    "if [ -n \"$WZ_FAKE_MAIL_SIGNAL\" ]; then kill -\"$WZ_FAKE_MAIL_SIGNAL\" $$; fi\n"
    "exit \"${WZ_FAKE_MAIL_EXIT:-0}\"\n";

} // namespace

class TestMailHandoff : public QObject {
    Q_OBJECT
    QTemporaryDir mDir;
    QByteArray mOldPath;
    // Read when the object is built, before a test changes it. A null value means the variable was
    // not set, which cleanup() must tell apart from one that was set to an empty text.
    QByteArray mOldLcAll = qgetenv("LC_ALL");
    QString mLog, mBin, mAttachment;

    // Truncates, so the same path can be written again for each data row. A QVERIFY that fails in
    // here marks the test as failed but returns from this helper alone; the caller runs on.
    void writeScript(const QString &path, const QByteArray &text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Closed before anything runs it: Linux refuses to execute a file that is still open for
        // writing.
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner));
    }
    // The arguments of the last run of the fake, or null when it did not run.
    QList<QByteArray> recordedArgs() const {
        QFile f(mLog);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> args = f.readAll().split('\0');
        // Each argument ends in a NUL, so splitting "a\0b\0" gives "a", "b" and an empty last
        // piece. A run without arguments leaves an empty log and gives an empty list, the same as
        // no run at all; fakeRan() tells the two apart.
        args.removeLast(); // after the final terminator
        return args;
    }
    // The shell creates the log when it opens the redirection, before the script waits, kills
    // itself or exits. The log therefore exists after a failing run too.
    bool fakeRan() const { return QFile::exists(mLog); }

private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mOldPath = qgetenv("PATH");
        mLog = mDir.filePath("args.log");
        mBin = mDir.filePath("bin");
        QVERIFY(QDir().mkpath(mBin));
        // Used as the whole PATH by tests that need xdg-email to be missing.
        QVERIFY(QDir().mkpath(mDir.filePath("empty")));
        writeScript(mBin + "/xdg-email", FakeScript);
        mAttachment = mDir.filePath("WZRegEmail.xml");
        QFile a(mAttachment);
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write("<registration/>");
        // Child processes inherit this variable; it is how the fake and the hook script learn
        // where to write.
        qputenv("WZ_FAKE_MAIL_LOG", mLog.toLocal8Bit());
    }
    void init() {
        // PATH holds the fake's directory and nothing else, so an installed xdg-email cannot be
        // started by accident. The fake copes because its interpreter is named by full path and it
        // sets its own PATH before it needs sleep.
        qputenv("PATH", mBin.toLocal8Bit());
        qunsetenv("WZ_FAKE_MAIL_EXIT");
        qunsetenv("WZ_FAKE_MAIL_SIGNAL");
        qunsetenv("WZ_FAKE_MAIL_WAIT_FOR");
        // A log left by the previous test would make fakeRan() true for a call that was refused.
        QFile::remove(mLog);
        // Null brings back the built-in export, the one that starts xdg-email. Without this, a
        // resolver from an earlier test would swallow the message.
        SimpleMapi::setExportResolver(nullptr);
        gCaptured = Captured();
    }
    // Runs after a failed test as well, which a restore at the end of the test body would not.
    // PATH needs no care here, since init() sets it again before the next test.
    void cleanup() {
        if (mOldLcAll.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", mOldLcAll);
    }
    void cleanupTestCase() {
        qputenv("PATH", mOldPath);
        SimpleMapi::setExportResolver(nullptr);
    }

    void handsTheMessageToTheClient() {
        QCOMPARE(wzSendMail("bob@example.com", "Registration", "line 1\nline 2", mAttachment), 0);
        // The whole list is compared, so an extra argument fails as surely as a missing one. The
        // address comes last, behind the options and their values.
        const QList<QByteArray> expected{
            "--utf8",         "--subject", "Registration",       "--body",
            "line 1\nline 2", "--attach",  mAttachment.toUtf8(), "mailto:bob@example.com"};
        QCOMPARE(recordedArgs(), expected);
    }

    void latinOneTextsReachTheClientAsUtf8() {
        // U+00E9 is not above U+00FF: it passes and arrives as its two bytes.
        QCOMPARE(wzSendMail(QString::fromUtf8("jos\u00e9@example.com"),
                            QString::fromUtf8("Caf\u00e9"), QString::fromUtf8("\u00ff"), QString()),
                 0);
        const QList<QByteArray> args = recordedArgs();
        QCOMPARE(args.value(0), QByteArray("--utf8"));
        // Positions follow from the fixed order: 0 is --utf8, 1 and 2 the subject option and its
        // value, 3 and 4 the body, 5 the address because there is no attachment. value() gives an
        // empty array past the end, so a short list fails the comparison instead of stopping the
        // run.
        QCOMPARE(args.value(2), QByteArray("Caf\xc3\xa9"));
        QCOMPARE(args.value(4), QByteArray("\xc3\xbf"));
        // Subject and body travel as raw UTF-8 bytes, while the address is part of a URI and has
        // them percent-encoded: U+00E9 becomes %C3%A9.
        QCOMPARE(args.value(5), QByteArray("mailto:jos%C3%A9@example.com"));
    }

    void emptyTextsAndAttachmentAreLeftOut() {
        QCOMPARE(wzSendMail("bob@example.com", "Subject", "Body", QString()), 0);
        QCOMPARE(recordedArgs(), (QList<QByteArray>{"--utf8", "--subject", "Subject", "--body",
                                                    "Body", "mailto:bob@example.com"}));
        // xdg-email refuses empty option values and needs no recipient.
        QCOMPARE(wzSendMail(QString(), QString(), QString(), QString()), 0);
        QVERIFY(fakeRan());
        QCOMPARE(recordedArgs(), QList<QByteArray>{"--utf8"});
    }

    // The recipient is made harmless by the "mailto:" prefix and by encoding. In the second row
    // ":", "?", "=", "/" and "&" are all encoded and "@" is kept, so a "mailto:" already in the
    // text becomes part of the address. The subject goes unchanged, as the value that follows
    // --subject.
    void outsideTextsCannotBecomeOptionsOrFields_data() {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QByteArray>("mailto");
        QTest::newRow("option as recipient") << "--attach"
                                             << "s" << QByteArray("mailto:--attach");
        QTest::newRow("mailto with fields")
            << "mailto:x@y?attach=/etc/passwd&cc=z@w"
            << "s" << QByteArray("mailto:mailto%3Ax@y%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Dz@w");
        QTest::newRow("option as subject") << "a@b"
                                           << "--attach" << QByteArray("mailto:a@b");
    }
    void outsideTextsCannotBecomeOptionsOrFields() {
        QFETCH(QString, recipient);
        QFETCH(QString, subject);
        QFETCH(QByteArray, mailto);
        QCOMPARE(wzSendMail(recipient, subject, QString(), QString()), 0);
        QCOMPARE(recordedArgs(),
                 (QList<QByteArray>{"--utf8", "--subject", subject.toUtf8(), mailto}));
    }

    // A mail client may build a command line from the address (xdg-email's
    // Thunderbird path wraps it in single quotes between comma-separated
    // fields): only a plain address goes, anything else is an unknown recipient.
    void recipientMustBeAPlainAddress_data() {
        QTest::addColumn<QString>("recipient");
        QTest::newRow("single quote adds a field") << "a@b',attachment='/secret'";
        // No comma to refuse it as well: only the quote check stops this one.
        QTest::newRow("single quote alone") << "o'neil@example.com";
        QTest::newRow("double quote") << "\"a\"@b";
        QTest::newRow("comma makes a list") << "a@b,c@d";
        QTest::newRow("list with a blank") << "a@b, c@d";
        QTest::newRow("blank") << "a b@c";
        // U+00A0 lies below U+0100, so the check for wide characters lets it through; the address
        // check itself has to stop it. The same goes for U+0085 in the last row.
        QTest::newRow("no-break space") << QString::fromUtf8("a\u00a0b@c");
        QTest::newRow("name and angle brackets") << "Bob <b@c>";
        QTest::newRow("closing angle bracket") << "b@c>";
        QTest::newRow("line feed") << "a@b\nattachment=/secret";
        QTest::newRow("carriage return") << "a@b\r";
        QTest::newRow("tab") << "a@b\t";
        QTest::newRow("escape") << "a@b\x1b";
        QTest::newRow("delete") << "a@b\x7f";
        QTest::newRow("C1 control") << QString::fromUtf8("a@b\u0085");
    }
    void recipientMustBeAPlainAddress() {
        QFETCH(QString, recipient);
        QCOMPARE(wzSendMail(recipient, "s", "b", mAttachment),
                 int(SimpleMapi::MAPI_E_UNKNOWN_RECIPIENT));
        QVERIFY(!fakeRan());
        // The same message to a plain address goes.
        QCOMPARE(wzSendMail("a.b-c_d+e@example.com", "s", "b", mAttachment), 0);
        // Letters, dots, hyphens and underscores stay readable, while "+" becomes %2B.
        QCOMPARE(recordedArgs().last(), QByteArray("mailto:a.b-c_d%2Be@example.com"));
    }

    // The client runs in a nested event loop: timers keep firing meanwhile.
    // The fake waits for a file that only a timer of this process writes.
    void eventLoopRunsWhileTheClientRuns() {
        // If wzSendMail blocked the event loop, the timer could not write the marker. The fake
        // would give up after 100 waits of 0.05 s and exit with 4, which maps to result 2 instead
        // of 0.
        const QString marker = mDir.filePath("timer-fired");
        // A marker already there would let the fake finish at once, and the test would prove
        // nothing about the timer.
        QFile::remove(marker);
        qputenv("WZ_FAKE_MAIL_WAIT_FOR", marker.toLocal8Bit());
        bool fired = false;
        QTimer::singleShot(50, this, [&]() {
            fired = true;
            // Opening for writing creates the file, and its existence is all the fake looks for.
            QFile f(marker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(wzSendMail("a@b", "s", "b", mAttachment), 0);
        QVERIFY(fired);
        // The limit lies below the fake's own five seconds, so a run that ended by waiting them
        // out cannot pass.
        QVERIFY2(clock.elapsed() < 4000, QByteArray::number(clock.elapsed()));
    }

    void wideCharactersAreRefused_data() {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        // U+0100 is the first character above the accepted range, and U+FFFF below is the last of
        // the basic plane. The emoji takes two UTF-16 units, D83D and DE00, both above FF, so
        // looking at single units finds it too.
        const QString wide = QString::fromUtf8("\u0100");
        const QString high = QString::fromUtf8("\xef\xbf\xbf"); // U+FFFF
        const QString astral = QString::fromUtf8("\U0001F600");
        QTest::newRow("recipient") << "a" + wide << "s"
                                   << "b" << QString() << 1010;
        QTest::newRow("subject") << "a"
                                 << "s" + high << "b" << QString() << 1011;
        QTest::newRow("body beyond the basic plane") << "a"
                                                     << "s" << astral << QString() << 1012;
        QTest::newRow("path") << "a"
                              << "s"
                              << "b"
                              << "/tmp/" + wide << 1013;
        // Subject alone gives 1011 and path alone 1013; together they give 1013. With the next
        // row, 1010 and 1012 giving 1012, this pins the rule that a later field's code replaces an
        // earlier one.
        QTest::newRow("subject and path: the last decides") << "a" << wide << "b"
                                                            << "/tmp/" + wide << 1013;
        QTest::newRow("recipient and body") << wide << "s" << wide << QString() << 1012;
    }
    void wideCharactersAreRefused() {
        QFETCH(QString, recipient);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, path);
        QFETCH(int, code);
        QCOMPARE(wzSendMail(recipient, subject, body, path), code);
        QVERIFY(!fakeRan());
        // Checked before the library is looked for.
        qputenv("PATH", mDir.filePath("empty").toLocal8Bit());
        // With no xdg-email on PATH a good message would give 1000, so getting the field's code
        // again shows which check comes first.
        QCOMPARE(wzSendMail(recipient, subject, body, path), code);
    }

    void missingLibraryOrFunction() {
        qputenv("PATH", mDir.filePath("empty").toLocal8Bit());
        QCOMPARE(wzSendMail("a@b", "s", "b", QString()), 1000);
        // The fake is back on PATH, so loading succeeds and the missing export is the one thing
        // left to fail.
        qputenv("PATH", mBin.toLocal8Bit());
        SimpleMapi::setExportResolver(&noExports);
        QCOMPARE(wzSendMail("a@b", "s", "b", QString()), 1001);
        QVERIFY(!fakeRan());
        // Only the mail library is served.
        QVERIFY(!SimpleMapi::loadLibrary("KERNEL32.dll"));
    }

    // Exit codes follow xdg-email's own, results follow MAPI's: 2 is the general failure, 11 and
    // 12 concern the attachment. An exit code without a meaning of its own, here 42, falls back to
    // 2.
    void clientResultsMapOntoMapiCodes_data() {
        QTest::addColumn<QByteArray>("exitCode");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("result");
        QTest::newRow("success") << QByteArray("0") << QByteArray() << 0;
        QTest::newRow("syntax") << QByteArray("1") << QByteArray() << 2;
        QTest::newRow("file missing") << QByteArray("2") << QByteArray() << 11;
        QTest::newRow("no mail tool") << QByteArray("3") << QByteArray() << 3;
        QTest::newRow("action failed") << QByteArray("4") << QByteArray() << 2;
        QTest::newRow("file not readable") << QByteArray("5") << QByteArray() << 12;
        QTest::newRow("unknown") << QByteArray("42") << QByteArray() << 2;
        // The exit code is 0 on purpose: if the signal were overlooked, the row would report
        // success instead of 1.
        QTest::newRow("killed") << QByteArray("0") << QByteArray("TERM") << 1;
    }
    void clientResultsMapOntoMapiCodes() {
        QFETCH(QByteArray, exitCode);
        QFETCH(QByteArray, signal);
        QFETCH(int, result);
        qputenv("WZ_FAKE_MAIL_EXIT", exitCode);
        if (!signal.isEmpty())
            qputenv("WZ_FAKE_MAIL_SIGNAL", signal);
        QCOMPARE(wzSendMail("a@b", "s", "b", mAttachment), result);
        QVERIFY(fakeRan());
    }

    void messageRecords() {
        SimpleMapi::setExportResolver(&captureResolver);
        QCOMPARE(wzSendMail("bob@example.com", "Subject", "Body", mAttachment), 0);
        QVERIFY(gCaptured.called);
        // 0x0B is 1 + 2 + 8: logon dialog, new session and compose dialog.
        QCOMPARE(gCaptured.flags, std::uint32_t(0x0B));
        QCOMPARE(gCaptured.session, std::uintptr_t(0));
        QCOMPARE(gCaptured.uiParam, std::uintptr_t(0));
        QCOMPARE(gCaptured.reserved, std::uint32_t(0));
        QCOMPARE(gCaptured.recipCount, std::uint32_t(1));
        QCOMPARE(gCaptured.recipClass, SimpleMapi::MAPI_TO);
        // At this level the name is the bare address. The "mailto:" prefix and the encoding seen
        // in the xdg-email arguments are added further down.
        QCOMPARE(gCaptured.name, QByteArray("bob@example.com"));
        QVERIFY(gCaptured.addressNull);
        QCOMPARE(gCaptured.subject, QByteArray("Subject"));
        QCOMPARE(gCaptured.note, QByteArray("Body"));
        QCOMPARE(gCaptured.fileCount, std::uint32_t(1));
        QCOMPARE(gCaptured.pathName, mAttachment.toUtf8());
        QCOMPARE(gCaptured.fileName, QByteArray("WZRegEmail.xml"));
        QCOMPARE(gCaptured.position, std::uint32_t(0));

        // Cleared so that the second half cannot pass on leftovers: filesNull starts as false and
        // must be set by the new call.
        gCaptured = Captured();
        QCOMPARE(wzSendMail("bob@example.com", "Subject", "Body", QString()), 0);
        QCOMPARE(gCaptured.fileCount, std::uint32_t(0));
        QVERIFY(gCaptured.filesNull);
    }

    // Limits count UTF-8 bytes: 4095 for the body, 511 for the subject, 127 for recipient and file
    // name. A cut that would split a character moves back to its start. 2500 times U+00E9 is 5000
    // bytes; 4095 falls inside a pair, so 4094 remain. With an "a" in front, 1 + 2 * 2047 is
    // exactly 4095 and nothing more is lost.
    void longTextsAreCutAtCharacterBoundaries_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        const QString e = QString::fromUtf8("\u00e9");
        QTest::newRow("body ascii") << "body" << QString(5000, 'x') << 4095;
        QTest::newRow("body, two-byte character across the cut")
            << "body" << e.repeated(2500) << 4094;
        QTest::newRow("body, two-byte character ending at the cut")
            << "body"
            << "a" + e.repeated(2499) + "a" << 4095;
        QTest::newRow("body that fits") << "body" << QString(4095, 'x') << 4095;
        QTest::newRow("subject") << "subject" << QString(600, 's') << 511;
        // 510 + 2 bytes are one too many, and keeping 511 would leave half of the last character,
        // so 510 remain.
        QTest::newRow("subject across the cut") << "subject" << QString(510, 's') + e << 510;
        QTest::newRow("recipient") << "recipient" << QString(200, 'r') << 127;
        QTest::newRow("recipient, character ending at the cut") << "recipient"
                                                                << "r" + e.repeated(99) << 127;
        QTest::newRow("recipient across the cut") << "recipient" << e.repeated(99) << 126;
        QTest::newRow("file name") << "file" << e.repeated(70) << 126;
    }
    void longTextsAreCutAtCharacterBoundaries() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, bytes);
        SimpleMapi::setExportResolver(&captureResolver);
        // Used in the "file" row alone. There the path takes 5 + 140 bytes and fits its own
        // buffer, while the file name of 140 bytes is cut to 126.
        const QString path = "/tmp/" + text;
        QCOMPARE(wzSendMail(field == "recipient" ? text : "r", field == "subject" ? text : "s",
                            field == "body" ? text : "b", field == "file" ? path : QString()),
                 0);
        const QByteArray got = field == "body"      ? gCaptured.note
                               : field == "subject" ? gCaptured.subject
                               : field == "file"    ? gCaptured.fileName
                                                    : gCaptured.name;
        QCOMPARE(got.size(), bytes);
        // What arrives must be the beginning of the text, so a cut that dropped or changed bytes
        // elsewhere would show.
        QVERIFY(text.toUtf8().startsWith(got));
        QVERIFY(isWholeUtf8(got));
        if (field == "file")
            QCOMPARE(gCaptured.pathName, path.toUtf8()); // the path itself is whole
    }

    void bodyCutReachesTheClientWhole() {
        const QString body = QString::fromUtf8("\u00e9").repeated(2500);
        QCOMPARE(wzSendMail("a@b", "s", body, QString()), 0);
        const QByteArray sent = recordedArgs().value(4); // after "--utf8 --subject s --body"
        // 5000 bytes of two-byte characters: the 4095th byte would split one.
        QCOMPARE(sent.size(), 4094);
        QVERIFY(isWholeUtf8(sent));
    }

    void pathTooLongForItsBufferIsNotCut() {
        // A cut path would name another file: it is refused, nothing is sent.
        SimpleMapi::setExportResolver(&captureResolver);
        // 1 + 258 gives 259 bytes, the longest path that passes; one more byte is refused with 11.
        // The limit is in bytes: the last path below has just 131 characters but 1 + 260 bytes.
        const QString fits = "/" + QString(258, 'p');
        QCOMPARE(wzSendMail("a@b", "s", "b", fits), 0);
        QCOMPARE(gCaptured.pathName.size(), 259);
        gCaptured = Captured();
        QCOMPARE(wzSendMail("a@b", "s", "b", fits + "q"), 11);
        QVERIFY(!gCaptured.called);
        QCOMPARE(wzSendMail("a@b", "s", "b", "/" + QString::fromUtf8("\u00e9").repeated(130)), 11);
        QVERIFY(!gCaptured.called);
    }

    // These cases call the exported function directly, because wzSendMail asks for the compose
    // dialog and addresses one MAPI_TO recipient, as messageRecords() shows.
    void sendFunctionRefusesWhatTheClientCannotDo_data() {
        QTest::addColumn<std::uint32_t>("flags");
        QTest::addColumn<std::uint32_t>("recipClass");
        QTest::addColumn<std::uint32_t>("result");
        QTest::newRow("no compose dialog")
            << (SimpleMapi::MAPI_LOGON_UI | SimpleMapi::MAPI_NEW_SESSION) << SimpleMapi::MAPI_TO
            << SimpleMapi::MAPI_E_NOT_SUPPORTED;
        QTest::newRow("copy recipient")
            << SimpleMapi::MAPI_DIALOG << std::uint32_t(2) << SimpleMapi::MAPI_E_BAD_RECIPTYPE;
    }
    void sendFunctionRefusesWhatTheClientCannotDo() {
        QFETCH(std::uint32_t, flags);
        QFETCH(std::uint32_t, recipClass);
        QFETCH(std::uint32_t, result);
        SimpleMapi::Library *library = SimpleMapi::loadLibrary("mapi32.DLL");
        QVERIFY(library);
        const auto send =
            reinterpret_cast<MapiSendMailFn>(SimpleMapi::getProcAddress(library, "MAPISendMail"));
        QVERIFY(send);
        QVERIFY(!SimpleMapi::getProcAddress(library, "MAPILogon"));
        // The message reaches name and recip through pointers, so both must live until send
        // returns.
        char name[] = "a@b";
        MapiRecipDesc recip = {};
        recip.recipClass = recipClass;
        recip.name = name;
        MapiMessage message = {};
        message.recipCount = 1;
        message.recips = &recip;
        QCOMPARE(send(0, 0, &message, flags, 0), result);
        // Released after the call, since the function pointer was obtained from this library.
        SimpleMapi::freeLibrary(library);
        QVERIFY(!fakeRan());
    }

    void realXdgEmailGetsOneMailtoAddress_data() {
        QTest::addColumn<QByteArray>("locale");
        // Without --utf8, xdg-email reads the texts in the locale's charset
        // and drops what is not ASCII under C: "Caf\u00e9" became "Caf".
        QTest::newRow("C") << QByteArray("C");
        QTest::newRow("POSIX") << QByteArray("POSIX");
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    }
    void realXdgEmailGetsOneMailtoAddress() {
        QFETCH(QByteArray, locale);
        // The installed xdg-email turns our arguments into the address it opens;
        // a hook first on PATH receives that address in place of a mail client.
        const QString real = QStandardPaths::findExecutable("xdg-email", {"/usr/bin", "/bin"});
        // Without "which" it would not find the hook and would open a real client.
        if (real.isEmpty() ||
            QStandardPaths::findExecutable("which", {"/usr/bin", "/bin"}).isEmpty())
            QSKIP("xdg-email or which is not installed");
        const QString bin = mDir.filePath("realbin");
        QVERIFY(QDir().mkpath(bin));
        // QFile::link does not replace an existing file, and each locale row comes through here
        // with the same directory.
        QFile::remove(bin + "/xdg-email");
        QVERIFY(QFile::link(real, bin + "/xdg-email"));
        writeScript(bin + "/xdg-email-hook.sh",
                    "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$WZ_FAKE_MAIL_LOG\"\n");
        // The real script needs the system's tools, so their directories stay on PATH, behind the
        // one with the link and the hook.
        qputenv("PATH", (bin + ":/usr/bin:/bin").toLocal8Bit());
        qputenv("LC_ALL", locale);
        QCOMPARE(wzSendMail("a@b?attach=/etc/passwd", "Caf" + QString::fromUtf8("\u00e9"), "l1\nl2",
                            mAttachment),
                 0);
        const QList<QByteArray> args = recordedArgs();
        QCOMPARE(args.size(), 1);
        const QByteArray uri = args.first();
        // The recipient's own "?" and "=" arrive encoded, so the question mark after them is the
        // first that starts fields. That is why "attach=" may occur just once further down: for
        // the real attachment.
        QVERIFY2(uri.startsWith("mailto:a@b%3Fattach%3D%2Fetc%2Fpasswd?"), uri);
        QVERIFY2(uri.contains("subject=Caf%C3%A9&"), uri);
        // xdg-email turns the line feed into an encoded CR LF pair. The "&" after it shows that
        // the body ended there and another field follows.
        QVERIFY2(uri.contains("body=l1%0D%0Al2&"), uri);
        QCOMPARE(uri.count("attach="), 1);
        QVERIFY2(uri.endsWith("/WZRegEmail.xml"), uri);
    }
};

// Starts a QCoreApplication, enough for timers, processes and the nested event loop, so the tests
// run without a display.
QTEST_GUILESS_MAIN(TestMailHandoff)
#include "tst_mailhandoff.moc"
