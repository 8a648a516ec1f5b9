#pragma once

class QUrl;

// Opens an address in the user's web browser, outside the wizard. Qt's
// opener goes first (and with it any handler an application registered);
// when the platform plugin offers no desktop services (offscreen, minimal,
// eglfs, VNC) it opens nothing, and the desktop's "xdg-open" found on PATH
// takes the address instead, as Qt itself hands it on under X11. The
// opener is started detached: a browser may run for as long as the user
// likes. Returns whether anything took the address.
bool wzOpenInSystemBrowser(const QUrl &url);
