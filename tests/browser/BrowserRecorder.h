/*
 * Turns a browser widget's signals into a list that tests can search, and offers helpers that
 * drive the shown page. The recorder's slots append to one shared event list, which the queries
 * scan afresh on each call. Nothing here empties that list, so a test clears it before the step it
 * wants to judge; otherwise an earlier load would satisfy the wait.
 */
#pragma once

#include "core/BrowserWidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <functional>

// Records the browser widget's three signals in order; an optional hook runs
// inside the before-navigate emission and may cancel or navigate again.
class CBrowserRecorder : public QObject {
public:
    struct Event {
        QString kind; // "before", "complete" or "error"
        QString url;
        int status = 0;
    };

    explicit CBrowserRecorder(CBrowserWidget *browser) : mBrowser(browser) {
        connect(browser, &CBrowserWidget::sigBeforeNavigate2, this,
                [this](QString url, bool &cancel) {
                    // Logged ahead of the hook, so if the hook navigates again, the outer event
                    // still precedes the nested one.
                    events.append({"before", url, 0});
                    if (onBefore)
                        onBefore(url, cancel);
                });
        connect(browser, &CBrowserWidget::sigDocumentComplete, this, [this](QString url) {
            events.append({"complete", url, 0});
        });
        connect(browser, &CBrowserWidget::sigNavigateError, this,
                [this](QString url, int status, bool &cancel) {
                    events.append({"error", url, status});
                    if (onError)
                        onError(url, status, cancel);
                });
    }

    QStringList urls(const QString &kind) const {
        QStringList list;
        for (const Event &e : events)
            if (e.kind == kind)
                list << e.url;
        return list;
    }
    // Matches by substring: "plain.html" also finds an address ending in "plain.html?p=1".
    bool has(const QString &kind, const QString &urlPart) const {
        for (const QString &u : urls(kind))
            if (u.contains(urlPart))
                return true;
        return false;
    }
    // Waits until a document whose URL contains urlPart has completed.
    bool waitComplete(const QString &urlPart, int ms = 5000) const {
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop, without which no load could progress; a document already in
        // the list ends the wait at once.
        while (!has("complete", urlPart) && t.elapsed() < ms)
            QTest::qWait(10);
        return has("complete", urlPart);
    }

    QList<Event> events;
    std::function<void(const QString &, bool &)> onBefore;
    std::function<void(const QString &, int, bool &)> onError;

private:
    CBrowserWidget *mBrowser;
};

inline QString fixtureUrl(const QString &name, const QString &query = QString()) {
    // Built by hand: fromLocalFile would encode the query's "?".
    QString url = QUrl::fromLocalFile(QDir(WZ_TEST_FIXTURES_DIR "/browser").absoluteFilePath(name))
                      .toString(QUrl::FullyEncoded);
    // The query is appended as given, so "p=%2Ftmp" keeps its escapes.
    if (!query.isEmpty())
        url += "?" + query;
    return url;
}

// Null when the widget has no QWebView below it; runScript and clickElement dereference the result
// unchecked.
inline QWebView *webViewOf(QWidget *browser) {
    return browser->findChild<QWebView *>();
}

inline QVariant runScript(QWidget *browser, const QString &script) {
    return webViewOf(browser)->page()->mainFrame()->evaluateJavaScript(script);
}

// A real mouse click on the first element matching selector.
inline void clickElement(QWidget *browser, const QString &selector) {
    QWebView *view = webViewOf(browser);
    const QWebElement e = view->page()->mainFrame()->findFirstElement(selector);
    // The element's position is relative to its frame's content, so this expects an unscrolled
    // page.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, e.geometry().center());
}
