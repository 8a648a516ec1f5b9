#pragma once

#include <QString>
#include <QStringList>

class CPortalWnd;
class IContentController;

// A native handler for one page. The window gives it a fresh content
// controller after every completed load and asks it before every navigation
// the window does not handle itself. A handler appoints the handler of the
// next page by storing it in mpNextPage; the window takes it over right after
// processBeforeNavigate returns.
//
// Re-entrancy: loading a page (CWizardContext::loadPage) can raise the
// before-navigate event before it returns, and the window may then switch to
// mpNextPage and delete this handler inside that call. A load is therefore
// the last thing an operation does.
class CPageHandler {
public:
    CPageHandler() = default;
    virtual ~CPageHandler();
    CPageHandler(const CPageHandler &) = delete;
    CPageHandler &operator=(const CPageHandler &) = delete;

    virtual void processDocComplete(QString url) = 0;
    virtual void processBeforeNavigate(QString url, bool &cancel) = 0;
    // A link of this handler's page to a page from elsewhere, which the
    // window refuses after this call: the handler may hand it to the system
    // browser. It must not touch the record.
    virtual void processExternalLink(QString url) { Q_UNUSED(url); }
    // Whether the registration service's pages are this handler's pages; a
    // handler otherwise serves only the wizard's own pages.
    virtual bool servesServicePages() const { return false; }

    // Takes ownership; deletes the controller held so far.
    void setContentController(IContentController *controller);

    CPortalWnd *mpCPortalWnd = nullptr;      // not owned
    CPageHandler *mpNextPage = nullptr;      // handed to the window
    IContentController *mpContentController = nullptr; // owned
};

// A page that can never be left by navigation.
class CPseudoPage : public CPageHandler {
public:
    void processDocComplete(QString) override {}
    void processBeforeNavigate(QString, bool &cancel) override { cancel = true; }
};

// A new handler for the page file name (exact case), owned by the caller;
// null for a name the wizard has no handler for.
CPageHandler *createPageHandler(const QString &pageName);

// The page file name in a URL: the last "letters.html" run that is not the
// place-holder page; empty when there is none.
QString getPageName(const QString &url);
// The first capture of every successive match of pattern in text.
QStringList getRegExpCaptures(const QString &text, const QString &pattern);
// True unless the URL names a web scheme anywhere (any case).
bool isLocalUrl(const QString &url);
bool isOnlineUrl(const QString &url);
