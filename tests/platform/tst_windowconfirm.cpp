#include <QtTest>

#include "platform/WindowConfirm.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Each prompt runs modally; a zero timer confirms by title from inside its
// loop, and a later timer closes whatever is still open, so nothing waits.
class TestWindowConfirm : public QObject {
    Q_OBJECT

    static int runConfirmed(QDialog &dialog, const QString &title, int fallback) {
        QTimer::singleShot(0, &dialog, [title] { wzConfirmWindowByTitle(title); });
        QTimer::singleShot(300, &dialog, [&dialog, fallback] { dialog.done(fallback); });
        return dialog.exec();
    }

private slots:
    void confirmsOnlyTheExactTitle_data() {
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("pressed");
        const QString t = "Mail the registration?";
        QTest::newRow("exact") << t << t << true;
        QTest::newRow("longest title") << QString(259, 'T') << QString(259, 'T') << true;
        QTest::newRow("unknown") << t << "Something else" << false;
        QTest::newRow("prefix") << t << "Mail the" << false;
        QTest::newRow("other case") << t << t.toUpper() << false;
        QTest::newRow("too long for the buffer") << QString(260, 'T') << QString(260, 'T') << false;
    }
    void confirmsOnlyTheExactTitle() {
        QFETCH(QString, windowTitle);
        QFETCH(QString, asked);
        QFETCH(bool, pressed);
        QMessageBox box(QMessageBox::Question, windowTitle, "Send it now?",
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("&Yes"));
        const int result = runConfirmed(box, asked, QMessageBox::No);
        QCOMPARE(result, int(pressed ? QMessageBox::Yes : QMessageBox::No));
    }

    void windowWithoutYesIsLeftAlone() {
        QMessageBox box(QMessageBox::Question, "Proceed?", "Go on?",
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(runConfirmed(box, "Proceed?", QMessageBox::Cancel), int(QMessageBox::Cancel));
    }

    void pressesTheFirstYesButton() {
        // Buttons nested in a layout below the window; the first in creation order wins.
        QDialog dialog;
        dialog.setWindowTitle("Two answers");
        auto *layout = new QVBoxLayout(&dialog);
        auto *inner = new QWidget;
        layout->addWidget(inner);
        auto *innerLayout = new QVBoxLayout(inner);
        auto *first = new QPushButton("&Yes");
        innerLayout->addWidget(first);
        auto *second = new QPushButton("&Yes");
        layout->addWidget(second);
        second->setDefault(true);
        connect(first, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
        connect(second, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
        QCOMPARE(runConfirmed(dialog, "Two answers", 0), 1);
    }

    void hiddenWindowIsNotAPrompt() {
        QMessageBox hidden(QMessageBox::Question, "Not shown", "hidden",
                           QMessageBox::Yes | QMessageBox::No);
        int hiddenResult = -1;
        connect(&hidden, &QDialog::finished, this, [&hiddenResult](int r) { hiddenResult = r; });
        wzConfirmWindowByTitle("Not shown");
        QCoreApplication::processEvents();
        QCOMPARE(hiddenResult, -1);
    }
};

QTEST_MAIN(TestWindowConfirm)
#include "tst_windowconfirm.moc"
