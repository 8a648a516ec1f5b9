#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What the operating system tells about its version; the members follow the
// extended version record that the registration reports on.
struct WZOsVersionInfo {
    quint32 majorVersion = 0;
    quint32 minorVersion = 0;
    quint32 buildNumber = 0;
    QString servicePack;
    quint16 suiteMask = 0;
    quint8 productType = 0;
};

// Product types and suite bits of the version record.
enum : quint8 { WZ_VER_NT_WORKSTATION = 1, WZ_VER_NT_DOMAIN_CONTROLLER = 2, WZ_VER_NT_SERVER = 3 };
enum : quint16 {
    WZ_VER_SUITE_SMALLBUSINESS = 0x0001,
    WZ_VER_SUITE_ENTERPRISE = 0x0002,
    WZ_VER_SUITE_TERMINAL = 0x0010,
    WZ_VER_SUITE_DATACENTER = 0x0080,
    WZ_VER_SUITE_PERSONAL = 0x0200,
    WZ_VER_SUITE_BLADE = 0x0400,
    WZ_VER_SUITE_COMPUTE_SERVER = 0x4000,
};

// Native processor architecture codes.
enum : int {
    WZ_PROCESSOR_ARCHITECTURE_INTEL = 0,
    WZ_PROCESSOR_ARCHITECTURE_ARM = 5,
    WZ_PROCESSOR_ARCHITECTURE_IA64 = 6,
    WZ_PROCESSOR_ARCHITECTURE_AMD64 = 9,
    WZ_PROCESSOR_ARCHITECTURE_IA32_ON_WIN64 = 10,
    WZ_PROCESSOR_ARCHITECTURE_ARM64 = 12,
    WZ_PROCESSOR_ARCHITECTURE_UNKNOWN = 0xffff,
};

// The processor's own identification, as the CPUID instruction gives it.
struct WZCpuId {
    bool available = false;      // the instruction exists on this processor
    quint32 maxExtendedLeaf = 0; // EAX of leaf 0x80000000
    QByteArray brand;            // 48 bytes of leaves 0x80000002..4
    QByteArray vendor;           // 12 bytes: EBX, EDX, ECX of leaf 0
};

// The operating system's answers about the machine. Tests replace the
// instance to drive the wizard with answers of their own.
class CPlatformSystemInfo {
public:
    virtual ~CPlatformSystemInfo() = default;

    // Fills info and returns true, or returns false when there is no such
    // version record (always on Linux).
    virtual bool queryVersion(WZOsVersionInfo &info) const;
    virtual int nativeArchitecture() const;
    virtual WZCpuId cpuId() const;

    static const CPlatformSystemInfo &instance();
    // Null restores the real one. The caller keeps ownership.
    static void setInstance(const CPlatformSystemInfo *replacement);
};
