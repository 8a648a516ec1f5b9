/*
 * Feeds texts to the two static escaping functions of CWizardContext and compares the results, one
 * row for each rule. The script form replaces quotes, backslashes and line breaks by numeric
 * references but leaves markup alone. The XML form also replaces markup, ends the text at a NUL
 * and swaps characters that XML forbids for U+FFFD. No context object or folder is needed.
 */
#include <QtTest>

#include "core/WizardContext.h"

class TestEscaping : public QObject {
    Q_OBJECT
private slots:
    void scriptValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "Kobe <b>&'x'"
                               << "Kobe <b>&'x'";
        QTest::newRow("quote and backslash") << "a\"b\\c"
                                             << "a&#34;b&#92;c";
        // The backslash goes first, so the references are not escaped again.
        QTest::newRow("reference-like text") << "&#34;\\"
                                             << "&#34;&#92;";
        QTest::newRow("line breaks") << "one\r\ntwo\nthree\r"
                                     << "one&#13;&#10;two&#10;three&#13;";
        // Script engines may treat these two as line ends inside a string. Their references are
        // decimal: 0x2028 is 8232 and 0x2029 is 8233.
        QTest::newRow("line separators")
            << QStringLiteral("a") + QChar(0x2028) + "b" + QChar(0x2029) << "a&#8232;b&#8233;";
        QTest::newRow("tab and non-ASCII")
            << QString::fromUtf8("\tÜ 東") << QString::fromUtf8("\tÜ 東");
    }
    void scriptValue() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(CWizardContext::escapeScriptValue(text), escaped);
    }

    void xmlText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("markup") << "<a href=\"x\">&'</a>"
                                << "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;";
        // Text that looks escaped is escaped again, so a value must pass through the function just
        // once.
        QTest::newRow("already escaped") << "&amp;"
                                         << "&amp;amp;";
        QTest::newRow("breaks and backslash") << "a\r\nb\\"
                                              << "a&#13;&#10;b&#92;";
        QTest::newRow("cut at NUL") << QStringLiteral("ab") + QChar(0) + "cd"
                                    << "ab";
        QTest::newRow("surrogate pair and tab")
            << QString::fromUtf8("\t\U0001F600") << QString::fromUtf8("\t\U0001F600");
        // What XML 1.0 does not allow becomes U+FFFD, one for each code unit.
        const QString r(QChar(0xFFFD));
        QTest::newRow("control characters") << QStringLiteral("Ann\u0001e \u0008\u000B\u000C\u001F")
                                            << "Ann" + r + "e " + r + r + r + r;
        QTest::newRow("U+FFFE and U+FFFF") << QStringLiteral("a\uFFFE\uFFFFb") << "a" + r + r + "b";
        // All of these must pass unchanged, among them U+D7FF and U+E000, which lie directly below
        // and above the surrogates.
        QTest::newRow("edges of the allowed ranges")
            << QString::fromUtf8("\u0020\u007F\u0085\uD7FF\uE000\uFFFD\U00010000\U0010FFFF")
            << QString::fromUtf8("\u0020\u007F\u0085\uD7FF\uE000\uFFFD\U00010000\U0010FFFF");
        // Together these two code units are U+1F600; apart, neither is a character.
        const QChar high(0xD83D), low(0xDE00);
        QTest::newRow("high surrogate at the end") << QString("a") + high << "a" + r;
        QTest::newRow("high surrogate before a letter") << QString(high) + "b" << r + "b";
        QTest::newRow("low surrogate alone") << QString("a") + low + "b"
                                             << "a" + r + "b";
        // The first high has no partner and is replaced, while the second still joins the low, so
        // a failed match must consume one unit and not two.
        QTest::newRow("two highs, then a low")
            << QString(high) + high + low << r + QString::fromUtf8("\U0001F600");
        QTest::newRow("pair in the wrong order") << QString(low) + high << r + r;
        QTest::newRow("escaped next to a replaced one")
            << QStringLiteral("<\u0001&") << "&lt;" + r + "&amp;";
    }
    void xmlText() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(CWizardContext::escapeXmlText(text), escaped);
    }
};

QTEST_GUILESS_MAIN(TestEscaping)
#include "tst_escaping.moc"
