#include "pages/OutcomePages.h"

#include "core/BrowserWidget.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "pages/ServerPages.h"
#include "pages/StartPages.h"

void CConnectPage::processDocComplete(QString) {
    // This page answers a failed connection; a time-out must not replace it.
    mpCPortalWnd->StopTimeoutMonitor();
}

void CConnectPage::processBeforeNavigate(QString url, bool &cancel) {
    using namespace PageNames;
    cancel = false;
    if (isOnlineUrl(url)) {
        if (!mpCPortalWnd->mpContext->testConnectivity()) {
            // Still offline: the user stays on this page.
            cancel = true;
            mpCPortalWnd->mpBrowserWidget->refresh();
            return;
        }
        mpCPortalWnd->StartTimeoutMonitor();
        mpNextPage = new CDynamicPage;
        return;
    }
    const QString page = getPageName(url);
    if (same(page, CountryPage)) {
        mpNextPage = new CCountryPage;
    } else if (same(page, RegVolPage)) {
        mpNextPage = new CBeginVoluntaryPage;
    } else if (same(page, BackPage)) {
        cancel = true;
        mpCPortalWnd->done(CPortalWnd::Back);
    }
}

void CWZRegConfirmedPage::processDocComplete(QString) {
    CWizardContext *context = mpCPortalWnd->mpContext;
    context->createRegInfoFile();
    context->createRegEmailFile();
}

void CWZRegConfirmedPage::processBeforeNavigate(QString url, bool &) {
    if (isOnlineUrl(url))
        mpNextPage = new CDynamicPage;
}

void CWZProcessingErrorPage::processDocComplete(QString) {}

void CWZProcessingErrorPage::processBeforeNavigate(QString url, bool &cancel) {
    cancel = false;
    if (isOnlineUrl(url))
        mpNextPage = new CDynamicPage;
    else if (PageNames::same(getPageName(url), PageNames::CountryPage))
        mpNextPage = new CCountryPage;
}

void CWZTimeoutPage::processDocComplete(QString) {}

void CWZTimeoutPage::processBeforeNavigate(QString url, bool &cancel) {
    cancel = false;
    if (isLocalUrl(url)) {
        if (PageNames::same(getPageName(url), PageNames::CountryPage))
            mpNextPage = new CCountryPage;
    } else {
        mpNextPage = new CDynamicPage;
    }
}
