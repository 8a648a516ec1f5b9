#pragma once

#include <QString>

// Confirms the prompt that carries exactly this title: among the
// application's visible top-level windows, the first with that title has its
// first "&Yes" button pressed by one Return key-down. Does nothing when no
// such window or button exists.
void wzConfirmWindowByTitle(const QString &title);
