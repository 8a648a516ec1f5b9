#include "platform/WebPage.h"

#include "net/ProxyCredentials.h"
#include "net/RunProxyFactory.h"
#include "net/WZProxyInfo.h"
#include "platform/HtmlPageState.h"

#include <QAuthenticator>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QWebFrame>
#include <QWebHistoryItem>
#include <QWebSettings>

int wzNavigateErrorStatus(QNetworkReply::NetworkError error, int httpStatus) {
    if (httpStatus >= 400)
        return httpStatus;
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::OperationCanceledError:
        return 0;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return WZ_INET_E_CANNOT_CONNECT;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return WZ_INET_E_RESOURCE_NOT_FOUND;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return WZ_INET_E_CONNECTION_TIMEOUT;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
        return WZ_INET_E_SECURITY_PROBLEM;
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return WZ_INET_E_OBJECT_NOT_FOUND;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return WZ_INET_E_AUTHENTICATION_REQUIRED;
    case QNetworkReply::ProtocolUnknownError:
        return WZ_INET_E_UNKNOWN_PROTOCOL;
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentAccessDenied:
        return WZ_INET_E_INVALID_REQUEST;
    default:
        return WZ_INET_E_DOWNLOAD_FAILURE;
    }
}

namespace {

QUrl withoutFragment(const QUrl &url) {
    return url.adjusted(QUrl::RemoveFragment);
}

} // namespace

// Hands every reply to the page before WebKit sees it, so the page learns
// of redirects and failures of the documents its frames load.
class CWzNetworkAccess : public QNetworkAccessManager {
public:
    explicit CWzNetworkAccess(CWzWebPage *page) : QNetworkAccessManager(page), mPage(page) {}

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        mPage->watchReply(reply);
        return reply;
    }

private:
    CWzWebPage *mPage;
};

// Reached from the capturing click listener of each top-level page.
class CWzScriptBridge : public QObject {
    Q_OBJECT
public:
    explicit CWzScriptBridge(CWzWebPage *page) : QObject(page), mPage(page) {}
public slots:
    bool beforeScriptUrl(const QString &url) { return mPage->scriptUrlRequested(url); }

protected:
    // Pages see QObject's own slots as well: a page's deleteLater must not
    // take the bridge from under the page object. It goes with its page.
    bool event(QEvent *event) override {
        if (event->type() == QEvent::DeferredDelete)
            return true;
        return QObject::event(event);
    }

private:
    CWzWebPage *mPage;
};

namespace {

// Runs before the page's own script; the listener keeps its own reference to
// the bridge. A link's script is its action, which comes after the page's
// handlers: the listener, on the window and so last on the way, asks only
// when the page has left that action in place, and a cancel stops it.
const char kClickListener[] = R"JS(
(function () {
    var bridge = window.__wzNavigationBridge;
    if (!bridge) return;
    window.addEventListener('click', function (event) {
        if (event.defaultPrevented) return;
        var node = event.target;
        while (node && !(node.nodeType == 1 && (node.localName == 'a' || node.localName == 'area')
                         && node.hasAttribute('href')))
            node = node.parentNode;
        if (!node) return;
        // The address the browser follows, not the attribute's text: entities
        // decoded, tabs and line breaks dropped ("jav&#x09;ascript:" runs too).
        var href = node.href;
        if (typeof href != 'string') return;
        if (/^javascript:/i.test(href) && !bridge.beforeScriptUrl(href))
            event.preventDefault();
    }, false);
})();
)JS";

} // namespace

CWzWebPage::CWzWebPage(QObject *parent) : QWebPage(parent) {
    // Every page and post of the registration service must reach it, so
    // WebKit's shared memory cache answers nothing.
    QWebSettings::setObjectCacheCapacities(0, 0, 0);
    setNetworkAccessManager(new CWzNetworkAccess(this));
    connect(networkAccessManager(), &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &CWzWebPage::answerProxyAuthentication);
    mBridge = new CWzScriptBridge(this);
    watchFrame(mainFrame());
    connect(this, &QWebPage::frameCreated, this, &CWzWebPage::watchFrame);
    // A frame saves its history state just before its document goes, the
    // frames inside it as well: the last moment its controls can be read.
    connect(this, &QWebPage::saveFrameStateRequested, this,
            [](QWebFrame *frame, QWebHistoryItem *) { CHtmlPageState::keepFrame(frame); });
    connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &CWzWebPage::installScriptBridge);
    // WebKit makes a document's script window only when script first runs; a
    // page without script must still catch its "javascript:" links.
    connect(mainFrame(), &QWebFrame::urlChanged, this,
            [this]() { mainFrame()->evaluateJavaScript(QStringLiteral("0")); });
}

CWzWebPage::~CWzWebPage() {
    // The frames outlive this part of the page; they must not reach mLoads.
    // Their documents go with the page, so what they hold is kept first.
    for (QWebFrame *frame : mLoads.keys()) {
        disconnect(frame, nullptr, this, nullptr);
        CHtmlPageState::keepFrame(frame);
    }
    // Nor the replies of loads still open, which WebKit aborts as it goes.
    const auto replies = networkAccessManager()->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        disconnect(reply, nullptr, this, nullptr);
}

void CWzWebPage::setNetworkProxy(const QNetworkProxy &proxy) {
    // A factory, not QNetworkAccessManager::setProxy: that one would send
    // requests to this machine itself through the proxy as well.
    networkAccessManager()->setProxyFactory(new WZRunProxyFactory(proxy));
}

void CWzWebPage::setNavigateText(const QString &text) {
    mNavigateText = text;
    mNavigateUrl = QUrl(text);
}

QString CWzWebPage::urlText(const QUrl &url) const {
    if (!mNavigateText.isEmpty() && url == mNavigateUrl)
        return mNavigateText;
    return url.toString(QUrl::FullyEncoded);
}

void CWzWebPage::watchFrame(QWebFrame *frame) {
    mLoads.insert(frame, FrameLoad());
    connect(frame, &QWebFrame::loadFinished, this,
            [this, frame](bool ok) { onFrameLoadFinished(frame, ok); });
    connect(frame, &QObject::destroyed, this, [this, frame]() { mLoads.remove(frame); });
}

void CWzWebPage::expect(QWebFrame *frame, const QUrl &url) {
    FrameLoad &load = mLoads[frame];
    load.expected = withoutFragment(url);
    load.redirected = QUrl();
    load.errorStatus = 0;
    load.errorUrl.clear();
}

bool CWzWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request,
                                         NavigationType type) {
    // No new windows in the wizard.
    if (!frame)
        return false;
    const QUrl url = request.url();
    FrameLoad &load = mLoads[frame];
    // The control raises no event for a server's redirect.
    if (load.redirected.isValid() && withoutFragment(url) == load.redirected) {
        load.expected = load.redirected;
        load.redirected = QUrl();
        return true;
    }
    // Frames inside the page and reloads are not reported.
    if (frame != mainFrame() || type == NavigationTypeReload) {
        expect(frame, url);
        return true;
    }
    const int generation = ++mRequestGeneration;
    bool cancel = false;
    emit beforeNavigate(frame, urlText(url), int(type), cancel);
    if (cancel)
        return false;
    // A navigation started from inside the event has replaced this one.
    if (mAcceptedGeneration > generation)
        return false;
    mAcceptedGeneration = generation;
    expect(frame, url);
    return true;
}

bool CWzWebPage::scriptUrlRequested(const QString &url) {
    if (!url.trimmed().startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
        return true;
    const int generation = ++mRequestGeneration;
    bool cancel = false;
    emit beforeNavigate(mainFrame(), url, int(NavigationTypeLinkClicked), cancel);
    // A navigation started from inside the event has replaced the script.
    return !cancel && mAcceptedGeneration <= generation;
}

void CWzWebPage::installScriptBridge() {
    mainFrame()->addToJavaScriptWindowObject("__wzNavigationBridge", mBridge);
    mainFrame()->evaluateJavaScript(QString::fromLatin1(kClickListener));
}

void CWzWebPage::answerProxyAuthentication(const QNetworkProxy &proxy,
                                           QAuthenticator *authenticator) {
    if (!authenticator)
        return;
    // What the run already has is offered once; when the proxy turns it
    // down, or nothing is known, the user is asked in the probe's dialog.
    const QString key = WZProxyCredentials::keyOf(proxy);
    QString user;
    QString password;
    if (!mOfferedKnownCredentials.contains(key) &&
        WZProxyCredentials::recall(proxy, &user, &password)) {
        mOfferedKnownCredentials.insert(key);
    } else {
        WZProxyInfo prompt;
        prompt.setParentWidget(view() ? view()->window() : nullptr);
        // Refused: the authenticator stays empty and the load fails.
        if (!prompt.getUserCrendential(proxy.hostName(), QString::number(proxy.port())))
            return;
        user = prompt.getUserName();
        password = prompt.getPassword();
        WZProxyCredentials::remember(proxy, user, password);
        mOfferedKnownCredentials.insert(key);
    }
    authenticator->setUser(user);
    authenticator->setPassword(password);
}

void CWzWebPage::watchReply(QNetworkReply *reply) {
    QWebFrame *frame = qobject_cast<QWebFrame *>(reply->request().originatingObject());
    if (!frame || !mLoads.contains(frame))
        return;
    if (withoutFragment(reply->request().url()) != mLoads.value(frame).expected)
        return;
    QPointer<QWebFrame> guard(frame);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, guard, reply]() {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (guard && target.isValid() && mLoads.contains(guard))
            mLoads[guard].redirected = withoutFragment(reply->url().resolved(target));
    });
    connect(reply, &QNetworkReply::finished, this, [this, guard, reply]() {
        if (!guard || !mLoads.contains(guard))
            return;
        FrameLoad &load = mLoads[guard];
        if (withoutFragment(reply->request().url()) != load.expected)
            return;
        const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const int status = wzNavigateErrorStatus(reply->error(), http);
        if (status != 0) {
            load.errorStatus = status;
            load.errorUrl = urlText(reply->request().url());
        }
    });
}

void CWzWebPage::onFrameLoadFinished(QWebFrame *frame, bool ok) {
    if (!mLoads.contains(frame))
        return;
    FrameLoad &load = mLoads[frame];
    const int status = load.errorStatus;
    const QString errorUrl = load.errorUrl;
    load.errorStatus = 0;
    load.errorUrl.clear();
    if (status != 0) {
        const int generation = mRequestGeneration;
        bool cancel = false;
        emit navigateError(frame, errorUrl, status, cancel);
        // A cancelled error, or a navigation started from its slot, leaves
        // the failed document without a completion.
        if (cancel || !ok || generation != mRequestGeneration)
            return;
    }
    if (!ok)
        return;
    const QUrl url = frame->url().isEmpty() ? frame->requestedUrl() : frame->url();
    emit documentComplete(frame, urlText(url));
}

#include "WebPage.moc"
