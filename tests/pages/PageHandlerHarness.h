#pragma once

#include "FakeBrowserWidget.h"
#include "FakeContentController.h"
#include "core/PageHandler.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "net/ProbeEnvironment.h"
#include "pages/ConfirmPages.h"
#include "pages/OutcomePages.h"
#include "pages/ServerPages.h"
#include "pages/StartPages.h"
#include "pages/UserInfoPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// The class of a handler, as a test names it; "" for none.
inline QString kindOf(const CPageHandler *handler) {
    if (!handler)
        return QString();
    if (dynamic_cast<const CBeginVoluntaryPage *>(handler))
        return QStringLiteral("CBeginVoluntaryPage");
    if (dynamic_cast<const CCountryPage *>(handler))
        return QStringLiteral("CCountryPage");
    if (dynamic_cast<const CUserInfoPage *>(handler))
        return QStringLiteral("CUserInfoPage");
    if (dynamic_cast<const CConfirmInfoPage *>(handler))
        return QStringLiteral("CConfirmInfoPage");
    if (dynamic_cast<const CDynamicPage *>(handler))
        return QStringLiteral("CDynamicPage");
    if (dynamic_cast<const CConnectPage *>(handler))
        return QStringLiteral("CConnectPage");
    if (dynamic_cast<const CWZProcessingErrorPage *>(handler))
        return QStringLiteral("CWZProcessingErrorPage");
    return QStringLiteral("other");
}

// Answers every message box a handler shows and keeps what it said.
class MessageBoxAnswerer : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    MessageBoxAnswerer() {
        mTimer.setInterval(10);
        connect(&mTimer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || mAnswered.contains(box))
                return;
            mAnswered.append(box);
            boxes.append(Box{box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            QAbstractButton *button = box->button(answer);
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
        });
        mTimer.start();
    }

    QList<Box> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

private:
    QTimer mTimer;
    QList<QPointer<QMessageBox>> mAnswered;
};

// One wizard window with a fake browser, a resource folder of empty pages, a
// data folder and a quiet network, for driving page handlers directly.
// The browser is not connected to the window's routing: a test that wants a
// navigation to come back in connects its own slot to the browser.
class PageHandlerHarness {
public:
    PageHandlerHarness() {
        QDir root(mRoot.path());
        root.mkpath(QStringLiteral("en-US/Webdepot"));
        root.mkpath(QStringLiteral("data"));
        for (const char *name : {"WZRegVol.html", "WZCountryPage.html", "WZUserInfo.html",
                                 "WZConfirm.html", "WZConnect.html", "WZProcessingError.html"}) {
            QFile file(root.filePath(QStringLiteral("en-US/Webdepot/") + QLatin1String(name)));
            file.open(QIODevice::WriteOnly);
        }
        offline();

        window = new CPortalWnd;
        browser = new FakeBrowserWidget;
        browser->raiseBeforeNavigate = false;
        window->mpBrowserWidget = browser;
        context()->setLocale(QStringLiteral("en_US"));
        context()->setResourceFolder(root.filePath(QStringLiteral("en-US")));
        data()->setDataFolder(root.filePath(QStringLiteral("data")));
        data()->initDataFilePath();
        data()->setPageParameter(QStringLiteral("PARAM"));
        QObject::connect(window, &QDialog::finished,
                         [this](int result) { finished.append(result); });
    }

    ~PageHandlerHarness() {
        delete window.data();
        delete browser;
        WZProbeEnvironment::resetAll();
    }

    CWizardContext *context() const { return window->mpContext; }
    CInternalData *data() const { return window->mpInternalData; }
    QSharedPointer<FakePage> page() const { return browser->page(); }

    // Makes a new handler of type H current, with a controller for the page.
    template <typename H> H *install() {
        auto *handler = new H;
        handler->mpCPortalWnd = window;
        window->mpCurrentPage = handler;
        handler->setContentController(new FakeContentController(page()));
        return handler;
    }

    // Hands the handler's successor to the window, as the routing does.
    void takeNext(CPageHandler *handler) { context()->switchToNextPage(handler); }

    // No interface up: the probe answers "unreachable" at once.
    static void offline() {
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{QStringLiteral("00:00:00:00:00:00"), 0x1 | 0x2 | 0x8}};
        });
    }
    // An interface up and the probe pointed at a loopback listener.
    void online() {
        mServer.reset(new QTcpServer);
        mServer->listen(QHostAddress::LocalHost);
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{QStringLiteral("02:00:00:00:00:01"), 0x1 | 0x2}};
        });
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), mServer->serverPort());
    }
    bool probed() const { return context()->getConnectivity() != -1; }

    QString dataFilePath() const {
        return data()->getDataFolder() + context()->getRegDataFileName();
    }
    QString volNoShow() const {
        return QSettings(dataFilePath(), QSettings::IniFormat)
            .value(QStringLiteral("Voluntary/volnoshow"))
            .toString();
    }
    QString varInputFile() const {
        return context()->getTempFolder() + QStringLiteral("wzeregconfdata.js");
    }

    QPointer<CPortalWnd> window;
    FakeBrowserWidget *browser = nullptr;
    QList<int> finished;

private:
    QTemporaryDir mRoot;
    std::unique_ptr<QTcpServer> mServer;
};
