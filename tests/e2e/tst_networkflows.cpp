// Runs that meet the network's troubles, from the host's call to its result
// code: no network at all, a proxy that asks for credentials, and a service
// whose certificate the wizard must refuse.

#include "../net/DialogWatcher.h"
#include "FakeRegService.h"
#include "FlowSupport.h"
#include "TestAuthority.h"

#include <QLineEdit>
#include <QtTest>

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
