#include "core/WizardContext.h"

#include "core/BrowserWidget.h"
#include "core/PageHandler.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "data/InternalData.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QUrl>

namespace {
const QString kSafeCharacters = QStringLiteral(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz$-_.+!*'(),");
} // namespace

QString CWizardContext::getResourcePath(const QString &relative) const {
    return mResourceFolder + QLatin1Char('/') + relative;
}

bool CWizardContext::fileExists(const QString &path) { return QFile::exists(path); }

bool CWizardContext::isSpecialPage(const QString &pageName) {
    using namespace PageNames;
    return same(pageName, QuitPage) || same(pageName, FailurePage) ||
           same(pageName, CancelWithoutAskingPage);
}

QString CWizardContext::percentEncode(const QString &text) {
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (kSafeCharacters.contains(c)) {
            out += c;
        } else if (code < 256) {
            // One byte per character below 256, never UTF-8: the pages decode it so.
            out += QLatin1Char('%');
            out += QString::number(code, 16).rightJustified(2, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString CWizardContext::pageUrl(const QString &path, const QString &query) {
    // The query is appended, not given to fromLocalFile, which would take its
    // "?" for part of the file name. Its own escapes stay as they are written;
    // only what a URL cannot hold (other letters, "#", blanks) is escaped.
    const QUrl file =
        QUrl::fromLocalFile(QDir().absoluteFilePath(QDir::fromNativeSeparators(path)));
    return file.toString(QUrl::FullyEncoded) + QLatin1Char('?') +
           QString::fromLatin1(QUrl::toPercentEncoding(query, "!$&'()*+,;=:@/?%"));
}

static void navigateOrReport(const QString &pageName, const QString &path, const QString &query,
                             CPortalWnd *window) {
    const QString nativePath = QDir::toNativeSeparators(path);
    if (!CWizardContext::fileExists(nativePath) && !CWizardContext::isSpecialPage(pageName)) {
        QMessageBox::critical(window, QObject::tr("Morvane Pellomar", "IDS_AUTHWIZ"),
                              QObject::tr("File not found:", "IDS_FILENOTFOUND") + nativePath,
                              QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (window && window->mpBrowserWidget)
        window->mpBrowserWidget->navigate(CWizardContext::pageUrl(nativePath, query));
}

void CWizardContext::loadPageTarget(const QString &pageName, CPortalWnd *window,
                                    bool placeHolder) {
    if (pageName.isEmpty())
        return;
    QString path;
    QString query;
    if (PageNames::same(pageName, PageNames::ConnectLivePage)) {
        // This page lives in the temporary folder; its parameter names the pages' folder.
        path = mTempFolder + pageName;
        query = QStringLiteral("p=") +
                percentEncode(QDir::toNativeSeparators(
                    QDir().absoluteFilePath(getResourcePath(PageNames::WebDepot))));
    } else if (placeHolder && isSpecialPage(pageName)) {
        path = getResourcePath(PageNames::WebDepot) + PageNames::PlaceHolderPage;
        query = QStringLiteral("page=") + pageName;
    } else {
        path = getResourcePath(PageNames::WebDepot) + pageName;
        query = QStringLiteral("p=") +
                (mpInternalData ? mpInternalData->getPageParameter() : QString());
    }
    if (placeHolder && mpInternalData)
        mpInternalData->setLastLoadedPage(pageName);
    navigateOrReport(pageName, path, query, window);
}

void CWizardContext::loadPage(const QString &pageName, CPortalWnd *window) {
    loadPageTarget(pageName, window, false);
}

void CWizardContext::loadPageWithPlaceHolder(const QString &pageName, CPortalWnd *window) {
    loadPageTarget(pageName, window, true);
}

void CWizardContext::switchToNextPage(CPageHandler *handler) {
    if (!handler || !handler->mpNextPage)
        return;
    CPortalWnd *window = handler->mpCPortalWnd;
    CPageHandler *next = handler->mpNextPage;
    handler->mpNextPage = nullptr;
    next->mpCPortalWnd = window;
    if (window)
        window->mpCurrentPage = next;
    delete handler;
}
