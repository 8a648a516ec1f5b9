#pragma once

#include "platform/PlatformSystemInfo.h"

#include <QString>

// The three texts the registration carries about the customer's machine.
struct WZSystemTexts {
    QString osName;
    QString osVersion;
    QString systemType;
};

// Builds the texts from the platform's answers; version is null when the
// version query failed.
WZSystemTexts describeSystem(const WZOsVersionInfo *version, int architecture, const WZCpuId &cpu);
