#include "browser/WinBrowserWidget.h"

#include "browser/MailHandoff.h"
#include "browser/WinContentController.h"
#include "browser/WinWebBrowserControl.h"
#include "platform/PrintCommand.h"
#include "platform/WindowConfirm.h"

#include <QVBoxLayout>

CBrowserWidget *createBrowserWidget(CPortalWnd *window) {
    Q_UNUSED(window);
    return new CWinBrowserWidget();
}

CWinBrowserWidget::CWinBrowserWidget() : CBrowserWidget(nullptr) {
    mpBrowserControl = new CWinWebBrowserControl(this, Qt::WindowFlags());
    mpBrowserControl->setControl(QString::fromLatin1(CAxBrowserHost::kWebBrowserClassId));
    mpBrowserControl->setObjectName("WinWZBrowser");
    mpLayout = new QVBoxLayout(this);
    mpLayout->addWidget(mpBrowserControl);
    mpLayout->setContentsMargins(0, 0, 0, 0);
    mpLayout->setSpacing(0);

    connect(mpBrowserControl, &CAxBrowserHost::BeforeNavigate, this,
            &CWinBrowserWidget::slotBeforeNavigate);
    connect(mpBrowserControl, &CAxBrowserHost::DocumentComplete, this,
            &CWinBrowserWidget::slotDocumentComplete);
    connect(mpBrowserControl, &CAxBrowserHost::NavigateError, this,
            &CWinBrowserWidget::slotNavigateError);
}

CWinBrowserWidget::~CWinBrowserWidget() {
    delete mpBrowserControl;
    mpBrowserControl = nullptr;
    delete mpLayout;
    mpLayout = nullptr;
}

void CWinBrowserWidget::slotBeforeNavigate(QString url, int flags, QString targetFrame,
                                           QVariant postData, QString headers, bool &cancel) {
    Q_UNUSED(flags);
    Q_UNUSED(targetFrame);
    Q_UNUSED(postData);
    Q_UNUSED(headers);
    emit sigBeforeNavigate2(url, cancel);
}

void CWinBrowserWidget::slotDocumentComplete(QObject *frame, QVariant url) {
    Q_UNUSED(frame);
    emit sigDocumentComplete(url.toString());
}

void CWinBrowserWidget::slotNavigateError(QObject *frame, QVariant url, QVariant targetFrame,
                                          QVariant statusCode, bool &cancel) {
    Q_UNUSED(frame);
    Q_UNUSED(targetFrame);
    emit sigNavigateError(url.toString(), statusCode.toInt(), cancel);
}

void CWinBrowserWidget::navigate(const QString &url) {
    mpBrowserControl->dynamicCall("Navigate(const QString&)", url);
}

void CWinBrowserWidget::refresh() {
    mpBrowserControl->dynamicCall("Refresh()");
}

CHtmlDocument CWinBrowserWidget::getDocument() const {
    return mpBrowserControl->document();
}

IContentController *CWinBrowserWidget::createContentController() {
    return new CWinContentController(getDocument());
}

bool CWinBrowserWidget::print() {
    const CHtmlDocument document = getDocument();
    if (document.isNull())
        return false;
    return wzPrintFrame(document.frame());
}

int CWinBrowserWidget::sendMail(const QString &recipient, const QString &subject,
                                const QString &body, const QString &attachmentPath) {
    return wzSendMail(recipient, subject, body, attachmentPath);
}

void CWinBrowserWidget::resizeBrowser(int width, int height) {
    mpBrowserControl->resize(width, height);
}

void CWinBrowserWidget::confirmWindowByTitle(const QString &title) {
    wzConfirmWindowByTitle(title);
}

QString CWinBrowserWidget::locationUrl() {
    return mpBrowserControl->dynamicCall("LocationURL()").toString();
}

void CWinBrowserWidget::setNetworkProxy(const QNetworkProxy &proxy) {
    mpBrowserControl->setNetworkProxy(proxy);
}
