#pragma once

#include "Report.h"

#include <QString>

// What every figure is measured with.
struct BenchSettings {
    int runs = 20;       // the unit every figure scales its number of runs by
    QString program;     // this executable, for the child processes
    QString languageDir; // the assembled language folder, e.g. build/resources/en-US
    QString base;        // this run's temporary folder
};

namespace Figures {
// 1 and 4: cold start and peak memory, each run in child processes.
void coldStartAndMemory(const BenchSettings &settings, Report &report);
// 2: the window's slots and the handlers per navigation of the offline walk.
void navigationWork(const BenchSettings &settings, Report &report);
// 3: the connectivity probe's cached answer.
void probeCache(const BenchSettings &settings, Report &report);
// 5: the data file and the document writers.
void documents(const BenchSettings &settings, Report &report);
} // namespace Figures
