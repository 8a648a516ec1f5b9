#pragma once

#include <QString>
#include <QStringList>

class CPortalWnd;

// A wizard window over the real browser widget, with a language folder of
// small local pages (each a form "WZForm" and its own name) and the
// connectivity probe seeing no network. The window is kept after done(); the
// caller deletes it and then calls WZProbeEnvironment::resetAll().
//
//   CPortalWnd *window = makeRealBrowserWindow(root.filePath("en-US"), {"WZRegVol.html"});
//   window->mpContext->loadPage("WZRegVol.html", window);
CPortalWnd *makeRealBrowserWindow(const QString &languageFolder, const QStringList &pages);
