// Pages of the wizard's names that come from elsewhere, through the window's
// routing with the real handlers: only the wizard's own files (and, for the
// reserved pages, the service's pages) fill in or store the record, choose a
// mail recipient, end the run or write the printable page.
#include <QtTest>

#include "BuildSettings.h"
#include "HandlerHarness.h"
#include "UserInfoFixture.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/ConfirmPages.h"
#include "pages/OutcomePages.h"
#include "pages/ServerPages.h"
#include "pages/StartPages.h"

#include <QDir>
#include <QSignalSpy>
#include <QUrl>

namespace {

// Where the page of the row lives.
QString pageAt(const HandlerHarness &h, const QString &where, const QString &name) {
    const QString host = QString::fromUtf8(BuildSettings::RegHost);
    if (where == "local file")
        return h.localUrl(name);
    if (where == "file outside the resource folder") {
        const QString folder = h.resources.path() + QStringLiteral("/outside/Webdepot/");
        QDir().mkpath(folder);
        return QUrl::fromLocalFile(folder + name).toString(QUrl::FullyEncoded);
    }
    if (where == "registration host over https")
        return QStringLiteral("https://") + host + QStringLiteral("/prodreg/") + name;
    if (where == "registration host over http")
        return QStringLiteral("http://") + host + QStringLiteral("/prodreg/") + name;
    return QStringLiteral("https://third-party.example/prodreg/") + name;
}

// The customer's record as an earlier run left it.
void fillRecord(CInternalData *data) {
    data->setCountry("DE");
    data->setFName("Anna");
    data->setLName("Berg");
    data->setEmail("anna.berg@example.de");
}

// The country page, a country chosen.
void countryPage(FakePage &page) {
    page.addSelect("WZForm", "country",
                   {{"select", "Select"}, {"US", "United States"}, {"DE", "Germany"}});
    page.addGroup("WZForm", "customertype", {"i", "c"});
    page.check("WZForm", "customertype", {"c"});
    setSelected(page, "country", 1);
}

} // namespace

class TestPagesFromElsewhere : public QObject {
    Q_OBJECT
private slots:
    void nothingHappensForAPageFromElsewhere_data();
    void nothingHappensForAPageFromElsewhere();
    void makersSiteStillOpensOutside_data();
    void makersSiteStillOpensOutside();
    void plainAnswerOfASecureExchangeFails_data();
    void plainAnswerOfASecureExchangeFails();
};

void TestPagesFromElsewhere::nothingHappensForAPageFromElsewhere_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("happens");
    // What each page would do: the country and customer pages fill in the
    // record ("WZUserInfo.html/leave" takes the page's own values into it),
    // the confirmation page stores it, the send-mail page chooses the
    // recipient, the quit page ends the run, the contact page writes the
    // printable page.
    const QStringList pages = {"WZCountryPage.html",   "WZUserInfo.html",  "WZUserInfo.html/leave",
                               "WZConfirm.html",       "WZSendEmail.html", "WZQuit.html",
                               "WZContactMorvane.html"};
    const QStringList places = {"local file", "file outside the resource folder",
                                "registration host over https", "registration host over http",
                                "other host"};
    for (const QString &page : pages) {
        for (const QString &where : places) {
            // A reserved page acts for the service's pages too.
            const bool happens = where == "local file" ||
                                 (page == "WZQuit.html" && where == "registration host over https");
            QTest::addRow("%s from %s", qPrintable(page), qPrintable(where))
                << page << where << happens;
        }
    }
}

void TestPagesFromElsewhere::nothingHappensForAPageFromElsewhere() {
    QFETCH(QString, page);
    QFETCH(QString, where);
    QFETCH(bool, happens);
    HandlerHarness h;
    h.browser->raiseBeforeNavigate = true;
    h.browser->autoComplete = true;
    fillRecord(h.data());
    QSignalSpy finished(h.window.data(), &QDialog::finished);
    const auto go = [&h](const QString &url) { h.browser->navigate(url); };

    bool happened = false;
    if (page == "WZCountryPage.html") {
        h.install<CBeginVoluntaryPage>();
        h.window->mCurrentUrl = h.localUrl(PageNames::RegVolPage);
        h.page->addSelect("WZForm", "country", {{"select", "Select"}, {"DE", "Germany"}});
        go(pageAt(h, where, page));
        happened = h.page->selected("WZForm", "country") == "DE";
    } else if (page.startsWith("WZUserInfo.html")) {
        h.install<CCountryPage>();
        h.window->mCurrentUrl = h.localUrl(PageNames::CountryPage);
        countryPage(*h.page);
        go(pageAt(h, where, PageNames::UserInfoPage));
        if (page == "WZUserInfo.html") {
            happened = h.page->values.value("WZForm/fname") == "Anna";
        } else {
            // The page sends its own values on to the confirmation page.
            prepare(h, "US", true, {{"fname", "Mallory"}});
            go(pageAt(h, where, PageNames::ConfirmPage));
            happened = h.data()->getFName() == "Mallory";
        }
    } else if (page == "WZConfirm.html") {
        h.install<CContactMorvanePage>();
        h.window->mCurrentUrl = h.localUrl(PageNames::ContactPage);
        go(pageAt(h, where, page));
        happened = QFile::exists(h.dataFilePath());
    } else if (page == "WZSendEmail.html") {
        h.install<CConfirmInfoPage>();
        h.window->mCurrentUrl = h.localUrl(PageNames::ConfirmPage);
        h.page->values["WZForm/formEmailData"] = "registration@morvane.com";
        go(pageAt(h, where, page));
        happened = !h.browser->mails.isEmpty() || !h.data()->getEmailRecipient().isEmpty();
    } else if (page == "WZQuit.html") {
        h.install<CWZRegConfirmedPage>();
        h.window->mCurrentUrl = h.localUrl(PageNames::RegConfirmedPage);
        go(pageAt(h, where, page));
        happened = !finished.isEmpty();
        if (happened)
            QCOMPARE(finished.first().first().toInt(), int(CPortalWnd::Finished));
    } else if (page == "WZContactMorvane.html") {
        h.install<CConfirmInfoPage>();
        h.window->mCurrentUrl = h.localUrl(PageNames::ConfirmPage);
        go(pageAt(h, where, page));
        happened = QFile::exists(h.regInfoPath());
    }
    QCOMPARE(happened, happens);
    // Nothing from elsewhere ends the run, and nothing asks the user.
    if (page != "WZQuit.html")
        QCOMPARE(finished.count(), 0);
    QCOMPARE(h.messageBoxes, QStringList());
}

void TestPagesFromElsewhere::makersSiteStillOpensOutside_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    const QString site = QString::fromUtf8(BuildSettings::RegSiteUrl);
    QTest::newRow("the maker's site") << site << true;
    QTest::newRow("the maker's site in capitals") << site.toUpper() << true;
    QTest::newRow("another page of the site") << site + "/more" << false;
}

// The contact page's link to the maker's site, a page from elsewhere, goes
// to the system browser; any other web page is refused; either way the
// wizard stays on its page.
void TestPagesFromElsewhere::makersSiteStillOpensOutside() {
    QFETCH(QString, url);
    QFETCH(bool, opened);
    HandlerHarness h;
    h.browser->raiseBeforeNavigate = true;
    h.install<CContactMorvanePage>();
    h.window->mCurrentUrl = h.localUrl(PageNames::ContactPage);
    h.browser->navigate(url);
    QCOMPARE(h.browser->cancelled, QStringList{url});
    QCOMPARE(h.systemBrowser.urls,
             opened ? QList<QUrl>{QUrl(QString::fromUtf8(BuildSettings::RegSiteUrl))}
                    : QList<QUrl>{});
    QCOMPARE(handlerClass(h.window->mpCurrentPage), QStringLiteral("CContactMorvanePage"));
}

void TestPagesFromElsewhere::plainAnswerOfASecureExchangeFails_data() {
    QTest::addColumn<QString>("service"); // the record's service address
    QTest::addColumn<QString>("answer");  // where the answer came from
    QTest::addColumn<bool>("accepted");
    const QString host = QString::fromUtf8(BuildSettings::RegHost);
    const QString https = "https://" + host + "/prodreg/pellomar/beginPellomar.action";
    const QString http = "http://" + host + "/prodreg/pellomar/beginPellomar.action";
    QTest::newRow("https exchange, https answer")
        << https << "https://" + host + "/prodreg/final.action" << true;
    QTest::newRow("https exchange, answer redirected to http")
        << https << "http://" + host + "/prodreg/final.action" << false;
    QTest::newRow("https exchange, answer from another host over http")
        << https << "http://third-party.example/final.action" << false;
    QTest::newRow("http exchange, http answer")
        << http << "http://" + host + "/prodreg/final.action" << true;
}

// The service's success answer, arriving without a before-navigate event of
// its own (as a server's redirect does).
void TestPagesFromElsewhere::plainAnswerOfASecureExchangeFails() {
    QFETCH(QString, service);
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    HandlerHarness h;
    h.browser->raiseBeforeNavigate = true;
    h.data()->setEregURL(service);
    h.data()->setPageType(0);
    h.install<CDynamicPage>();
    h.window->mCurrentUrl = service;
    h.page->elements << "eRegForm";
    h.page->values["eRegForm/dynamic"] = "FALSE";
    h.page->values["eRegForm/error"] = "0";
    h.page->values["eRegForm/assetid"] = "A-1";

    h.browser->complete(answer);

    QCOMPARE(h.navigatedPages(),
             QStringList{accepted ? PageNames::RegConfirmedPage : PageNames::ProcessingErrorPage});
    QCOMPARE(QFile::exists(h.dataFilePath()), accepted);
    QCOMPARE(h.data()->getAssetId(), accepted ? QStringLiteral("A-1") : QString());
    // The browser control's code for a security problem, as the page shows it.
    QCOMPARE(quint32(h.data()->getErrorNum()), accepted ? 0u : 0x800C000Eu);
    QCOMPARE(handlerClass(h.window->mpCurrentPage), accepted
                                                        ? QStringLiteral("CWZRegConfirmedPage")
                                                        : QStringLiteral("CWZProcessingErrorPage"));
}

QTEST_MAIN(TestPagesFromElsewhere)
#include "tst_pagesfromelsewhere.moc"
