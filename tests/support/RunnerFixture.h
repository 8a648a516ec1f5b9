#pragma once

#include "api/HostAttributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Pieces of a runner test: fixture folders copied where a test wants them,
// and the host record the run export hands the runner.

// Copies a folder with everything below it to target; false at the first failure.
inline bool copyTree(const QString &from, const QString &to) {
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// A host's record with the defaults, two folders and the voluntary run mode
// the export sets before it calls the runner.
inline CHostAttributes runnerHost(const QString &resources, const QString &data = QString()) {
    CHostAttributes a;
    a.reset();
    a.mResourceLocation = resources;
    a.mRegDataPath = data;
    a.mVoluntary = true;
    a.mReqType = 1;
    return a;
}
