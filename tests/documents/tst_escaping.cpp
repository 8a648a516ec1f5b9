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
        QTest::newRow("already escaped") << "&amp;"
                                         << "&amp;amp;";
        QTest::newRow("breaks and backslash") << "a\r\nb\\"
                                              << "a&#13;&#10;b&#92;";
        QTest::newRow("cut at NUL") << QStringLiteral("ab") + QChar(0) + "cd"
                                    << "ab";
        QTest::newRow("surrogate pair and tab")
            << QString::fromUtf8("\t\U0001F600") << QString::fromUtf8("\t\U0001F600");
    }
    void xmlText() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(CWizardContext::escapeXmlText(text), escaped);
    }
};

QTEST_GUILESS_MAIN(TestEscaping)
#include "tst_escaping.moc"
