#include "core/SystemInfo.h"

#include "core/WizardContext.h"

namespace {

const QString &undetermined() {
    static const QString text = QStringLiteral("Undetermined");
    return text;
}

QString architectureText(int architecture) {
    switch (architecture) {
    case WZ_PROCESSOR_ARCHITECTURE_INTEL:
        return QStringLiteral(" x86");
    case WZ_PROCESSOR_ARCHITECTURE_IA64:
        return QStringLiteral(" Intel Itanium Processor Family");
    case WZ_PROCESSOR_ARCHITECTURE_AMD64:
        return QStringLiteral(" x64");
    case WZ_PROCESSOR_ARCHITECTURE_IA32_ON_WIN64:
        return QStringLiteral(" WOW64");
    default:
        return undetermined();
    }
}

QString processorText(const WZCpuId &cpu) {
    if (!cpu.available)
        return undetermined();
    const QByteArray &raw = cpu.maxExtendedLeaf >= 0x80000002u ? cpu.brand : cpu.vendor;
    // The brand string is zero-terminated within its 48 bytes.
    return QString::fromLatin1(raw.constData(), int(qstrnlen(raw.constData(), raw.size())))
        .trimmed();
}

QString versionName(const WZOsVersionInfo &v) {
    switch (v.majorVersion) {
    case 4:
        return QStringLiteral("Windows NT");
    case 5:
        switch (v.minorVersion) {
        case 0:
            return QStringLiteral("Windows 2000");
        case 1:
            return QStringLiteral("Windows XP");
        case 2:
            return v.productType == WZ_VER_NT_WORKSTATION
                       ? QStringLiteral("Windows XP version 2003")
                       : QStringLiteral("Windows Server 2003");
        default:
            return undetermined();
        }
    case 6:
        return QStringLiteral("Windows Vista");
    default:
        return undetermined();
    }
}

QString suiteTexts(const WZOsVersionInfo &v) {
    static const struct {
        quint16 bit;
        const char *text;
    } suites[] = {
        {WZ_VER_SUITE_BLADE, " Web"},
        {WZ_VER_SUITE_COMPUTE_SERVER, " Compute Cluster"},
        {WZ_VER_SUITE_DATACENTER, " Datacenter"},
        {WZ_VER_SUITE_ENTERPRISE, " Enterprise"},
        {WZ_VER_SUITE_SMALLBUSINESS, " Small Business Server"},
        {WZ_VER_SUITE_TERMINAL, " Terminal Services"},
    };
    QString text;
    for (const auto &suite : suites) {
        if (v.suiteMask & suite.bit)
            text += QLatin1String(suite.text);
    }
    if (v.suiteMask & WZ_VER_SUITE_PERSONAL)
        text += QLatin1String(" Home");
    else if (v.productType == WZ_VER_NT_WORKSTATION)
        text += QLatin1String(" Professional");
    return text;
}

} // namespace

WZSystemTexts describeSystem(const WZOsVersionInfo *version, int architecture, const WZCpuId &cpu) {
    WZSystemTexts texts;
    if (!version) {
        texts.osName = texts.osVersion = texts.systemType = undetermined();
        return texts;
    }
    texts.osVersion = QStringLiteral("%1.%2.%3")
                          .arg(version->majorVersion)
                          .arg(version->minorVersion)
                          .arg(version->buildNumber);
    if (!version->servicePack.isEmpty())
        texts.osVersion += QLatin1Char(' ') + version->servicePack;

    const QString arch = architectureText(architecture);
    texts.systemType = processorText(cpu);

    texts.osName = versionName(*version);
    if (texts.osName.compare(undetermined(), Qt::CaseInsensitive) != 0)
        texts.osName += suiteTexts(*version);
    if (arch != QLatin1String(" x86") && arch != undetermined())
        texts.osName += arch;
    texts.osName += QLatin1String(" Edition");
    return texts;
}

void CWizardContext::collectSystemInfo() {
    const CPlatformSystemInfo &platform = CPlatformSystemInfo::instance();
    WZOsVersionInfo version;
    const bool known = platform.queryVersion(version);
    // Without a version record nothing else is asked.
    const WZSystemTexts texts =
        known ? describeSystem(&version, platform.nativeArchitecture(), platform.cpuId())
              : describeSystem(nullptr, 0, WZCpuId());
    mOsName = texts.osName;
    mOsVersion = texts.osVersion;
    mSystemType = texts.systemType;
}
