#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Answers every message box that comes up while it lives, so no test waits
// for a person, and records what each box said. Polls for the active modal
// widget, which works for boxes shown by static QMessageBox functions in a
// nested loop.
//
//   MessageBoxAnswerer boxes;                       // answers with the default
//   boxes.answers = {QMessageBox::No};              // or these, in order
//   ...code that shows boxes...
//   QCOMPARE(boxes.seen.size(), 1);
//   QCOMPARE(boxes.seen[0].text, QString("File not found:/res/..."));
class MessageBoxAnswerer : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QWidget *parent = nullptr;
    };

    MessageBoxAnswerer();

    // Buttons to press, one per box in order; the default button (else the
    // escape button) once these run out.
    QList<QMessageBox::StandardButton> answers;
    QList<Box> seen;

private:
    void poll();
    QTimer mTimer;
};
