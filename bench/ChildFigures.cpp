// Figures 1 and 4: every sample is a fresh process, so each one pays the
// whole start (libraries mapped, fonts found, the engine's first page), and
// its peak resident memory is its own. The variants take turns, so a drift
// of the machine meets all of them alike.
#include "Children.h"
#include "Figures.h"

#include "PageSetRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The order matters: the first entry is the start page, and the plain and real URL lists built
// from this one keep its positions, so index 0 is the start page in both.
const QStringList kWalkPages = {"WZRegVol.html", "WZCountryPage.html", "WZUserInfo.html",
                                "WZConfirm.html", "WZContactMorvane.html"};

// A plain page of exactly that many bytes: paragraphs of text, no style, no
// script, no image.
QByteArray plainPage(qint64 bytes) {
    // The head takes 98 bytes, the tail 16 and one paragraph 100, newlines included. Asked for
    // 1000 bytes, the loop stops after 8 paragraphs (914 bytes in all) and 86 spaces fill the
    // rest. The text is plain ASCII, so characters and bytes agree.
    const QByteArray head =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Page</title>\n</head>\n<body>\n";
    const QByteArray tail = "</body>\n</html>\n";
    const QByteArray paragraph = "<p>Registered customers receive product updates, technical "
                                 "support and news about new versions.</p>\n";
    QByteArray body;
    while (head.size() + body.size() + paragraph.size() + tail.size() <= bytes)
        body += paragraph;
    // The clamp keeps the padding from going negative when fewer than the 114 bytes of head and
    // tail are asked for. The page then comes out longer than wanted, which writePlain notices by
    // comparing the bytes written with the bytes asked for.
    body += QByteArray(std::max<qint64>(0, bytes - head.size() - body.size() - tail.size()), ' ');
    return head + body + tail;
}

// One way of starting, with the samples its children gave. Each counted child that succeeds adds
// one entry to time and one to memory, so the two series stay the same length. ChildRunner fills
// variants through pointers, so a variant must outlive the rounds it takes part in.
struct Variant {
    QString name;
    QStringList arguments; // without the data folder of a wizard child
    bool wizard = false;
    Series time;
    Series memory;
    QMap<QString, Series> phases; // ms from the start to each moment

    // "application 20.1, navigate 25.3, complete 48.0" (medians).
    QString phaseText() const {
        // The median comes first in each pair so that sorting orders the moments by time; equal
        // medians fall back to the order of their names.
        QList<QPair<double, QString>> moments;
        for (auto it = phases.begin(); it != phases.end(); ++it)
            moments.append({it->median(), it.key()});
        // The whole time joins the list before the sort, so it lands wherever its median belongs
        // instead of being forced to the end.
        moments.append({time.median(), QStringLiteral("complete")});
        std::sort(moments.begin(), moments.end());
        QStringList parts;
        for (const auto &m : moments)
            parts << m.second + QLatin1Char(' ') + QString::number(m.first, 'f', 1);
        return parts.join(QStringLiteral(", "));
    }
};

class ChildRunner {
public:
    // Both arguments are kept as references, so the settings and the report must outlive the
    // runner.
    ChildRunner(const BenchSettings &settings, Report &report)
        : mSettings(settings), mReport(report) {}

    // One child of the variant; a wizard child gets a data folder of its own,
    // so every run starts as a first run.
    void run(Variant &variant, bool counted) {
        QStringList arguments = variant.arguments;
        if (variant.wizard)
            arguments << "--data" << newDataFolder();
        // The call blocks until the child has ended, so the children of one runner never overlap
        // and do not compete for the processor.
        const QJsonObject result = Children::spawn(mSettings.program, arguments);
        const QStringList refused = result.value("refusedLookups").toVariant().toStringList() +
                                    result.value("refusedConnects").toVariant().toStringList();
        // This comes before the check of the result, so a failed child can yield two problems, and
        // a child that reached out but measured well still gives its sample. A result without
        // these lists, such as one for a child that printed nothing, reads as empty lists.
        if (!refused.isEmpty())
            mReport.addProblem(variant.name +
                               ": reached beyond loopback: " + refused.join(QStringLiteral(", ")));
        if (!result.value("ok").toBool()) {
            // A failed child leaves a problem but no sample, so a series can be shorter than the
            // number of counted rounds.
            mReport.addProblem(variant.name + ": " + result.value("problem").toString());
            return;
        }
        // The warming round leaves here, after its problems were reported: a variant that cannot
        // run shows up at once.
        if (!counted)
            return;
        variant.time.samples.append(result.value("firstLoadMs").toDouble());
        // Children report kilobytes; 81920 becomes 80.0 MB.
        variant.memory.samples.append(result.value("maxRssKb").toDouble() / 1024.0);
        const QJsonObject phases = result.value("phases").toObject();
        // Indexing creates an empty series the first time a phase name appears, so bare and wizard
        // children can report different sets of moments.
        for (auto it = phases.begin(); it != phases.end(); ++it)
            variant.phases[it.key()].samples.append(it.value().toDouble());
    }

    // Rounds of every variant in turn; the first round only warms the
    // file cache.
    void rounds(QList<Variant *> variants, int count) {
        // Round 0 is the uncounted one: a count of 20 starts 21 children of each variant and keeps
        // at most 20 samples of each.
        for (int round = 0; round <= count; ++round)
            for (Variant *v : variants)
                run(*v, round > 0);
    }

private:
    QString newDataFolder() {
        // The number belongs to the runner and not to one call of rounds, so no two wizard
        // children of this runner share a folder. With 20 runs the start page children use 1 to
        // 21, and the walk's children go on from 22.
        const QString folder =
            mSettings.base + QStringLiteral("/child-data/%1").arg(++mDataFolders);
        QDir().mkpath(folder);
        return folder;
    }

    const BenchSettings &mSettings;
    Report &mReport;
    int mDataFolders = 0;
};

Variant bareVariant(const QString &name, const QStringList &urls) {
    Variant v;
    v.name = name;
    v.arguments = QStringList{"--child", "bare"};
    // The child loads the pages in this order and times the first one, so the page to be measured
    // must come first.
    for (const QString &url : urls)
        v.arguments << "--url" << url;
    return v;
}

Variant wizardVariant(const QString &name, const QString &languageDir, int cycles) {
    Variant v;
    v.name = name;
    v.wizard = true;
    // Zero cycles make the child close the wizard once the start page is complete; one or more
    // make it walk the pages and finish. The data folder is left out here because ChildRunner::run
    // adds a new one for each child.
    v.arguments = QStringList{"--child",   "wizard",   "--resources",
                              languageDir, "--cycles", QString::number(cycles)};
    return v;
}

// The start page without its scripts, stylesheet and image, in a copy of
// the page folder beside the page set's own, with the real page's query: the
// real page's time minus this one's is what the engine's first use of those
// costs; this one's minus the plain page's is its markup and form controls.
QString writeStrippedStartPage(const QString &webdepot, const QString &folder,
                               const QString &startPage, const QString &query, Report &report) {
    // File names are appended directly to both folder paths, so each must end with a slash. An
    // empty return means failure, with the problem already in the report.
    QDir().mkpath(folder);
    for (const QFileInfo &file : QDir(webdepot).entryInfoList(QDir::Files)) {
        // QFile::copy refuses to overwrite, so a copy left from before has to go first. Files
        // directly in the folder are taken, subfolders are not.
        QFile::remove(folder + file.fileName());
        if (!QFile::copy(file.absoluteFilePath(), folder + file.fileName())) {
            report.addProblem(QStringLiteral("cannot copy ") + file.absoluteFilePath());
            return QString();
        }
    }
    QFile page(webdepot + startPage);
    if (!page.open(QIODevice::ReadOnly)) {
        report.addProblem(QStringLiteral("cannot read ") + page.fileName());
        return QString();
    }
    QString html = QString::fromUtf8(page.readAll());
    for (const char *pattern : {R"(<script\b[^>]*>.*?</script>)",
                                R"(<link\b[^>]*rel="stylesheet"[^>]*>)", R"(<img\b[^>]*>)"}) {
        // The script pattern is lazy, so with two scripts each match ends at its own closing tag
        // instead of swallowing the markup between them. The dot has to match line ends too, or a
        // script written over several lines would stay in.
        const QRegularExpression element(QLatin1String(pattern),
                                         QRegularExpression::DotMatchesEverythingOption);
        // A pattern without a match is an error, because the page would then still carry what it
        // is meant to lack and the difference between the two timings would mean something else.
        if (!html.contains(element)) {
            report.addProblem(startPage + QStringLiteral(" has nothing like ") + pattern);
            return QString();
        }
        html.remove(element);
    }
    QFile out(folder + QStringLiteral("stripped.html"));
    if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0) {
        report.addProblem(QStringLiteral("cannot write ") + out.fileName());
        return QString();
    }
    // The file object closes when the function returns, so the page is complete on disk before any
    // child is started to load it.
    return QStringLiteral("file:///") + QDir::toNativeSeparators(out.fileName()) + query;
}

// Works on a copy, so the variant's own series keeps its samples and stays without name and unit;
// the variant is still needed for the ratios and notes.
Series named(Series s, const QString &name, const QString &unit) {
    s.name = name;
    s.unit = unit;
    return s;
}

Goal ratio(const QString &what, const Series &wizard, const Series &bare, double limit) {
    // Medians of 60 ms and 40 ms give 1.5. Both series must be in the same unit for the quotient
    // to mean anything.
    return Goal{what, wizard.median() / bare.median(), limit, QStringLiteral("x")};
}

} // namespace

void Figures::coldStartAndMemory(const BenchSettings &settings, Report &report) {
    const QString webdepot = settings.languageDir + QStringLiteral("/Webdepot/");
    // The real pages as the wizard shows them, with the generated scripts
    // written by the wizard's own writers.
    const QFileInfo language(settings.languageDir);
    // The folder path is split into its last part and its parent: build/resources/en-US gives
    // en-US and the absolute path of build/resources. A trailing slash in the setting would leave
    // the last part empty.
    CPageSetRun pageSet(language.fileName(), PageScenario::UsIndividual, language.absolutePath());
    // This has to come before the sizes are added up below: QFileInfo gives 0 for a file that does
    // not exist, and the large plain page would come out too small.
    pageSet.writeScripts();

    const QString plainFolder = settings.base + QStringLiteral("/plain/");
    QDir().mkpath(plainFolder);
    const auto writePlain = [&](const QString &name, qint64 bytes) {
        QFile file(plainFolder + name);
        // A real page that is missing has size 0, while plainPage never returns fewer than 114
        // bytes, so the comparison fails and the missing page is reported here. The empty string
        // returned stops the whole figure further down.
        if (!file.open(QIODevice::WriteOnly) || file.write(plainPage(bytes)) != bytes) {
            report.addProblem(QStringLiteral("cannot write the plain page ") + file.fileName());
            return QString();
        }
        return QUrl::fromLocalFile(file.fileName()).toString();
    };
    QStringList plainUrls, realUrls;
    for (const QString &page : kWalkPages) {
        plainUrls << writePlain(page, QFileInfo(webdepot + page).size());
        realUrls << pageSet.pageUrl(page);
    }
    // "The same size" read as everything the start page loads: the files it
    // names, and the generated scripts its script includes.
    qint64 startPageBytes = QFileInfo(webdepot + kWalkPages.first()).size();
    qint64 withFiles = startPageBytes;
    QFile startPage(webdepot + kWalkPages.first());
    // A start page that cannot be read gives empty text, so each of the three names below is then
    // reported as not loaded.
    const QByteArray startHtml = startPage.open(QIODevice::ReadOnly) ? startPage.readAll() : "";
    for (const char *name : {"wizard.css", "wizard.js", "logo.png"}) {
        // A file the page no longer loads would make the plain page too large.
        if (!startHtml.contains(QByteArray("\"") + name + "\""))
            report.addProblem(kWalkPages.first() + " does not load " + QLatin1String(name));
        withFiles += QFileInfo(webdepot + QLatin1String(name)).size();
    }
    for (const char *name : {"wzeregconfdata.js", "wzthinpackage.js"})
        withFiles += QFileInfo(pageSet.tempFolder() + QLatin1String(name)).size();
    const QString largePlainUrl = writePlain(QStringLiteral("large.html"), withFiles);
    // Nothing is measured unless every plain page was written; the problems are already in the
    // report.
    if (plainUrls.contains(QString()) || largePlainUrl.isEmpty())
        return;

    const QString realStart = realUrls[0];
    // The argument before the report is the real address from its question mark on, so the
    // stripped page is opened with the same parameters as the real one.
    const QString strippedUrl = writeStrippedStartPage(
        pageSet.webdepot(), settings.base + QStringLiteral("/stripped/"), kWalkPages.first(),
        realStart.mid(realStart.indexOf(QLatin1Char('?'))), report);
    if (strippedUrl.isEmpty())
        return;

    ChildRunner children(settings, report);

    Variant barePlain = bareVariant("bare QtWebKit, plain page of the same size", {plainUrls[0]});
    Variant bareLarge =
        bareVariant("bare QtWebKit, plain page as large as it with its files", {largePlainUrl});
    Variant bareReal = bareVariant("bare QtWebKit, the real start page", {realUrls[0]});
    Variant wizard = wizardVariant("wizard, WZVoluntaryRegistration", settings.languageDir, 0);
    Variant bareStripped = bareVariant(
        "bare QtWebKit, the start page without its scripts, stylesheet and image", {strippedUrl});
    // All five take part in the same rounds, since the goals and notes compare their medians with
    // each other. The memory samples of the same children serve the second figure below.
    children.rounds({&barePlain, &bareLarge, &bareReal, &wizard, &bareStripped}, settings.runs);

    Figure cold;
    cold.id = QStringLiteral("cold_start");
    cold.title = QStringLiteral("1 cold start: QApplication (or the host's call) to the first "
                                "page's load finished, one process each");
    cold.rows = {named(barePlain.time, barePlain.name, "ms"),
                 named(bareLarge.time, bareLarge.name, "ms"),
                 named(bareReal.time, bareReal.name + " (style, script, image, scripts)", "ms"),
                 named(wizard.time, wizard.name + " to start page complete", "ms"),
                 named(bareStripped.time, bareStripped.name, "ms")};
    // All three goals share the wizard's median as the numerator and differ in what the bare
    // engine had to load.
    cold.goals = {ratio("wizard / bare, plain page of the same size, medians", wizard.time,
                        barePlain.time, 1.5),
                  ratio("wizard / bare, plain page as large with its files", wizard.time,
                        bareLarge.time, 1.5),
                  ratio("wizard / bare, the same start page", wizard.time, bareReal.time, 1.5)};
    cold.notes << QStringLiteral("plain pages: %1 bytes as WZRegVol.html, %2 bytes as it with its "
                                 "stylesheet, script, image and generated scripts")
                      .arg(startPageBytes)
                      .arg(withFiles)
               << QStringLiteral("moments, median ms from the start: bare plain page: ") +
                      barePlain.phaseText()
               << QStringLiteral("bare real start page: ") + bareReal.phaseText()
               << QStringLiteral("wizard: ") + wizard.phaseText()
               << QStringLiteral("the bare engine's first use of what the start page has and a "
                                 "plain page lacks, medians: scripts, stylesheet and image %1 ms, "
                                 "markup and form controls %2 ms")
                      .arg(bareReal.time.median() - bareStripped.time.median(), 0, 'f', 1)
                      .arg(bareStripped.time.median() - barePlain.time.median(), 0, 'f', 1)
               << QStringLiteral("the wizard's run probes a port on loopback once (its wait "
                                 "dialog shows), proxy settings come from GIO's memory backend");
    report.add(cold);

    // A walk loads five pages or more, so it gets a quarter of the runs: 20 runs give 5 counted
    // rounds, and 3 runs, where the division gives 0, still give 1.
    const int walkRounds = std::max(1, settings.runs / 4);
    Variant bareWalkPlain =
        bareVariant("bare QtWebKit, 5 plain pages of the same sizes", plainUrls);
    Variant bareWalkReal = bareVariant("bare QtWebKit, the 5 real pages", realUrls);
    Variant wizardWalk = wizardVariant("wizard, offline walk to Finish", settings.languageDir, 1);
    // These children also deliver times, but the figure below uses just their memory.
    children.rounds({&bareWalkPlain, &bareWalkReal, &wizardWalk}, walkRounds);

    Figure memory;
    memory.id = QStringLiteral("peak_memory");
    memory.title = QStringLiteral("4 peak resident memory (getrusage ru_maxrss), one process each");
    memory.rows = {named(barePlain.memory, barePlain.name + ", start", "MB"),
                   named(bareStripped.memory, bareStripped.name + ", start", "MB"),
                   named(bareReal.memory, bareReal.name + ", start", "MB"),
                   named(wizard.memory, "wizard, start page", "MB"),
                   named(bareWalkPlain.memory, bareWalkPlain.name, "MB"),
                   named(bareWalkReal.memory, bareWalkReal.name, "MB"),
                   named(wizardWalk.memory, wizardWalk.name, "MB")};
    // The limits apply to the walks; the ratios for the start page alone appear in a note, without
    // a limit.
    memory.goals = {
        ratio("wizard walk / bare, plain pages of the same sizes, medians", wizardWalk.memory,
              bareWalkPlain.memory, 1.3),
        ratio("wizard walk / bare, the same 5 pages", wizardWalk.memory, bareWalkReal.memory, 1.3)};
    memory.notes << QStringLiteral("start page only: wizard / bare plain page %1x, wizard / bare "
                                   "real start page %2x")
                        .arg(wizard.memory.median() / barePlain.memory.median(), 0, 'f', 2)
                        .arg(wizard.memory.median() / bareReal.memory.median(), 0, 'f', 2);
    report.add(memory);
}
