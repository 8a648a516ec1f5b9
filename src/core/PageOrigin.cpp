#include "core/PageOrigin.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

bool insideFolder(const QString &localFile, const QString &folder) {
    // The file itself may be missing (the reserved pages have none), so its
    // folder is what must resolve into the pages' folder.
    const QString fileFolder = QFileInfo(localFile).absoluteDir().canonicalPath();
    const QString pages = QDir(folder).canonicalPath();
    if (fileFolder.isEmpty() || pages.isEmpty())
        return false;
    return fileFolder == pages || fileFolder.startsWith(pages + QLatin1Char('/'));
}

} // namespace

PageOrigin pageOrigin(const QString &url, const QString &pagesFolder, const QString &serviceUrl) {
    const QUrl page(url);
    if (!page.isValid())
        return PageOrigin::Web;
    if (page.isLocalFile()) {
        if (!page.host().isEmpty())
            return PageOrigin::Web; // a share on another machine
        return insideFolder(page.toLocalFile(), pagesFolder) ? PageOrigin::Wizard : PageOrigin::Web;
    }
    const QUrl service(serviceUrl);
    const QString scheme = page.scheme();
    if (service.host().isEmpty() || page.host() != service.host())
        return PageOrigin::Web;
    // Plain http only when the service itself is addressed so.
    if (scheme == QLatin1String("https") ||
        (scheme == QLatin1String("http") && service.scheme() == QLatin1String("http")))
        return PageOrigin::Service;
    return PageOrigin::Web;
}
