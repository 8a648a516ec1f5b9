// Online registrations from the host's call to its result code: the real
// library posts the run's form package from the assembled start page to
// the fake registration service, which it reaches over HTTPS as the proxy
// it finds in http_proxy, and reads back the pages the service serves.

#include "FakeRegService.h"
#include "FlowSupport.h"
#include "TestAuthority.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// The form package the runs of these flows post, session_ID aside.
QMap<QString, QString> runPackage() {
    return {{"packetver", "slim"}, {"ver", "wz07"},    {"wzdynamic", "TRUE"}, {"prodlang", "en-US"},
            {"assetid", ""},       {"product", "PEL"}, {"rel", "9.1.0"},      {"reltype", "F"},
            {"reqtype", "1"},      {"userid", ""}};
}

// The service's customer record of a Japanese business customer: names in
// their own fields, which the wizard joins family name first.
FakeRegStep::Fields japaneseCustomer() {
    return {{"customertype", "c"},
            {"comp", "株式会社モルヴァン"},
            {"compkat", "モルヴァン"},
            {"country", "JP"},
            {"zip", "100-0005"},
            {"city", "千代田区"},
            {"fname", "花子"},
            {"lname", "山田"},
            {"fnamekat", "ハナコ"},
            {"lnamekat", "ヤマダ"},
            {"phone", "03"},
            {"phone1", "5555-0142"},
            {"email", "hanako.yamada@example.co.jp"}};
}

QStringList urlsOf(const FakeRegService &service) {
    QStringList urls;
    for (const FakeRegService::Exchange &exchange : service.exchanges())
        urls << QUrl(exchange.url).fileName();
    return urls;
}

// On the success page: Finish ends the run.
void finishOnSuccessPage(PageDriver &d, WizardHost &host) {
    d.step("success page");
    WZ_DRIVE(d, d.waitForPage("WZRegConfirmed.html"));
    WZ_DRIVE(d, d.clickLink("WZQuit.html"));
    WZ_VERIFY(d, host.waitForEnd());
}

const QString OnlineButton = QStringLiteral("button[data-action=online]");

// Goes online from the page shown and, while that post is on its way, tries
// again three times: a click on the button, Enter, and a post from the
// page's own script past the button. The page says that it is connecting,
// its button is off, and the service has received posts requests.
void goOnlineOnce(PageDriver &d, const FakeRegService &service, int posts,
                  const QString &connecting) {
    WZ_DRIVE(d, d.clickMatching(OnlineButton));
    WZ_VERIFY(d, service.waitForExchanges(posts));
    WZ_COMPARE(d, FlowTest::connectingStatus(d), connecting);
    WZ_COMPARE(d, d.evaluate("document.querySelector('" + OnlineButton + "').disabled"),
               QVariant(true));
    WZ_DRIVE(d, d.clickMatching(OnlineButton));
    d.pressKey(Qt::Key_Return);
    d.evaluate("HTMLFormElement.prototype.submit.call(document.forms.eRegForm)");
}

} // namespace

class TestOnlineFlows : public FlowTest {
    Q_OBJECT
public:
    using FlowTest::FlowTest;

private slots:
    // What a page of the service does on the way does not stop the exchange:
    // a link to another host's customer page is refused, so the customer's
    // record never reaches that page and nothing is asked of the host; a
    // frame the page adds after it has loaded (a blank one, as pages make for
    // their own use) finishes last, and the page shown is still the
    // service's, so its links still lead on.
    void servicePageOnTheWay_data() {
        QTest::addColumn<QString>("script"); // run on the service's page
        QTest::addColumn<bool>("clickAway"); // then the link it added is clicked
        QTest::newRow("link to another host's customer page")
            << "var a = document.createElement('a'); a.id = 'away';"
               "a.href = 'https://third-party.example/prodreg/WZUserInfo.html';"
               "a.textContent = 'Check your details'; document.body.appendChild(a);"
            << true;
        QTest::newRow("frame added after the page has loaded")
            << "var f = document.createElement('iframe'); f.src = 'about:blank';"
               "document.body.appendChild(f);"
            << false;
    }
    void servicePageOnTheWay() {
        QFETCH(QString, script);
        QFETCH(bool, clickAway);
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario({FakeRegStep::dynamicPage("S-1"),
                             FakeRegStep::successPage("A-1", "U-1", "Thank you", {})});
        writeUserData(r.data.path(), {{"fname", "Anna"},
                                      {"lname", "Berg"},
                                      {"country", "DE"},
                                      {"email", "anna.berg@example.de"}});
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, goOnline(d));
            d.step("the service's page on the way");
            d.evaluate(script);
            if (clickAway)
                WZ_DRIVE(d, d.click("away"));
            QTest::qWait(500);
            WZ_VERIFY(d, d.currentPage() == startPageName());
            WZ_VERIFY(d, !d.pagesSeen().contains("WZUserInfo.html"));
            d.step("on through the service");
            WZ_DRIVE(d, d.click("next"));
            finishOnSuccessPage(d, host);
        });
        WZ_RUN_ENDED_WITH(r, 0);
        QCOMPARE(urlsOf(service), QStringList({startPageName(), "step2.action"}));
        QCOMPARE(service.faults(), QStringList());
        QCOMPARE(readUserData(r.data.path()).value("fname"), QStringLiteral("Anna"));
    }

    // The service's answer over https redirects to its next address over
    // plain http, which answers with success: anyone on the way could have
    // written that answer, so it counts as a failed exchange and nothing of
    // it is saved. A redirect that stays on https is followed as before.
    void redirectOfTheAnswer_data() {
        QTest::addColumn<bool>("secure");
        QTest::newRow("to plain http") << false;
        QTest::newRow("staying on https") << true;
    }
    void redirectOfTheAnswer() {
        QFETCH(bool, secure);
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario(
            {FakeRegStep::redirect(secure),
             FakeRegStep::successPage("A-1", "U-1", "Thank you", japaneseCustomer())});
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, pressOnline(d));
            if (secure) {
                finishOnSuccessPage(d, host);
                return;
            }
            d.step("processing error");
            WZ_DRIVE(d, d.waitForPage("WZProcessingError.html"));
            WZ_VERIFY(d, d.shownText(".code") == "800c000e");
            WZ_VERIFY(d, !d.pagesSeen().contains("WZRegConfirmed.html"));
            WZ_VERIFY(d, cancelRun(d, host));
        });
        WZ_RUN_ENDED_WITH(r, secure ? 0 : 3);
        const QList<FakeRegService::Exchange> exchanges = service.exchanges();
        QCOMPARE(exchanges.size(), 2);
        QCOMPARE(exchanges[1].secure, secure);
        QCOMPARE(urlsOf(service), QStringList({startPageName(), "step2.action"}));
        QCOMPARE(service.faults(), QStringList());
        const QMap<QString, QString> saved = readUserData(r.data.path());
        QCOMPARE(saved.value("assetid"), secure ? QStringLiteral("A-1") : QString());
        QCOMPARE(saved.value("comp"), secure ? QStringLiteral("株式会社モルヴァン") : QString());
    }

    // Through two dynamic pages, each posting on to the next, to the final
    // page: the success page shows, the data file holds what the service
    // returned (the Japanese name order included), and Finish gives 0.
    void successThroughDynamicPages() {
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario(
            {FakeRegStep::dynamicPage("S-1"), FakeRegStep::dynamicPage("S-2"),
             FakeRegStep::successPage("A-1", "U-1", "Thank you", japaneseCustomer())});
        service.expectPackage(runPackage());
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, goOnline(d));
            WZ_VERIFY(d, d.value("session_ID") == "S-1");
            WZ_DRIVE(d, d.click("next"));
            d.step("second page of the service");
            WZ_DRIVE(d, d.waitForPage("step2.action"));
            WZ_VERIFY(d, d.value("session_ID") == "S-2");
            WZ_DRIVE(d, d.click("next"));
            d.step("final page");
            WZ_DRIVE(d, d.waitForPage("WZRegConfirmed.html"));
            const QMap<QString, QString> saved = readUserData(r.data.path());
            WZ_VERIFY(d, saved.value("assetid") == "A-1");
            WZ_VERIFY(d, saved.value("userid") == "U-1");
            WZ_VERIFY(d, saved.value("country") == "JP");
            WZ_VERIFY(d, saved.value("comp") == "株式会社モルヴァン");
            WZ_VERIFY(d, saved.value("fname") == "山田 花子");
            WZ_VERIFY(d, saved.value("lname") == "ヤマダ ハナコ");
            WZ_VERIFY(d, saved.value("phone1") == "5555-0142");
            WZ_DRIVE(d, d.clickLink("WZQuit.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 0);
        QCOMPARE(urlsOf(service), QStringList({startPageName(), "step2.action", "step3.action"}));
        QCOMPARE(service.faults(), QStringList());
        for (const FakeRegService::Exchange &exchange : service.exchanges())
            QVERIFY(exchange.secure);
    }

    void serviceError_data() {
        QTest::addColumn<bool>("offline");
        QTest::newRow("window closed") << false;
        QTest::newRow("offline from there") << true;
    }
    // The service's own error: the processing-error page shows its number
    // and message. Closing the window there is a failure (1); its offline
    // link leads to the country page.
    void serviceError() {
        QFETCH(bool, offline);
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario(
            {FakeRegStep::serviceError("4711", "3", "The serial number is not valid.")});
        service.expectPackage(runPackage());
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, goOnline(d));
            d.step("processing error");
            WZ_DRIVE(d, d.waitForPage("WZProcessingError.html"));
            WZ_VERIFY(d, d.shownText(".code") == "4711.3");
            WZ_VERIFY(d, d.shownText(".message") == "The serial number is not valid.");
            WZ_COMPARE(d, d.shownText(".notice strong"),
                       QString("The registration service reported a problem."));
            if (!offline) {
                d.step("close the window");
                host.window()->close();
                WZ_VERIFY(d, host.waitForEnd());
                return;
            }
            d.step("offline");
            WZ_DRIVE(d, d.clickLink("WZCountryPage.html"));
            WZ_DRIVE(d, d.waitForPage("WZCountryPage.html"));
            WZ_DRIVE(d, d.choose("country", "US"));
            WZ_DRIVE(d, d.clickLink("WZUserInfo.html"));
            WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
            WZ_DRIVE(d, cancelRun(d, host));
        });
        WZ_RUN_ENDED_WITH(r, offline ? 3 : 1);
        QCOMPARE(service.faults(), QStringList());
    }

    void serviceFails_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("HTTP 500") << 500 << "500";
        // The browser's retry finds the proxy gone; Qt reports that as an
        // unknown network error, a failed download to the wizard.
        QTest::newRow("connection dropped, port closed") << 0 << "800c0008";
    }
    // The service fails the post itself: with the network still there the
    // processing-error page shows the browser's status as the error number,
    // and its "Try again" reaches the service, back again, to succeed.
    void serviceFails() {
        QFETCH(int, step);
        QFETCH(QString, errorText);
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario({step ? FakeRegStep::httpStatus(step) : FakeRegStep::refuse(),
                             FakeRegStep::successPage("A-1", "U-1", QString(), {})});
        service.expectPackage(runPackage());
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, pressOnline(d));
            d.step("processing error");
            WZ_DRIVE(d, d.waitForPage("WZProcessingError.html"));
            WZ_COMPARE(d, d.shownText(".code"), errorText);
            WZ_COMPARE(d, d.shownText(".notice strong"),
                       QString("The connection to the registration service failed."));
            d.step("retry");
            WZ_VERIFY(d, service.resumeListening());
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            finishOnSuccessPage(d, host);
        });
        WZ_RUN_ENDED_WITH(r, 0);
        QCOMPARE(urlsOf(service), QStringList({startPageName(), startPageName()}));
        QCOMPARE(service.faults(), QStringList());
        QCOMPARE(readUserData(r.data.path()).value("assetid"), QStringLiteral("A-1"));
    }

    // The data file's time-out of 2 seconds while the service stays silent:
    // the time-out page, and its retry reaches the service and succeeds.
    // "Try again" after the service's error fails on the way: the page shows
    // the new number as a failed connection, without the old message.
    void serviceErrorThenTheConnectionFails() {
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario(
            {FakeRegStep::serviceError("4711", "3", "The serial number is not valid."),
             FakeRegStep::refuse()});
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, pressOnline(d));
            d.step("service error");
            WZ_DRIVE(d, d.waitForPage("WZProcessingError.html"));
            WZ_COMPARE(d, d.shownText(".message"), QString("The serial number is not valid."));
            d.step("retry fails");
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            WZ_DRIVE(d, d.waitForPage("WZProcessingError.html"));
            WZ_COMPARE(d, d.shownText(".code"), QString("800c0008"));
            WZ_COMPARE(d, d.shownText(".notice strong"),
                       QString("The connection to the registration service failed."));
            WZ_VERIFY(d, d.shownText(".message").isNull());
            host.window()->close();
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 1);
        QCOMPARE(service.faults(), QStringList());
    }

    void timeOutThenRetry() {
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario(
            {FakeRegStep::silent(), FakeRegStep::successPage("A-1", "U-1", QString(), {})});
        service.expectPackage(runPackage());
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        writeUserData(r.data.path(), {{"TimeOut", "2"}});
        qint64 waited = 0;
        r.run([&] {
            d.step("start page");
            WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
            QElapsedTimer timer;
            timer.start();
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            d.step("silent service");
            WZ_DRIVE(d, d.waitForPage("WZTimeout.html", 10000));
            waited = timer.elapsed();
            d.step("retry");
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            finishOnSuccessPage(d, host);
        });
        WZ_RUN_ENDED_WITH(r, 0);
        QVERIFY2(waited >= 1900 && waited < 10000, qPrintable(QString::number(waited)));
        QCOMPARE(urlsOf(service), QStringList({startPageName(), startPageName()}));
        QCOMPARE(service.faults(), QStringList());
        QCOMPARE(readUserData(r.data.path()).value("assetid"), QStringLiteral("A-1"));
        // Written back in whole seconds.
        QCOMPARE(readUserData(r.data.path()).value("TimeOut"), QStringLiteral("2"));
    }

    // Going online posts once per choice, on the start page and on "Try
    // again" of the time-out and processing-error pages: each post is
    // answered by silence until the data file's time-out of 2 seconds, or
    // dropped, and only the last retry succeeds.
    void onePostPerChoice() {
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario({FakeRegStep::silent(), FakeRegStep::silent(), FakeRegStep::refuse(),
                             FakeRegStep::silent(),
                             FakeRegStep::successPage("A-1", "U-1", QString(), {})});
        service.expectPackage(runPackage());
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        writeUserData(r.data.path(), {{"TimeOut", "2"}});
        r.run([&] {
            d.step("start page");
            WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
            WZ_COMPARE(d, connectingStatus(d), QString());
            goOnlineOnce(d, service, 1, "Connecting to the registration service…");
            d.step("time-out page");
            WZ_DRIVE(d, d.waitForPage("WZTimeout.html", 10000));
            WZ_COMPARE(d, service.exchanges().size(), 1);
            WZ_COMPARE(d, connectingStatus(d), QString());
            goOnlineOnce(d, service, 2, "Connecting…");
            d.step("time-out page again");
            WZ_DRIVE(d, d.waitForPage("WZTimeout.html", 10000));
            WZ_COMPARE(d, service.exchanges().size(), 2);
            WZ_DRIVE(d, d.clickMatching(OnlineButton));
            d.step("processing-error page");
            WZ_DRIVE(d, d.waitForPage("WZProcessingError.html"));
            WZ_VERIFY(d, service.resumeListening());
            goOnlineOnce(d, service, 4, "Connecting…");
            d.step("time-out page once more");
            WZ_DRIVE(d, d.waitForPage("WZTimeout.html", 10000));
            WZ_COMPARE(d, service.exchanges().size(), 4);
            WZ_DRIVE(d, d.clickMatching(OnlineButton));
            finishOnSuccessPage(d, host);
        });
        WZ_RUN_ENDED_WITH(r, 0);
        const QString start = startPageName();
        QCOMPARE(urlsOf(service), QStringList({start, start, start, start, start}));
        QCOMPARE(service.faults(), QStringList());
    }

    void restartOrClose_data() {
        QTest::addColumn<QString>("pageType");
        QTest::addColumn<int>("expected");
        QTest::newRow("RESEND") << "RESEND" << 0;
        QTest::newRow("TIMEOUT") << "TIMEOUT" << 0;
        QTest::newRow("CLOSE") << "CLOSE" << 3;
    }
    // "RESEND" sends the wizard back to its start page at once, "TIMEOUT"
    // with the next step; the next post carries a fresh form package with
    // the last session. "CLOSE" ends the run as cancelled.
    void restartOrClose() {
        QFETCH(QString, pageType);
        QFETCH(int, expected);
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setScenario({FakeRegStep::dynamicPage("S-1", pageType),
                             FakeRegStep::successPage("A-1", "U-1", QString(), {})});
        service.expectPackage(runPackage());
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, goOnline(d));
            if (pageType == "CLOSE") {
                WZ_VERIFY(d, host.waitForEnd());
                return;
            }
            if (pageType == "TIMEOUT") {
                d.step("the page that timed out");
                WZ_VERIFY(d, d.value("session_ID") == "S-1");
                WZ_DRIVE(d, d.click("next"));
            }
            d.step("start page again");
            WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
            WZ_VERIFY(d, d.evaluate("processstage").toString() == "0");
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            finishOnSuccessPage(d, host);
        });
        WZ_RUN_ENDED_WITH(r, expected);
        const QList<FakeRegService::Exchange> exchanges = service.exchanges();
        if (pageType == "CLOSE") {
            QCOMPARE(exchanges.size(), 1);
            QCOMPARE(service.stepsLeft(), 1);
        } else {
            // The service checks the package of each post to the start
            // address, with the session_ID it handed out last.
            QCOMPARE(urlsOf(service), QStringList({startPageName(), startPageName()}));
            QCOMPARE(exchanges[1].expectedSessionId, QStringLiteral("S-1"));
            QCOMPARE(exchanges[1].fields.size(), FakeRegService::packageInputs().size());
        }
        QCOMPARE(service.faults(), QStringList());
    }
};

WZ_FLOW_MAIN(TestOnlineFlows)
#include "tst_onlineflows.moc"
