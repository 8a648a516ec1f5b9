#include "core/PortalWnd.h"

#include "core/BrowserWidget.h"
#include "core/PageHandler.h"
#include "core/PageNames.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/OutcomePages.h"

#include <QMessageBox>
#include <QUrl>

#include <initializer_list>

namespace {
// The browser's own error pages and a page script's history step.
const QString kOldErrorPage = QStringLiteral("shdoclc.dll");
const QString kNewErrorPage = QStringLiteral("ieframe.dll");
const QString kHistoryStep = QStringLiteral("history.go");
// The page security code of the browser control, for an answer over plain
// http in an exchange that runs over https.
constexpr quint32 kInsecureAnswer = 0x800C000Eu;

bool isOneOf(const QString &name, std::initializer_list<const QString *> pages) {
    for (const QString *page : pages)
        if (PageNames::same(name, *page))
            return true;
    return false;
}

// The pages the window acts on itself.
bool isReservedPage(const QString &name) {
    using namespace PageNames;
    return isOneOf(name, {&CancelPage, &QuitPage, &PrintPage, &FailurePage, &RunNowPage,
                          &CancelWithoutAskingPage});
}

// The names the handlers of the wizard's pages compare targets with.
bool isWizardPageName(const QString &name) {
    using namespace PageNames;
    return isReservedPage(name) ||
           isOneOf(name, {&RegVolPage, &CountryPage, &UserInfoPage, &ConfirmPage, &ContactPage,
                          &RegConfirmedPage, &SavedRegPage, &ConnectPage, &ConnectLivePage,
                          &PlaceHolderPage, &BackPage, &SendEmailPage, &PrintRequestFormPage,
                          &ProcessingErrorPage, &TimeoutPage});
}

// Whether handler may serve a page that comes from origin.
bool serves(const CPageHandler *handler, PageOrigin origin) {
    return origin == PageOrigin::Wizard ||
           (origin == PageOrigin::Service && handler->servesServicePages());
}

// Whether handler is to be asked about leaving its page for url. The
// handlers of the wizard's pages see the service only as the way online: a
// page name on the service's host is not one of theirs.
bool asks(const CPageHandler *handler, PageOrigin source, PageOrigin target, const QString &url) {
    if (!serves(handler, source))
        return false;
    return target != PageOrigin::Service || handler->servesServicePages() ||
           !isWizardPageName(getPageName(url));
}
} // namespace

void CPortalWnd::OnBeforeNavigate2(QString url, bool &bCancel) {
    using namespace PageNames;
    const bool servicePost = url.compare(mpInternalData->getEregURL(), Qt::CaseInsensitive) == 0;
    if (servicePost && mPostInFlight) {
        // A second click, or Enter, while the first post is on its way must
        // not register twice; the first post keeps its time-out.
        bCancel = true;
        return;
    }
    StopTimeoutMonitor();
    if (url.contains(kOldErrorPage)) {
        bCancel = true;
        done(Failed);
        return;
    }
    if (url.contains(kNewErrorPage))
        return;
    if (url.contains(kHistoryStep)) {
        // Stepping back after a failed mail hand-off or a refused form starts
        // that page afresh.
        if (mpInternalData->getEmailStatus() == 2 || mpInternalData->getValidationStatus() != 0) {
            mpInternalData->setEmailStatus(0);
            mpInternalData->setValidationStatus(0);
            mpContext->createVarInputFile();
        }
        return;
    }

    const PageOrigin source = currentOrigin();
    // A script address runs in the page that holds the link.
    const bool script = url.trimmed().startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
    const PageOrigin target = script ? source : originOf(url);
    const QString name = getPageName(url);
    if (isReservedPage(name)) {
        // Only the wizard's own pages and the service's may end or steer the run.
        if (target != PageOrigin::Web && source != PageOrigin::Web)
            handleReservedPage(name, bCancel);
        else
            resumePostTimeout();
        bCancel = true;
        return;
    }
    // Pages from elsewhere are not shown, nor is a page that one of them asks for.
    if (target == PageOrigin::Web || (source == PageOrigin::Web && target != PageOrigin::Wizard)) {
        if (target == PageOrigin::Web && mpCurrentPage && serves(mpCurrentPage, source))
            mpCurrentPage->processExternalLink(url);
        bCancel = true;
        resumePostTimeout();
        return;
    }

    // Marked before the handler is asked: its probe runs a nested loop, in
    // which the page could post again.
    if (servicePost)
        mPostInFlight = true;
    // A handler is asked only about leaving a page of its own; a page a web
    // page left behind (a redirect, a frame) asks nobody.
    if (mpCurrentPage && asks(mpCurrentPage, source, target, url)) {
        mpCurrentPage->processBeforeNavigate(url, bCancel);
        // The handler of the next page must serve where that page comes from.
        CPageHandler *current = mpCurrentPage;
        if (current && current->mpNextPage && !serves(current->mpNextPage, target)) {
            delete current->mpNextPage;
            current->mpNextPage = nullptr;
        }
        // A navigation the handler started may already have replaced it.
        mpContext->switchToNextPage(mpCurrentPage);
    }
    if (servicePost && bCancel)
        mPostInFlight = false;
    mpContext->createVarInputFile();
    // Also when the handler cancelled: a refused web navigation still times out.
    if (servicePost || !isLocalUrl(url))
        StartTimeoutMonitor();
    else if (bCancel)
        resumePostTimeout();
}

void CPortalWnd::resumePostTimeout() {
    // The refused navigation has not replaced the post: its answer may still
    // come, and without one the time-out page must.
    if (mPostInFlight)
        StartTimeoutMonitor();
}

void CPortalWnd::handleReservedPage(const QString &name, bool &bCancel) {
    using namespace PageNames;
    // Decided before the cancel box: its nested loop keeps the page running.
    bCancel = true;
    if (same(name, CancelPage)) {
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            this, tr("Pellomar", "IDS_CAPTION"),
            tr("Registration has not been completed. Are you sure you wish to cancel?",
               "IDS_VERIFYCANCEL"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            done(Cancelled);
            mClosing = true;
        } else {
            resumePostTimeout();
        }
    } else if (same(name, QuitPage)) {
        const quint32 errorNum = mpInternalData->getErrorNum();
        done(errorNum == 10 ? QuitWithError10 : errorNum == 12 ? Failed : Finished);
    } else if (same(name, PrintPage)) {
        mpBrowserWidget->print();
        resumePostTimeout();
    } else if (same(name, FailurePage)) {
        done(Failed);
    } else if (same(name, RunNowPage) || same(name, CancelWithoutAskingPage)) {
        done(Cancelled);
    }
}

void CPortalWnd::OnDocumentComplete(QString url) {
    mPostInFlight = false;
    if (!isLocalUrl(url))
        StopTimeoutMonitor();
    if (url.contains(kOldErrorPage)) {
        mpContext->loadPageWithPlaceHolder(PageNames::ConnectPage, this);
        return;
    }
    const PageOrigin origin = originOf(url);
    if (mpCurrentPage && mpCurrentPage->servesServicePages() &&
        QUrl(url).scheme() == QLatin1String("http") &&
        QUrl(mpInternalData->getEregURL()).scheme() == QLatin1String("https")) {
        // Anyone on the way could have written a plain answer: it counts as none.
        showProcessingError(kInsecureAnswer);
        return;
    }
    // Only a handler's own pages reach it: a page from elsewhere is shown
    // and nothing is read from it or written into it.
    if (mpCurrentPage && serves(mpCurrentPage, origin)) {
        mpCurrentPage->setContentController(mpBrowserWidget->createContentController());
        mpCurrentPage->processDocComplete(url);
    }
    // The page shown is the top document: a frame that finishes after it
    // (one the page adds once it has loaded) does not take its place.
    const QString top = mpBrowserWidget ? mpBrowserWidget->locationUrl() : QString();
    if (top.isEmpty() || top == url)
        mCurrentUrl = url;
    activateWindow();
}

void CPortalWnd::OnBrowserNavigateError(QString url, int Status, bool &bCancel) {
    Q_UNUSED(bCancel);
    StopTimeoutMonitor();
    mPostInFlight = false;
    if (mpInternalData->getDebugEreg())
        mpContext->writeDebugFile(
            QStringLiteral("Error %1 in CPortalWnd::OnBrowserNavigateError() from\n").arg(Status) +
            url);

    if (getPageName(mCurrentUrl) == PageNames::ConnectPage) {
        // The connection page itself failed: show it again, without a probe.
        mpContext->loadPage(PageNames::ConnectPage, this);
        installHandler(new CConnectPage);
        return;
    }
    if (mpContext->testConnectivity()) {
        showProcessingError(quint32(Status));
        return;
    }
    mpContext->loadPage(PageNames::ConnectPage, this);
    installHandler(new CConnectPage);
}

void CPortalWnd::DoConnectTimeout() {
    HandleConnectTimeout();
}

void CPortalWnd::HandleConnectTimeout() {
    StopTimeoutMonitor();
    mPostInFlight = false;
    const QString name = FindHTMLPage(mCurrentUrl);
    if (name != PageNames::ConnectPage)
        mpInternalData->setConnectFailPage(name);
    mpContext->loadPage(PageNames::TimeoutPage, this);
    installHandler(new CWZTimeoutPage);
}

QString CPortalWnd::FindHTMLPage(const QString &url) {
    using namespace PageNames;
    // Order matters: a place-holder URL names the place-holder first.
    static const QString *const table[] = {&RegVolPage,
                                           &CountryPage,
                                           &UserInfoPage,
                                           &ConfirmPage,
                                           &RegConfirmedPage,
                                           &SavedRegPage,
                                           &ConnectPage,
                                           &ConnectLivePage,
                                           &PlaceHolderPage,
                                           &QuitPage,
                                           &PrintPage,
                                           &RunNowPage,
                                           &CancelPage,
                                           &CancelWithoutAskingPage,
                                           &BackPage,
                                           &SendEmailPage,
                                           &PrintRequestFormPage,
                                           &ProcessingErrorPage,
                                           &TimeoutPage};
    for (const QString *name : table) {
        if (url.contains(*name, Qt::CaseInsensitive))
            return *name;
    }
    return url;
}

void CPortalWnd::showProcessingError(quint32 errorNum) {
    mpInternalData->setOwnErrorNum(errorNum, true);
    mpContext->loadPage(PageNames::ProcessingErrorPage, this);
    if (mpCurrentPage)
        installHandler(new CWZProcessingErrorPage);
    else
        done(Failed);
}

PageOrigin CPortalWnd::originOf(const QString &url) const {
    return pageOrigin(url, mpContext->getResourcePath(PageNames::WebDepot),
                      mpInternalData->getEregURL());
}

PageOrigin CPortalWnd::currentOrigin() const {
    return mCurrentUrl.isEmpty() ? PageOrigin::Wizard : originOf(mCurrentUrl);
}

void CPortalWnd::installHandler(CPageHandler *handler) {
    // Called after the load, so it lands on whichever handler the load's own
    // before-navigate event left current: the window's choice stays.
    if (mpCurrentPage) {
        mpCurrentPage->mpNextPage = handler;
        mpContext->switchToNextPage(mpCurrentPage);
    } else {
        handler->mpCPortalWnd = this;
        mpCurrentPage = handler;
    }
}
