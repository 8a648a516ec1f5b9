#pragma once

#include <QDateTime>

#include <optional>

// The local clock and the time zone's standard bias, as the printable page's
// footer needs them. Tests fix both through the override so that generated
// pages are reproducible.
namespace wzplatform {

struct LocalTimeInfo {
    QDateTime localNow;
    // Minutes to add to local standard time to get UTC: positive west of UTC.
    int standardBiasMinutes = 0;
};

LocalTimeInfo currentLocalTimeInfo();

// Test seam: while set, currentLocalTimeInfo() answers this value.
void setLocalTimeInfoOverride(const std::optional<LocalTimeInfo> &info);

} // namespace wzplatform
