#include "platform/AxBrowserHost.h"

#include "platform/WebPage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

const char CAxBrowserHost::kWebBrowserClassId[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

namespace {

// WebKit's caches hold on to font data of the application that drew the
// pages; a later application in the same process crashes on them unless
// they go before that application does. A window deleted later may outlive
// its application, so the application's own shutdown clears them as well.
bool gClearOnShutdown = false;

void clearCachesOnShutdown() {
    gClearOnShutdown = false;
    QWebSettings::clearMemoryCaches();
}

void clearCachesWithApplication() {
    if (gClearOnShutdown || !QCoreApplication::instance())
        return;
    gClearOnShutdown = true; // Qt forgets its post routines once it has run them
    qAddPostRoutine(clearCachesOnShutdown);
}

// A host may unload the library while its own application lives on.
struct CPostRoutineGuard {
    ~CPostRoutineGuard() {
        if (gClearOnShutdown)
            qRemovePostRoutine(clearCachesOnShutdown);
    }
} gPostRoutineGuard;

} // namespace

int wzVirtualKeyCode(int qtKey) {
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // the same codes as the keys' characters
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return WZ_VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return WZ_VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return WZ_VK_RETURN;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return WZ_VK_LEFT;
    case Qt::Key_Up:
        return WZ_VK_UP;
    case Qt::Key_Right:
        return WZ_VK_RIGHT;
    case Qt::Key_Down:
        return WZ_VK_DOWN;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

CAxBrowserHost::CAxBrowserHost(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

CAxBrowserHost::~CAxBrowserHost() {
    delete mView;
    mView = nullptr;
    // The fonts of this application must not outlive it in WebKit's caches.
    QWebSettings::clearMemoryCaches();
}

void CAxBrowserHost::setNetworkProxy(const QNetworkProxy &proxy) {
    if (mPage)
        mPage->setNetworkProxy(proxy);
}

bool CAxBrowserHost::setControl(const QString &classId) {
    if (mView || classId.compare(QLatin1String(kWebBrowserClassId), Qt::CaseInsensitive) != 0)
        return false;
    clearCachesWithApplication();
    mView = new QWebView(this);
    mPage = new CWzWebPage(mView);
    mView->setPage(mPage);
    layout()->addWidget(mView);
    mView->installEventFilter(this);

    connect(mPage, &CWzWebPage::beforeNavigate, this,
            [this](QWebFrame *, const QString &url, int type, bool &cancel) {
                emit BeforeNavigate(url, type, QString(), QVariant(), QString(), cancel);
            });
    connect(mPage, &CWzWebPage::documentComplete, this,
            [this](QWebFrame *frame, const QString &url) {
                emit DocumentComplete(frame, QVariant(url));
            });
    connect(mPage, &CWzWebPage::navigateError, this,
            [this](QWebFrame *frame, const QString &url, int status, bool &cancel) {
                const QString target = frame == mPage->mainFrame() ? QString() : frame->frameName();
                emit NavigateError(frame, QVariant(url), QVariant(target), QVariant(status),
                                   cancel);
            });
    return true;
}

QVariant CAxBrowserHost::dynamicCall(const char *function, const QVariant &argument) {
    if (!mView)
        return QVariant();
    const QByteArray call = QMetaObject::normalizedSignature(function);
    if (call == QMetaObject::normalizedSignature("Navigate(const QString&)")) {
        const QString text = argument.toString();
        mPage->setNavigateText(text);
        mView->load(QUrl(text));
        return QVariant(true);
    }
    if (call == "Refresh()") {
        mView->reload();
        return QVariant(true);
    }
    if (call == "LocationURL()") {
        const QWebFrame *top = mPage->mainFrame();
        const QUrl url = top->url().isEmpty() ? top->requestedUrl() : top->url();
        return url.isEmpty() ? QVariant(QString()) : QVariant(mPage->urlText(url));
    }
    return QVariant();
}

CHtmlDocument CAxBrowserHost::document() const {
    if (!mView || mPage->mainFrame()->url().isEmpty())
        return CHtmlDocument();
    return CHtmlDocument::ofFrame(mPage->mainFrame());
}

bool CAxBrowserHost::translateKeyEvent(int message, int keycode) const {
    if (message == WZ_WM_KEYDOWN && keycode == WZ_VK_BACK)
        return editableHasFocus();
    return true;
}

bool CAxBrowserHost::editableHasFocus() const {
    if (!mView)
        return false;
    static const char script[] = R"JS(
(function () {
    var e = document.activeElement;
    while (e && e.contentDocument && e.contentDocument.activeElement)
        e = e.contentDocument.activeElement;
    if (!e) return false;
    if (e.isContentEditable) return true;
    if (e.disabled || e.readOnly) return false;
    if (e.localName == 'textarea') return true;
    if (e.localName != 'input') return false;
    var t = (e.type || 'text').toLowerCase();
    return ['text', 'password', 'search', 'email', 'url', 'tel', 'number'].indexOf(t) >= 0;
})()
)JS";
    return mPage->mainFrame()->evaluateJavaScript(QString::fromLatin1(script)).toBool();
}

bool CAxBrowserHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == mView &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        int message;
        if (event->type() == QEvent::KeyPress)
            message = alt ? WZ_WM_SYSKEYDOWN : WZ_WM_KEYDOWN;
        else
            message = alt ? WZ_WM_SYSKEYUP : WZ_WM_KEYUP;
        if (!translateKeyEvent(message, wzVirtualKeyCode(key->key()))) {
            key->accept();
            return true; // left unprocessed: the page never sees it
        }
    }
    return QWidget::eventFilter(watched, event);
}
