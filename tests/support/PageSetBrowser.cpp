#include "PageSetBrowser.h"

#include "PageSetRun.h"

#include "browser/WinContentController.h"
#include "platform/HtmlDocument.h"

#include <QApplication>
#include <QKeyEvent>
#include <QNetworkRequest>
#include <QPainter>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebSettings>

CRecordingWebPage::CRecordingWebPage(QObject *parent) : QWebPage(parent) {}

bool CRecordingWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request,
                                                NavigationType type) {
    if (loading && frame == mainFrame()) {
        loading = false;
        return true;
    }
    Navigation navigation{request.url().toString(QUrl::FullyEncoded), type,
                          type == NavigationTypeFormSubmitted ||
                                  type == NavigationTypeFormResubmitted
                              ? QStringLiteral("form")
                              : QString()};
    navigations.append(navigation);
    return decider ? decider(navigation) : false;
}

void CRecordingWebPage::javaScriptConsoleMessage(const QString &message, int lineNumber,
                                                 const QString &sourceID) {
    messages.append(QStringLiteral("%1:%2: %3").arg(sourceID).arg(lineNumber).arg(message));
}

void CRecordingWebPage::javaScriptAlert(QWebFrame *, const QString &message) {
    messages.append(QStringLiteral("alert: ") + message);
}

bool CRecordingWebPage::javaScriptConfirm(QWebFrame *, const QString &message) {
    messages.append(QStringLiteral("confirm: ") + message);
    return false;
}

bool CRecordingWebPage::javaScriptPrompt(QWebFrame *, const QString &message, const QString &,
                                         QString *) {
    messages.append(QStringLiteral("prompt: ") + message);
    return false;
}

CPageSetBrowser::CPageSetBrowser() : mPage(new CRecordingWebPage(&mView)) {
    // Pages must show their own state on every load, never a cached one.
    QWebSettings::setObjectCacheCapacities(0, 0, 0);
    mView.setPage(mPage);
    mView.resize(kWidth, kHeight);
    mPage->setViewportSize(QSize(kWidth, kHeight));
}

CPageSetBrowser::~CPageSetBrowser() {
    QWebSettings::clearMemoryCaches();
}

bool CPageSetBrowser::load(const QString &urlText, int timeoutMs) {
    QSignalSpy finished(mPage->mainFrame(), &QWebFrame::loadFinished);
    mPage->messages.clear();
    mPage->navigations.clear();
    mPage->loading = true;
    mPage->mainFrame()->load(QUrl(urlText));
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return false;
    mPage->loading = false;
    return finished.first().first().toBool();
}

bool CPageSetBrowser::loadRun(CPageSetRun &run, const QString &page, QString *problem) {
    if (!run.isValid()) {
        *problem = QStringLiteral("the temporary folder lacks the characters under test");
        return false;
    }
    run.writeScripts();
    const QString url = page == QLatin1String("WZPlaceHolder.html")
                            ? run.placeHolderUrl(QStringLiteral("WZQuit.html"))
                            : run.pageUrl(page);
    if (!load(url)) {
        *problem = QStringLiteral("not loaded: ") + url;
        return false;
    }
    *problem = mPage->messages.join(QLatin1Char('\n'));
    return mPage->messages.isEmpty();
}

QVariant CPageSetBrowser::js(const QString &script) {
    return mPage->mainFrame()->evaluateJavaScript(script);
}

QString CPageSetBrowser::text(const QString &selector) {
    QWebElement e = mPage->mainFrame()->findFirstElement(selector);
    return e.isNull() ? QStringLiteral("<missing %1>").arg(selector)
                      : e.evaluateJavaScript(QStringLiteral("this.textContent")).toString();
}

bool CPageSetBrowser::exists(const QString &selector) {
    return !mPage->mainFrame()->findFirstElement(selector).isNull();
}

std::unique_ptr<IContentController> CPageSetBrowser::controller() {
    return std::make_unique<CWinContentController>(CHtmlDocument::ofFrame(mPage->mainFrame()));
}

bool CPageSetBrowser::click(const QString &selector) {
    QWebElement e = mPage->mainFrame()->findFirstElement(selector);
    if (e.isNull())
        return false;
    e.evaluateJavaScript(QStringLiteral("this.click()"));
    return true;
}

void CPageSetBrowser::pressKey(int key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&mView, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&mView, &release);
}

QString CPageSetBrowser::focusedDescription() {
    return js(QStringLiteral(
                  "(function () { var e = document.activeElement; if (!e || e === document.body) "
                  "return ''; return e.tagName.toLowerCase() + (e.getAttribute('name') ? "
                  "'[name=' + e.getAttribute('name') + ']' : '') + (e.getAttribute('href') ? "
                  "'[href=' + e.getAttribute('href').replace(/\\?.*/, '') + ']' : '') + "
                  "(e.getAttribute('data-action') ? '[action=' + e.getAttribute('data-action') + "
                  "']' : ''); })()"))
        .toString();
}

QImage CPageSetBrowser::grab() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    mPage->mainFrame()->render(&painter);
    return image;
}
