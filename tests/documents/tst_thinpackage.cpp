#include "DocumentTestSupport.h"

#include <QJSEngine>

using namespace wzdoc;

namespace {

QString packagePath(const Run &run) {
    return run.context->getTempFolder() + "wzthinpackage.js";
}

// Runs the package as a page would and returns the HTML it writes.
QStringList runPackage(const QString &path, QString *error) {
    QJSEngine engine;
    engine.evaluate(QStringLiteral("var out = [];"
                                   "var document = { writeln: function (s) { out.push(s); } };"
                                   "var xmsgProductLanguage = 'de';"));
    const QJSValue result = engine.evaluate(utf16Text(readBytes(path)), path);
    if (result.isError()) {
        *error = result.toString();
        return {};
    }
    return engine.globalObject().property("out").toVariant().toStringList();
}

} // namespace

class TestThinPackage : public QObject {
    Q_OBJECT
private slots:
    void goldenFile() {
        Run run;
        run.context->setProductInfo("PEL", "9", "1", "%1");
        run.context->setRelType(QLatin1Char('F'));
        run.context->setReqType(4);
        run.data.setSessionID("S\"1\\2");
        run.data.setAssetId("A-9");
        // Customer data never reaches the package.
        run.data.setFName("Secret");
        run.data.setEmail("secret@example.com");
        QCOMPARE(run.context->createThinPackageFile(), 0);
        WZ_COMPARE_GOLDEN(packagePath(run), "wzthinpackage.js", Encoding::Utf16WithMark, {});
    }

    // The page receives plain HTML: escaped quotes and backslashes come back
    // as characters once a parser reads the attribute.
    void packageRunsAndWritesTheForm() {
        Run run;
        run.data.setSessionID("a\"b\\c\r\nd");
        run.context->setNoDynamic(true);
        QCOMPARE(run.context->createThinPackageFile(), 0);
        QString error;
        const QStringList html = runPackage(packagePath(run), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(html.size(), 16);
        QCOMPARE(html.first(), "<form name=\"eRegForm\" action=\"" +
                                   CInternalData::defaultEregURL() + "\" method=\"post\">");
        QCOMPARE(html.at(3),
                 "<input type=\"hidden\" name=\"session_ID\" value=\"a&#34;b&#92;c&#13;&#10;d\">");
        QCOMPARE(html.at(4), "<input type=\"hidden\" name=\"wzdynamic\" value=\"FALSE\">");
        QCOMPARE(html.at(5), "<input type=\"hidden\" name=\"prodlang\" value=\"de\">");
        QCOMPARE(html.last(), "</form>");
    }

    void releaseAndAddress_data() {
        QTest::addColumn<QStringList>("rel");
        QTest::addColumn<QString>("eregUrl");
        QTest::addColumn<QString>("relLine");
        QTest::addColumn<QString>("action");
        const QString domain = CInternalData::registrationDomain();
        QTest::newRow("9.1.0") << QStringList{"9", "1", "0"} << QString() << "9.1.0"
                               << CInternalData::defaultEregURL();
        QTest::newRow("empty third part")
            << QStringList{"9", "1", ""} << QString() << "9.1." << CInternalData::defaultEregURL();
        QTest::newRow("override address")
            << QStringList{"1", "2", "3"} << "https://test." + domain + "/go?a=1"
            << "1.2.3"
            << "https://test." + domain + "/go?a=1";
    }
    void releaseAndAddress() {
        QFETCH(QStringList, rel);
        QFETCH(QString, eregUrl);
        QFETCH(QString, relLine);
        QFETCH(QString, action);
        Run run;
        run.context->setProductInfo("PEL", rel[0], rel[1], rel[2]);
        run.data.setEregURL(eregUrl);
        QCOMPARE(run.context->createThinPackageFile(), 0);
        QString error;
        const QStringList html = runPackage(packagePath(run), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(html.at(8), "<input type=\"hidden\" name=\"rel\" value=\"" + relLine + "\">");
        QVERIFY(html.at(0).contains("action=\"" + action + "\""));
    }

    void secondWriteReplacesTheFile() {
        Run run;
        run.data.setSessionID(QString(500, 'x'));
        QCOMPARE(run.context->createThinPackageFile(), 0);
        const qint64 longSize = QFileInfo(packagePath(run)).size();
        run.data.setSessionID("short");
        QCOMPARE(run.context->createThinPackageFile(), 0);
        QCOMPARE(QFileInfo(packagePath(run)).size(), longSize - 2 * (500 - 5));
        QVERIFY(utf16Text(readBytes(packagePath(run))).contains("value=\\\"short\\\""));
    }

    void missingFolderGivesOne() {
        Run run;
        QVERIFY(QDir(run.context->getTempFolder()).removeRecursively());
        QCOMPARE(run.context->createThinPackageFile(), 1);
        QVERIFY(!QFile::exists(packagePath(run)));
    }
};

QTEST_GUILESS_MAIN(TestThinPackage)
#include "tst_thinpackage.moc"
