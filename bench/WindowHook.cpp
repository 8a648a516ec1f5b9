#include "WindowHook.h"

#include "core/PortalWnd.h"

#include <QApplication>
#include <QTimer>

namespace {
void poll(std::function<void(CPortalWnd *)> callback) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *window = qobject_cast<CPortalWnd *>(widget);
        if (window && window->mpBrowserWidget) {
            callback(window);
            return;
        }
    }
    QTimer::singleShot(0, [callback] { poll(callback); });
}
} // namespace

void WindowHook::arm(std::function<void(CPortalWnd *)> callback) {
    QTimer::singleShot(0, [callback] { poll(callback); });
}
