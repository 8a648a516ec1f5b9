// The German translations as the build assembles them: Pellomar.qm answers
// the component's texts by English source and message key, qt.qm gives Qt's
// own texts, every message of the .ts is translated with its line breaks,
// tabs, place markers and edge blanks kept, and the .ts knows every text the
// code asks for.

#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Both macros must be string literals set by the build, since they are joined to the path at
// compile time. The .ts is read from the source tree, the .qm files from the build tree, so the
// build has to assemble these first.
const QString kTsFile = QStringLiteral(WZ_SOURCE_DIR "/resources/translations/Pellomar_de.ts");
const QString kGermanFolder = QStringLiteral(WZ_BINARY_DIR "/resources/de-DE/");

// Context, source and comment together identify a message. Neither the source nor the key is
// enough: "Street address" occurs under two keys, and IDS_FILENOTFOUND under two sources.
struct Message {
    QString context;
    QString source;
    QString comment;
    QString translation;
    // False when the translation element carries a type attribute, whatever its value, such as
    // "unfinished".
    bool finished;
};

// Returns the messages in file order, or an empty list if the file cannot be opened or is not
// well-formed. Callers must therefore check for an empty list where a loop over it would pass
// without testing anything.
QList<Message> readTs(const QString &path) {
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("name")) {
            // The name element stands before the messages of its context, so the value is kept and
            // copied into each message that follows.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts from blank fields, so a message without a comment does not inherit the one
            // before it.
            current = Message{context, QString(), QString(), QString(), true};
        } else if (name == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            current.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The attributes must be read before readElementText, which moves the reader on to the
            // end tag.
            current.finished = !xml.attributes().hasAttribute(QLatin1String("type"));
            current.translation = xml.readElementText();
            // The message is complete here because source and comment precede the translation in
            // the file. One without a translation element is not collected.
            messages.append(current);
        }
    }
    // What was read before an error is dropped, so a truncated file cannot pass for a short one.
    return xml.hasError() ? QList<Message>() : messages;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void componentTextsAreGerman_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("german");
        QTest::newRow("window title") << "CPortalWnd"
                                      << "Pellomar"
                                      << "IDS_CAPTION"
                                      << "Pellomar-Registrierung";
        QTest::newRow("cancel question")
            << "CPortalWnd"
            << "Registration has not been completed. Are you sure you wish to cancel?"
            << "IDS_VERIFYCANCEL"
            << QString::fromUtf8("Die Registrierung ist noch nicht abgeschlossen. Möchten Sie sie "
                                 "wirklich abbrechen?");
        QTest::newRow("missing fields")
            << "QObject"
            << "Please enter information in the required fields:\n"
            << "IDS_REQUIRED_MISSING_TEXT"
            << QString::fromUtf8("Bitte füllen Sie diese Pflichtfelder aus:\n");
        QTest::newRow("missing country")
            << "QObject"
            << "Select country"
            << "IDS_SELCOUNTRY" << QString::fromUtf8("Land oder Region auswählen");
        QTest::newRow("runner's missing page") << "QObject"
                                               << "File not found:%1"
                                               << "IDS_FILENOTFOUND"
                                               << "Datei nicht gefunden:%1";
        QTest::newRow("loader's missing page") << "QObject"
                                               << "File not found:"
                                               << "IDS_FILENOTFOUND"
                                               << "Datei nicht gefunden:";
        // One English text, two keys, two translations.
        QTest::newRow("street, elsewhere")
            << "QObject"
            << "Street address"
            << "IDS_ADDR" << QString::fromUtf8("Straße und Hausnummer");
        QTest::newRow("street, Japan") << "QObject"
                                       << "Street address"
                                       << "IDS_JPADDR2"
                                       << "Hausnummer";
        QTest::newRow("printable page title") << "QObject"
                                              << "Registration Information"
                                              << "IDS_REGINFOTITLE"
                                              << "Registrierungsdaten";
        // An empty key stands for a message without a comment; the test then passes a null pointer
        // to the translator.
        QTest::newRow("proxy form") << "ProxyUserCrendential"
                                    << "User name:"
                                    << ""
                                    << "Benutzername:";
        QTest::newRow("proxy title") << "QObject"
                                     << "Connect to "
                                     << ""
                                     << "Verbinden mit ";
    }
    void componentTextsAreGerman() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, key);
        QFETCH(QString, german);
        QTranslator translator;
        QVERIFY2(translator.load(kGermanFolder + "Pellomar.qm"), qPrintable(kGermanFolder));
        // The temporary byte arrays live until the whole comparison has ended, so the pointers
        // stay valid during the call. A text that the file lacks comes back as a null string and
        // fails against the German one.
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData(),
                                      key.isEmpty() ? nullptr : key.toUtf8().constData()),
                 german);
    }

    void qtTextsAreGerman() {
        QTranslator translator;
        QVERIFY(translator.load(kGermanFolder + "qt.qm"));
        // Qt looks up its standard button texts in this context. The & marks the shortcut letter
        // and belongs to both texts.
        QCOMPARE(translator.translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
        QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    void everyMessageIsTranslatedAlike() {
        const QList<Message> messages = readTs(kTsFile);
        // The lower limit catches a file that could not be read, for which the loop would have
        // nothing to check.
        QVERIFY(messages.size() >= 50);
        for (const Message &m : messages) {
            const QString where = m.context + " / " + m.source + " / " + m.comment;
            QVERIFY2(m.finished && !m.translation.isEmpty(), qPrintable(where));
            // Marks are counted, not located, because German word order may move them: "File not
            // found:%1" needs one %1 anywhere in its translation.
            for (const char *mark : {"\n", "\t", "%1"})
                QVERIFY2(m.source.count(QLatin1String(mark)) ==
                             m.translation.count(QLatin1String(mark)),
                         qPrintable(where));
            // A blank at the end, as in "Connect to ", separates the text from what is appended to
            // it. The colon is tested after trimming, so "fields:\n" counts as ending in one.
            QCOMPARE(m.translation.endsWith(' '), m.source.endsWith(' '));
            QCOMPARE(m.translation.endsWith('\n'), m.source.endsWith('\n'));
            QCOMPARE(m.translation.trimmed().endsWith(':'), m.source.trimmed().endsWith(':'));
        }
    }

    // lupdate over the code finds no text that the .ts lacks.
    void tsKnowsEveryTextOfTheCode() {
        const QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
        // A machine without the tool skips the test instead of failing it.
        if (lupdate.isEmpty())
            QSKIP("lupdate is not installed (Debian package qttools5-dev-tools)");
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("fresh_de.ts"));
        QProcess process;
        // The paths passed below are relative to the source tree. The result goes to the temporary
        // folder, so the .ts of the project stays untouched, and the folder must last until the
        // file has been read.
        process.setWorkingDirectory(QStringLiteral(WZ_SOURCE_DIR));
        process.start(lupdate, {"-silent", "-recursive", "-locations", "none", "src",
                                "resources/translations/MessageCatalogue.cpp", "-ts", fresh});
        // False if the program did not start or ran longer than 60 seconds.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QSet<QString> known;
        // The separator keeps the parts from running together: without it, "ab" with "c" and "a"
        // with "bc" would give the same key.
        for (const Message &m : readTs(kTsFile))
            known.insert(m.context + '\x1f' + m.source + '\x1f' + m.comment);
        const QList<Message> found = readTs(fresh);
        QVERIFY(!found.isEmpty());
        // Works in one direction: messages of the .ts that the code no longer uses are not
        // reported.
        for (const Message &m : found) {
            QVERIFY2(
                known.contains(m.context + '\x1f' + m.source + '\x1f' + m.comment),
                qPrintable("run scripts/update-translations: " + m.context + " / " + m.source));
        }
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
