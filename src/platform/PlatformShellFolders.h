#pragma once

#include <QString>

// The system's shared folders. Tests replace the instance to point the
// wizard at folders of their own.
class CPlatformShellFolders {
public:
    virtual ~CPlatformShellFolders() = default;

    // The folder that programs share their common files in; false when the
    // system names none. On Linux it is the first system-wide data folder.
    virtual bool commonProgramFilesFolder(QString &folder) const;

    static const CPlatformShellFolders &instance();
    // Null restores the real one. The caller keeps ownership.
    static void setInstance(const CPlatformShellFolders *replacement);
};
