#pragma once

#include <QString>
#include <QWidget>

class CPortalWnd;
class QNetworkProxy;
class IContentController;

// The browser as the wizard core sees it: a widget that shows pages, reports
// the browser's events as signals and carries out navigation, printing, mail
// hand-off and a few window operations. The signals carrying a reference flag
// must be delivered directly on the emitting thread, so that a slot's cancel
// reaches the browser before the emission returns.
class CBrowserWidget : public QWidget {
    Q_OBJECT
public:
    explicit CBrowserWidget(QWidget *parent = nullptr) : QWidget(parent) {}
    ~CBrowserWidget() override = default;

    // Starts loading url; sigBeforeNavigate2 may be emitted before it returns.
    virtual void navigate(const QString &url) = 0;
    // Reloads the current page without a before-navigate event.
    virtual void refresh() = 0;
    // A controller for the document loaded now, owned by the caller; never
    // null, its operations give empty results when nothing is loaded.
    virtual IContentController *createContentController() = 0;
    // Prints the current page; true when the print command was carried out.
    virtual bool print() = 0;
    // Hands one message with one attachment to the mail client; 0 on success.
    virtual int sendMail(const QString &recipient, const QString &subject, const QString &body,
                         const QString &attachmentPath) = 0;
    virtual void resizeBrowser(int width, int height) = 0;
    // Presses the affirmative button of the prompt window with exactly this
    // title; the base does nothing.
    virtual void confirmWindowByTitle(const QString &title) { Q_UNUSED(title); }
    // The proxy the browser's own requests go through; the base does nothing.
    virtual void setNetworkProxy(const QNetworkProxy &proxy) { Q_UNUSED(proxy); }
    // The address of the top document, spelt as the events spell it; empty
    // where the browser cannot tell (the base).
    virtual QString locationUrl() { return QString(); }

signals:
    void sigDocumentComplete(QString url);
    void sigBeforeNavigate2(QString url, bool &bCancel);
    void sigNavigateError(QString url, int status, bool &cancel);
};

// Creates the platform's browser widget, without a parent. The window is not
// used; the caller hands the widget to it.
CBrowserWidget *createBrowserWidget(CPortalWnd *window);
