// Renders every page of every language at the wizard window's minimum size
// into PNG files, with generated scripts of the scenario that fits the page
// and the fields filled as the handlers fill them. Also draws the window
// icon at the sizes a desktop shows it, enlarged so each pixel can be seen,
// and the real wizard window of each language, run by the runner, on its
// start page and on the customer-information page it routes to.
//
//   wzpageshots <output folder> [resource root]

#include "PageDriver.h"
#include "PageSetBrowser.h"
#include "PageSetRun.h"
#include "WizardDriver.h"

#include "api/HostAttributes.h"
#include "core/PortalWnd.h"
#include "core/Runner.h"
#include "net/ProbeEnvironment.h"
#include "platform/InternetSettings.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebFrame>

namespace {

struct Shot {
    QString page;
    PageScenario scenario;
    bool online;
    QString suffix;
    int emailStatus;
    // A script that brings the page into a state the customer causes; empty: as loaded.
    QString state = QString();
};

// The customer has pressed the page's online button (the shots' browser
// refuses the post, so the page stays as it was left).
const QString kConnecting =
    QStringLiteral("document.querySelector('[data-action=online]').click()");
// What the no-connection page shows after a "Try again" that found no network.
const QString kChecked = QStringLiteral("document.getElementById('checkresult').textContent ="
                                        " document.documentElement.lang === 'de' ? 'Gepr\\u00fcft "
                                        "um 18:02:13: weiterhin keine Verbindung.'"
                                        " : 'Checked at 6:02:13 PM: still no connection.'");

QList<Shot> shots() {
    const auto us = PageScenario::UsIndividual;
    const auto jp = PageScenario::JapaneseBusiness;
    return {
        {"WZRegVol.html", us, true, "", 0},
        {"WZRegVol.html", us, false, "-offline", 0},
        {"WZRegVol.html", us, true, "-connecting", 0, kConnecting},
        {"WZCountryPage.html", us, false, "", 0},
        {"WZCountryPage.html", jp, false, "-jp", 0},
        {"WZUserInfo.html", us, false, "", 0},
        {"WZUserInfo.html", jp, false, "-jp", 0},
        {"WZConfirm.html", us, false, "", 0},
        {"WZConfirm.html", jp, false, "-jp", 1},
        {"WZConfirm.html", us, false, "-mailfailed", 2},
        {"WZContactMorvane.html", us, false, "", 0},
        {"WZConnect.html", us, false, "", 0},
        {"WZConnect.html", us, false, "-checked", 0, kChecked},
        {"WZConnect.html", us, false, "-connecting", 0, kChecked + "; " + kConnecting},
        {"WZRegConfirmed.html", us, true, "", 0},
        {"WZProcessingError.html", PageScenario::ProcessingError, true, "", 0},
        {"WZProcessingError.html", PageScenario::ProcessingError, true, "-connecting", 0,
         kConnecting},
        {"WZProcessingError.html", PageScenario::ConnectionError, true, "-connection", 0},
        {"WZTimeout.html", us, true, "", 0},
        {"WZTimeout.html", us, true, "-connecting", 0, kConnecting},
        {"WZPlaceHolder.html", us, false, "", 0},
    };
}

bool saveIconSheet(const QString &iconPath, const QString &out) {
    const QIcon icon(iconPath);
    const QList<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    const int zoom = 4;
    QImage sheet(1000, 290 + 48 * zoom + 20, QImage::Format_ARGB32);
    sheet.fill(QColor(0xe8, 0xec, 0xef));
    QPainter p(&sheet);
    int x = 10;
    for (int size : sizes) {
        const QPixmap pm = icon.pixmap(size, size);
        p.drawPixmap(x, 10, pm);
        x += size + 12;
    }
    // Small sizes enlarged without smoothing, as they reach the screen.
    x = 10;
    for (int size : {16, 24, 32, 48}) {
        const QImage small = icon.pixmap(size, size).toImage();
        p.drawImage(QRect(x, 290, size * zoom, size * zoom), small);
        x += size * zoom + 16;
    }
    p.end();
    return sheet.save(out);
}

// The wizard as the runner shows it, offline: a shot of the whole window on
// the start page, then the offline path to the customer-information page
// with a name typed in. Returns the number of shots that failed.
int saveWindowShots(const QString &root, const QString &language, const QString &outDir) {
    QTemporaryDir data;
    CHostAttributes host;
    host.reset();
    host.mResourceLocation = root + QLatin1Char('/') + language;
    host.mRegDataPath = data.path() + QLatin1Char('/');
    host.mLocale = QString(language).replace(QLatin1Char('-'), QLatin1Char('_'));
    host.mVoluntary = true;
    host.mReqType = 1;
    const bool german = language == QLatin1String("de-DE");

    int saved = 0;
    PageDriver d;
    WizardDriver wizard;
    wizard.onLoaded = [&](CPortalWnd *window) {
        d.attach(PageDriver::findWebView(window), window);
        auto shoot = [&](int number, const QString &page) {
            const QString name = QStringLiteral("%1_window_%2_%3.png")
                                     .arg(language)
                                     .arg(number)
                                     .arg(QString(page).remove(QStringLiteral(".html")));
            if (window->grab().save(outDir + QLatin1Char('/') + name))
                ++saved;
        };
        if (d.waitForPage(QStringLiteral("WZRegVol.html")))
            shoot(1, QStringLiteral("WZRegVol.html"));
        // The page gave its links the run's query.
        d.evaluate(
            QStringLiteral("document.querySelector('a[href^=\"WZCountryPage.html?\"]').click()"));
        if (d.waitForPage(QStringLiteral("WZCountryPage.html")) &&
            d.choose(QStringLiteral("country"), german ? "DE" : "US") &&
            d.check(QStringLiteral("customertype"), QStringLiteral("i")) &&
            d.click(QStringLiteral("next")) && d.waitForPage(QStringLiteral("WZUserInfo.html")) &&
            d.fill(QStringLiteral("f-fname"),
                   german ? QString::fromUtf8("Jürgen") : QStringLiteral("Dana")) &&
            d.fill(QStringLiteral("f-lname"),
                   german ? QString::fromUtf8("Größe") : QStringLiteral("Whitfield")))
            shoot(2, QStringLiteral("WZUserInfo.html"));
        window->done(0);
    };
    RunAuthorizationWizard(&host);
    for (const QString &failure : d.failures())
        QTextStream(stderr) << language << " window: " << failure << "\n";
    return 2 - saved;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: wzpageshots <output folder> [resource root]\n";
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString root =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : CPageSetRun::sourceResourceRoot();
    QDir().mkpath(outDir);
    int failures = 0;
    {
        CPageSetBrowser browser;
        for (const QString &language : CPageSetRun::languageFolders()) {
            int number = 0;
            for (const Shot &shot : shots()) {
                CPageSetRun run(language, shot.scenario, root);
                run.setOnline(shot.online);
                if (shot.page == QLatin1String("WZRegConfirmed.html")) {
                    run.data().setSurveyText(language == QLatin1String("de-DE")
                                                 ? QStringLiteral("Zur Umfrage (5 Minuten)")
                                                 : QStringLiteral("Take the survey (5 minutes)"));
                    run.data().setSurveyUrl(QStringLiteral("https://survey.morvane.com/pellomar"));
                }
                run.data().setEmailStatus(shot.emailStatus);
                run.writeScripts();
                const QString url = shot.page == QLatin1String("WZPlaceHolder.html")
                                        ? run.placeHolderUrl(QStringLiteral("WZQuit.html"))
                                        : run.pageUrl(shot.page);
                QTextStream err(stderr);
                if (!browser.load(url)) {
                    err << "not loaded: " << language << " " << shot.page << "\n";
                    ++failures;
                    continue;
                }
                run.fillLikeHandler(shot.page, *browser.controller());
                if (!shot.state.isEmpty())
                    browser.page().mainFrame()->evaluateJavaScript(shot.state);
                for (const QString &m : browser.page().messages) {
                    err << language << " " << shot.page << ": " << m << "\n";
                    ++failures;
                }
                const QString name =
                    QStringLiteral("%1_%2_%3%4.png")
                        .arg(language)
                        .arg(++number, 2, 10, QLatin1Char('0'))
                        .arg(QString(shot.page).remove(QStringLiteral(".html")), shot.suffix);
                if (!browser.grab().save(outDir + QLatin1Char('/') + name))
                    ++failures;
                // Long pages once more in full, to look at what lies below the fold.
                QWebPage &page = browser.page();
                const int height = page.mainFrame()->contentsSize().height();
                if (height > CPageSetBrowser::kHeight) {
                    QDir().mkpath(outDir + QStringLiteral("/full"));
                    page.setViewportSize(QSize(CPageSetBrowser::kWidth, height));
                    QImage full(CPageSetBrowser::kWidth, height, QImage::Format_ARGB32);
                    full.fill(Qt::white);
                    QPainter painter(&full);
                    page.mainFrame()->render(&painter);
                    painter.end();
                    full.save(outDir + QStringLiteral("/full/") + name);
                    page.setViewportSize(QSize(CPageSetBrowser::kWidth, CPageSetBrowser::kHeight));
                }
            }
        }
    }
    // Offline without a socket: only loopback is up, and no proxy is set.
    WZInternetSettings::setTestValues({{"ProxyEnable", 0}});
    WZProbeEnvironment::setInterfaceSource([] {
        return QList<WZInterfaceEntry>{{"00:00:00:00:00:00", 0x1 | 0x2 | 0x8}};
    });
    for (const QString &language : CPageSetRun::languageFolders())
        failures += saveWindowShots(root, language, outDir);
    if (!saveIconSheet(root + QStringLiteral("/en-US/Webdepot/LTU.png"),
                       outDir + QStringLiteral("/icon-sizes.png")))
        ++failures;
    return failures == 0 ? 0 : 1;
}
