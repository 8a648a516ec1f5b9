#pragma once

#include "core/PageOrigin.h"

#include <QDialog>
#include <QString>
#include <QTimer>

class CBrowserWidget;
class CInternalData;
class CPageHandler;
class CWizardContext;
class QVBoxLayout;

// The wizard's one window: a modal dialog showing the browser widget. It owns
// the run's context, record, current page handler and timers, routes the
// browser's events (PortalWndRouting.cpp) and ends with a dialog result:
// 1 finished, 2 cancelled, 3 failed, 4 back, 5 quit with error number 10,
// 0 closed otherwise. Deletes itself when its modal run ends.
//
// Construction and lifetime are in PortalWnd.cpp, the routing slots in
// PortalWndRouting.cpp, the bring-to-front timer in PortalWndFront.cpp.
class CPortalWnd : public QDialog {
    Q_OBJECT
public:
    // How the window's modal run ends (its done() values); the runner turns
    // them into the host's result codes.
    enum DialogResult {
        Closed = 0,
        Finished = 1,
        Cancelled = 2,
        Failed = 3,
        Back = 4,
        QuitWithError10 = 5
    };

    CPortalWnd();
    ~CPortalWnd() override;

    void SetBrowserWidget(CBrowserWidget *widget);
    void SetParentPid(int pid) { mParentPid = pid; }
    void StartBringToFrontTimer();
    // (Re)starts the connect time-out: the record's time-out, else 45000 ms.
    void StartTimeoutMonitor();
    void StopTimeoutMonitor();
    void HandleConnectTimeout();
    // The first name of the known-page table that the URL contains (any
    // case), as the table writes it; the URL itself when none.
    static QString FindHTMLPage(const QString &url);
    // Where the page at url comes from: the run's pages folder and the
    // record's service address decide.
    PageOrigin originOf(const QString &url) const;

    // Reached by the page handlers through their window pointer.
    CBrowserWidget *mpBrowserWidget = nullptr;
    CPageHandler *mpCurrentPage = nullptr;
    QVBoxLayout *mpLayout = nullptr;
    CWizardContext *mpContext = nullptr;
    CInternalData *mpInternalData = nullptr;
    QTimer mQTimer;
    QString mCurrentUrl;
    QTimer *mpBringToFrontTimer = nullptr;
    int mParentPid = 0;
    bool mClosing = false;

public slots:
    void OnClose(int result);
    void DoConnectTimeout();
    void bringWndToFrontTimerCallback();
    void OnDocumentComplete(QString url);
    void OnBeforeNavigate2(QString url, bool &bCancel);
    void OnBrowserNavigateError(QString url, int Status, bool &bCancel);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Makes handler current after the window loaded its page itself.
    void installHandler(CPageHandler *handler);
    // After the window refused a navigation: a post in flight times out again.
    void resumePostTimeout();
    // The origin of the page shown now, which a navigation starts from; the
    // wizard's own before the first page has loaded.
    PageOrigin currentOrigin() const;
    // Cancels the navigation to a reserved page and does what it asks.
    void handleReservedPage(const QString &name, bool &bCancel);
    // The processing-error page for a failed exchange, with errorNum as the
    // record's own error number.
    void showProcessingError(quint32 errorNum);

    // A post to the service's start address has gone ahead and nothing has
    // come back yet (no page, no error, no time-out): a second one is refused.
    bool mPostInFlight = false;
};
