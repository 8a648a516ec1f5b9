#include "MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QPushButton> // defaultButton() hands out a QPushButton
#include <QApplication>

MessageBoxAnswerer::MessageBoxAnswerer() {
    mTimer.setInterval(10);
    connect(&mTimer, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
    mTimer.start();
}

void MessageBoxAnswerer::poll() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("wzAnswered").toBool())
        return;
    box->setProperty("wzAnswered", true);
    Box record;
    record.title = box->windowTitle();
    record.text = box->text();
    record.icon = box->icon();
    record.buttons = box->standardButtons();
    if (QAbstractButton *b = box->defaultButton())
        record.defaultButton = box->standardButton(b);
    record.parent = box->parentWidget();
    seen.append(record);

    QAbstractButton *button = nullptr;
    if (!answers.isEmpty())
        button = box->button(answers.takeFirst());
    if (!button)
        button = box->defaultButton();
    if (!button)
        button = box->escapeButton();
    if (button)
        button->click();
    else
        box->reject();
}
