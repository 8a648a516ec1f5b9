#include "platform/LocalTimeInfo.h"

#include <QTimeZone>

namespace wzplatform {

namespace {
std::optional<LocalTimeInfo> &overrideSlot() {
    static std::optional<LocalTimeInfo> slot;
    return slot;
}
} // namespace

LocalTimeInfo currentLocalTimeInfo() {
    if (overrideSlot())
        return *overrideSlot();
    LocalTimeInfo info;
    info.localNow = QDateTime::currentDateTime();
    // The standard offset, not the current one: daylight saving is ignored.
    const int eastSeconds = QTimeZone::systemTimeZone().standardTimeOffset(info.localNow);
    info.standardBiasMinutes = -eastSeconds / 60;
    return info;
}

void setLocalTimeInfoOverride(const std::optional<LocalTimeInfo> &info) {
    overrideSlot() = info;
}

} // namespace wzplatform
