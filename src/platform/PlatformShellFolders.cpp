#include "platform/PlatformShellFolders.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {
const CPlatformShellFolders *gReplacement = nullptr;
}

bool CPlatformShellFolders::commonProgramFilesFolder(QString &folder) const {
    // The system data folders stand in for the common program-files folder.
    // Desktop sessions often put a folder of their own first, so the first one
    // that holds the maker's shared folder wins, else simply the first. The
    // user's own data folder comes first in the list; skip it.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStringList system;
    for (const QString &candidate :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (candidate != own)
            system.append(candidate);
    }
    if (system.isEmpty())
        return false;
    folder = system.first();
    for (const QString &candidate : system) {
        if (QFileInfo(candidate + QStringLiteral("/Morvane Shared")).isDir()) {
            folder = candidate;
            break;
        }
    }
    return true;
}

const CPlatformShellFolders &CPlatformShellFolders::instance() {
    static const CPlatformShellFolders real;
    return gReplacement ? *gReplacement : real;
}

void CPlatformShellFolders::setInstance(const CPlatformShellFolders *replacement) {
    gReplacement = replacement;
}
