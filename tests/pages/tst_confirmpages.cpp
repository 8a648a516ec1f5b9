#include <QtTest>

#include "BuildSettings.h"
#include "FakeDesktopTools.h"
#include "HandlerHarness.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/ConfirmPages.h"

#include <QDesktopServices>

namespace {
QString fileText(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

const QString RegSite = QString::fromUtf8(BuildSettings::RegSiteUrl);
} // namespace

class TestConfirmPages : public QObject {
    Q_OBJECT
private slots:
    void confirmLoadSavesTheRecord();
    void confirmNavigation_data();
    void confirmNavigation();
    void mailIsBuiltFromThePage_data();
    void mailIsBuiltFromThePage();
    void failedMailSurvivesOnlyUntilThePageIsLeft();
    void contactLoadWritesBothDocuments();
    void contactNavigation_data();
    void contactNavigation();
    void printRequestOpensThePageWrittenOnLoad();
    void printRequestInAFolderWithUrlCharacters();
    void printRequestInARelativeDataFolder();
    void withoutDesktopServicesXdgOpenOpensThem_data();
    void withoutDesktopServicesXdgOpenOpensThem();
};

void TestConfirmPages::confirmLoadSavesTheRecord() {
    HandlerHarness h;
    auto *page = h.install<CConfirmInfoPage>();
    h.data()->setFName(QStringLiteral("Anna"));
    page->processDocComplete(QStringLiteral("about:blank"));
    QVERIFY(fileText(h.dataFilePath()).contains(QLatin1String("fname=Anna")));

    // Every load saves again, whatever the URL.
    h.data()->setFName(QStringLiteral("Berta"));
    page->processDocComplete(h.localUrl(PageNames::ConfirmPage));
    QVERIFY(fileText(h.dataFilePath()).contains(QLatin1String("fname=Berta")));
    QVERIFY(h.browser->navigations.isEmpty());
}

void TestConfirmPages::confirmNavigation_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("statusBefore");
    QTest::addColumn<int>("mailResult");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("statusAfter");
    QTest::addColumn<int>("mails");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<QString>("returnPage");

    const QString none;
    // Edit step: return page set, e-mail document written, customer page next.
    QTest::newRow("edit") << "WZUserInfo.html" << 0 << 0 << false << "CUserInfoPage" << 0 << 0 << 0
                          << "WZConfirm.html";
    QTest::newRow("edit keeps a sent mail") << "WZUserInfo.html" << 1 << 0 << false
                                            << "CUserInfoPage" << 1 << 0 << 0 << "WZConfirm.html";
    QTest::newRow("edit forgets a failed mail")
        << "WZUserInfo.html" << 2 << 0 << false << "CUserInfoPage" << 0 << 0 << 0
        << "WZConfirm.html";
    QTest::newRow("edit in other case") << "wzuserinfo.html" << 0 << 0 << false << "CUserInfoPage"
                                        << 0 << 0 << 0 << "WZConfirm.html";
    QTest::newRow("contact") << "WZContactMorvane.html" << 0 << 0 << false << "CContactMorvanePage"
                             << 0 << 0 << 0 << none;
    QTest::newRow("contact forgets a failed mail") << "WZCONTACTMORVANE.html" << 2 << 0 << false
                                                   << "CContactMorvanePage" << 0 << 0 << 0 << none;
    QTest::newRow("mail accepted")
        << "WZSendEmail.html" << 0 << 0 << true << "null" << 1 << 1 << 0 << none;
    QTest::newRow("mail abandoned")
        << "WZSendEmail.html" << 0 << 1 << true << "null" << 2 << 1 << 1 << none;
    QTest::newRow("mail failed") << "wzsendemail.html" << 1 << 2 << true << "null" << 2 << 1 << 1
                                 << none;
    QTest::newRow("mail again after a failure, accepted")
        << "WZSendEmail.html" << 2 << 0 << true << "null" << 1 << 1 << 0 << none;
    QTest::newRow("mail again after a failure, failed")
        << "WZSendEmail.html" << 2 << 3 << true << "null" << 2 << 1 << 1 << none;
    QTest::newRow("other page forgets a failed mail")
        << "WZRegVol.html" << 2 << 0 << false << "null" << 0 << 0 << 0 << none;
    QTest::newRow("other page keeps a sent mail")
        << "WZRegVol.html" << 1 << 0 << false << "null" << 1 << 0 << 0 << none;
    QTest::newRow("web page forgets a failed mail")
        << "https://www.example.org/x" << 2 << 0 << false << "null" << 0 << 0 << 0 << none;
}

void TestConfirmPages::confirmNavigation() {
    QFETCH(QString, target);
    QFETCH(int, statusBefore);
    QFETCH(int, mailResult);
    QFETCH(bool, cancel);
    QFETCH(QString, next);
    QFETCH(int, statusAfter);
    QFETCH(int, mails);
    QFETCH(int, refreshes);
    QFETCH(QString, returnPage);

    HandlerHarness h;
    auto *page = h.install<CConfirmInfoPage>();
    h.data()->setEmailStatus(statusBefore);
    h.browser->mailResult = mailResult;
    const QString url = target.startsWith(QLatin1String("https:")) ? target : h.localUrl(target);

    bool cancelled = false;
    page->processBeforeNavigate(url, cancelled);

    QCOMPARE(cancelled, cancel);
    QCOMPARE(takeNextPage(page), next);
    QCOMPARE(h.data()->getEmailStatus(), statusAfter);
    QCOMPARE(h.browser->mails.size(), mails);
    QCOMPARE(h.browser->refreshCount, refreshes);
    QCOMPARE(h.data()->getAuthReturnPage(), returnPage);
    QCOMPARE(QFile::exists(h.regEmailPath()), !returnPage.isEmpty());
    // A hand-off rewrites the script, which then carries the new status.
    QCOMPARE(h.scriptValue(QStringLiteral("emailstatus")),
             mails ? QString::number(statusAfter) : QString());
    QVERIFY(h.browser->navigations.isEmpty());
}

void TestConfirmPages::mailIsBuiltFromThePage_data() {
    QTest::addColumn<bool>("fieldPresent");
    QTest::addColumn<QString>("field");
    QTest::newRow("address of the page") << true << "register.de@morvane.com";
    QTest::newRow("empty field") << true << "";
    QTest::newRow("no field") << false << "";
}

void TestConfirmPages::mailIsBuiltFromThePage() {
    QFETCH(bool, fieldPresent);
    QFETCH(QString, field);

    HandlerHarness h;
    auto *page = h.install<CConfirmInfoPage>();
    // What the country page stored must not be used.
    h.data()->setFormEmailData(QStringLiteral("register.us@morvane.com"));
    h.data()->setEmailRecipient(QStringLiteral("old@morvane.com"));
    if (fieldPresent)
        h.page->values.insert(QStringLiteral("WZForm/formEmailData"), field);

    bool cancel = false;
    page->processBeforeNavigate(h.localUrl(PageNames::SendEmailPage), cancel);

    QCOMPARE(h.browser->mails.size(), 1);
    const FakeBrowserWidget::Mail mail = h.browser->mails.first();
    QCOMPARE(mail.recipient, field);
    QCOMPARE(h.data()->getEmailRecipient(), field);
    QCOMPARE(mail.subject, QStringLiteral("Pellomar 5 Registration"));
    QCOMPARE(mail.body, QStringLiteral(" "));
    QCOMPARE(mail.attachment, QDir::toNativeSeparators(h.dataFolder.path()) + QDir::separator() +
                                  QStringLiteral("PM5en_USRegEmail.xml"));
}

void TestConfirmPages::failedMailSurvivesOnlyUntilThePageIsLeft() {
    HandlerHarness h;
    auto *page = h.install<CConfirmInfoPage>();
    h.browser->mailResult = 1;
    bool cancel = false;
    page->processBeforeNavigate(h.localUrl(PageNames::SendEmailPage), cancel);
    QCOMPARE(h.data()->getEmailStatus(), 2);
    // The reload brings no before-navigate event; the new load saves as always.
    page->processDocComplete(h.localUrl(PageNames::ConfirmPage));
    QCOMPARE(h.data()->getEmailStatus(), 2);

    cancel = false;
    page->processBeforeNavigate(h.localUrl(PageNames::ContactPage), cancel);
    QCOMPARE(takeNextPage(page), QStringLiteral("CContactMorvanePage"));
    QCOMPARE(h.data()->getEmailStatus(), 0);
    QVERIFY(!cancel);
}

void TestConfirmPages::contactLoadWritesBothDocuments() {
    HandlerHarness h;
    auto *page = h.install<CContactMorvanePage>();
    h.data()->setFName(QStringLiteral("Anna"));
    page->processDocComplete(QStringLiteral("about:blank"));
    QVERIFY(QFile::exists(h.regInfoPath()));
    QVERIFY(fileText(h.regEmailPath()).contains(QLatin1String("Anna")));
    QVERIFY(h.browser->navigations.isEmpty());
}

void TestConfirmPages::contactNavigation_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("next");

    QTest::newRow("registration site") << RegSite << true << RegSite << "null";
    QTest::newRow("registration site in capitals")
        << RegSite.toUpper() << true << RegSite << "null";
    QTest::newRow("registration site with a trailing slash")
        << RegSite + QLatin1Char('/') << false << ""
        << "null";
    QTest::newRow("registration site with a path") << RegSite + QStringLiteral("/de") << false << ""
                                                   << "null";
    QTest::newRow("printable page") << "WZPrintRequestForm.html" << true << "print"
                                    << "null";
    QTest::newRow("printable page in other case") << "wzprintrequestform.html" << true << "print"
                                                  << "null";
    QTest::newRow("back to the confirmation page") << "WZConfirm.html" << false << ""
                                                   << "CConfirmInfoPage";
    QTest::newRow("other page") << "WZRegVol.html" << false << ""
                                << "null";
}

void TestConfirmPages::contactNavigation() {
    QFETCH(QString, target);
    QFETCH(bool, cancel);
    QFETCH(QString, opened);
    QFETCH(QString, next);

    HandlerHarness h;
    auto *page = h.install<CContactMorvanePage>();
    const QString url = target.contains(QLatin1String("://")) ? target : h.localUrl(target);
    const QUrl printable =
        QUrl::fromLocalFile(h.data()->getDataFolder() + QStringLiteral("PM5en_USRegInfo.html"));

    bool cancelled = false;
    page->processBeforeNavigate(url, cancelled);

    QCOMPARE(cancelled, cancel);
    QCOMPARE(takeNextPage(page), next);
    QList<QUrl> expected;
    if (opened == QLatin1String("print"))
        expected.append(printable);
    else if (!opened.isEmpty())
        expected.append(QUrl(opened));
    QCOMPARE(h.systemBrowser.urls, expected);
    QVERIFY(h.browser->navigations.isEmpty());
}

void TestConfirmPages::printRequestOpensThePageWrittenOnLoad() {
    HandlerHarness h;
    auto *page = h.install<CContactMorvanePage>();
    page->processDocComplete(h.localUrl(PageNames::ContactPage));
    QVERIFY(QFile::remove(h.regInfoPath()));

    bool cancel = false;
    page->processBeforeNavigate(h.localUrl(PageNames::PrintRequestFormPage), cancel);
    QVERIFY(cancel);
    QCOMPARE(h.systemBrowser.urls.size(), 1);
    // Not written again when asked for.
    QVERIFY(!QFile::exists(h.regInfoPath()));
    QCOMPARE(QFileInfo(h.systemBrowser.urls.first().toLocalFile()).absoluteFilePath(),
             QFileInfo(h.regInfoPath()).absoluteFilePath());
}

void TestConfirmPages::printRequestInAFolderWithUrlCharacters() {
    HandlerHarness h;
    const QString folder = h.dataFolder.path() + QStringLiteral("/Reg #1? 50%/");
    QVERIFY(QDir().mkpath(folder));
    h.data()->setDataFolder(folder);
    auto *page = h.install<CContactMorvanePage>();
    page->processDocComplete(h.localUrl(PageNames::ContactPage));

    bool cancel = false;
    page->processBeforeNavigate(h.localUrl(PageNames::PrintRequestFormPage), cancel);
    QCOMPARE(h.systemBrowser.urls.size(), 1);
    const QString opened = h.systemBrowser.urls.first().toLocalFile();
    QCOMPARE(opened, h.data()->getDataFolder() + QStringLiteral("PM5en_USRegInfo.html"));
    QVERIFY(QFile::exists(opened));
}

// A host may name its data folder relative to its working folder; the
// system browser, started elsewhere, is given the absolute file.
void TestConfirmPages::printRequestInARelativeDataFolder() {
    HandlerHarness h;
    QVERIFY(QDir().mkpath(h.dataFolder.filePath("rel")));
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(h.dataFolder.path()));
    h.data()->setDataFolder(QStringLiteral("rel/"));
    auto *page = h.install<CContactMorvanePage>();
    page->processDocComplete(h.localUrl(PageNames::ContactPage));
    bool cancel = false;
    page->processBeforeNavigate(h.localUrl(PageNames::PrintRequestFormPage), cancel);
    QDir::setCurrent(oldCurrent);

    QCOMPARE(h.systemBrowser.urls.size(), 1);
    QCOMPARE(h.systemBrowser.urls.first().toString(QUrl::FullyEncoded),
             "file://" + h.dataFolder.path() + "/rel/PM5en_USRegInfo.html");
    QVERIFY(QFile::exists(h.systemBrowser.urls.first().toLocalFile()));
}

void TestConfirmPages::withoutDesktopServicesXdgOpenOpensThem_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("printable");
    QTest::newRow("printable page") << PageNames::PrintRequestFormPage << true;
    QTest::newRow("registration site") << RegSite << false;
}

// The offscreen platform has no desktop services, like a host on eglfs or
// VNC: there the desktop's xdg-open is what opens both.
void TestConfirmPages::withoutDesktopServicesXdgOpenOpensThem() {
    QFETCH(QString, target);
    QFETCH(bool, printable);
    FakeDesktopTools tools;
    HandlerHarness h;
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    auto *page = h.install<CContactMorvanePage>();
    page->processDocComplete(h.localUrl(PageNames::ContactPage));
    bool cancel = false;
    page->processBeforeNavigate(printable ? h.localUrl(target) : target, cancel);
    QVERIFY(cancel);
    QVERIFY(tools.waitForCalls("xdg-open", 1));
    const QUrl expected = printable ? QUrl::fromLocalFile(h.regInfoPath()) : QUrl(RegSite);
    QCOMPARE(tools.calls("xdg-open")[0].arguments,
             QStringList(expected.toString(QUrl::FullyEncoded)));
}

QTEST_MAIN(TestConfirmPages)
#include "tst_confirmpages.moc"
