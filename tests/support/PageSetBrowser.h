#pragma once

// A browser for the real pages in tests and tools: a QWebView at the wizard
// window's minimum size over a page that records every script message and
// every navigation the page asks for. Only the loads started through load()
// go ahead; a navigation the page starts itself (a link, a post) is recorded
// and stopped unless a decider lets it pass.

#include "core/ContentController.h"

#include <QList>
#include <QStringList>
#include <QWebPage>
#include <QWebView>

#include <functional>
#include <memory>

class CPageSetRun;

class CRecordingWebPage : public QWebPage {
    Q_OBJECT
public:
    struct Navigation {
        QString url;
        NavigationType type;
        QString method;
    };
    // Answers whether a navigation the page asked for goes ahead. It may
    // change the run (rewrite the generated scripts) as a handler would.
    using Decider = std::function<bool(const Navigation &)>;

    explicit CRecordingWebPage(QObject *parent = nullptr);

    QStringList messages;
    QList<Navigation> navigations;
    Decider decider;
    bool loading = false;

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request,
                                 NavigationType type) override;
    void javaScriptConsoleMessage(const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    void javaScriptAlert(QWebFrame *frame, const QString &message) override;
    bool javaScriptConfirm(QWebFrame *frame, const QString &message) override;
    bool javaScriptPrompt(QWebFrame *frame, const QString &message, const QString &defaultValue,
                          QString *result) override;
};

class CPageSetBrowser {
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 650;

    CPageSetBrowser();
    ~CPageSetBrowser();

    // Loads the URL text as the wizard's browser does (QUrl of the text) and
    // waits for the main frame; false when it failed or took too long.
    bool load(const QString &urlText, int timeoutMs = 10000);
    // Writes the run's generated scripts and loads its page (the place-holder
    // page showing "WZQuit.html"); false with the reason when the load failed
    // or the page's script said anything.
    bool loadRun(CPageSetRun &run, const QString &page, QString *problem);
    QVariant js(const QString &script);
    QString text(const QString &selector); // the first match's textContent
    bool exists(const QString &selector);
    // A content controller over the loaded document, as the window hands one
    // to the current handler.
    std::unique_ptr<IContentController> controller();
    // Clicks the first element matching the selector from script, as a
    // mouse click would; navigations it asks for are recorded.
    bool click(const QString &selector);
    void pressKey(int key, const QString &text = QString());
    QString focusedDescription();
    QImage grab();

    QWebView &view() { return mView; }
    CRecordingWebPage &page() { return *mPage; }

private:
    QWebView mView;
    CRecordingWebPage *mPage;
};

// Loads the run's page in a test and ends the test when that failed.
#define WZ_VERIFY_LOADED(browser, run, page)                                                       \
    do {                                                                                           \
        QString wzLoadProblem;                                                                     \
        QVERIFY2((browser).loadRun(run, page, &wzLoadProblem), qPrintable(wzLoadProblem));         \
    } while (false)
