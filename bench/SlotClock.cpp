#include "SlotClock.h"

#include "core/BrowserWidget.h"
#include "core/PortalWnd.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

void SlotClock::attach(CPortalWnd *window) {
    CBrowserWidget *widget = window->mpBrowserWidget;
    disconnect(widget, &CBrowserWidget::sigBeforeNavigate2, window, &CPortalWnd::OnBeforeNavigate2);
    disconnect(widget, &CBrowserWidget::sigDocumentComplete, window,
               &CPortalWnd::OnDocumentComplete);
    disconnect(widget, &CBrowserWidget::sigNavigateError, window,
               &CPortalWnd::OnBrowserNavigateError);

    connect(widget, &CBrowserWidget::sigBeforeNavigate2, this, [this] { enter(); });
    connect(widget, &CBrowserWidget::sigBeforeNavigate2, window, &CPortalWnd::OnBeforeNavigate2);
    connect(widget, &CBrowserWidget::sigBeforeNavigate2, this, [this] { leave(BeforeNavigate); });

    connect(widget, &CBrowserWidget::sigDocumentComplete, this, [this] { enter(); });
    connect(widget, &CBrowserWidget::sigDocumentComplete, window, &CPortalWnd::OnDocumentComplete);
    connect(widget, &CBrowserWidget::sigDocumentComplete, this,
            [this] { leave(DocumentComplete); });

    connect(widget, &CBrowserWidget::sigNavigateError, this, [this] { enter(); });
    connect(widget, &CBrowserWidget::sigNavigateError, window, &CPortalWnd::OnBrowserNavigateError);
    connect(widget, &CBrowserWidget::sigNavigateError, this, [this] { leave(NavigateError); });
}

void SlotClock::beginNavigation() {
    mInNavigation = true;
    mOpen = 0;
    mNavigationStart = Clock::now();
}

void SlotClock::endNavigation() {
    if (!mInNavigation)
        return;
    navigations.append(mOpen);
    navigationsWall.append(
        std::chrono::duration<double, std::milli>(Clock::now() - mNavigationStart).count());
    mInNavigation = false;
}

void SlotClock::enter() {
    if (mDepth++ == 0)
        mStart = Clock::now();
}

void SlotClock::leave(Slot slot) {
    if (--mDepth > 0)
        return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - mStart).count();
    calls[slot].append(ms);
    if (mInNavigation)
        mOpen += ms;
}

DialogCounter::DialogCounter() {
    qApp->installEventFilter(this);
}

DialogCounter::~DialogCounter() {
    qApp->removeEventFilter(this);
}

bool DialogCounter::eventFilter(QObject *watched, QEvent *event) {
    // The wizard's own window is a dialog too.
    if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched) &&
        !qobject_cast<CPortalWnd *>(watched))
        ++shown;
    return false;
}
