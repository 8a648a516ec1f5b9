#include "BuildSettings.h"
#include "HttpWire.h"
#include "ServiceClient.h"
#include "TestAuthority.h"

#include <QAuthenticator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QtTest>

using namespace e2e;

namespace {

const Fields JapaneseCustomer = {
    {"customertype", "b"},  {"comp", "モルヴァーン"}, {"compkat", "モルヴァーン"},
    {"country", "JP"},      {"fname", "花子"},        {"lname", "山田"},
    {"fnamekat", "ハナコ"}, {"lnamekat", "ヤマダ"},   {"zip", "100-0001"}};

QString nextUrl(bool secure, int page) {
    const QString start = FakeRegService::startUrl(secure);
    return start.left(start.lastIndexOf(QLatin1Char('/')) + 1) +
           QStringLiteral("step%1.action").arg(page);
}

// The status line of the answer to a raw proxy request, and whether the
// connection stays open after it.
QByteArray rawExchange(quint16 port, const QByteArray &request, bool *stillOpen) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "not connected";
    socket.write(request);
    QByteArray answer;
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(2000))
        answer += socket.readAll();
    *stillOpen =
        !socket.waitForDisconnected(300) && socket.state() == QAbstractSocket::ConnectedState;
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

class TestFakeRegService : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeRegService> mService;
    std::unique_ptr<QNetworkAccessManager> mNam;

private slots:
    void init() {
        mService = std::make_unique<FakeRegService>();
        mNam = std::make_unique<QNetworkAccessManager>();
        mNam->setProxy(proxyOf(*mService));
    }
    void cleanup() {
        mNam.reset();
        mService.reset();
    }

    // The build's host and start address, the same the wizard posts to.
    void addresses() {
        QCOMPARE(FakeRegService::registrationHost(), QStringLiteral("ereg.morvane.com"));
        QCOMPARE(FakeRegService::registrationDomain(), QStringLiteral("morvane.com"));
        QCOMPARE(FakeRegService::startUrl(),
                 QStringLiteral("https://ereg.morvane.com/prodreg/pellomar/beginPellomar.action"));
        QCOMPARE(mService->proxyUrl(),
                 QStringLiteral("http://127.0.0.1:") + QString::number(mService->port()));
    }

    void pageOfEachStep_data() {
        QTest::addColumn<FakeRegStep>("step");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("serviceForm");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<bool>("postsOn");
        for (const char *type : {"PASSIVE", "RESEND", "TIMEOUT", "FAILURE", "CLOSE"})
            QTest::addRow("dynamic %s", type)
                << FakeRegStep::dynamicPage("S-7", type) << 200 << true
                << Fields{{"dynamic", "TRUE"}, {"pagetype", type}, {"session_ID", "S-7"}} << true;
        QTest::newRow("success with a Japanese customer")
            << FakeRegStep::successPage("A-1", "U-1", "Thank you", JapaneseCustomer) << 200 << true
            << Fields{{"dynamic", "FALSE"},
                      {"error", "0"},
                      {"suberror", ""},
                      {"errormsg", ""},
                      {"assetid", "A-1"},
                      {"userid", "U-1"},
                      {"surveytext", "Thank you"},
                      {"surveyurl", ""},
                      {"custinfosent", "yes"}} +
                   JapaneseCustomer
            << false;
        QTest::newRow("success without a customer record")
            << FakeRegStep::successPage("A-2", "U-2", "", {}) << 200 << true
            << Fields{{"dynamic", "FALSE"}, {"error", "0"},     {"suberror", ""},
                      {"errormsg", ""},     {"assetid", "A-2"}, {"userid", "U-2"},
                      {"surveytext", ""},   {"surveyurl", ""},  {"custinfosent", "no"}}
            << false;
        QTest::newRow("service error")
            << FakeRegStep::serviceError("12", "3", "Service <closed> & \"busy\"") << 200 << true
            << Fields{{"dynamic", "FALSE"},
                      {"error", "12"},
                      {"suberror", "3"},
                      {"errormsg", "Service <closed> & \"busy\""}}
            << false;
        QTest::newRow("plain page with custid")
            << FakeRegStep::plainPage({{"error", ""}, {"suberror", ""}, {"custid", "C-9"}}) << 200
            << false << Fields{{"error", ""}, {"suberror", ""}, {"custid", "C-9"}} << false;
        QTest::newRow("http 500") << FakeRegStep::httpStatus(500) << 500 << false << Fields{}
                                  << false;
    }
    // Each kind of step as the browser reads it from the service.
    void pageOfEachStep() {
        QFETCH(FakeRegStep, step);
        QFETCH(int, status);
        QFETCH(bool, serviceForm);
        QFETCH(Fields, fields);
        QFETCH(bool, postsOn);
        mService->setScenario({step});
        const QByteArray body = encodeForm(package(QString()));
        const Reply reply = request(*mNam, FakeRegService::startUrl(false), &body);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.error == QNetworkReply::NoError, status == 200);
        const ServicePage page = readPage(reply.body);
        QCOMPARE(page.hasServiceForm, serviceForm);
        QCOMPARE(page.fields, fields);
        QCOMPARE(page.hasNextButton, postsOn);
        QCOMPARE(page.action, postsOn ? nextUrl(false, 2) : QString());

        const QList<FakeRegService::Exchange> exchanges = mService->exchanges();
        QCOMPARE(exchanges.size(), 1);
        QCOMPARE(exchanges[0].method, QByteArray("POST"));
        QCOMPARE(exchanges[0].url, FakeRegService::startUrl(false));
        QVERIFY(!exchanges[0].secure);
        QCOMPARE(exchanges[0].answer, step.name);
        QCOMPARE(mService->faults(), QStringList());
        QCOMPARE(mService->stepsLeft(), 0);
    }

    // Dynamic pages in a row, each posting on to the next, then the final
    // page; a request beyond the scenario is a fault.
    void scenarioRunsInOrder() {
        mService->setScenario({FakeRegStep::dynamicPage("S-1"), FakeRegStep::dynamicPage("S-2"),
                               FakeRegStep::dynamicPage("S-3"),
                               FakeRegStep::successPage("A-1", "U-1", "Thanks", {})});
        mService->expectPackage(packageValues());
        QByteArray body = encodeForm(package(QString()));
        Reply reply = request(*mNam, FakeRegService::startUrl(false), &body);
        for (int page = 2; page <= 4; ++page) {
            const ServicePage shown = readPage(reply.body);
            QCOMPARE(shown.action, nextUrl(false, page));
            body = encodeForm(shown.fields);
            reply = request(*mNam, shown.action, &body);
            QCOMPARE(reply.status, 200);
        }
        QCOMPARE(readPage(reply.body).fields.value(0),
                 qMakePair(QString("dynamic"), QString("FALSE")));

        const QList<FakeRegService::Exchange> exchanges = mService->exchanges();
        QStringList urls, sessions, answers;
        for (const auto &exchange : exchanges) {
            urls << exchange.url;
            sessions << exchange.expectedSessionId;
            answers << exchange.answer;
        }
        QCOMPARE(urls, QStringList({FakeRegService::startUrl(false), nextUrl(false, 2),
                                    nextUrl(false, 3), nextUrl(false, 4)}));
        QCOMPARE(sessions, QStringList({"", "S-1", "S-2", "S-3"}));
        QCOMPARE(answers,
                 QStringList({"dynamic PASSIVE", "dynamic PASSIVE", "dynamic PASSIVE", "success"}));
        QCOMPARE(exchanges[3].fields,
                 Fields({{"dynamic", "TRUE"}, {"pagetype", "PASSIVE"}, {"session_ID", "S-3"}}));
        QCOMPARE(mService->faults(), QStringList());

        reply = request(*mNam, FakeRegService::startUrl(false));
        QCOMPARE(reply.status, 404);
        QCOMPARE(mService->faults(),
                 QStringList("GET " + FakeRegService::startUrl(false) + ": no step left"));
    }

    // Other addresses of the registration host take no step.
    void otherAddressesTakeNoStep() {
        mService->setScenario({FakeRegStep::dynamicPage("S-1")});
        const QString other = QStringLiteral("http://ereg.morvane.com/");
        QCOMPARE(request(*mNam, other).status, 404);
        QCOMPARE(request(*mNam, nextUrl(false, 2)).status, 404); // not handed out yet
        QCOMPARE(mService->stepsLeft(), 1);
        QCOMPARE(mService->exchanges().value(0).answer, QStringLiteral("not found"));
        QCOMPARE(mService->faults(), QStringList());
    }

    void postChecks_data() {
        QTest::addColumn<bool>("toStart");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("package of the run") << true << encodeForm(package("S-1")) << QStringList();
        Fields withName = package("S-1");
        withName.insert(3, {"fname", "Ann"});
        QTest::newRow("package with a customer field")
            << true << encodeForm(withName)
            << QStringList{"the inputs are (packetver, ver, session_ID, fname, wzdynamic, "
                           "prodlang, assetid, product, rel, reltype, reqtype, userid, osname, "
                           "osversion, systemtype), expected (packetver, ver, session_ID, "
                           "wzdynamic, prodlang, assetid, product, rel, reltype, reqtype, "
                           "userid, osname, osversion, systemtype)",
                           "carries the customer field fname"};
        Fields shortPackage = package("S-1");
        shortPackage.removeLast();
        QTest::newRow("package without systemtype")
            << true << encodeForm(shortPackage)
            << QStringList{"the inputs are (packetver, ver, session_ID, wzdynamic, prodlang, "
                           "assetid, product, rel, reltype, reqtype, userid, osname, osversion), "
                           "expected (packetver, ver, session_ID, wzdynamic, prodlang, assetid, "
                           "product, rel, reltype, reqtype, userid, osname, osversion, "
                           "systemtype)"};
        Fields otherRelease = package("S-1");
        otherRelease[7].second = "9.1.";
        QTest::newRow("another release") << true << encodeForm(otherRelease)
                                         << QStringList{"rel is \"9.1.\", expected \"9.1.0\""};
        QTest::newRow("package with a stale session")
            << true << encodeForm(package("S-0"))
            << QStringList{"session_ID is \"S-0\", expected \"S-1\""};
        QTest::newRow("escaped letters decoded")
            << true << encodeForm(package("S-1")).replace("prodlang=en", "prodlang=%65%6E")
            << QStringList();
        QTest::newRow("next page with its session")
            << false << QByteArray("dynamic=TRUE&pagetype=PASSIVE&session_ID=S-1") << QStringList();
        QTest::newRow("next page with another session")
            << false << QByteArray("dynamic=TRUE&pagetype=PASSIVE&session_ID=S+1")
            << QStringList{"session_ID is \"S 1\", expected \"S-1\""};
        QTest::newRow("next page with a customer field")
            << false << QByteArray("session_ID=S-1&email=a%40b.example")
            << QStringList{"carries the customer field email"};
    }
    // What the service checks in the posts it receives, after a first
    // exchange that handed out session "S-1".
    void postChecks() {
        QFETCH(bool, toStart);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, faults);
        mService->setScenario({FakeRegStep::dynamicPage("S-1"), FakeRegStep::finalPage({})});
        mService->expectPackage(packageValues());
        const QByteArray first = encodeForm(package(QString()));
        QCOMPARE(request(*mNam, FakeRegService::startUrl(false), &first).status, 200);
        QCOMPARE(mService->faults(), QStringList());

        const QString url = toStart ? FakeRegService::startUrl(false) : nextUrl(false, 2);
        QCOMPARE(request(*mNam, url, &body).status, 200);
        QStringList expected;
        for (const QString &fault : faults)
            expected << "POST " + url + ": " + fault;
        QCOMPARE(mService->faults(), expected);
    }

    // Form bodies are decoded: "+" is a blank, escapes are UTF-8.
    void formBodyDecoded() {
        QCOMPARE(decodeFormBody("a=x+y&b=%E5%B1%B1%E7%94%B0&c=&d&e=%26%3D"),
                 Fields({{"a", "x y"}, {"b", "山田"}, {"c", ""}, {"d", ""}, {"e", "&="}}));
    }

    void httpsThroughConnect_data() {
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QList<QSslError::SslError>>("errors");
        using E = QSslError;
        const int service = int(FakeRegService::Identity::Service);
        QTest::newRow("test authority trusted") << service << true << QList<E::SslError>{};
        QTest::newRow("test authority not trusted")
            << service << false
            << QList<E::SslError>{E::UnableToGetLocalIssuerCertificate,
                                  E::UnableToVerifyFirstCertificate};
        QTest::newRow("certificate for another name")
            << int(FakeRegService::Identity::WrongName) << true
            << QList<E::SslError>{E::HostNameMismatch};
        QTest::newRow("expired certificate") << int(FakeRegService::Identity::Expired) << true
                                             << QList<E::SslError>{E::CertificateExpired};
    }
    // HTTPS through CONNECT, the service ending TLS itself: only a client that
    // trusts the test authority, for the right name and in time, gets through.
    void httpsThroughConnect() {
        QFETCH(int, identity);
        QFETCH(bool, trusted);
        QFETCH(QList<QSslError::SslError>, errors);
        WZ_REQUIRE_TEST_IDENTITIES();
        mService->setIdentity(FakeRegService::Identity(identity));
        mService->setScenario({FakeRegStep::dynamicPage("S-1")});

        QSslSocket socket;
        socket.setProxy(proxyOf(*mService));
        if (trusted) {
            QSslConfiguration config = socket.sslConfiguration();
            config.setCaCertificates({TestAuthority::certificate()});
            socket.setSslConfiguration(config);
        }
        QList<QSslError::SslError> seen;
        connect(&socket, qOverload<const QList<QSslError> &>(&QSslSocket::sslErrors), this,
                [&seen](const QList<QSslError> &list) {
                    for (const QSslError &e : list)
                        seen << e.error();
                });
        socket.connectToHostEncrypted(FakeRegService::registrationHost(), 443);
        const bool encrypted = socket.waitForEncrypted(10000);
        QCOMPARE(seen, errors);
        QCOMPARE(encrypted, errors.isEmpty());
        QCOMPARE(mService->connectTargets(),
                 QStringList(FakeRegService::registrationHost() + ":443"));
        if (!encrypted) {
            QTest::qWait(100);
            QCOMPARE(mService->exchanges().size(), 0);
            QCOMPARE(mService->tlsSessions(), 0);
            return;
        }
        const QByteArray body = encodeForm(package(QString()));
        socket.write("POST " + QByteArray(BuildSettings::RegStartPath) +
                     " HTTP/1.1\r\nHost: " + FakeRegService::registrationHost().toLatin1() +
                     "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray answer;
        while (socket.waitForReadyRead(5000))
            answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
        const ServicePage page = readPage(answer.mid(answer.indexOf("\r\n\r\n") + 4));
        QCOMPARE(page.action, nextUrl(true, 2));
        QCOMPARE(mService->exchanges().value(0).url, FakeRegService::startUrl(true));
        QVERIFY(mService->exchanges().value(0).secure);
        QCOMPARE(mService->tlsSessions(), 1);
        QCOMPARE(mService->faults(), QStringList());
    }

    void proxyCredentials_data() {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("served");
        QTest::newRow("none") << false << QString() << false;
        QTest::newRow("wrong password") << false << "alice:wrong" << false;
        QTest::newRow("right") << false << "alice:s3cret" << true;
        QTest::newRow("right, over https") << true << "alice:s3cret" << true;
    }
    // With credentials required, only a request that brings them is served;
    // the service records every Basic pair it received.
    void proxyCredentials() {
        QFETCH(bool, secure);
        QFETCH(QString, given);
        QFETCH(bool, served);
        if (secure)
            WZ_REQUIRE_TEST_IDENTITIES();
        TrustTestAuthority trust;
        mNam = std::make_unique<QNetworkAccessManager>();
        mNam->setProxy(proxyOf(*mService));
        mService->requireProxyCredentials("alice", "s3cret");
        mService->setScenario({FakeRegStep::dynamicPage("S-1")});
        int asked = 0;
        connect(mNam.get(), &QNetworkAccessManager::proxyAuthenticationRequired, this,
                [&](const QNetworkProxy &, QAuthenticator *authenticator) {
                    if (given.isEmpty() || asked++ > 0)
                        return; // nothing (more) to offer: the request fails
                    authenticator->setUser(given.section(':', 0, 0));
                    authenticator->setPassword(given.section(':', 1));
                });
        const Reply reply = request(*mNam, FakeRegService::startUrl(secure));
        QCOMPARE(reply.status == 200, served);
        if (!served)
            QCOMPARE(reply.error, QNetworkReply::ProxyAuthenticationRequiredError);
        QCOMPARE(mService->exchanges().size(), served ? 1 : 0);
        QCOMPARE(mService->credentials(), given.isEmpty() ? QStringList() : QStringList(given));
    }

    void rawProxyRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("fault");
        QTest::newRow("tunnel to the proxy itself")
            << QByteArray("CONNECT probe.test:%PORT% HTTP/1.1\r\n\r\n")
            << QByteArray("HTTP/1.1 200 Connection established") << true << QString();
        QTest::newRow("tunnel elsewhere")
            << QByteArray("CONNECT www.example.org:443 HTTP/1.1\r\n\r\n")
            << QByteArray("HTTP/1.1 403 Forbidden") << false
            << "CONNECT to a host outside the registration domain: www.example.org:443";
        QTest::newRow("tunnel to the bare domain")
            << QByteArray("CONNECT morvane.com:443 HTTP/1.1\r\n\r\n")
            << QByteArray("HTTP/1.1 403 Forbidden") << false
            << "CONNECT to a host outside the registration domain: morvane.com:443";
        QTest::newRow("plain request elsewhere")
            << QByteArray("GET http://www.example.org/ HTTP/1.1\r\nHost: www.example.org\r\n\r\n")
            << QByteArray("HTTP/1.1 502 Bad Gateway") << false
            << "request for a host outside the registration domain: GET http://www.example.org/";
    }
    // Nothing is forwarded: the probe's tunnel is accepted and left idle,
    // other hosts are refused and recorded.
    void rawProxyRequests() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        QFETCH(bool, stillOpen);
        QFETCH(QString, fault);
        request.replace("%PORT%", QByteArray::number(mService->port()));
        bool open = false;
        QCOMPARE(rawExchange(mService->port(), request, &open), statusLine);
        QCOMPARE(open, stillOpen);
        QCOMPARE(mService->faults(), fault.isEmpty() ? QStringList() : QStringList(fault));
        QCOMPARE(mService->exchanges().size(), 0);
    }

    // A silent step accepts and never answers; a refused one stops the
    // service listening until it is told to listen again.
    void silentAndRefused() {
        mService->setScenario(
            {FakeRegStep::silent(), FakeRegStep::refuse(), FakeRegStep::dynamicPage("S-1")});
        Reply reply = request(*mNam, FakeRegService::startUrl(false), nullptr, 500);
        QCOMPARE(reply.error, QNetworkReply::OperationCanceledError);
        QCOMPARE(reply.body, QByteArray());

        reply = request(*mNam, FakeRegService::startUrl(false));
        // The client's retry of the dropped request finds no listener.
        QCOMPARE(reply.error, QNetworkReply::ConnectionRefusedError);
        QVERIFY(!mService->isListening());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, mService->port());
        QVERIFY(!probe.waitForConnected(3000));
        QCOMPARE(probe.error(), QAbstractSocket::ConnectionRefusedError);

        QVERIFY(mService->resumeListening());
        QCOMPARE(request(*mNam, FakeRegService::startUrl(false)).status, 200);
        QStringList answers;
        for (const auto &exchange : mService->exchanges())
            answers << exchange.answer;
        QCOMPARE(answers, QStringList({"silent", "refuse", "dynamic PASSIVE"}));
        QCOMPARE(mService->faults(), QStringList());
    }

    void refusedPort() {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, FakeRegService::refusedPort());
        QVERIFY(!socket.waitForConnected(3000));
        QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
    }

    // The example scenario, as the stand-alone tool serves it.
    void scenarioFile() {
        QString error;
        const QList<FakeRegStep> steps =
            FakeRegStep::loadScenario(WZ_TEST_FIXTURES_DIR "/ereg/scenario-online.json", &error);
        QCOMPARE(error, QString());
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps[0].sessionId(), QStringLiteral("S-1001"));
        QCOMPARE(steps[1].sessionId(), QStringLiteral("S-1002"));
        QCOMPARE(steps[2].name, QStringLiteral("success"));
        const Fields &fields = steps[2].fields;
        QCOMPARE(fields.value(8), qMakePair(QString("custinfosent"), QString("yes")));
        QCOMPARE(fields.value(9), qMakePair(QString("customertype"), QString("b")));
        QVERIFY(fields.contains({"lnamekat", "ヤマダ"}));
    }

    void badScenarioFiles_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no steps") << QByteArray("{}") << "no \"steps\"";
        QTest::newRow("unknown kind")
            << QByteArray(R"({"steps": [{"kind": "dynamic"}, {"kind": "x"}]})")
            << "step 2: unknown kind \"x\"";
        QTest::newRow("status out of range")
            << QByteArray(R"({"steps": [{"kind": "http", "status": 42}]})")
            << "step 1: \"status\" is not an HTTP status";
        QTest::newRow("field not a text")
            << QByteArray(R"({"steps": [{"kind": "plain", "fields": {"custid": 7}}]})")
            << "step 1: \"fields\" is not a set of texts";
    }
    void badScenarioFiles() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile file(dir.filePath("s.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QString why;
        QVERIFY(FakeRegStep::loadScenario(file.fileName(), &why).isEmpty());
        QCOMPARE(why, file.fileName() + ": " + error);
    }
};

QTEST_MAIN(TestFakeRegService)
#include "tst_fakeregservice.moc"
