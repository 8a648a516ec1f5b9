#pragma once

#include <functional>
#include <string>

// Whether a Qt GUI platform can start in this process, asked before an
// application object is made: Qt ends the whole process when none can.
// A platform named by QT_QPA_PLATFORM is trusted. Otherwise Qt takes xcb,
// and in a Wayland session tries Wayland first; so an X display that opens
// will do, and a Wayland socket that accepts a connection will do when
// XDG_SESSION_TYPE is "wayland" and Qt's Wayland plugin is installed (without
// it Qt takes xcb). Reads only the environment and opens no
// window; each display is only connected to and let go.
//
// Test use (restore with wzResetDisplayConnectors() in cleanup):
//   // every X display and Wayland socket answers, or none does
//   wzSetDisplayConnectors([](const std::string &) { return true; },
//                          [](const std::string &) { return false; });
//   qunsetenv("QT_QPA_PLATFORM");
//   qputenv("DISPLAY", ":5");
//   QVERIFY(wzGuiPlatformAvailable());
bool wzGuiPlatformAvailable();

// The connections the check makes: an X display by its DISPLAY text, a
// Wayland socket by its path (the real one also needs Qt's Wayland plugin
// installed). Null restores the real one.
using WZDisplayConnector = std::function<bool(const std::string &)>;
void wzSetDisplayConnectors(WZDisplayConnector x11, WZDisplayConnector wayland);
void wzResetDisplayConnectors();
