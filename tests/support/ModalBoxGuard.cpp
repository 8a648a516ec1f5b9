#include "ModalBoxGuard.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace {
const int TickMs = 250;

// What the box says: a message box's text, else its labels' texts.
QString textOf(QDialog *box) {
    if (auto *message = qobject_cast<QMessageBox *>(box))
        return message->text();
    QStringList texts;
    const auto labels = box->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        texts << label->text();
    return texts.join(QLatin1String(" / "));
}
} // namespace

ModalBoxGuard::ModalBoxGuard(int limitMs, QObject *parent) : QObject(parent), mLimitMs(limitMs) {
    mTimer.setInterval(TickMs);
    connect(&mTimer, &QTimer::timeout, this, &ModalBoxGuard::tick);
    mTimer.start();
}

void ModalBoxGuard::install() {
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        new ModalBoxGuard(DefaultLimitMs, app);
}

void ModalBoxGuard::tick() {
    auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // The wizard window runs modally for a whole run; the test ends it.
    if (!box || !box->isVisible() || box->inherits("CPortalWnd")) {
        mBox = nullptr;
        return;
    }
    if (box != mBox) {
        mBox = box;
        mSince.start();
        mTicks = 0;
        return;
    }
    // Ticks as well as time: an event loop that was blocked for a while
    // gives the test's own answerer its turn before the guard calls it stuck.
    if (++mTicks * TickMs < mLimitMs || mSince.elapsed() < mLimitMs)
        return;
    mBox = nullptr;
    fail(box);
}

void ModalBoxGuard::fail(QDialog *box) {
    const QByteArray message = QStringLiteral("Modal box left unanswered for %1 s: \"%2\": %3")
                                   .arg(mLimitMs / 1000)
                                   .arg(box->windowTitle(), textOf(box))
                                   .toUtf8();
    if (!QTest::currentTestFunction())
        qFatal("%s", message.constData());
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    box->reject();
}
