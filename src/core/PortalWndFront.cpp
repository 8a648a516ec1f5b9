#include "core/PortalWnd.h"

// The bring-to-front timer; filled in with its platform stand-in.
void CPortalWnd::StartBringToFrontTimer() {}
void CPortalWnd::bringWndToFrontTimerCallback() {}
