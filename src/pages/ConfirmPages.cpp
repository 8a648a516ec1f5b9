#include "pages/ConfirmPages.h"

#include "BuildSettings.h"
#include "core/BrowserWidget.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/PageForm.h"
#include "pages/UserInfoPage.h"
#include "platform/SystemBrowser.h"

#include <QDir>
#include <QObject>
#include <QUrl>

namespace {
// The e-mail status values the pages' script reads.
constexpr int MailNone = 0;
constexpr int MailSent = 1;
constexpr int MailFailed = 2;
} // namespace

void CConfirmInfoPage::processDocComplete(QString) {
    // Saved on every load, also on the way back from the contact page.
    mpCPortalWnd->mpInternalData->saveRegData();
}

void CConfirmInfoPage::processBeforeNavigate(QString url, bool &cancel) {
    using namespace PageNames;
    CInternalData *data = mpCPortalWnd->mpInternalData;
    const QString page = getPageName(url);

    if (same(page, UserInfoPage)) {
        data->setAuthReturnPage(ConfirmPage);
        mpCPortalWnd->mpContext->createRegEmailFile();
        mpNextPage = new CUserInfoPage;
    }
    if (same(page, SendEmailPage)) {
        cancel = true;
        sendRegistrationMail();
    }
    if (same(page, ContactPage))
        mpNextPage = new CContactMorvanePage;
    // A failure the user has seen is forgotten once the page is left.
    if (!same(page, SendEmailPage) && data->getEmailStatus() == MailFailed)
        data->setEmailStatus(MailNone);
}

void CConfirmInfoPage::sendRegistrationMail() {
    CInternalData *data = mpCPortalWnd->mpInternalData;
    CWizardContext *context = mpCPortalWnd->mpContext;
    CBrowserWidget *browser = mpCPortalWnd->mpBrowserWidget;

    // The page names the maker's address for the chosen country; it wins
    // over what the country page stored.
    const QString recipient =
        CPageForm(mpContentController).value(QStringLiteral("formEmailData"));
    data->setEmailRecipient(recipient);
    const QString subject = QStringLiteral("%1 %2").arg(
        context->getProductName(), QObject::tr("Registration", "IDS_REGEMAILSUBJECT"));
    const QString attachment = data->getDataFolder() + context->getRegEmailFileName();

    const int result =
        browser->sendMail(data->getEmailRecipient(), subject, QStringLiteral(" "), attachment);
    if (result == 0) {
        data->setEmailStatus(MailSent);
    } else {
        data->setEmailStatus(MailFailed);
        browser->refresh();
    }
    context->createVarInputFile();
}

void CContactMorvanePage::processDocComplete(QString) {
    CWizardContext *context = mpCPortalWnd->mpContext;
    context->createRegInfoFile();
    context->createRegEmailFile();
}

bool CContactMorvanePage::openRegistrationSite(const QString &url) {
    const QString regSite = QString::fromUtf8(BuildSettings::RegSiteUrl);
    if (!PageNames::same(url, regSite))
        return false;
    // The address as configured, whatever case the page wrote it in.
    wzOpenInSystemBrowser(QUrl(regSite));
    return true;
}

void CContactMorvanePage::processExternalLink(QString url) { openRegistrationSite(url); }

void CContactMorvanePage::processBeforeNavigate(QString url, bool &cancel) {
    using namespace PageNames;
    if (openRegistrationSite(url)) {
        cancel = true;
        return;
    }
    const QString page = getPageName(url);
    if (same(page, PrintRequestFormPage)) {
        cancel = true;
        // The page written when this page loaded. Encoded as a file URL, so a
        // folder name holding "#" or "?" still names that file, and made
        // absolute: the host may name its data folder relative to its own.
        wzOpenInSystemBrowser(QUrl::fromLocalFile(
            QDir().absoluteFilePath(mpCPortalWnd->mpInternalData->getDataFolder() +
                                    mpCPortalWnd->mpContext->getRegInfoFileName())));
        return;
    }
    if (same(page, ConfirmPage))
        mpNextPage = new CConfirmInfoPage;
}
