#pragma once

#include <QHash>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebPage>

class QAuthenticator;
class QNetworkProxy;
class QWebFrame;

// Status codes of the web-browser control for failed loads that carry no
// HTTP status of 400 or above.
enum : int {
    WZ_INET_E_INVALID_URL = int(0x800C0002u),
    WZ_INET_E_CANNOT_CONNECT = int(0x800C0004u),
    WZ_INET_E_RESOURCE_NOT_FOUND = int(0x800C0005u),
    WZ_INET_E_OBJECT_NOT_FOUND = int(0x800C0006u),
    WZ_INET_E_DOWNLOAD_FAILURE = int(0x800C0008u),
    WZ_INET_E_AUTHENTICATION_REQUIRED = int(0x800C0009u),
    WZ_INET_E_CONNECTION_TIMEOUT = int(0x800C000Bu),
    WZ_INET_E_INVALID_REQUEST = int(0x800C000Cu),
    WZ_INET_E_UNKNOWN_PROTOCOL = int(0x800C000Du),
    WZ_INET_E_SECURITY_PROBLEM = int(0x800C000Eu),
    WZ_INET_E_CANNOT_LOAD_DATA = int(0x800C000Fu),
};

// The status a navigate-error event reports for a finished document reply:
// an HTTP status of 400 and up as it is, a network failure as the control's
// code, 0 when the load did not fail (including a load that was superseded).
int wzNavigateErrorStatus(QNetworkReply::NetworkError error, int httpStatus);

// The page behind the browser stand-in. It turns QtWebKit's navigation
// requests and loads into the control's three events, each delivered
// synchronously: before-navigate for every top-level navigation (including
// links to "javascript:" addresses, which WebKit runs without asking),
// document-complete for every frame's finished load, navigate-error for a
// frame's failed document load.
class CWzWebPage : public QWebPage {
    Q_OBJECT
public:
    explicit CWzWebPage(QObject *parent = nullptr);
    ~CWzWebPage() override;

    // The text the next loads of this URL are reported with, so that the
    // caller sees its own spelling of the address.
    void setNavigateText(const QString &text);
    // The proxy of the page's own requests; until set, Qt's application
    // proxy or factory.
    void setNetworkProxy(const QNetworkProxy &proxy);
    QString urlText(const QUrl &url) const;

    // Called by the script bridge for a click on a "javascript:" link whose
    // action the page has left in place; false when the navigation was
    // cancelled or replaced by one started from the event. A script that
    // assigns such an address to location is not seen: WebKit's location
    // properties cannot be redefined, and it runs the address without asking.
    bool scriptUrlRequested(const QString &url);

signals:
    void beforeNavigate(QWebFrame *frame, const QString &url, int navigationType, bool &cancel);
    void documentComplete(QWebFrame *frame, const QString &url);
    void navigateError(QWebFrame *frame, const QString &url, int status, bool &cancel);

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request,
                                 NavigationType type) override;

private:
    friend class CWzNetworkAccess;
    struct FrameLoad {
        QUrl expected;   // document URL the frame is loading
        QUrl redirected; // where the server sent that load
        int errorStatus = 0;
        QString errorUrl;
    };

    void watchFrame(QWebFrame *frame);
    void expect(QWebFrame *frame, const QUrl &url);
    void watchReply(QNetworkReply *reply);
    void onFrameLoadFinished(QWebFrame *frame, bool ok);
    void installScriptBridge();
    void answerProxyAuthentication(const QNetworkProxy &proxy, QAuthenticator *authenticator);

    QHash<QWebFrame *, FrameLoad> mLoads;
    QString mNavigateText;
    QUrl mNavigateUrl;
    int mRequestGeneration = 0;
    int mAcceptedGeneration = 0;
    QObject *mBridge = nullptr;
    // Proxies for which the run's known credentials were offered once.
    QSet<QString> mOfferedKnownCredentials;
};
