#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>

// Sees every dialog the probe shows and answers it, so no test waits for a
// person: the credentials dialog goes to onCredentials (default: Cancel), the
// wait dialog is left to the socket unless closeWaitDialog is set. Any modal
// dialog still up after a few seconds is rejected and counted as stuck.
class DialogWatcher : public QObject {
public:
    DialogWatcher() {
        qApp->installEventFilter(this);
        mSafety.setInterval(5000);
        // Stuck is a dialog still up at the next tick, not one that is only
        // passing when a tick comes.
        QObject::connect(&mSafety, &QTimer::timeout, [this] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (d && d == mSeen) {
                ++stuck;
                d->reject();
                d = nullptr;
            }
            mSeen = d;
        });
        mSafety.start();
    }
    ~DialogWatcher() override { qApp->removeEventFilter(this); }

    std::function<void(QDialog *)> onCredentials = [](QDialog *d) { d->reject(); };
    bool closeWaitDialog = false;
    int waitDialogs = 0;
    int credentialDialogs = 0;
    int stuck = 0;
    QStringList credentialTitles;
    QStringList waitTexts;
    QStringList credentialParents;

    int dialogs() const { return waitDialogs + credentialDialogs; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(object);
        if (!dialog || !dialog->isWindow())
            return false;
        QPointer<QDialog> guard(dialog);
        if (dialog->findChild<QLineEdit *>(QStringLiteral("IDS_UserName"))) {
            ++credentialDialogs;
            credentialTitles << dialog->windowTitle();
            // The wait dialog's text when it is the parent, else "<none>".
            const QWidget *parent = dialog->parentWidget();
            const QLabel *parentLabel = parent ? parent->findChild<QLabel *>() : nullptr;
            credentialParents << (parentLabel ? parentLabel->text() : QStringLiteral("<none>"));
            QTimer::singleShot(0, dialog, [this, guard] {
                if (guard)
                    onCredentials(guard);
            });
        } else if (auto *label = dialog->findChild<QLabel *>()) {
            ++waitDialogs;
            waitTexts << label->text();
            if (closeWaitDialog)
                QTimer::singleShot(50, dialog, &QDialog::reject);
        }
        return false;
    }

private:
    QTimer mSafety;
    QPointer<QDialog> mSeen;
};
