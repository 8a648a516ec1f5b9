#include "core/BrowserWidget.h"
#include "core/ContentController.h"

#include <QMessageBox>
#include <QtTest>

// The smallest browser: emits what it is told, so the signal contract can be
// checked without a real page.
class CFakeBrowser : public CBrowserWidget {
public:
    void navigate(const QString &) override {}
    void refresh() override {}
    IContentController *createContentController() override { return nullptr; }
    bool print() override { return false; }
    int sendMail(const QString &, const QString &, const QString &, const QString &) override {
        return 0;
    }
    void resizeBrowser(int, int) override {}
};

class TstBrowserInterface : public QObject {
    Q_OBJECT
private slots:
    void slotWritesReachEmitter();
    void baseConfirmDoesNothing();
};

// A slot's write to either reference flag must be seen by the emitter after
// the emission, and the URL and status must arrive unchanged.
void TstBrowserInterface::slotWritesReachEmitter() {
    CFakeBrowser browser;
    QCOMPARE(QString(browser.metaObject()->className()), QString("CBrowserWidget"));
    QString seenUrl;
    int seenStatus = 0;
    QObject::connect(&browser, &CBrowserWidget::sigBeforeNavigate2, [&](QString url, bool &cancel) {
        seenUrl = url;
        cancel = true;
    });
    QObject::connect(&browser, &CBrowserWidget::sigNavigateError,
                     [&](QString, int status, bool &cancel) {
                         seenStatus = status;
                         cancel = true;
                     });
    bool cancel = false;
    emit browser.sigBeforeNavigate2("file:///a.html?p=1", cancel);
    QVERIFY(cancel);
    QCOMPARE(seenUrl, QString("file:///a.html?p=1"));
    cancel = false;
    emit browser.sigNavigateError("http://127.0.0.1/", 404, cancel);
    QVERIFY(cancel);
    QCOMPARE(seenStatus, 404);

    // A string-based connection goes through the meta-call and must pass the
    // flag by address as well.
    class Receiver : public QObject {
    public:
        void onBefore(QString, bool &c) { c = true; }
    } receiver;
    CFakeBrowser second;
    QObject::connect(&second, &CBrowserWidget::sigBeforeNavigate2, &receiver, &Receiver::onBefore);
    cancel = false;
    QMetaObject::invokeMethod(&second, "sigBeforeNavigate2", Qt::DirectConnection,
                              Q_ARG(QString, "x"), QGenericArgument("bool&", &cancel));
    QVERIFY(cancel);
}

void TstBrowserInterface::baseConfirmDoesNothing() {
    QMessageBox box(QMessageBox::Question, "Prompt", "Sure?", QMessageBox::Yes | QMessageBox::No);
    box.show();
    CFakeBrowser browser;
    browser.confirmWindowByTitle("Prompt");
    QCoreApplication::processEvents();
    QVERIFY(box.isVisible());
    QVERIFY(box.clickedButton() == nullptr);
}

QTEST_MAIN(TstBrowserInterface)
#include "tst_browserinterface.moc"
