#pragma once

#include "BuildSettings.h"
#include "FakeBrowserWidget.h"
#include "core/PageHandler.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "net/ProbeEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// What the recording handlers did, in order, including their deletion.
struct HandlerLog {
    QStringList calls;
};

// A page handler that logs every call and can be told what to do in it.
// The actions are copied before they run, since an action may end in this
// handler's deletion.
class RecordingHandler : public CPageHandler {
public:
    RecordingHandler(const QString &name, HandlerLog *log) : mName(name), mLog(log) {}
    ~RecordingHandler() override { mLog->calls << mName + " deleted"; }

    void processDocComplete(QString url) override {
        mLog->calls << mName + " complete " + url;
        const auto action = onComplete;
        if (action)
            action(url);
    }
    void processBeforeNavigate(QString url, bool &cancel) override {
        mLog->calls << mName + " before " + url;
        const auto action = onBefore;
        if (action)
            action(url, cancel);
    }

    bool servesServicePages() const override { return service; }

    std::function<void(const QString &)> onComplete;
    std::function<void(const QString &, bool &)> onBefore;
    bool service = false; // stands in for the server-page handler

    // On a navigation to trigger: appoint next, then load page as the last act.
    void appointAndLoadOn(const QString &trigger, CPageHandler *next, const QString &page) {
        onBefore = [this, trigger, next, page](const QString &url, bool &) {
            if (url != trigger)
                return;
            mpNextPage = next;
            CPortalWnd *window = mpCPortalWnd;
            window->mpContext->loadPage(page, window);
        };
    }

private:
    QString mName;
    HandlerLog *mLog;
};

// A window over the fake browser with a resource folder holding the pages
// the window loads itself. The probe sees no network unless goOnline() is
// called, and then reaches only a loopback server.
class WindowFixture {
public:
    WindowFixture() {
        QDir().mkpath(webdepot());
        QDir().mkpath(dataFolder());
        for (const char *page : {"WZConnect.html", "WZProcessingError.html", "WZTimeout.html",
                                 "WZPlaceHolder.html", "WZConfirm.html"})
            touch(webdepot() + QLatin1String(page));
        goOffline();
        window = new CPortalWnd;
        // Kept alive after done(), so each test can look at it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        browser = new FakeBrowserWidget;
        window->SetBrowserWidget(browser);
        context()->setLocale(QStringLiteral("en_US"));
        context()->setResourceFolder(root.filePath(QStringLiteral("en-US")));
        record()->setPageParameter(QStringLiteral("P"));
        record()->setDataFolder(dataFolder());
    }
    ~WindowFixture() {
        delete window;
        WZProbeEnvironment::resetAll();
    }
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    CWizardContext *context() const { return window->mpContext; }
    CInternalData *record() const { return window->mpInternalData; }
    QString webdepot() const { return root.filePath(QStringLiteral("en-US/Webdepot/")); }
    QString dataFolder() const { return root.filePath(QStringLiteral("data/")); }
    // The URL the loaders give a page of the resource folder.
    QString page(const QString &name) const {
        return QStringLiteral("file://") + QDir::toNativeSeparators(webdepot()) + name +
               QStringLiteral("?p=P");
    }
    // A page of the registration service (the record's default address).
    static QString servicePage(const QString &path) {
        return QStringLiteral("https://") + QString::fromUtf8(BuildSettings::RegHost) + path;
    }
    QString scriptPath() const {
        return context()->getTempFolder() + QStringLiteral("wzeregconfdata.js");
    }

    RecordingHandler *makeCurrent(const QString &name) {
        auto *handler = new RecordingHandler(name, &log);
        handler->mpCPortalWnd = window;
        window->mpCurrentPage = handler;
        return handler;
    }

    void goOffline() {
        WZProbeEnvironment::setInterfaceSource([this] {
            ++interfaceReads;
            return QList<WZInterfaceEntry>{{QStringLiteral("00:00:00:00:00:00"), 0x1 | 0x2 | 0x8}};
        });
    }
    void goOnline() {
        if (!server.isListening())
            QVERIFY(server.listen(QHostAddress::LocalHost));
        WZProbeEnvironment::setInterfaceSource([this] {
            ++interfaceReads;
            return QList<WZInterfaceEntry>{{QStringLiteral("02:00:00:00:00:01"), 0x1 | 0x2}};
        });
        WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), server.serverPort());
    }

    static void touch(const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
    QTcpServer server;
    CPortalWnd *window = nullptr;
    FakeBrowserWidget *browser = nullptr;
    HandlerLog log;
    int interfaceReads = 0;
};
