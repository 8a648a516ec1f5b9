/*
 * Polls every 10 ms from timers, which keep firing inside the wizard's modal loop, until a visible
 * window has a current URL, then hands it to the callback once.
 */
#include "WizardDriver.h"

#include "core/PortalWnd.h"

#include <QApplication>

WizardDriver::WizardDriver(int deadlineMs) {
    mTimer.setInterval(10);
    connect(&mTimer, &QTimer::timeout, this, &WizardDriver::poll);
    mTimer.start();
    mDeadline.setSingleShot(true);
    connect(&mDeadline, &QTimer::timeout, this, [this] {
        // With no visible window the deadline passes without effect and timedOut stays false.
        if (CPortalWnd *window = wizardWindow()) {
            timedOut = true;
            window->done(77);
        }
    });
    mDeadline.start(deadlineMs);
}

CPortalWnd *WizardDriver::wizardWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        auto *window = qobject_cast<CPortalWnd *>(w);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

void WizardDriver::poll() {
    CPortalWnd *window = wizardWindow();
    if (!window)
        return;
    if (ran || window->mCurrentUrl.isEmpty())
        return;
    // Set before the callback, which may run an event loop of its own in which poll() fires again.
    ran = true;
    if (onLoaded)
        onLoaded(window);
}
