// Runs that meet the network's troubles, from the host's call to its result
// code: no network at all, a proxy that asks for credentials, and a service
// whose certificate the wizard must refuse.

#include "../net/DialogWatcher.h"
#include "FakeRegService.h"
#include "FlowSupport.h"
#include "TestAuthority.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {
// Seconds of the day that a time the page shows stands for; -1 when the
// text does not match pattern (hours, minutes, seconds, then AM/PM or nothing).
int shownSecondOfDay(const QString &text, const QString &pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return -1;
    int hours = m.captured(1).toInt() % (m.captured(4).isEmpty() ? 24 : 12);
    if (m.captured(4) == QLatin1String("PM"))
        hours += 12;
    return hours * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
}
} // namespace

class TestNetworkFlows : public FlowTest {
    Q_OBJECT
public:
    using FlowTest::FlowTest;

private slots:
    // No network: going online shows the connection page; trying again
    // while still offline reloads it; "Not now" there goes back (2).
    void noNetwork() {
        goOffline();
        FlowRun r;
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            d.step("start page");
            WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
            // The start page tells the person there is no connection.
            WZ_VERIFY(d, d.shownText(".notice.warning").startsWith("No internet connection found"));
            WZ_VERIFY(d, d.evaluate("internetconnection").toString() == "n");
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            d.step("connection page");
            WZ_DRIVE(d, d.waitForPage("WZConnect.html"));
            d.step("retry while offline");
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            WZ_DRIVE(d, d.waitForPage("WZConnect.html"));
            WZ_VERIFY(d, d.pagesSeen() ==
                             QStringList({"WZRegVol.html", "WZConnect.html", "WZConnect.html"}));
            d.step("not now");
            WZ_DRIVE(d, d.clickLink("WZBack.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 2);
    }

    void retryShowsItsResult_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("startConnecting");
        QTest::addColumn<QString>("retryConnecting");
        QTest::addColumn<QString>("result");
        QTest::newRow("en_US") << "en_US"
                               << "Connecting to the registration service…"
                               << "Connecting…"
                               << "^Checked at (\\d{1,2}):(\\d\\d):(\\d\\d) ([AP]M): still no "
                                  "connection\\.$";
        QTest::newRow("de_DE") << "de_DE"
                               << "Verbindung zum Registrierungsdienst wird aufgebaut…"
                               << "Verbinden…"
                               << "^Geprüft um (\\d\\d):(\\d\\d):(\\d\\d)(): weiterhin keine "
                                  "Verbindung\\.$";
    }
    // No network: "Register online" and "Try again" say at once that the
    // wizard is connecting; the retry, still offline, reloads the
    // no-connection page, which then tells when it checked.
    void retryShowsItsResult() {
        QFETCH(QString, locale);
        QFETCH(QString, startConnecting);
        QFETCH(QString, retryConnecting);
        QFETCH(QString, result);
        goOffline();
        FlowRun r;
        configureHost(r.host, r.data.path(), locale);
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            d.step("start page");
            WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            // The page's post leaves only once this flow lets events run.
            WZ_COMPARE(d, connectingStatus(d), startConnecting);
            d.step("connection page");
            WZ_DRIVE(d, d.waitForPage("WZConnect.html"));
            WZ_COMPARE(d, d.shownText("#checkresult"), QString());
            WZ_COMPARE(d, connectingStatus(d), QString());
            d.step("retry while offline");
            const int before = QTime(0, 0).secsTo(QTime::currentTime());
            WZ_DRIVE(d, d.clickMatching("button[data-action=online]"));
            WZ_COMPARE(d, connectingStatus(d), retryConnecting);
            WZ_DRIVE(d, d.waitForPage("WZConnect.html"));
            const int after = QTime(0, 0).secsTo(QTime::currentTime());
            const int shown = shownSecondOfDay(d.shownText("#checkresult"), result);
            // Across midnight the check may have run on either side of it.
            WZ_VERIFY(d, shown >= 0 && (before <= after ? shown >= before && shown <= after
                                                        : shown >= before || shown <= after));
            WZ_COMPARE(d, connectingStatus(d), QString());
            d.step("not now");
            WZ_DRIVE(d, d.clickLink("WZBack.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 2);
    }

    // The proxy of the run asks for credentials before it opens the tunnel
    // to the service: the credentials dialog comes up, the person fills it
    // in, and the proxy sees them on the way to a successful registration.
    void proxyWithCredentials() {
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.requireProxyCredentials("wzuser", "s3cret");
        service.setScenario({FakeRegStep::dynamicPage("S-1"),
                             FakeRegStep::successPage("A-1", "U-1", QString(), {})});
        DialogWatcher dialogs;
        dialogs.onCredentials = [](QDialog *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>("IDS_UserName"), "wzuser");
            QTest::keyClicks(dialog->findChild<QLineEdit *>("IDS_Password"), "s3cret");
            dialog->accept();
        };
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, goOnline(d));
            WZ_DRIVE(d, d.click("next"));
            d.step("success page");
            WZ_DRIVE(d, d.waitForPage("WZRegConfirmed.html"));
            WZ_DRIVE(d, d.clickLink("WZQuit.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 0);
        QCOMPARE(dialogs.credentialDialogs, 1);
        QCOMPARE(dialogs.credentialTitles,
                 QStringList("Connect to 127.0.0.1:" + QString::number(service.port())));
        QCOMPARE(dialogs.stuck, 0);
        QVERIFY(service.credentials().contains("wzuser:s3cret"));
        QCOMPARE(service.exchanges().size(), 2);
        QCOMPARE(service.faults(), QStringList());
    }

    void certificateRefused_data() {
        QTest::addColumn<int>("identity");
        QTest::newRow("another name") << int(FakeRegService::Identity::WrongName);
        QTest::newRow("expired") << int(FakeRegService::Identity::Expired);
    }
    // A service whose certificate does not hold: no page of it is shown and
    // nothing reaches it; the processing-error page names the security
    // problem, and closing the window there is a failure (1).
    void certificateRefused() {
        QFETCH(int, identity);
        WZ_REQUIRE_ONLINE();
        ServiceRun r;
        FakeRegService &service = r.service;
        service.setIdentity(FakeRegService::Identity(identity));
        service.setScenario({FakeRegStep::dynamicPage("S-1")});
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, pressOnline(d));
            d.step("processing error");
            WZ_DRIVE(d, d.waitForPage("WZProcessingError.html"));
            WZ_COMPARE(d, d.pagesSeen(),
                       QStringList({"WZRegVol.html", startPageName() + " (failed)",
                                    "WZProcessingError.html"}));
            WZ_COMPARE(d, d.shownText(".code"), QString("800c000e"));
            WZ_COMPARE(d, d.shownText(".notice strong"),
                       QString("The connection to the registration service failed."));
            host.window()->close();
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 1);
        QCOMPARE(service.exchanges().size(), 0);
        QCOMPARE(service.tlsSessions(), 0);
        QCOMPARE(service.stepsLeft(), 1);
        QCOMPARE(service.faults(), QStringList());
    }
};

WZ_FLOW_MAIN(TestNetworkFlows)
#include "tst_networkflows.moc"
