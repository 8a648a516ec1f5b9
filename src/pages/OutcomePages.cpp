#include "pages/OutcomePages.h"

#include "core/BrowserWidget.h"
#include "core/ContentController.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "net/ProbeEnvironment.h"
#include "pages/ServerPages.h"
#include "pages/StartPages.h"

#include <QLocale>
#include <QObject>

namespace {
// The time of day as the locale writes it in full, seconds included (two
// checks within a minute must read differently), without the time zone.
QString timeWithSeconds(const QLocale &locale, const QTime &time) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    if (format.endsWith(QLatin1String(" t")))
        format.chop(2);
    return locale.toString(time, format);
}
} // namespace

void CConnectPage::processDocComplete(QString) {
    // This page answers a failed connection; a time-out must not replace it.
    mpCPortalWnd->StopTimeoutMonitor();
    if (mCheckedAt.isNull())
        return;
    const QLocale locale(mpCPortalWnd->mpContext->getLocale());
    const QString text = QObject::tr("Checked at %1: still no connection.", "IDS_STILLNOCONNECTION")
                             .arg(timeWithSeconds(locale, mCheckedAt));
    mpContentController->setInnerHTML(QStringLiteral("checkresult"), text.toHtmlEscaped());
}

void CConnectPage::processBeforeNavigate(QString url, bool &cancel) {
    using namespace PageNames;
    cancel = false;
    if (isOnlineUrl(url)) {
        // The customer asked to try again: a real check, not the answer the
        // probe keeps for 30 seconds after a failure.
        if (!mpCPortalWnd->mpContext->retestConnectivity()) {
            // Still offline: the user stays on this page.
            mCheckedAt = WZProbeEnvironment::now().timeOfDay;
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
