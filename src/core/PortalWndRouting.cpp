#include "core/PortalWnd.h"

// Routing of the browser's events; filled in by the routing work.
void CPortalWnd::OnDocumentComplete(QString) {}
void CPortalWnd::OnBeforeNavigate2(QString, bool &) {}
void CPortalWnd::OnBrowserNavigateError(QString, int, bool &) {}
void CPortalWnd::DoConnectTimeout() { HandleConnectTimeout(); }
void CPortalWnd::HandleConnectTimeout() {}
QString CPortalWnd::FindHTMLPage(const QString &url) { return url; }
void CPortalWnd::installHandler(CPageHandler *) {}
