#include "platform/ForegroundWindow.h"

#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

const CPlatformForeground *gReplacement = nullptr;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The first 32-bit item of a window property of the given type.
bool readProperty32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                    xcb_atom_t type, uint32_t &value) {
    if (property == XCB_ATOM_NONE)
        return false;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool ok = reply && reply->type == type && reply->format == 32 &&
                    xcb_get_property_value_length(reply) >= 4;
    if (ok)
        std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
    std::free(reply);
    return ok;
}

} // namespace

bool CPlatformForeground::foregroundWindowProcess(int &pid) const {
    if (!QX11Info::isPlatformX11())
        return false;
    xcb_connection_t *connection = QX11Info::connection();
    if (!connection)
        return false;
    // Atoms live as long as the X server; the names are asked once.
    static const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
    static const xcb_atom_t wmPid = internAtom(connection, "_NET_WM_PID");

    uint32_t window = 0;
    if (!readProperty32(connection, QX11Info::appRootWindow(), activeWindow, XCB_ATOM_WINDOW,
                        window) ||
        window == XCB_WINDOW_NONE)
        return false;
    uint32_t owner = 0;
    if (!readProperty32(connection, window, wmPid, XCB_ATOM_CARDINAL, owner))
        return false;
    pid = static_cast<int>(owner);
    return true;
}

void CPlatformForeground::bringToFront(QWidget *window) const {
    window->raise();
    window->activateWindow();
}

const CPlatformForeground &CPlatformForeground::instance() {
    static const CPlatformForeground real;
    return gReplacement ? *gReplacement : real;
}

void CPlatformForeground::setInstance(const CPlatformForeground *replacement) {
    gReplacement = replacement;
}
