// Figure 2: the wizard's own work per navigation, in this process, on the
// offline path with the real pages: the time inside the window's three
// browser-event slots, which holds the routing, the page handler, the
// rewritten page-configuration script and its cached probe. The engine's
// loading runs between the slots and is not counted.
#include "Figures.h"
#include "OfflineWalk.h"
#include "SlotClock.h"
#include "SocketCount.h"
#include "Surroundings.h"
#include "WindowHook.h"

#include "net/ProbeEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMap>
#include <QNetworkInterface>

#include <wzreg.h>

#include <memory>

namespace {

bool machineHasInterfaceUp() {
    for (const WZInterfaceEntry &e : WZProbeEnvironment::interfaces()) {
        const int upRunning = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
        if (e.valid && !(e.flags & QNetworkInterface::IsLoopBack) &&
            (e.flags & upRunning) == upRunning)
            return true;
    }
    return false;
}

Series series(const QString &name, const QVector<double> &samples) {
    Series s;
    s.name = name;
    s.unit = QStringLiteral("ms");
    s.samples = samples;
    return s;
}

} // namespace

void Figures::navigationWork(const BenchSettings &settings, Report &report) {
    LoopbackListener listener;
    listener.aimProbe(false);
    const int cycles = std::max(1, settings.runs * 10 / 8);
    const QString dataFolder = settings.base + QStringLiteral("/walk-data");
    QDir().mkpath(dataFolder);

    SlotClock clock;
    std::unique_ptr<OfflineWalk> walk;
    std::unique_ptr<DialogCounter> dialogs;
    long socketsAtStart = 0;
    WindowHook::arm([&](CPortalWnd *window) {
        clock.attach(window);
        walk = std::make_unique<OfflineWalk>(window, cycles, &clock);
        dialogs = std::make_unique<DialogCounter>();
        socketsAtStart = SocketCount::tcp();
    });

    WZHandle host = WZCreateInstance();
    WZSetProductInfo(host, u"Pellomar 2027", u"PEL", u"en_US", u"2027", u"1", u"0", u'F');
    WZSetResourceLocation(host, settings.languageDir.toStdU16String().c_str(), -1);
    WZSetRegDataPath(host, dataFolder.toStdU16String().c_str());
    const int result = WZVoluntaryRegistration(host);
    WZReleaseInstance(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WZProbeEnvironment::resetAll();

    if (!walk) {
        report.addProblem(QStringLiteral("navigation work: the wizard window never came"));
        return;
    }
    if (!walk->problem().isEmpty())
        report.addProblem(QStringLiteral("navigation work: ") + walk->problem());
    else if (!walk->finished() || result != 0)
        report.addProblem(QStringLiteral("navigation work: the walk ended with result %1 after "
                                         "%2 moves")
                              .arg(result)
                              .arg(walk->moves()));

    Figure f;
    f.id = QStringLiteral("navigation_work");
    f.title = QStringLiteral("2 own work per navigation: the window's slots and the handlers, "
                             "offline walk, real pages");
    f.rows = {
        series("per navigation, all slot time", clock.navigations),
        series("OnBeforeNavigate2, per call", clock.calls[SlotClock::BeforeNavigate]),
        series("OnDocumentComplete, per call", clock.calls[SlotClock::DocumentComplete]),
        series("OnBrowserNavigateError, per call", clock.calls[SlotClock::NavigateError]),
        series("per navigation, click to page complete (engine included)", clock.navigationsWall)};
    // Which page costs what: the navigations grouped by where they went.
    const QStringList destinations = walk->destinations();
    QMap<QString, QVector<double>> byPage;
    for (int i = 0; i < destinations.size() && i < clock.navigations.size(); ++i)
        byPage[destinations[i]].append(clock.navigations[i]);
    for (auto it = byPage.begin(); it != byPage.end(); ++it)
        f.rows.append(series(QStringLiteral("  navigations to ") + it.key(), it.value()));
    f.goals = {Goal{"median per navigation", f.rows[0].median(), 2, "ms"},
               Goal{"p95 per navigation", f.rows[0].p95(), 5, "ms"}};
    f.notes << QStringLiteral("%1 cycles start - country - customer information - confirmation "
                              "- contact and back, then Finish")
                   .arg(cycles)
            << QStringLiteral("dialogs shown during the walk: %1; TCP sockets opened: %2")
                   .arg(dialogs ? dialogs->shown : -1)
                   .arg(SocketCount::tcp() - socketsAtStart);
    f.notes << QStringLiteral("the confirmation page saves the data file on every visit; at the "
                              "walk's pace most visits fall in the second of the last save and "
                              "write nothing new, while a person's visit pays one save (figure 5)");
    if (!machineHasInterfaceUp())
        f.notes << QStringLiteral("no interface of this machine is up: the probe answered "
                                  "\"offline\" at once, not from its cache");
    report.add(f);
}
