// wzbench: every figure of the wizard's speed and memory, side by side in one
// run on one machine, so they read as ratios. Prints a table and writes the
// same as JSON.
//
//   wzbench [--runs N] [--json FILE] [--resources LANGUAGE_DIR] [--only 1,2,...]
//
// --runs scales every figure (cold-start children per variant, walk cycles,
// calls); 1 is a smoke run. Figures 1 and 4 run in child processes of this
// same program (--child, see Children.h). Nothing leaves loopback: the
// loopback guard is linked in and a child that tried is reported.
#include "Children.h"
#include "Figures.h"
#include "Report.h"
#include "Surroundings.h"

#include "LoopbackGuard.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtWebKit/qtwebkitversion.h>

#include <cstdio>
#include <cstring>

namespace {

QString cpuModel() {
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : cpuinfo.readAll().split('\n'))
        if (line.startsWith("model name"))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    return QString();
}

QJsonObject machine(const BenchSettings &settings) {
    return {{"cpu", cpuModel()},
            {"cpus", QThread::idealThreadCount()},
            {"kernel", QSysInfo::kernelVersion()},
            {"qt", QString::fromLatin1(qVersion())},
            {"qtwebkit", QStringLiteral(QTWEBKIT_VERSION_STR)},
            {"build", QStringLiteral(WZ_BENCH_BUILD_TYPE)},
            {"platform", QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"))},
            {"runs", settings.runs},
            {"when", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
}

int usage() {
    std::fputs("usage: wzbench [--runs N] [--json FILE] [--resources LANGUAGE_DIR] "
               "[--only 1,2,3,4,5]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0)
            return Children::run(argc, argv);

    BenchSettings settings;
    QString jsonPath = QStringLiteral("wzbench.json");
    settings.languageDir = QStringLiteral(WZ_BINARY_DIR "/resources/en-US");
    QStringList only = {"1", "2", "3", "4", "5"};
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 == argc)
            return usage();
        const QByteArray name = argv[i];
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (name == "--runs")
            settings.runs = value.toInt();
        else if (name == "--json")
            jsonPath = value;
        else if (name == "--resources")
            settings.languageDir = value;
        else if (name == "--only")
            only = value.split(QLatin1Char(','));
        else
            return usage();
    }
    if (settings.runs < 1)
        return usage();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir base;
    if (!base.isValid()) {
        std::fputs("wzbench: no temporary folder\n", stderr);
        return 1;
    }
    settings.base = base.path();
    // For a look at the pages and data files afterwards, or to profile a child.
    if (qEnvironmentVariableIsSet("WZBENCH_KEEP")) {
        base.setAutoRemove(false);
        std::fprintf(stderr, "wzbench: keeping %s\n", qPrintable(settings.base));
    }
    Surroundings::isolate(settings.base);

    Report report;
    QApplication app(argc, argv);
    settings.program = QCoreApplication::applicationFilePath();
    if (only.contains("1") || only.contains("4"))
        Figures::coldStartAndMemory(settings, report);
    if (only.contains("2"))
        Figures::navigationWork(settings, report);
    if (only.contains("3"))
        Figures::probeCache(settings, report);
    if (only.contains("5"))
        Figures::documents(settings, report);

    const QStringList refused = LoopbackGuard::refusedLookups() + LoopbackGuard::refusedConnects();
    if (!refused.isEmpty())
        report.addProblem(QStringLiteral("this process reached beyond loopback: ") +
                          refused.join(QStringLiteral(", ")));

    std::fputs(report.table().toUtf8().constData(), stdout);
    QFile json(jsonPath);
    if (!json.open(QIODevice::WriteOnly) ||
        json.write(QJsonDocument(report.json(machine(settings))).toJson()) < 0) {
        std::fprintf(stderr, "wzbench: cannot write %s\n", qPrintable(jsonPath));
        return 1;
    }
    std::printf("\nJSON: %s\n", qPrintable(QFileInfo(json).absoluteFilePath()));
    return report.problems().isEmpty() ? 0 : 1;
}
