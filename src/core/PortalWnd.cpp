#include "core/PortalWnd.h"

#include "core/BrowserWidget.h"
#include "core/PageHandler.h"
#include "core/PageNames.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr int kDefaultConnectTimeoutMs = 45000;
}

CPortalWnd::CPortalWnd() : QDialog(nullptr) {
    setMinimumSize(780, 650);
    // Opens at the size the pages are laid out for, not the browser's own 800 wide.
    resize(minimumSize());
    mpContext = new CWizardContext;
    mpInternalData = new CInternalData;
    mpContext->setInternalData(mpInternalData);
    mpInternalData->setContext(mpContext);

    mpLayout = new QVBoxLayout;
    mpLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(mpLayout);

    mQTimer.setSingleShot(true);
    mQTimer.setInterval(kDefaultConnectTimeoutMs);
    connect(&mQTimer, &QTimer::timeout, this, &CPortalWnd::DoConnectTimeout);
    connect(this, &QDialog::finished, this, &CPortalWnd::OnClose);

    // A customized X11 window without the title hint gets no frame at all:
    // no title, nothing to move it by and no close button.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
}

CPortalWnd::~CPortalWnd() {
    mQTimer.stop();
    delete mpLayout;
    mpLayout = nullptr;
    delete mpCurrentPage;
    mpCurrentPage = nullptr;
    if (mpBringToFrontTimer) {
        mpBringToFrontTimer->stop();
        delete mpBringToFrontTimer;
        mpBringToFrontTimer = nullptr;
    }
    // The context removes the run's temporary folder with the generated files.
    delete mpContext;
    mpContext = nullptr;
    delete mpInternalData;
    mpInternalData = nullptr;
}

void CPortalWnd::SetBrowserWidget(CBrowserWidget *widget) {
    mpBrowserWidget = widget;
    mpLayout->addWidget(widget, 0);
    setWindowTitle(tr("Pellomar", "IDS_CAPTION"));
    connect(widget, &CBrowserWidget::sigDocumentComplete, this, &CPortalWnd::OnDocumentComplete);
    connect(widget, &CBrowserWidget::sigBeforeNavigate2, this, &CPortalWnd::OnBeforeNavigate2);
    connect(widget, &CBrowserWidget::sigNavigateError, this, &CPortalWnd::OnBrowserNavigateError);
}

void CPortalWnd::StartTimeoutMonitor() {
    mQTimer.stop();
    const int interval = mpInternalData && mpInternalData->hasTimeOut()
                             ? mpInternalData->getTimeOut()
                             : kDefaultConnectTimeoutMs;
    mQTimer.start(interval);
}

void CPortalWnd::StopTimeoutMonitor() { mQTimer.stop(); }

void CPortalWnd::keyPressEvent(QKeyEvent *event) {
    // Escape must never close the wizard, and Return has no default button to press.
    if (event->key() == Qt::Key_Escape)
        return;
    QWidget::keyPressEvent(event);
}

void CPortalWnd::OnClose(int result) {
    // Closing on the processing-error page is a failure, not a plain close.
    if (result == 0 && getPageName(mCurrentUrl) == PageNames::ProcessingErrorPage &&
        originOf(mCurrentUrl) == PageOrigin::Wizard)
        setResult(Failed);
    mClosing = true;
}
