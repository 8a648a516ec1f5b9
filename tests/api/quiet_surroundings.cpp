// Linked into the variant of the library that the C host runs the wizard
// in: from loading on, the connectivity probe sees no network (only
// loopback is up) and proxy discovery an empty Internet-settings key, so a
// run contacts no host at all. Everything else is the library as shipped.
#include "net/ProbeEnvironment.h"
#include "platform/InternetSettings.h"

namespace {
struct QuietSurroundings {
    QuietSurroundings() {
        WZInternetSettings::setTestValues({{QStringLiteral("ProxyEnable"), 0}});
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{{QStringLiteral("00:00:00:00:00:00"), 0x1 | 0x2 | 0x8}};
        });
    }
} quietSurroundings;
} // namespace
