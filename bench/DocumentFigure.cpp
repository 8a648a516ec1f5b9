// Figure 5: the registration data file and each document writer, per call,
// on a record filled as a customer's is.
#include "Figures.h"

#include "PageSetBrowser.h"
#include "PageSetRun.h"

#include "core/ContentController.h"

#include "core/WizardContext.h"
#include "data/InternalData.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <functional>

namespace {

Series timed(const QString &name, int calls, const std::function<void()> &call,
             const std::function<void()> &before = {}) {
    using Clock = std::chrono::steady_clock;
    Series s;
    s.name = name;
    s.unit = QStringLiteral("us");
    for (int i = 0; i < calls; ++i) {
        if (before)
            before();
        const Clock::time_point start = Clock::now();
        call();
        s.samples.append(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return s;
}

// About what a page of the registration service holds.
QString servicePage() {
    QString page = QStringLiteral("<html><body><form name=\"eRegForm\">\n");
    for (int i = 0; page.size() < 20000; ++i)
        page +=
            QStringLiteral("<input type=\"hidden\" name=\"field%1\" value=\"value %1\">\n").arg(i);
    return page + QStringLiteral("</form></body></html>\n");
}

} // namespace

void Figures::documents(const BenchSettings &settings, Report &report) {
    const QFileInfo language(settings.languageDir);
    CPageSetRun run(language.fileName(), PageScenario::UsIndividual, language.absolutePath());
    run.setOnline(true);
    CWizardContext &context = run.context();
    CInternalData &data = run.data();
    data.initDataFilePath();
    // The run's one real probe, so the script writer meets the cached answer.
    context.createVarInputFile();
    data.saveRegData();

    const int calls = settings.runs * 10;
    const QString dataFile = data.getDataFolder() + context.getRegDataFileName();
    QDateTime stamp = QFileInfo(dataFile).lastModified();
    // Qt keeps a settings file it has read until the file changes: a new
    // time stamp makes every load read and parse the file, as a run's first
    // load does.
    const auto touch = [&] {
        stamp = stamp.addSecs(1);
        QFile file(dataFile);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(stamp, QFileDevice::FileModificationTime);
    };
    const QString page = servicePage();
    // A save within the second of the last one, of the same values, has
    // nothing new to write.
    int saves = 0;
    const auto changeCity = [&] {
        data.setCity(++saves % 2 ? QStringLiteral("Portland") : QStringLiteral("Salem"));
    };

    Figure f;
    f.id = QStringLiteral("documents");
    f.title = QStringLiteral("5 data file, document writers and page fields, per call");
    f.rows = {
        timed(
            "data file save, a value changed (saveRegData)", calls, [&] { data.saveRegData(); },
            changeCity),
        timed("data file save, nothing changed", calls, [&] { data.saveRegData(); }),
        timed(
            "data file load, file changed (loadSavedRegData)", calls,
            [&] { data.loadSavedRegData(); }, touch),
        timed("data file load, file unchanged (Qt's cache)", calls,
              [&] { data.loadSavedRegData(); }),
        timed("page-configuration script (createVarInputFile)", calls,
              [&] { context.createVarInputFile(); }),
        timed("form package (createThinPackageFile)", calls,
              [&] { context.createThinPackageFile(); }),
        timed("printable page (createRegInfoFile)", calls, [&] { context.createRegInfoFile(); }),
        timed("e-mail document (createRegEmailFile)", calls, [&] { context.createRegEmailFile(); }),
        timed("debug dump of a 20 KB page (writeDebugFile)", calls,
              [&] { context.writeDebugFile(page); }),
        timed("benchmark line (writeBenchmarkFile)", calls,
              [&] { context.writeBenchmarkFile(42, QDateTime::currentDateTime()); }),
    };
    f.notes << QStringLiteral("US customer record; the script writer's probe answers from its "
                              "cache (a port on loopback)");

    // What a page handler's every field costs: the content controller on the
    // real customer-information page, as the window hands it over.
    CPageSetBrowser browser;
    QString problem;
    if (!browser.loadRun(run, QStringLiteral("WZUserInfo.html"), &problem)) {
        report.addProblem(QStringLiteral("documents: ") + problem);
    } else {
        const std::unique_ptr<IContentController> page = browser.controller();
        const QString form = QStringLiteral("WZForm");
        f.rows += {
            timed("page field read (getValue)", calls,
                  [&] { page->getValue(form, QStringLiteral("city"), 0); }),
            timed("page field write (setValue)", calls,
                  [&] {
                      page->setValue(form, QStringLiteral("city"), QStringLiteral("Portland"), 0);
                  }),
            timed("page list read (getSelect, states)", calls,
                  [&] { page->getSelect(form, QStringLiteral("state"), nullptr, nullptr); }),
            timed("page list write (setSelect, states)", calls,
                  [&] { page->setSelect(form, QStringLiteral("state"), QStringLiteral("OR")); }),
        };
        f.notes << QStringLiteral("page fields: WZUserInfo.html of the real page set, shown");
    }
    report.add(f);
}
