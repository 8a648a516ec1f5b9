// A suite that meets modal boxes on purpose, one case per function; only
// tst_modalboxguard runs it, a function at a time, and reads its output.
#include "core/PortalWnd.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class ModalBoxChild : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qInfo("went on"); }

    void unansweredMessageBox() {
        QMessageBox::warning(nullptr, QStringLiteral("Stuck title"),
                             QStringLiteral("Nobody presses a button."));
    }
    void unansweredDialog() {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Plain dialog"));
        new QLabel(QStringLiteral("Please wait..."), &dialog);
        dialog.exec();
    }
    // Answered late, but before the guard's limit.
    void answeredInTime() {
        QTimer::singleShot(2000, qApp, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(QMessageBox::information(nullptr, QStringLiteral("Answered"),
                                          QStringLiteral("OK is pressed after two seconds.")),
                 QMessageBox::Ok);
    }
    // Runs modally for a whole run, longer than the guard's limit.
    void wizardWindowIsNoBox() {
        QPointer<CPortalWnd> window = new CPortalWnd;
        QTimer::singleShot(7000, window, &QDialog::reject);
        QCOMPARE(window->exec(), int(QDialog::Rejected));
        QVERIFY(!window); // deleted on close
    }
};

QTEST_MAIN(ModalBoxChild)
#include "modalboxchild.moc"
