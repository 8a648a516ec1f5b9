#include "browser/WinWebBrowserControl.h"

CWinWebBrowserControl::CWinWebBrowserControl(QWidget *parent, Qt::WindowFlags flags)
    : CAxBrowserHost(parent, flags) {}

bool CWinWebBrowserControl::translateKeyEvent(int message, int keycode) const {
    if (message < WZ_WM_KEYDOWN || message > WZ_WM_KEYLAST)
        return CAxBrowserHost::translateKeyEvent(message, keycode);
    // Backspace must not step the wizard back through the browser history.
    if (keycode == WZ_VK_BACK && message == WZ_WM_KEYDOWN)
        return CAxBrowserHost::translateKeyEvent(message, keycode);
    if (keycode == WZ_VK_LEFT || keycode == WZ_VK_UP || keycode == WZ_VK_RIGHT ||
        keycode == WZ_VK_DOWN)
        return CAxBrowserHost::translateKeyEvent(message, keycode);
    // Tab, Return, letters and shortcuts all go to the page.
    return true;
}
