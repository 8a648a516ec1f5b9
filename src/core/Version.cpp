#include "core/Version.h"

namespace {
const WZVersionRecord kVersion = {1, 1, 200, 0, "1.1.200.0", "1"};
}

const WZVersionRecord &getVersionRecord() {
    return kVersion;
}

QString getVersionString() {
    return QString::fromLatin1(kVersion.text);
}

QString getVersionTag() {
    return QString::fromLatin1(kVersion.tag);
}
