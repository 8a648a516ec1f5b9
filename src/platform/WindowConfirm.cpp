#include "platform/WindowConfirm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// A title buffer holds 259 units and its terminator.
constexpr int MaxTitleLength = 259;

} // namespace

void wzConfirmWindowByTitle(const QString &title) {
    // A longer title could only be matched by its first 259 units, that is
    // perhaps another window's: confirm nothing rather than the wrong prompt.
    if (title.size() > MaxTitleLength)
        return;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;

    QWidget *window = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && w->windowTitle() == title) {
            window = w;
            break;
        }
    }
    if (!window)
        return;

    QAbstractButton *yes = nullptr;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (b->text() == QLatin1String("&Yes")) {
            yes = b;
            break;
        }
    }
    if (!yes)
        return;

    window->raise();
    window->activateWindow();
    yes->setFocus(Qt::OtherFocusReason);
    // Queued like real keyboard input; no key-up follows.
    QCoreApplication::postEvent(
        yes, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
}
