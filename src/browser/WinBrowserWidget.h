#pragma once

#include "core/BrowserWidget.h"
#include "platform/HtmlDocument.h"

#include <QVariant>

class CWinWebBrowserControl;
class QVBoxLayout;

// The browser widget over the hosted web-browser control: relays the
// control's three events as the widget's signals and carries out the
// widget's operations through the control's calls and its document.
class CWinBrowserWidget : public CBrowserWidget {
    Q_OBJECT
public:
    CWinBrowserWidget();
    ~CWinBrowserWidget() override;

    void navigate(const QString &url) override;
    void refresh() override;
    IContentController *createContentController() override;
    bool print() override;
    int sendMail(const QString &recipient, const QString &subject, const QString &body,
                 const QString &attachmentPath) override;
    void resizeBrowser(int width, int height) override;
    void confirmWindowByTitle(const QString &title) override;
    void setNetworkProxy(const QNetworkProxy &proxy) override;
    QString locationUrl() override;

    // The control's "Document" property; null when nothing is loaded.
    CHtmlDocument getDocument() const;

public slots:
    void slotBeforeNavigate(QString url, int flags, QString targetFrame, QVariant postData,
                            QString headers, bool &cancel);
    void slotDocumentComplete(QObject *frame, QVariant url);
    void slotNavigateError(QObject *frame, QVariant url, QVariant targetFrame, QVariant statusCode,
                           bool &cancel);

private:
    CWinWebBrowserControl *mpBrowserControl = nullptr;
    QVBoxLayout *mpLayout = nullptr;
};
