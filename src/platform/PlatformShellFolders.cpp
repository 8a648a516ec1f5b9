#include "platform/PlatformShellFolders.h"

#include <QStandardPaths>

namespace {
const CPlatformShellFolders *gReplacement = nullptr;
}

bool CPlatformShellFolders::commonProgramFilesFolder(QString &folder) const {
    // The user's own data folder comes first in the list; skip it.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString &candidate :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (candidate != own) {
            folder = candidate;
            return true;
        }
    }
    return false;
}

const CPlatformShellFolders &CPlatformShellFolders::instance() {
    static const CPlatformShellFolders real;
    return gReplacement ? *gReplacement : real;
}

void CPlatformShellFolders::setInstance(const CPlatformShellFolders *replacement) {
    gReplacement = replacement;
}
