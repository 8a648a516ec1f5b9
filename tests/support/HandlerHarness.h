#pragma once

#include "FakeBrowserWidget.h"
#include "FakeContentController.h"
#include "UrlCatcher.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

class CInternalData;
class CPageHandler;
class CPortalWnd;
class CWizardContext;

// A wizard window for page-handler tests: a fake browser, a resource folder
// of empty pages, a data folder of its own, the system browser captured and
// the connectivity probe held offline (nothing leaves the machine). The
// browser records navigations without raising before-navigate, so a test
// sees one handler's own effects; set browser->raiseBeforeNavigate to let
// the window's routing run.
//
//   HandlerHarness h;
//   auto *page = h.install<CConfirmInfoPage>();
//   h.page->values["WZForm/formEmailData"] = "reg@example.com";
//   bool cancel = false;
//   page->processBeforeNavigate(h.localUrl("WZSendEmail.html"), cancel);
//   QCOMPARE(h.browser->mails.size(), 1);
class HandlerHarness {
public:
    HandlerHarness();
    ~HandlerHarness();
    HandlerHarness(const HandlerHarness &) = delete;
    HandlerHarness &operator=(const HandlerHarness &) = delete;

    // Makes a new T the window's current handler, with a controller on page.
    template <typename T> T *install() {
        T *handler = new T;
        installHandler(handler);
        return handler;
    }
    void installHandler(CPageHandler *handler);

    // A "file://" URL of a page in the resource folder (an absolute path of
    // plain letters), as the loader makes it.
    QString localUrl(const QString &pageName) const;
    // Page names of the navigations so far, in order.
    QStringList navigatedPages() const;

    // The probe reaches a server on loopback from now on.
    void goOnline();
    // How often the connectivity probe looked at the network so far.
    int probeCount = 0;
    // The value of "var name=..." in the page-configuration script; null when
    // the script or the variable is missing.
    QString scriptValue(const QString &name) const;
    QString scriptPath() const;
    QString thinPackagePath() const;
    QString dataFilePath() const;
    QString regInfoPath() const;
    QString regEmailPath() const;

    CWizardContext *context() const;
    CInternalData *data() const;

    QPointer<CPortalWnd> window;
    FakeBrowserWidget *browser = nullptr; // owned by the window
    QSharedPointer<FakePage> page;
    UrlCatcher systemBrowser;
    QTemporaryDir resources;
    QTemporaryDir dataFolder;
    QTcpServer probeServer;
    // "title|text" of every message box shown; each is closed at once, so a
    // missing page or a stray question fails the test instead of hanging it.
    QStringList messageBoxes;
    // Icon, buttons and default button (NoButton for none) of each of those
    // boxes, in the same order.
    QList<QMessageBox::Icon> messageBoxIcons;
    QList<QMessageBox::StandardButtons> messageBoxButtons;
    QList<QMessageBox::StandardButton> messageBoxDefaults;

private:
    QTimer mBoxCloser;
};

// The class name of a handler ("CDynamicPage"); "null" for none.
QString handlerClass(const CPageHandler *handler);
// The class of the handler appointed as next page, which it then deletes, as
// the window would after taking it over; "null" when none was appointed.
QString takeNextPage(CPageHandler *handler);
