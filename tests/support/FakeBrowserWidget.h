#pragma once

#include "FakeContentController.h"
#include "core/BrowserWidget.h"

#include <QSharedPointer>
#include <QStringList>

// A browser widget that records what the wizard asks of it and lets a test
// raise the browser's events. navigate() raises the before-navigate event
// synchronously, as the real browser does for loads; when nobody cancels it
// the URL becomes current, and with autoComplete the document-complete event
// follows at once.
//
//   FakeBrowserWidget browser;
//   window.SetBrowserWidget(&browser);          // or give it to the runner's seam
//   browser.page()->values["WZForm/prodlang"] = "en";
//   browser.complete("file:///res/Webdepot/WZRegVol.html?p=x");
//   QCOMPARE(browser.navigations, QStringList{...});
class FakeBrowserWidget : public CBrowserWidget {
    Q_OBJECT
public:
    explicit FakeBrowserWidget(QWidget *parent = nullptr);

    void navigate(const QString &url) override;
    void refresh() override { ++refreshCount; }
    IContentController *createContentController() override;
    bool print() override;
    int sendMail(const QString &recipient, const QString &subject, const QString &body,
                 const QString &attachmentPath) override;
    void resizeBrowser(int, int) override {}
    void confirmWindowByTitle(const QString &) override {}

    // The page the next controllers read; replace it to "load" another page.
    QSharedPointer<FakePage> page() const { return mPage; }
    void setPage(QSharedPointer<FakePage> page) { mPage = std::move(page); }

    // Raises the events as the browser would; returns the cancel flag.
    bool beforeNavigate(const QString &url);
    void complete(const QString &url);
    bool navigateError(const QString &url, int status);

    QStringList navigations;       // every navigate() call, in order
    QStringList cancelled;         // navigations a slot cancelled
    QString currentUrl;
    bool autoComplete = false;
    bool raiseBeforeNavigate = true;
    int refreshCount = 0;
    int printCount = 0;
    bool printResult = true;
    struct Mail {
        QString recipient, subject, body, attachment;
    };
    QList<Mail> mails;
    int mailResult = 0;

private:
    QSharedPointer<FakePage> mPage;
};
