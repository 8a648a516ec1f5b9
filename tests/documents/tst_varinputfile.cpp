#include "DocumentTestSupport.h"

#include "net/ProbeEnvironment.h"

#include <QApplication>
#include <QJSEngine>
#include <QNetworkInterface>
#include <QTcpServer>

using namespace wzdoc;

namespace {

QString scriptPath(const Run &run) {
    return run.context->getTempFolder() + "wzeregconfdata.js";
}

void goOffline() {
    // Only loopback is up: the probe answers false at once, without a socket.
    WZProbeEnvironment::setInterfaceSource([] {
        return QList<WZInterfaceEntry>{
            {"00:00:00:00:00:00", int(QNetworkInterface::IsUp | QNetworkInterface::IsRunning |
                                      QNetworkInterface::IsLoopBack)}};
    });
}

void goOnline(const QTcpServer &server) {
    WZProbeEnvironment::setInterfaceSource([] {
        return QList<WZInterfaceEntry>{
            {"02:00:00:00:00:01", int(QNetworkInterface::IsUp | QNetworkInterface::IsRunning)}};
    });
    WZProbeEnvironment::setDirectTarget("127.0.0.1", server.serverPort());
}

// Evaluates the script as a page does; the engine holds its variables.
bool evaluate(QJSEngine &engine, const QString &path, QString *error) {
    const QJSValue result = engine.evaluate(utf16Text(readBytes(path)), path);
    if (result.isError())
        *error = result.toString();
    return !result.isError();
}

QString variable(QJSEngine &engine, const char *name) {
    const QJSValue v = engine.globalObject().property(name);
    return v.isString() ? v.toString() : QStringLiteral("<not a string>");
}

QStringList variableNames(const QString &path) {
    QStringList names;
    const QStringList lines = utf16Text(readBytes(path)).split("\r\n", Qt::SkipEmptyParts);
    for (const QString &line : lines)
        names << line.section('=', 0, 0).mid(4);
    return names;
}

void fillJapaneseCompany(Run &run) {
    run.context->setProductName("Pellomar \"Studio\" \\ 2027");
    run.context->setReqType(4);
    run.context->setNoMarketingQuestion(true);
    run.data.setCustomerType("c");
    run.data.setComp("Kobe \"Works\" \\ KK");
    run.data.setAdd1("1-2-3 Chuo");
    run.data.setAdd3("Building 5");
    run.data.setCity(QString::fromUtf8("神戸"));
    run.data.setState("28");
    run.data.setStateLong("Hyogo");
    run.data.setZip("650-0001");
    run.data.setCountry("JP");
    run.data.setCountryLong("Japan");
    run.data.setSal("select");
    run.data.setFName("Taro");
    run.data.setLName("Yamada");
    run.data.setPhoneParts("078", "555", "12");
    run.data.setEmail("taro@example.jp");
    run.data.setAppUsage("00,01");
    run.data.setAppUsageLong("Design");
    run.data.setErrorNum(0x800C0005u);
    run.data.setSubError("2");
    run.data.setErrorMsg("Line one\r\nline two");
    run.data.setCustId("C-77");
    run.data.setCompKat(QString::fromUtf8("コウベ"));
    run.data.setDept("R&D");
    run.data.setAuthReturnPage("WZRegVol.html");
    run.data.setConnectFailPage("WZUserInfo.html");
    run.data.setCountryReturnPage("WZRegVol.html");
    run.data.setEmailStatus(2);
    run.data.setNavigationType(1);
    run.data.setSurveyUrl("http://survey.example/?a=1&b=2");
}

} // namespace

class TestVarInputFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WZProbeEnvironment::resetAll(); }

    void japaneseCompanyOffline() {
        Run run;
        fillJapaneseCompany(run);
        goOffline();
        QCOMPARE(run.context->createVarInputFile(), 0);
        WZ_COMPARE_GOLDEN(scriptPath(run), "wzeregconfdata-jp-offline.js", Encoding::Utf16WithMark,
                          {{"{{DATAFOLDER}}", run.dataFolder()}});
    }

    void emptyIndividualOnline() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        goOnline(server);
        Run run;
        run.context->setReqType(5);
        run.data.setCustomerType("i");
        run.data.setCountry("US");
        run.data.setErrorNum(4294967288u);
        run.data.setSubError("1");
        run.data.setBetaMode(true);
        QCOMPARE(run.context->createVarInputFile(), 0);
        WZ_COMPARE_GOLDEN(scriptPath(run), "wzeregconfdata-us-online.js", Encoding::Utf16WithMark,
                          {{"{{DATAFOLDER}}", run.dataFolder()}});
    }

    // Every write asks the probe again; its answer is never assumed.
    void everyWriteAsksTheProbe() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        Run run;
        QJSEngine engine;
        QString error;
        goOffline();
        QCOMPARE(run.context->createVarInputFile(), 0);
        QVERIFY2(evaluate(engine, scriptPath(run), &error), qPrintable(error));
        QCOMPARE(variable(engine, "internetconnection"), "n");
        goOnline(server);
        QCOMPARE(run.context->createVarInputFile(), 0);
        QVERIFY2(evaluate(engine, scriptPath(run), &error), qPrintable(error));
        QCOMPARE(variable(engine, "internetconnection"), "y");
        QVERIFY(server.waitForNewConnection(0) || server.hasPendingConnections());
        goOffline();
        QCOMPARE(run.context->createVarInputFile(), 0);
        QVERIFY2(evaluate(engine, scriptPath(run), &error), qPrintable(error));
        QCOMPARE(variable(engine, "internetconnection"), "n");
    }

    // Texts that would end a string literal reach the page as references;
    // the paths reach it as the native paths themselves.
    void hostileTextsKeepTheScriptValid() {
        goOffline();
        Run run;
        const QString nasty =
            QStringLiteral("a\"b\\c\r\nd") + QChar(0x2028) + "e" + QChar(0x2029) + "'</script>";
        const QString seen = "a&#34;b&#92;c&#13;&#10;d&#8232;e&#8233;'</script>";
        run.context->setProductName(nasty);
        run.data.setCustomerType(nasty);
        run.data.setFName(nasty);
        run.data.setAdd2(nasty);
        run.data.setErrorMsg(nasty);
        run.data.setSubError(nasty);
        run.data.setSurveyText(nasty);
        run.data.setCountry("JP");
        run.data.setCompKat(nasty);
        const QString folder = QStringLiteral("/tmp/odd\\na\"me\r\n/");
        run.data.setDataFolder(folder);
        QCOMPARE(run.context->createVarInputFile(), 0);
        QJSEngine engine;
        QString error;
        QVERIFY2(evaluate(engine, scriptPath(run), &error), qPrintable(error));
        for (const char *name :
             {"product", "customertype", "fname", "add2", "errormsg", "surveytext", "compkat"})
            QCOMPARE(variable(engine, name), seen);
        QCOMPARE(variable(engine, "wzerrnum"), "0." + seen);
        QCOMPARE(variable(engine, "reginfofolder"), folder + run.context->getRegInfoFileName());
        QCOMPARE(variable(engine, "emailxmlfolder"), folder + run.context->getRegEmailFileName());
    }

    void errorNumber_data() {
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<QString>("subError");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.3") << 12u << "3"
                              << "12.3";
        QTest::newRow("zero") << 0u << ""
                              << "0";
        QTest::newRow("0x800 family") << 0x800C0005u << ""
                                      << "800c0005";
        QTest::newRow("0x800 family with sub-code") << 0x800C0005u << "2"
                                                    << "800c0005.2";
        QTest::newRow("0x801 family is decimal") << 0x801C0005u << ""
                                                 << "2149318661";
        QTest::newRow("0x801 family with sub-code") << 0x801C0005u << "7"
                                                    << "2149318661.7";
        QTest::newRow("3000000000 unsigned") << 3000000000u << ""
                                             << "3000000000";
        QTest::newRow("4294967295 unsigned") << 4294967295u << ""
                                             << "4294967295";
        QTest::newRow("4294967288 with sub-code") << 4294967288u << "1"
                                                  << "4294967288.1";
        QTest::newRow("sub-code escaped") << 901u << "x\"y"
                                          << "901.x&#34;y";
    }
    void errorNumber() {
        QFETCH(quint32, bits);
        QFETCH(QString, subError);
        QFETCH(QString, text);
        goOffline();
        Run run;
        run.data.setErrorNum(bits);
        run.data.setSubError(subError);
        QCOMPARE(run.context->createVarInputFile(), 0);
        QJSEngine engine;
        QString error;
        QVERIFY2(evaluate(engine, scriptPath(run), &error), qPrintable(error));
        QCOMPARE(variable(engine, "wzerrnum"), text);
    }

    // Only a number the wizard set for a failed connection is one.
    void connectionFault_data() {
        QTest::addColumn<bool>("serviceNumberAfter");
        QTest::addColumn<bool>("ownNumberAfter");
        QTest::addColumn<QString>("flag");
        QTest::newRow("failed connection") << false << false << "y";
        QTest::newRow("then the service's number") << true << false << "n";
        QTest::newRow("then no usable answer") << false << true << "n";
    }
    void connectionFault() {
        QFETCH(bool, serviceNumberAfter);
        QFETCH(bool, ownNumberAfter);
        QFETCH(QString, flag);
        goOffline();
        Run run;
        run.data.setOwnErrorNum(0x800C000Eu, true);
        if (serviceNumberAfter)
            run.data.setErrorNum(12);
        if (ownNumberAfter)
            run.data.setOwnErrorNum(901, false);
        QCOMPARE(run.context->createVarInputFile(), 0);
        QJSEngine engine;
        QString error;
        QVERIFY2(evaluate(engine, scriptPath(run), &error), qPrintable(error));
        QCOMPARE(variable(engine, "wzconnecterror"), flag);
    }

    void japaneseLinesOnlyForExactlyJP_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("present");
        QTest::newRow("JP") << "JP" << true;
        QTest::newRow("jp") << "jp" << false;
        QTest::newRow("Jp") << "Jp" << false;
        QTest::newRow("US") << "US" << false;
    }
    void japaneseLinesOnlyForExactlyJP() {
        QFETCH(QString, country);
        QFETCH(bool, present);
        goOffline();
        Run run;
        run.data.setCountry(country);
        QCOMPARE(run.context->createVarInputFile(), 0);
        const QStringList names = variableNames(scriptPath(run));
        QCOMPARE(names.size(), present ? 50 : 48);
        const int backtype = names.indexOf("backtype");
        QCOMPARE(names.at(backtype + 1), present ? QString("custid") : QString("dept"));
        if (present)
            QCOMPARE(names.at(backtype + 2), QString("compkat"));
    }

    void secondWriteReplacesTheFile() {
        goOffline();
        Run run;
        run.data.setFName(QString(300, 'x'));
        QCOMPARE(run.context->createVarInputFile(), 0);
        run.data.setFName("Ann");
        QCOMPARE(run.context->createVarInputFile(), 0);
        const QString text = utf16Text(readBytes(scriptPath(run)));
        QVERIFY(text.contains("var fname=\"Ann\";\r\n"));
        QVERIFY(!text.contains("xxx"));
        QVERIFY(text.endsWith("var rebrandStatus=\"0\";\r\nvar wzconnecterror=\"n\";\r\n"));
    }

    void missingFolderGivesOne() {
        goOffline();
        Run run;
        QVERIFY(QDir(run.context->getTempFolder()).removeRecursively());
        QCOMPARE(run.context->createVarInputFile(), 1);
        QVERIFY(!QFile::exists(scriptPath(run)));
    }
};

QTEST_MAIN(TestVarInputFile)
#include "tst_varinputfile.moc"
