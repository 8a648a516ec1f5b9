// Figure 3: the connectivity probe's cached answer, which every rewrite of
// the page-configuration script asks for. After one real probe (to a port on
// loopback) every further call must answer from the cache: no socket, no
// dialog.
#include "Figures.h"
#include "SlotClock.h"
#include "SocketCount.h"
#include "Surroundings.h"

#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "net/ProbeEnvironment.h"

#include <chrono>

namespace {

struct ProbeRun {
    Series time;
    long tcpSockets = 0;
    long allSockets = 0;
    int dialogs = 0;
    bool online = false;
    bool cached = false;
};

ProbeRun measure(int calls, bool fixedTable) {
    using Clock = std::chrono::steady_clock;
    ProbeRun run;
    LoopbackListener listener;
    listener.aimProbe(fixedTable);
    {
        CWizardContext context;
        CInternalData data;
        context.setInternalData(&data);
        data.setContext(&context);
        context.reset();
        data.reset();
        context.detectProxy();
        // The real probe; its answer is what the cache holds.
        context.testConnectivity();
        run.cached = context.getConnectivity() == 1 && !context.isLastTestFailed();

        const long tcpBefore = SocketCount::tcp();
        const long allBefore = SocketCount::all();
        DialogCounter dialogs;
        bool online = true;
        run.time.samples.reserve(calls);
        for (int i = 0; i < calls; ++i) {
            const Clock::time_point start = Clock::now();
            online = context.testConnectivity() && online;
            run.time.samples.append(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        run.online = online;
        run.dialogs = dialogs.shown;
        run.tcpSockets = SocketCount::tcp() - tcpBefore;
        run.allSockets = SocketCount::all() - allBefore;
    }
    WZProbeEnvironment::resetAll();
    return run;
}

} // namespace

void Figures::probeCache(const BenchSettings &settings, Report &report) {
    const int calls = settings.runs * 1000;
    ProbeRun machine = measure(calls, false);
    ProbeRun fixed = measure(calls, true);
    machine.time.name = QStringLiteral("cached answer, this machine's interfaces");
    fixed.time.name = QStringLiteral("cached answer, a fixed interface table (test seam)");
    machine.time.unit = fixed.time.unit = QStringLiteral("us");

    Figure f;
    f.id = QStringLiteral("probe_cache");
    f.title = QStringLiteral("3 connectivity probe, cached answer, per call");
    f.rows = {machine.time, fixed.time};
    f.goals = {Goal{"median per call, this machine's interfaces", machine.time.median(), 50, "us"},
               Goal{"sockets opened per call (any kind)", double(machine.allSockets) / calls, 0,
                    "sockets"},
               Goal{"TCP sockets opened", double(machine.tcpSockets), 0, "sockets"},
               Goal{"dialogs shown", double(machine.dialogs + fixed.dialogs), 0, "dialogs"}};
    for (const ProbeRun *r : {&machine, &fixed})
        f.notes << QStringLiteral("%1: answer %2%3, %4 sockets in %5 calls (%6 TCP), %7 "
                                  "dialogs")
                       .arg(r->time.name, r->online ? "online" : "offline",
                            r->cached ? QString() : QStringLiteral(" (NOT from the cache)"))
                       .arg(r->allSockets)
                       .arg(calls)
                       .arg(r->tcpSockets)
                       .arg(r->dialogs);
    if (!machine.cached)
        f.notes << QStringLiteral("no interface of this machine is up, so the probe never ran "
                                  "and every answer is \"offline\" at once");
    report.add(f);
}
