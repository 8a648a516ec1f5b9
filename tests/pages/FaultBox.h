#pragma once

#include "HandlerHarness.h"

// Every message box shown so far, each as "icon|buttons|default
// button|title|text", so a test compares kind and words of a box in one go.
inline QStringList shownBoxes(const HandlerHarness &h) {
    const auto button = [](int b) {
        return b == QMessageBox::Ok ? QStringLiteral("Ok") : QString::number(b);
    };
    QStringList boxes;
    for (int i = 0; i < h.messageBoxes.size(); ++i) {
        const QString icon = h.messageBoxIcons.value(i) == QMessageBox::Critical
                                 ? QStringLiteral("critical")
                                 : QString::number(h.messageBoxIcons.value(i));
        boxes.append(icon + '|' + button(int(h.messageBoxButtons.value(i))) + '|' +
                     button(h.messageBoxDefaults.value(i)) + '|' + h.messageBoxes.at(i));
    }
    return boxes;
}

// The box a form shows for what it still lacks: critical, Ok only, under the
// wizard's caption. No default button is asked for, so Qt makes Ok, the
// box's only accepting button, the one Enter presses.
inline QString faultBox(const QString &text) {
    return QStringLiteral("critical|Ok|Ok|Morvane Pellomar|") + text;
}
