#include "HandlerHarness.h"

#include "core/PageHandler.h"
#include "core/PageNames.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "net/ProbeEnvironment.h"
#include "pages/ConfirmPages.h"
#include "pages/OutcomePages.h"
#include "pages/ServerPages.h"
#include "pages/StartPages.h"
#include "pages/UserInfoPage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>

namespace {
const char *const kSchemes[] = {"file", "http", "https"};
} // namespace

HandlerHarness::HandlerHarness() : page(QSharedPointer<FakePage>::create()) {
    // Only loopback up: the probe answers "offline" at once, without a socket.
    WZProbeEnvironment::setInterfaceSource([this] {
        ++probeCount;
        return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
    });
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &systemBrowser, "open");

    const QString language = resources.path() + QStringLiteral("/en-US");
    QDir().mkpath(language + QLatin1Char('/') + PageNames::WebDepot);
    using namespace PageNames;
    for (const QString &name :
         {RegVolPage, CountryPage, UserInfoPage, ConfirmPage, ContactPage, RegConfirmedPage,
          ConnectPage, PlaceHolderPage, ProcessingErrorPage, TimeoutPage}) {
        QFile file(language + QLatin1Char('/') + WebDepot + name);
        file.open(QIODevice::WriteOnly);
    }

    mBoxCloser.setInterval(20);
    QObject::connect(&mBoxCloser, &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        messageBoxes.append(box->windowTitle() + QLatin1Char('|') + box->text());
        messageBoxIcons.append(box->icon());
        messageBoxButtons.append(box->standardButtons());
        messageBoxDefaults.append(box->standardButton(box->defaultButton()));
        box->done(QMessageBox::Cancel);
    });
    mBoxCloser.start();

    window = new CPortalWnd;
    // The test deletes the window; done() must not schedule it as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    browser = new FakeBrowserWidget;
    browser->raiseBeforeNavigate = false;
    browser->setPage(page);
    window->SetBrowserWidget(browser);

    CWizardContext *ctx = window->mpContext;
    ctx->setLocale(QStringLiteral("en_US"));
    ctx->setResourceFolder(language);
    ctx->setProductName(QStringLiteral("Pellomar 5"));
    ctx->setProductInfo(QStringLiteral("PM"), QStringLiteral("5"), QStringLiteral("0"),
                        QStringLiteral("1"));
    CInternalData *record = window->mpInternalData;
    record->setDataFolder(QDir::toNativeSeparators(dataFolder.path()));
    record->initDataFilePath();
    record->setPageParameter(CWizardContext::percentEncode(ctx->getTempFolder()));
    record->setStartPage(PageNames::RegVolPage);
}

HandlerHarness::~HandlerHarness() {
    delete window.data();
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    WZProbeEnvironment::resetAll();
}

void HandlerHarness::installHandler(CPageHandler *handler) {
    delete window->mpCurrentPage;
    handler->mpCPortalWnd = window;
    handler->setContentController(new FakeContentController(page));
    window->mpCurrentPage = handler;
}

QString HandlerHarness::localUrl(const QString &pageName) const {
    return QStringLiteral("file://") +
           QDir::toNativeSeparators(context()->getResourcePath(PageNames::WebDepot) + pageName) +
           QStringLiteral("?p=") + data()->getPageParameter();
}

QStringList HandlerHarness::navigatedPages() const {
    QStringList names;
    for (const QString &url : browser->navigations)
        names.append(getPageName(url));
    return names;
}

void HandlerHarness::goOnline() {
    if (!probeServer.isListening())
        probeServer.listen(QHostAddress::LocalHost);
    WZProbeEnvironment::setInterfaceSource([this] {
        ++probeCount;
        return QList<WZInterfaceEntry>{{"02:00:00:00:00:01", 0x1 | 0x2}};
    });
    WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), probeServer.serverPort());
}

QString HandlerHarness::scriptValue(const QString &name) const {
    QFile file(scriptPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-16");
    const QString text = in.readAll();
    const QRegularExpression var(
        QStringLiteral("var %1=\"([^\"]*)\";").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = var.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString HandlerHarness::scriptPath() const {
    return context()->getTempFolder() + QStringLiteral("wzeregconfdata.js");
}

QString HandlerHarness::thinPackagePath() const {
    return context()->getTempFolder() + QStringLiteral("wzthinpackage.js");
}

QString HandlerHarness::dataFilePath() const {
    return data()->getDataFolder() + context()->getRegDataFileName();
}

QString HandlerHarness::regInfoPath() const {
    return data()->getDataFolder() + context()->getRegInfoFileName();
}

QString HandlerHarness::regEmailPath() const {
    return data()->getDataFolder() + context()->getRegEmailFileName();
}

CWizardContext *HandlerHarness::context() const {
    return window->mpContext;
}

CInternalData *HandlerHarness::data() const {
    return window->mpInternalData;
}

QString handlerClass(const CPageHandler *handler) {
    if (!handler)
        return QStringLiteral("null");
#define WZ_HANDLER_CLASS(T)                                                                        \
    if (dynamic_cast<const T *>(handler))                                                          \
        return QStringLiteral(#T);
    WZ_HANDLER_CLASS(CBeginVoluntaryPage)
    WZ_HANDLER_CLASS(CCountryPage)
    WZ_HANDLER_CLASS(CUserInfoPage)
    WZ_HANDLER_CLASS(CConfirmInfoPage)
    WZ_HANDLER_CLASS(CContactMorvanePage)
    WZ_HANDLER_CLASS(CDynamicPage)
    WZ_HANDLER_CLASS(CConnectPage)
    WZ_HANDLER_CLASS(CWZRegConfirmedPage)
    WZ_HANDLER_CLASS(CWZProcessingErrorPage)
    WZ_HANDLER_CLASS(CWZTimeoutPage)
    WZ_HANDLER_CLASS(CPseudoPage)
#undef WZ_HANDLER_CLASS
    return QStringLiteral("unknown");
}

QString takeNextPage(CPageHandler *handler) {
    const QString name = handlerClass(handler->mpNextPage);
    delete handler->mpNextPage;
    handler->mpNextPage = nullptr;
    return name;
}
