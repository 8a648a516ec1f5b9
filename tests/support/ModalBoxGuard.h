#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QDialog;

// Ends a test that meets a modal box nobody answers: a message box or other
// dialog (the wizard window aside) that stays the active modal widget for
// limitMs fails the running test with the box's title and text, and is then
// rejected, so the test goes on within seconds instead of waiting for
// CTest's time-out. Every suite of wz_add_qtest has one from the moment its
// application exists; tests still answer their boxes themselves
// (MessageBoxAnswerer, DialogWatcher), which keeps them well inside it.
//
//   ModalBoxGuard::install();   // what the suites' startup does
class ModalBoxGuard : public QObject {
public:
    static constexpr int DefaultLimitMs = 5000;

    explicit ModalBoxGuard(int limitMs = DefaultLimitMs, QObject *parent = nullptr);

    // One guard for the running QApplication, owned by it; nothing without
    // widgets (a QCoreApplication).
    static void install();

private:
    void tick();
    void fail(QDialog *box);

    QTimer mTimer;
    QPointer<QDialog> mBox;
    QElapsedTimer mSince;
    int mTicks = 0;
    int mLimitMs;
};
