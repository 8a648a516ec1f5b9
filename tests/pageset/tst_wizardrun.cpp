// The whole wizard on the language folders the build assembles, in real
// QtWebKit offscreen: the runner installs the folder's translations, so the
// German run shows the German window title, the German missing-country box
// and the cancel question with Qt's German buttons, while the English run
// shows the English sources. A person's way through: Tab and Enter to the
// offline path, the mouse on "Next" without a country, typing German and
// Japanese text, cancelling. The probe sees only loopback, so nothing leaves
// the machine.

#include "LoopbackGuard.h"
#include "PageDriver.h"
#include "WizardDriver.h"

#include "api/HostAttributes.h"
#include "core/PortalWnd.h"
#include "core/Runner.h"
#include "net/ProbeEnvironment.h"
#include "platform/InternetSettings.h"

#include <QtTest>

namespace {

// What the flow saw, compared once the run has ended.
struct Seen {
    QString failure;
    QString title;
    QSize size;
    bool iconSet = false;
    QString startPage;
    QString productLanguage;
    QString focusedAfterTab;
    PageDriver::MessageBoxRecord countryBox;
    QStringList pagesAfterBox;
    QStringList typed;
    PageDriver::MessageBoxRecord cancelBox;
};

// The steps a person takes, from the start page to the confirmed cancel; the
// first that fails ends the flow with its reason in seen.failure.
bool walk(CPortalWnd *window, PageDriver &d, Seen &seen) {
    seen.title = window->windowTitle();
    seen.size = window->size();
    seen.iconSet = !window->windowIcon().isNull();
    d.attach(PageDriver::findWebView(window), window);

    d.step("start page");
    if (!d.waitForPage("WZRegVol.html"))
        return false;
    seen.startPage = d.currentPage();
    seen.productLanguage = d.value("prodlang");
    // The online button has the focus; past the offline path's reminder
    // list comes its button.
    d.pressKey(Qt::Key_Tab);
    d.pressKey(Qt::Key_Tab);
    seen.focusedAfterTab =
        d.evaluate("document.activeElement.getAttribute('href').split('?')[0]").toString();
    d.pressKey(Qt::Key_Return);

    d.step("country page without a country");
    if (!d.waitForPage("WZCountryPage.html") || !d.choose("country", "select"))
        return false;
    d.answerNextMessageBox(QMessageBox::Ok);
    if (!d.click("next") || !d.waitForMessageBox(&seen.countryBox))
        return false;
    // The box cancelled the navigation: no page comes.
    QTest::qWait(300);
    seen.pagesAfterBox = d.pagesSeen();

    d.step("customer information");
    if (!d.choose("country", "DE") || !d.click("next") || !d.waitForPage("WZUserInfo.html"))
        return false;
    for (const QString &field : {QStringLiteral("f-fname"), QStringLiteral("f-lname")}) {
        const QString text = field == QLatin1String("f-fname") ? QString::fromUtf8("Jürgen Größe")
                                                               : QString::fromUtf8("山田 たろう");
        if (!d.fill(field, text))
            return false;
        seen.typed << d.value(field);
    }

    d.step("cancel");
    d.answerNextMessageBox(QMessageBox::Yes);
    // The page gave its links the run's query.
    d.evaluate("document.querySelector('a[href^=\"WZcancel.html?\"]').click()");
    return d.waitForMessageBox(&seen.cancelBox);
}

} // namespace

class TestWizardRun : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    QByteArray mOldHome;

private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        mOldHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
        WZInternetSettings::setTestValues({{"ProxyEnable", 0}});
        // Only loopback is up: the wizard is offline at once, without a socket.
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
        });
        LoopbackGuard::clear();
    }
    void cleanupTestCase() {
        qputenv("HOME", mOldHome);
        WZInternetSettings::clearTestValues();
        WZProbeEnvironment::resetAll();
        QCOMPARE(LoopbackGuard::refusedLookups(), QStringList());
        QCOMPARE(LoopbackGuard::refusedConnects(), QStringList());
    }
    void cleanup() { PageDriver::closeLeftoverDialogs(); }

    void languageOfTheRun_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("countryBoxTitle");
        QTest::addColumn<QString>("countryBox");
        QTest::addColumn<QString>("cancelBox");
        QTest::addColumn<QString>("yes");
        QTest::newRow("German") << "de_DE"
                                << "Pellomar-Registrierung"
                                << "Morvane Pellomar"
                                << QString::fromUtf8("Bitte füllen Sie diese Pflichtfelder aus:\n\n"
                                                     "\tLand oder Region auswählen\n")
                                << QString::fromUtf8("Die Registrierung ist noch nicht "
                                                     "abgeschlossen. Möchten Sie sie wirklich "
                                                     "abbrechen?")
                                << "Ja";
        QTest::newRow("English")
            << "en_US"
            << "Pellomar"
            << "Morvane Pellomar"
            << "Please enter information in the required fields:\n\n\tSelect country\n"
            << "Registration has not been completed. Are you sure you wish to cancel?"
            << "Yes";
    }
    void languageOfTheRun() {
        QFETCH(QString, locale);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QString folder = locale;
        folder.replace('_', '-');
        CHostAttributes host;
        host.reset();
        host.mResourceLocation = QStringLiteral(WZ_BINARY_DIR "/resources/") + folder;
        host.mRegDataPath = data.path() + "/";
        host.mLocale = locale;
        host.mVoluntary = true;
        host.mReqType = 1;

        Seen seen;
        PageDriver d;
        WizardDriver wizard(60000);
        wizard.onLoaded = [&](CPortalWnd *window) {
            if (!walk(window, d, seen)) {
                seen.failure = d.lastFailure();
                window->done(77);
            }
        };
        const int code = RunAuthorizationWizard(&host);
        QVERIFY2(seen.failure.isEmpty(), qPrintable(seen.failure));
        QVERIFY(wizard.ran && !wizard.timedOut);
        QCOMPARE(d.failures(), QStringList());

        QTEST(seen.title, "title");
        QCOMPARE(seen.size, QSize(780, 650));
        QVERIFY(seen.iconSet);
        QCOMPARE(seen.startPage, QStringLiteral("WZRegVol.html"));
        QCOMPARE(seen.productLanguage, folder);
        QCOMPARE(seen.focusedAfterTab, QStringLiteral("WZCountryPage.html"));

        QTEST(seen.countryBox.title, "countryBoxTitle");
        QTEST(seen.countryBox.text, "countryBox");
        QCOMPARE(seen.countryBox.pressed, QStringLiteral("OK"));
        QCOMPARE(seen.pagesAfterBox, QStringList({"WZRegVol.html", "WZCountryPage.html"}));

        QCOMPARE(seen.typed, QStringList({QString::fromUtf8("Jürgen Größe"),
                                          QString::fromUtf8("山田 たろう")}));

        QTEST(seen.cancelBox.title, "title");
        QTEST(seen.cancelBox.text, "cancelBox");
        QTEST(seen.cancelBox.pressed, "yes");
        // Cancelled after asking.
        QCOMPARE(code, 3);
        QCOMPARE(d.pagesSeen(),
                 QStringList({"WZRegVol.html", "WZCountryPage.html", "WZUserInfo.html"}));
    }
};

QTEST_MAIN(TestWizardRun)
#include "tst_wizardrun.moc"
