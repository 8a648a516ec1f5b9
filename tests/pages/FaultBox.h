#pragma once

#include "HandlerHarness.h"

// Every message box shown so far, each as "icon|buttons|title|text", so a
// test compares kind and words of a box in one go.
inline QStringList shownBoxes(const HandlerHarness &h) {
    QStringList boxes;
    for (int i = 0; i < h.messageBoxes.size(); ++i) {
        const QString icon = h.messageBoxIcons.value(i) == QMessageBox::Critical
                                 ? QStringLiteral("critical")
                                 : QString::number(h.messageBoxIcons.value(i));
        const QString buttons = h.messageBoxButtons.value(i) == QMessageBox::Ok
                                    ? QStringLiteral("Ok")
                                    : QString::number(int(h.messageBoxButtons.value(i)));
        boxes.append(icon + '|' + buttons + '|' + h.messageBoxes.at(i));
    }
    return boxes;
}

// The box a form shows for what it still lacks: critical, Ok only, under the
// wizard's caption.
inline QString faultBox(const QString &text) {
    return QStringLiteral("critical|Ok|Morvane Pellomar|") + text;
}
