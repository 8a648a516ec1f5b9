/*
 * Builds a wizard window that tests can drive without a network: it writes stub pages to disk,
 * fixes what the connectivity probe sees, then points the window's context at the folder.
 */
#include "RealBrowserWindow.h"

#include "core/BrowserWidget.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "net/ProbeEnvironment.h"

#include <QDir>
#include <QFile>

CPortalWnd *makeRealBrowserWindow(const QString &languageFolder, const QStringList &pages) {
    const QString webdepot = languageFolder + QLatin1Char('/') + PageNames::WebDepot;
    // QFile creates no missing folders, so the path has to exist before the pages are written.
    QDir().mkpath(webdepot);
    for (const QString &page : pages) {
        // Joined without a separator: the WebDepot constant has to end in a slash.
        QFile file(webdepot + page);
        if (file.open(QIODevice::WriteOnly))
            file.write("<html><body><form name=\"WZForm\"></form>" + page.toLatin1() +
                       "</body></html>");
    }
    // Only loopback up: the probe answers "offline" at once, without a socket.
    WZProbeEnvironment::setInterfaceSource([] {
        return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
    });
    auto *window = new CPortalWnd;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->SetBrowserWidget(createBrowserWidget(window));
    window->mpContext->setLocale(QStringLiteral("en_US"));
    window->mpContext->setResourceFolder(languageFolder);
    return window;
}
