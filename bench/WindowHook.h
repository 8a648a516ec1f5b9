#pragma once

#include <functional>

class CPortalWnd;

// Calls back once with the wizard window, as soon as the run's event loop
// first runs (the wait dialog of the run's first probe, else the window's
// own modal loop): the window has its browser widget by then, and the
// start page has not finished loading.
namespace WindowHook {
void arm(std::function<void(CPortalWnd *)> callback);
} // namespace WindowHook
