#include "core/PortalWnd.h"

#include "platform/ForegroundWindow.h"

namespace {
constexpr int kBringToFrontIntervalMs = 100;
}

void CPortalWnd::StartBringToFrontTimer() {
    mpBringToFrontTimer = new QTimer(this);
    connect(mpBringToFrontTimer, &QTimer::timeout, this, &CPortalWnd::bringWndToFrontTimerCallback);
    mpBringToFrontTimer->start(kBringToFrontIntervalMs);
}

void CPortalWnd::bringWndToFrontTimerCallback() {
    if (mClosing) {
        if (mpBringToFrontTimer)
            mpBringToFrontTimer->stop();
        return;
    }
    // The wizard has no parent window, so while the host's own window is in
    // front it would hide the wizard; once the user went elsewhere, stay put.
    const CPlatformForeground &foreground = CPlatformForeground::instance();
    int pid = 0;
    if (foreground.foregroundWindowProcess(pid) && pid == mParentPid)
        foreground.bringToFront(this);
}
