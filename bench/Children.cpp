/*
 * Runs one measurement in a process of its own and carries the result back to the parent. The
 * parent calls spawn, which starts the program with a child mode; in the child, run picks the bare
 * engine or the wizard, and both end in report, which prints one line of JSON and sets the exit
 * code. The wizard child cannot pass arguments to its hook, so the hook and runWizard share one
 * static WizardRun: runWizard sets the cycles and the start time, the hook fills in the moments,
 * and runWizard judges them after the wizard has returned.
 */
#include "Children.h"

#include "LoopbackGuard.h"
#include "OfflineWalk.h"
#include "Surroundings.h"
#include "WindowHook.h"

#include "core/BrowserWidget.h"
#include "core/PageHandler.h"
#include "core/PortalWnd.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

#include <wzreg.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time during a run cannot bend a result. Fractions
// of a millisecond are kept.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The system keeps this as a high-water mark for the whole process, in kilobytes on Linux. It
// never falls, so one reading at the end covers everything the child did.
long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Takes the word after the first occurrence of the name. An absent name, or one that is the last
// word, gives an empty string, which callers treat as missing.
QString option(const QStringList &args, const QString &name) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

// Collects every value in order: "--url a --url b" gives a, b. A name at the very end has no value
// and is skipped.
QStringList options(const QStringList &args, const QString &name) {
    QStringList values;
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            values << args[i + 1];
    return values;
}

int report(QJsonObject result) {
    result.insert("maxRssKb", double(maxRssKb()));
    result.insert("refusedLookups", QJsonArray::fromStringList(LoopbackGuard::refusedLookups()));
    result.insert("refusedConnects", QJsonArray::fromStringList(LoopbackGuard::refusedConnects()));
    // The compact form holds no line breaks, so the result stays on one line and spawn can find it
    // as the last line of the output.
    std::fputs(QJsonDocument(result).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // Failure shows in the exit code as well as in the JSON; spawn checks both.
    return result.value("ok").toBool() ? 0 : 1;
}

int runBare(int argc, char **argv, const QStringList &urls) {
    if (urls.isEmpty())
        return report({{"ok", false}, {"problem", "no --url"}});
    // Taken before QApplication is made, so building the application is part of the measured
    // start.
    const Clock::time_point start = Clock::now();
    QApplication app(argc, argv);
    const double appMs = msSince(start);
    double firstLoadMs = -1;
    int loaded = 0;
    bool allFine = true;
    double loadCalledMs = -1;
    {
        // The inner block destroys the view before the memory caches are cleared and before the
        // application goes.
        QWebView view;
        view.resize(780, 650);
        view.show();
        // Connected before the first load is asked for, so no finished load can be missed.
        QObject::connect(view.page()->mainFrame(), &QWebFrame::loadFinished, &view, [&](bool fine) {
            if (loaded == 0)
                firstLoadMs = msSince(start);
            allFine = allFine && fine;
            // The next load starts from the event loop and not inside the signal of the last one.
            // With three URLs the first finish raises loaded to 1 and urls[1] is loaded; the third
            // finish makes it 3 and quits. A page that fails does not stop the sequence, it just
            // makes the result not ok.
            if (++loaded < urls.size())
                QTimer::singleShot(0, &view, [&] { view.load(QUrl(urls[loaded])); });
            else
                app.quit();
        });
        view.load(QUrl(urls[0]));
        loadCalledMs = msSince(start);
        app.exec();
    }
    // Emptying the caches here does not lower the reported memory, because the peak has already
    // been recorded.
    QWebSettings::clearMemoryCaches();
    return report({{"ok", allFine && loaded == urls.size()},
                   {"firstLoadMs", firstLoadMs},
                   {"pages", loaded},
                   {"phases", QJsonObject{{"application", appMs}, {"navigate", loadCalledMs}}},
                   {"problem", allFine ? QString() : QStringLiteral("a page did not load")}});
}

// What the wizard child learns inside the run; the hook is a plain function
// run by the QApplication the export makes.
struct WizardRun {
    int cycles = 0;
    Clock::time_point start;
    // Stays negative until the start page completes; runWizard takes a negative value as a failed
    // run.
    double firstLoadMs = -1;
    // When the application was made, the run's event loop first ran, the
    // start page was asked for and the window was shown.
    QJsonObject phases;
    std::unique_ptr<OfflineWalk> walk;
};

// One instance for the process, made at first use. The hook takes no arguments, so this is how it
// and runWizard reach the same data.
WizardRun &wizardRun() {
    static WizardRun run;
    return run;
}

// Notes when the wizard window is first shown.
class ShowWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        WizardRun &run = wizardRun();
        // The filter sits on the application and sees the events of all its objects, so the cast
        // picks out the wizard window. After the first match it removes itself and costs the rest
        // of the run nothing.
        if (event->type() == QEvent::Show && qobject_cast<CPortalWnd *>(watched) &&
            !run.phases.contains("windowShown")) {
            run.phases.insert("windowShown", msSince(run.start));
            qApp->removeEventFilter(this);
        }
        // Returning false lets every event go on to its receiver, so watching changes nothing in
        // the wizard.
        return false;
    }
};

void hookWindow() {
    WizardRun &run = wizardRun();
    run.phases.insert("application", msSince(run.start));
    static ShowWatch showWatch;
    qApp->installEventFilter(&showWatch);
    WindowHook::arm([](CPortalWnd *window) {
        wizardRun().phases.insert("eventLoop", msSince(wizardRun().start));
        QObject::connect(window->mpBrowserWidget, &CBrowserWidget::sigBeforeNavigate2, window,
                         [](const QString &url) {
                             WizardRun &run = wizardRun();
                             if (!run.phases.contains("navigate") &&
                                 getPageName(url) == OfflineWalk::StartPage)
                                 run.phases.insert("navigate", msSince(run.start));
                         });
        // Connected after the window's own slot: the time includes the
        // start handler's work on the loaded page.
        QObject::connect(window->mpBrowserWidget, &CBrowserWidget::sigDocumentComplete, window,
                         [window](const QString &url) {
                             WizardRun &run = wizardRun();
                             // Just the first completion counts: a walk of two or more cycles
                             // comes back to the start page, and a later visit must not replace
                             // the time.
                             if (run.firstLoadMs >= 0 || getPageName(url) != OfflineWalk::StartPage)
                                 return;
                             run.firstLoadMs = msSince(run.start);
                             if (run.cycles == 0)
                                 window->done(0);
                         });
        // Made after the connection above, so for the same signal the time is noted before the
        // walk's own slot runs.
        if (wizardRun().cycles > 0)
            wizardRun().walk = std::make_unique<OfflineWalk>(window, wizardRun().cycles);
    });
}

std::u16string wide(const QString &text) {
    return text.toStdU16String();
}

int runWizard(const QStringList &args) {
    const QString resources = option(args, "--resources");
    const QString data = option(args, "--data");
    if (resources.isEmpty() || data.isEmpty())
        return report({{"ok", false}, {"problem", "--resources and --data are needed"}});
    WizardRun &run = wizardRun();
    run.cycles = option(args, "--cycles").toInt();

    // A probe to a port on loopback, with one interface up: the run's first
    // probe connects, as it would to the maker's host.
    LoopbackListener listener;
    if (!listener.isValid())
        return report({{"ok", false}, {"problem", "no loopback port for the probe"}});
    // The listener is a local of this function, so it stays open for the whole run.
    listener.aimProbe(true);

    WZHandle host = WZCreateInstance();
    WZSetProductInfo(host, u"Pellomar 2027", u"PEL", u"en_US", u"2027", u"1", u"0", u'F');
    WZSetResourceLocation(host, wide(resources).c_str(), -1);
    WZSetRegDataPath(host, wide(data).c_str());
    // Must be registered before the wizard is started, because Qt calls such routines while
    // QApplication is being constructed.
    qAddPreRoutine(hookWindow);

    // Set last, so that creating the instance and passing the settings stay out of the time.
    run.start = Clock::now();
    const int result = WZVoluntaryRegistration(host);
    WZReleaseInstance(host);

    QString problem;
    int moves = 0;
    // The first problem found is the one reported: the walk's own, then a walk that stopped early,
    // then a start page that never completed, then a wrong return value. A walk that fails closes
    // the window with a code of its own, so the return value is compared only when nothing else
    // went wrong.
    if (run.walk) {
        problem = run.walk->problem();
        moves = run.walk->moves();
        if (problem.isEmpty() && !run.walk->finished())
            problem = QStringLiteral("the walk did not finish");
        // The shared record is static and would otherwise keep the walk until the process exits.
        run.walk.reset();
    }
    if (problem.isEmpty() && run.firstLoadMs < 0)
        problem = QStringLiteral("the start page never completed");
    // A finished walk must return 0, and a wizard closed on its start page 3.
    const int expected = run.cycles > 0 ? 0 : 3;
    if (problem.isEmpty() && result != expected)
        problem = QStringLiteral("the run returned %1, not %2").arg(result).arg(expected);
    return report({{"ok", problem.isEmpty()},
                   {"firstLoadMs", run.firstLoadMs},
                   {"result", result},
                   {"moves", moves},
                   {"phases", run.phases},
                   {"problem", problem}});
}

} // namespace

int Children::run(int argc, char **argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString mode = option(args, "--child");
    if (mode == QLatin1String("bare"))
        return runBare(argc, argv, options(args, "--url"));
    if (mode == QLatin1String("wizard"))
        return runWizard(args);
    return report({{"ok", false}, {"problem", "unknown child mode " + mode}});
}

QJsonObject Children::spawn(const QString &program, const QStringList &arguments) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(program, arguments);
    // The limit is 120 s for the whole child. After the kill a second wait lets the process end
    // before the QProcess object is destroyed.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return {{"ok", false}, {"problem", "the child did not end within 120 s"}};
    }
    const QByteArray out = child.readAllStandardOutput();
    // Anything printed before the result is ignored. Without the trim, the final line break would
    // make the last piece empty. No output at all gives one empty piece, which parses to an empty
    // object and is handled below.
    const QByteArray lastLine = out.trimmed().split('\n').last();
    const QJsonObject result = QJsonDocument::fromJson(lastLine).object();
    if (result.isEmpty())
        return {{"ok", false},
                {"problem",
                 QStringLiteral("the child printed no result (exit %1): %2")
                     .arg(child.exitCode())
                     .arg(QString::fromLocal8Bit(child.readAllStandardError().right(2000)))}};
    // A child that measured well but then crashed, or that a sanitizer
    // stopped at exit, still counts as failed.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        // The measured values stay in the object, but ok becomes false. A child that failed by its
        // own account also exits with 1 and comes through here; its own problem text is kept, and
        // a new one is written only when it gave none.
        QJsonObject failed = result;
        failed.insert("ok", false);
        if (failed.value("problem").toString().isEmpty())
            failed.insert("problem", QStringLiteral("the child ended with %1 %2: %3")
                                         .arg(child.exitStatus() == QProcess::NormalExit
                                                  ? QStringLiteral("exit code")
                                                  : QStringLiteral("a crash, code"))
                                         .arg(child.exitCode())
                                         .arg(QString::fromLocal8Bit(
                                             child.readAllStandardError().right(2000))));
        return failed;
    }
    return result;
}
