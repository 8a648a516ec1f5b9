/*
 * Checks how describeSystem turns a version record, an architecture code and CPUID data into three
 * display texts, and how CWizardContext obtains the same texts through CPlatformSystemInfo. The
 * table tests pass hand-made records straight to describeSystem. The context test installs a fake
 * platform with setInstance before it builds a context, then takes it out again. The last test
 * uses the real platform and expects one that cannot report a version, so its context shows
 * "Undetermined" throughout.
 */
#include <QtTest>

#include "core/SystemInfo.h"
#include "core/WizardContext.h"

namespace {

// Pads the brand with zero bytes to 48, or cuts it there, which is the size of the CPUID brand
// field. The highest extended leaf lies above 0x80000004, so the brand counts as present and the
// vendor is not used.
WZCpuId brandCpu(const QByteArray &brand) {
    WZCpuId cpu;
    cpu.available = true;
    cpu.maxExtendedLeaf = 0x80000008u;
    cpu.brand = brand.leftJustified(48, '\0', true);
    cpu.vendor = "GenuineIntel";
    return cpu;
}

// Answers of a made-up machine, handed to the context through the seam.
class FakePlatform : public CPlatformSystemInfo {
public:
    // Set to false to make queryVersion fail, which stands for a machine whose version is unknown.
    bool versionKnown = true;
    // Counts the calls to the three queries. It is mutable because the overridden methods are
    // const.
    mutable int questions = 0;
    // A failing call is counted too, and it returns before info is touched.
    bool queryVersion(WZOsVersionInfo &info) const override {
        ++questions;
        if (!versionKnown)
            return false;
        info.majorVersion = 5;
        info.minorVersion = 2;
        info.buildNumber = 3790;
        info.servicePack = "Service Pack 1";
        info.suiteMask = WZ_VER_SUITE_ENTERPRISE;
        info.productType = WZ_VER_NT_SERVER;
        return true;
    }
    int nativeArchitecture() const override {
        ++questions;
        return WZ_PROCESSOR_ARCHITECTURE_AMD64;
    }
    WZCpuId cpuId() const override {
        ++questions;
        // The blanks at both ends let the context test see that the brand is trimmed on this path
        // as well.
        return brandCpu("  Fake CPU @ 1GHz ");
    }
};

} // namespace

class TestSystemInfo : public QObject {
    Q_OBJECT
private slots:
    // Each row streams its values in column order, and QtTest insists on the exact column type.
    // Hence the u suffixes and the uint() and int() casts around the constants; string literals
    // are turned into QString.
    void names_data() {
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<uint>("build");
        QTest::addColumn<QString>("servicePack");
        QTest::addColumn<uint>("suites");
        QTest::addColumn<uint>("product");
        QTest::addColumn<int>("arch");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");

        const uint ws = WZ_VER_NT_WORKSTATION, srv = WZ_VER_NT_SERVER;
        const int x86 = WZ_PROCESSOR_ARCHITECTURE_INTEL, x64 = WZ_PROCESSOR_ARCHITECTURE_AMD64;
        QTest::newRow("Vista x86")
            << 6u << 0u << 6000u << "" << 0u << ws << x86 << "Windows Vista Professional Edition"
            << "6.0.6000";
        QTest::newRow("Vista x64 SP2") << 6u << 0u << 6002u << "Service Pack 2" << 0u << ws << x64
                                       << "Windows Vista Professional x64 Edition"
                                       << "6.0.6002 Service Pack 2";
        // Without a service pack the version must end at the build number, with no blank left
        // behind.
        QTest::newRow("Vista x64 no SP") << 6u << 0u << 6002u << "" << 0u << ws << x64
                                         << "Windows Vista Professional x64 Edition"
                                         << "6.0.6002";
        QTest::newRow("Vista x86 SP1") << 6u << 0u << 6001u << "Service Pack 1" << 0u << ws << x86
                                       << "Windows Vista Professional Edition"
                                       << "6.0.6001 Service Pack 1";
        // Other minors of major 6 keep the Vista name; 6.1 is the sample. The personal suite bit
        // puts "Home" where a workstation otherwise gets "Professional".
        QTest::newRow("later minor of 6") << 6u << 1u << 7601u << "" << uint(WZ_VER_SUITE_PERSONAL)
                                          << ws << x86 << "Windows Vista Home Edition"
                                          << "6.1.7601";
        QTest::newRow("XP") << 5u << 1u << 2600u << "Service Pack 3" << 0u << ws << x86
                            << "Windows XP Professional Edition"
                            << "5.1.2600 Service Pack 3";
        // Version 5.2 is shared by two products, and the product type decides: a workstation gets
        // this XP name, while the server rows below get "Server 2003".
        QTest::newRow("XP 2003 x64") << 5u << 2u << 3790u << "" << 0u << ws << x64
                                     << "Windows XP version 2003 Professional x64 Edition"
                                     << "5.2.3790";
        QTest::newRow("Server 2003 Enterprise")
            << 5u << 2u << 3790u << "" << uint(WZ_VER_SUITE_ENTERPRISE) << srv << x86
            << "Windows Server 2003 Enterprise Edition"
            << "5.2.3790";
        QTest::newRow("Server 2003 Enterprise Itanium")
            << 5u << 2u << 3790u << "" << uint(WZ_VER_SUITE_ENTERPRISE) << srv
            << int(WZ_PROCESSOR_ARCHITECTURE_IA64)
            << "Windows Server 2003 Enterprise Intel Itanium Processor Family Edition"
            << "5.2.3790";
        // The product type has three values. A domain controller must take the server name and
        // must not get "Professional", so a plain "not a server" test would choose wrongly here.
        QTest::newRow("domain controller is not a workstation")
            << 5u << 2u << 3790u << "" << 0u << uint(WZ_VER_NT_DOMAIN_CONTROLLER) << x86
            << "Windows Server 2003 Edition"
            << "5.2.3790";
        // Several suite bits add several words. Their order in the name is fixed: Web, Compute
        // Cluster, Datacenter, Enterprise, Small Business Server, Terminal Services, whatever
        // order the bits are combined in.
        QTest::newRow("every suite in order")
            << 5u << 2u << 1u << ""
            << uint(WZ_VER_SUITE_SMALLBUSINESS | WZ_VER_SUITE_ENTERPRISE | WZ_VER_SUITE_TERMINAL |
                    WZ_VER_SUITE_DATACENTER | WZ_VER_SUITE_BLADE | WZ_VER_SUITE_COMPUTE_SERVER)
            << srv << x86
            << "Windows Server 2003 Web Compute Cluster Datacenter Enterprise Small Business "
               "Server Terminal Services Edition"
            << "5.2.1";
        // "Home" belongs to the product type and follows the suite words, even though it too comes
        // from a suite bit.
        QTest::newRow("suite before Home")
            << 5u << 1u << 1u << "" << uint(WZ_VER_SUITE_TERMINAL | WZ_VER_SUITE_PERSONAL) << ws
            << x86 << "Windows XP Terminal Services Home Edition"
            << "5.1.1";
        QTest::newRow("2000 server")
            << 5u << 0u << 2195u << "" << 0u << srv << x86 << "Windows 2000 Edition"
            << "5.0.2195";
        QTest::newRow("NT 4") << 4u << 0u << 1381u << "Service Pack 6" << 0u << ws << x86
                              << "Windows NT Professional Edition"
                              << "4.0.1381 Service Pack 6";
        // For 5.3 both the Enterprise suite and the workstation word are dropped, leaving only
        // "Undetermined Edition". The version text does not depend on the name and is still built
        // from the numbers.
        QTest::newRow("unknown minor of 5 takes no suites")
            << 5u << 3u << 1u << "" << uint(WZ_VER_SUITE_ENTERPRISE) << ws << x86
            << "Undetermined Edition"
            << "5.3.1";
        // An unknown major also loses the "Professional" word but keeps the architecture word.
        QTest::newRow("unknown major on x64")
            << 10u << 0u << 19045u << "" << 0u << ws << x64 << "Undetermined x64 Edition"
            << "10.0.19045";
        QTest::newRow("WOW64") << 6u << 0u << 6002u << "" << 0u << ws
                               << int(WZ_PROCESSOR_ARCHITECTURE_IA32_ON_WIN64)
                               << "Windows Vista Professional WOW64 Edition"
                               << "6.0.6002";
        // An architecture without a word of its own adds nothing, so the name reads as it does for
        // x86.
        QTest::newRow("unknown architecture")
            << 6u << 0u << 6002u << "" << 0u << ws << int(WZ_PROCESSOR_ARCHITECTURE_UNKNOWN)
            << "Windows Vista Professional Edition"
            << "6.0.6002";
        QTest::newRow("ARM64 is not in the table")
            << 6u << 0u << 6002u << "" << 0u << ws << int(WZ_PROCESSOR_ARCHITECTURE_ARM64)
            << "Windows Vista Professional Edition"
            << "6.0.6002";
        // 4294967295 is the largest 32-bit unsigned value. Formatted as a signed number it would
        // come out as -1.
        QTest::newRow("large build number") << 6u << 0u << 4294967295u << "" << 0u << ws << x86
                                            << "Windows Vista Professional Edition"
                                            << "6.0.4294967295";
    }

    void names() {
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(uint, build);
        QFETCH(QString, servicePack);
        QFETCH(uint, suites);
        QFETCH(uint, product);
        QFETCH(int, arch);
        WZOsVersionInfo v;
        v.majorVersion = major;
        v.minorVersion = minor;
        v.buildNumber = build;
        v.servicePack = servicePack;
        // The table holds plain uint values, while the record has narrower fields, so they are
        // narrowed explicitly here.
        v.suiteMask = quint16(suites);
        v.productType = quint8(product);
        // The processor only fills the third argument; the text made from it is covered by
        // processor().
        const WZSystemTexts texts = describeSystem(&v, arch, brandCpu("CPU"));
        QTEST(texts.osName, "name");
        QTEST(texts.osVersion, "version");
    }

    // The rows cover the choice between brand, vendor and "Undetermined". The brand is used from
    // leaf 0x80000002 up, the vendor below that, and the fixed word when CPUID is not available.
    void processor_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<uint>("maxLeaf");
        QTest::addColumn<QByteArray>("brand");
        QTest::addColumn<QByteArray>("vendor");
        QTest::addColumn<QString>("expected");
        const QByteArray intel("GenuineIntel");
        QTest::newRow("brand string")
            << true << 0x80000008u << QByteArray("Intel(R) Core(TM) i7 CPU").leftJustified(48, 0)
            << intel << "Intel(R) Core(TM) i7 CPU";
        QTest::newRow("brand with blanks around")
            << true << 0x80000004u
            << QByteArray("        Intel(R) Xeon(R) CPU   \t").leftJustified(48, 0) << intel
            << "Intel(R) Xeon(R) CPU";
        // The explicit length of 14 keeps the bytes behind the embedded zero; built from the
        // literal alone, the array would end after "AMD". The text must stop there although more
        // bytes follow.
        QTest::newRow("stops at the first zero")
            << true << 0x80000004u << QByteArray("AMD\0junk after", 14).leftJustified(48, 0)
            << intel << "AMD";
        // No zero byte ends this brand, so its end must come from the array size.
        QTest::newRow("all 48 bytes used")
            << true << 0x80000004u << QByteArray(48, 'b') << intel << QString(48, 'b');
        // The lowest leaf value at which the brand is taken; the next row, one lower, falls back
        // to the vendor.
        QTest::newRow("brand from the first brand leaf on")
            << true << 0x80000002u << QByteArray("Lowest Leaf CPU").leftJustified(48, 0) << intel
            << "Lowest Leaf CPU";
        // The brand bytes are filled in on purpose: they must be ignored because the highest leaf
        // says they are not valid.
        QTest::newRow("vendor when no brand leaves")
            << true << 0x80000001u << QByteArray(48, 'b') << QByteArray("AuthenticAMD")
            << "AuthenticAMD";
        QTest::newRow("vendor when no extended leaves at all")
            << true << 0u << QByteArray() << QByteArray("CentaurHauls") << "CentaurHauls";
        QTest::newRow("no CPUID") << false << 0u << QByteArray() << QByteArray() << "Undetermined";
    }

    void processor() {
        QFETCH(bool, available);
        QFETCH(uint, maxLeaf);
        QFETCH(QByteArray, brand);
        QFETCH(QByteArray, vendor);
        WZCpuId cpu;
        cpu.available = available;
        cpu.maxExtendedLeaf = maxLeaf;
        cpu.brand = brand;
        cpu.vendor = vendor;
        // A version record has to be passed, because with nullptr the processor text would be
        // "Undetermined" whatever the CPU data says.
        WZOsVersionInfo v;
        v.majorVersion = 6;
        QTEST(describeSystem(&v, WZ_PROCESSOR_ARCHITECTURE_INTEL, cpu).systemType, "expected");
    }

    // A null record stands for a failed version query. The architecture and brand given here are
    // good, yet they must not show up in the result.
    void failedVersionQueryLeavesAllUndetermined() {
        const WZSystemTexts texts =
            describeSystem(nullptr, WZ_PROCESSOR_ARCHITECTURE_AMD64, brandCpu("Some CPU"));
        QCOMPARE(texts.osName, QStringLiteral("Undetermined"));
        QCOMPARE(texts.osVersion, QStringLiteral("Undetermined"));
        QCOMPARE(texts.systemType, QStringLiteral("Undetermined"));
    }

    // Runs two contexts against the fake, one with a known version and one without. Each lives in
    // its own block, so it is gone before the fake's answers change.
    void contextAsksThePlatform() {
        FakePlatform fake;
        CPlatformSystemInfo::setInstance(&fake);
        {
            CWizardContext context;
            // The parts come from separate queries: server and Enterprise from the version record,
            // x64 from nativeArchitecture.
            QCOMPARE(context.getOsName(),
                     QStringLiteral("Windows Server 2003 Enterprise x64 Edition"));
            QCOMPARE(context.getOsVersion(), QStringLiteral("5.2.3790 Service Pack 1"));
            QCOMPARE(context.getSystemType(), QStringLiteral("Fake CPU @ 1GHz"));
            // Fixed for the context's life.
            context.reset();
            QCOMPARE(context.getSystemType(), QStringLiteral("Fake CPU @ 1GHz"));
        }
        fake.versionKnown = false;
        // Zeroed so that the count below covers the second context alone.
        fake.questions = 0;
        {
            CWizardContext context;
            QCOMPARE(context.getOsName(), QStringLiteral("Undetermined"));
            QCOMPARE(context.getSystemType(), QStringLiteral("Undetermined"));
            // Nothing else is asked once the version is unknown.
            QCOMPARE(fake.questions, 1);
        }
        CPlatformSystemInfo::setInstance(nullptr);
    }

    // Expects a platform where queryVersion fails. The CPU queries are then called directly, since
    // a context would not get as far as asking them.
    void thisMachine() {
        const CPlatformSystemInfo &real = CPlatformSystemInfo::instance();
        WZOsVersionInfo v;
        QVERIFY(!real.queryVersion(v));
        CWizardContext context;
        QCOMPARE(context.getOsName(), QStringLiteral("Undetermined"));
        QCOMPARE(context.getOsVersion(), QStringLiteral("Undetermined"));
        QCOMPARE(context.getSystemType(), QStringLiteral("Undetermined"));

        const QString arch = QSysInfo::currentCpuArchitecture();
        // The architecture is compared on x86_64 only; other processors pass this step without a
        // check.
        if (arch == "x86_64")
            QCOMPARE(real.nativeArchitecture(), int(WZ_PROCESSOR_ARCHITECTURE_AMD64));
        const WZCpuId cpu = real.cpuId();
#if defined(__i386__) || defined(__x86_64__)
        QVERIFY(cpu.available);
        // CPUID returns the vendor in three registers of four bytes each, which makes 12
        // characters.
        QCOMPARE(cpu.vendor.size(), 12);
        for (char c : cpu.vendor)
            QVERIFY(c >= 0x20 && c < 0x7f);
        // Leaves 0x80000002 to 0x80000004 carry 16 bytes of the brand each, 48 together, so the
        // full brand can be expected once the last of them is supported.
        if (cpu.maxExtendedLeaf >= 0x80000004u) {
            QCOMPARE(cpu.brand.size(), 48);
            // The query above failed, but passing the address of v still counts as a known
            // version, so the processor text gets worked out.
            QVERIFY(!describeSystem(&v, 0, cpu).systemType.isEmpty());
        }
#else
        QVERIFY(!cpu.available);
#endif
    }
};

// Creates a QCoreApplication without a GUI. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
