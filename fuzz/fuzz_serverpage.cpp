// Arbitrary HTML as a page of the registration service: served from loopback
// (so it has a web origin, as the service's pages do), shown in the real
// browser widget and read by CDynamicPage::readServerForm through the real
// content controller, once in the middle of an exchange with the debug dump
// on and once as a final answer of a Japanese customer. Besides crashes it
// stops when the error number given and the one stored differ.
//
// Nothing leaves the machine: every address but loopback goes to a proxy on
// loopback that drops each connection.

#include "FuzzSupport.h"
#include "LoopbackHttpServer.h"

#include "core/BrowserWidget.h"
#include "core/ContentController.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/ServerPages.h"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSettings>

#include <memory>

namespace {

const int kLoadLimitMs = 3000;
const char kPagePath[] = "/prodreg/pellomar/page.action";

struct Harness {
    Harness() {
        QObject::connect(&deadProxy, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = deadProxy.nextPendingConnection()) {
                socket->abort();
                socket->deleteLater();
            }
        });
        deadProxy.listen(QHostAddress::LocalHost, 0);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(
            QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), deadProxy.serverPort()));

        // Boxes a page raises (alert, confirm) are answered at once.
        QObject::connect(&boxCloser, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Cancel);
        });
        boxCloser.start(20);

        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.mpInternalData->setDataFolder(QDir::toNativeSeparators(dataFolder.path()) +
                                             QDir::separator());
        window.mpInternalData->initDataFilePath();
        handler.mpCPortalWnd = &window;

        browser.reset(createBrowserWidget(nullptr));
        browser->resize(780, 650);
        browser->show();
        QObject::connect(browser.get(), &CBrowserWidget::sigDocumentComplete,
                         [this](const QString &url) {
                             if (!url.contains(pagePath))
                                 return;
                             loaded = true;
                             if (waiting)
                                 waiting->quit();
                         });
    }

    void read(bool underWay) {
        CInternalData *data = window.mpInternalData;
        data->reset();
        data->setDataFolder(QDir::toNativeSeparators(dataFolder.path()) + QDir::separator());
        data->initDataFilePath();
        data->setDebugEreg(underWay);
        data->setPageType(underWay ? 2 : 0);
        data->setCountry(underWay ? QStringLiteral("US") : QStringLiteral("JP"));
        window.mpContext->setNoDynamic(!underWay);
        std::unique_ptr<IContentController> controller(browser->createContentController());
        const unsigned int error = handler.readServerForm(controller.get());
        if (int(error) != data->getErrorNum())
            wzfuzz::fail("the error number given is not the one stored");
    }

    QTcpServer deadProxy;
    CLoopbackHttpServer server;
    QTimer boxCloser;
    QTemporaryDir dataFolder;
    CPortalWnd window;
    CDynamicPage handler;
    std::unique_ptr<CBrowserWidget> browser;
    QString pagePath;
    bool loaded = false;
    QEventLoop *waiting = nullptr;
    int count = 0;
};

Harness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    wzfuzz::startApplication(argc, argv, true);
    harness = new Harness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Harness &h = *harness;
    h.server.setResponse(kPagePath, 200, wzfuzz::bytes(data, size));
    h.server.clearRequests();
    // A new query for every input, so no cache answers for the page.
    h.pagePath = QLatin1String(kPagePath) + QStringLiteral("?n=") + QString::number(++h.count);
    h.loaded = false;
    QEventLoop loop;
    QTimer::singleShot(kLoadLimitMs, &loop, &QEventLoop::quit);
    h.waiting = &loop;
    h.browser->navigate(h.server.url(h.pagePath));
    if (!h.loaded)
        loop.exec();
    h.waiting = nullptr;

    h.read(true);
    h.read(false);
    if (h.count % 200 == 0)
        QWebSettings::clearMemoryCaches();
    return 0;
}
