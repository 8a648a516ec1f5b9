#include "platform/DisplayAvailability.h"

#include <QDir>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

std::string environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Through libxcb, as Qt's xcb plugin connects: display name, screen and
// authority file are read the same way.
bool connectX11(const std::string &display) {
    // A failed connection is an error object that still wants freeing.
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// Qt looks for its platform plugins in its own plugin folder and in the
// folders of QT_PLUGIN_PATH; the Wayland one is a package of its own.
bool waylandPluginInstalled() {
    QStringList folders{QLibraryInfo::location(QLibraryInfo::PluginsPath)};
    folders += QString::fromLocal8Bit(std::getenv("QT_PLUGIN_PATH"))
                   .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

// Without the Wayland plugin Qt falls back to xcb, whatever the socket says.
bool connectWayland(const std::string &path) {
    if (!waylandPluginInstalled())
        return false;
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool accepted = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

WZDisplayConnector gX11 = connectX11;
WZDisplayConnector gWayland = connectWayland;

// Where a Wayland client looks: WAYLAND_DISPLAY as a path when absolute,
// else a name in XDG_RUNTIME_DIR, "wayland-0" when unset.
std::string waylandSocketPath() {
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    if (name[0] == '/')
        return name;
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string() : runtime + "/" + name;
}

} // namespace

bool wzGuiPlatformAvailable() {
    if (!environment("QT_QPA_PLATFORM").empty())
        return true;
    const std::string display = environment("DISPLAY");
    if (!display.empty() && gX11(display))
        return true;
    return environment("XDG_SESSION_TYPE") == "wayland" && gWayland(waylandSocketPath());
}

void wzSetDisplayConnectors(WZDisplayConnector x11, WZDisplayConnector wayland) {
    gX11 = x11 ? std::move(x11) : WZDisplayConnector(connectX11);
    gWayland = wayland ? std::move(wayland) : WZDisplayConnector(connectWayland);
}

void wzResetDisplayConnectors() {
    wzSetDisplayConnectors(nullptr, nullptr);
}
