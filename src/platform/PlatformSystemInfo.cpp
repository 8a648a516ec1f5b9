#include "platform/PlatformSystemInfo.h"

#include <QSysInfo>

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define WZ_HAVE_CPUID 1
#endif

namespace {
const CPlatformSystemInfo *gReplacement = nullptr;
}

bool CPlatformSystemInfo::queryVersion(WZOsVersionInfo &) const {
    return false;
}

int CPlatformSystemInfo::nativeArchitecture() const {
    // Reports the machine's architecture, also to a 32-bit process on a
    // 64-bit kernel.
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return WZ_PROCESSOR_ARCHITECTURE_AMD64;
    if (arch == QLatin1String("i386"))
        return WZ_PROCESSOR_ARCHITECTURE_INTEL;
    if (arch == QLatin1String("ia64"))
        return WZ_PROCESSOR_ARCHITECTURE_IA64;
    if (arch == QLatin1String("arm64"))
        return WZ_PROCESSOR_ARCHITECTURE_ARM64;
    if (arch == QLatin1String("arm"))
        return WZ_PROCESSOR_ARCHITECTURE_ARM;
    return WZ_PROCESSOR_ARCHITECTURE_UNKNOWN;
}

WZCpuId CPlatformSystemInfo::cpuId() const {
    WZCpuId id;
#ifdef WZ_HAVE_CPUID
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return id;
    id.available = true;
    char vendor[12];
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    id.vendor = QByteArray(vendor, sizeof vendor);

    id.maxExtendedLeaf = __get_cpuid_max(0x80000000u, nullptr);
    if (id.maxExtendedLeaf >= 0x80000002u) {
        char brand[48];
        for (unsigned int leaf = 0; leaf < 3; ++leaf) {
            __cpuid(0x80000002u + leaf, a, b, c, d);
            std::memcpy(brand + leaf * 16, &a, 4);
            std::memcpy(brand + leaf * 16 + 4, &b, 4);
            std::memcpy(brand + leaf * 16 + 8, &c, 4);
            std::memcpy(brand + leaf * 16 + 12, &d, 4);
        }
        id.brand = QByteArray(brand, sizeof brand);
    }
#endif
    return id;
}

const CPlatformSystemInfo &CPlatformSystemInfo::instance() {
    static const CPlatformSystemInfo real;
    return gReplacement ? *gReplacement : real;
}

void CPlatformSystemInfo::setInstance(const CPlatformSystemInfo *replacement) {
    gReplacement = replacement;
}
