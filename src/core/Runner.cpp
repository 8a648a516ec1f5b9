#include "core/Runner.h"

#include "api/HostAttributes.h"
#include "core/BrowserWidget.h"
#include "core/PageHandler.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/Version.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/StartPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

const QString kWindowIcon = QStringLiteral("LTU.png");

// The data folder: the host's when it exists, else "Vorn" in the home
// folder, else the run's temporary folder.
QString chooseDataFolder(const CHostAttributes &host, const CWizardContext &context) {
    if (!host.mRegDataPath.isEmpty() && QFile::exists(QDir::toNativeSeparators(host.mRegDataPath)))
        return host.mRegDataPath;
    QDir home = QDir::home();
    // It holds the customer's data: a folder made here is the owner's alone,
    // one that is already there keeps the mode it has.
    const bool made =
        ::mkdir(QFile::encodeName(home.filePath(QStringLiteral("Vorn"))).constData(), 0700) == 0;
    const bool entered = home.cd(QStringLiteral("Vorn"));
    if (made || entered)
        return QDir::toNativeSeparators(home.absolutePath() + QLatin1Char('/'));
    return QDir::toNativeSeparators(context.getTempFolder());
}

// Loads and installs the translation file of the resource folder; a missing
// or unreadable file leaves the translator idle.
void installTranslation(QTranslator &translator, const CWizardContext &context,
                        const QString &baseName) {
    const QString path =
        context.getResourcePath(QStringLiteral("%1%2").arg(baseName, QStringLiteral(".qm")));
    if (CWizardContext::fileExists(path) && translator.load(path))
        QCoreApplication::installTranslator(&translator);
}

// The host's texts that become part of the names of the files in the data
// folder (product code, first release part, locale): none may lead out of
// it or hide a line break. Reports the first that could on standard error.
bool fileNamePartsAreSafe(const CHostAttributes &host) {
    const struct {
        const QString &text;
        const char *what;
    } parts[] = {{host.mProductCode, "product code"},
                 {host.mProductCode.isEmpty() ? QString() : host.mRelPart1, "release part"},
                 {host.mLocale, "locale"}};
    for (const auto &part : parts) {
        if (CWizardContext::isSafeFileNamePart(part.text))
            continue;
        std::fprintf(stderr,
                     "wzreg: the host's %s cannot be part of a file name (it holds \"/\", "
                     "\"\\\", \"..\" or a control character); the registration wizard did "
                     "not run\n",
                     part.what);
        return false;
    }
    return true;
}

void reportMissingStartPage(const QString &nativePath) {
    // Replaced, not QString::arg: a path may hold "%1" or percent escapes.
    QString text = QObject::tr("File not found:%1", "IDS_FILENOTFOUND");
    text.replace(QLatin1String("%1"), nativePath);
    QMessageBox::critical(nullptr, QObject::tr("Morvane Pellomar", "IDS_AUTHWIZ"), text,
                          QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace

int resultCodeOfDialogResult(int dialogResult) {
    switch (dialogResult) {
    case CPortalWnd::Finished:
        return 0;
    case CPortalWnd::Failed:
        return 1;
    case CPortalWnd::Back:
        return 2;
    case CPortalWnd::QuitWithError10:
        return 4;
    default:
        return 3;
    }
}

int RunAuthorizationWizard(const CHostAttributes *attributes) {
    const CHostAttributes &host = *attributes;
    if (!fileNamePartsAreSafe(host))
        return 1;

    CPortalWnd *pW = new CPortalWnd;
    if (host.mParentPid > 0) {
        pW->SetParentPid(host.mParentPid);
        pW->StartBringToFrontTimer();
    }
    CWizardContext *context = pW->mpContext;
    CInternalData *record = pW->mpInternalData;

    context->reset();
    record->reset();
    record->setComponentVersion(getVersionString());

    context->setReqType(host.mReqType);
    context->setUserFirstName(host.mUserFirstName);
    context->setUserLastName(host.mUserLastName);
    context->setUserCompany(host.mUserCompany);
    context->setUserInfo4(host.mUserInfo4);
    context->setUserInfo5(host.mUserInfo5);
    context->setVoluntary(host.mVoluntary);
    context->setRegType(host.mRegType);

    // Without a product code the release parts mean nothing either.
    if (host.mProductCode.isEmpty())
        context->setProductInfo(QString(), QString(), QString(), QString());
    else
        context->setProductInfo(host.mProductCode, host.mRelPart1, host.mRelPart2, host.mRelPart3);
    context->setRelType(host.mRelType);
    context->setProductName(host.mProductName);

    record->setDataFolder(chooseDataFolder(host, *context));

    context->setLocale(host.mLocale);
    context->setResourceFolder(host.mResourceLocation);

    QTranslator wizardTranslator;
    QTranslator qtTranslator;
    installTranslation(wizardTranslator, *context, QStringLiteral("Pellomar"));
    installTranslation(qtTranslator, *context, QStringLiteral("qt"));

    context->detectProxy();

    pW->SetBrowserWidget(createBrowserWidget(pW));
    // The proxy is the run's own: the host's application proxy, its factory
    // and its other connections stay as they are.
    pW->mpBrowserWidget->setNetworkProxy(context->getProxy());

    record->initDataFilePath();
    record->setPageParameter(
        CWizardContext::percentEncode(QDir::toNativeSeparators(context->getTempFolder())));

    context->setUsage(host.mUsage);
    context->setNoDynamic(host.mNoDynamic);
    record->setPageType(0);
    context->setNoMarketingQuestion(host.mNoMarketingQuestion);
    context->setRelTypeFlag(host.mRelType);

    record->loadSavedRegData();
    if (record->getBetaMode())
        record->setPageType(1);

    record->setAuthReturnPage(PageNames::RegVolPage);
    record->setCountryReturnPage(PageNames::RegVolPage);
    context->createThinPackageFile();
    QString startPath = PageNames::WebDepot + PageNames::RegVolPage;
    record->setStartPage(PageNames::RegVolPage);
    record->setNavigationType(8);
    std::unique_ptr<CPageHandler> startHandler(new CBeginVoluntaryPage);

    // The forced page is a page of the resource folder: a name that walks out
    // of it through a path is ignored, as if the data file named none.
    const QString forced = record->getDisplayThisPageOnly();
    if (record->hasDisplayThisPageOnly() && !forced.contains(QLatin1Char('/')) &&
        !forced.contains(QLatin1Char('\\'))) {
        startPath = PageNames::WebDepot + forced;
        startHandler.reset(createPageHandler(forced));
    }

    startPath = QDir::toNativeSeparators(context->getResourcePath(startPath));
    context->createVarInputFile();

    int dialogResult;
    if (CWizardContext::fileExists(startPath)) {
        const QString url =
            CWizardContext::pageUrl(startPath, QStringLiteral("p=") + record->getPageParameter());
        // The start handler is not current yet: a before-navigate event
        // raised inside this call is routed without a handler.
        pW->mpBrowserWidget->navigate(url);
        pW->mpCurrentPage = startHandler.release();
        if (pW->mpCurrentPage)
            pW->mpCurrentPage->mpCPortalWnd = pW;
        pW->raise();
        pW->setWindowIcon(QIcon(context->getResourcePath(PageNames::WebDepot + kWindowIcon)));
        // The window deletes itself when its modal run ends.
        dialogResult = pW->exec();
    } else {
        reportMissingStartPage(startPath);
        dialogResult = CPortalWnd::Failed;
        // Never shown: its context removes the temporary folder.
        delete pW;
    }

    const int resultCode = resultCodeOfDialogResult(dialogResult);
    QCoreApplication::removeTranslator(&wizardTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);
    return resultCode;
}
