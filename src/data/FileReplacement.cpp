#include "data/FileReplacement.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace wzdata {

QString newPrivateFile(const QString &path) {
    // Qt makes its temporary files with mode 0600, whatever the umask.
    QTemporaryFile file(path + QLatin1String(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

bool mayReplace(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    if (::lstat(name.constData(), &old) != 0 || S_ISLNK(old.st_mode))
        return true;
    return S_ISREG(old.st_mode) && ::access(name.constData(), W_OK) == 0;
}

bool replaceFile(const QString &from, const QString &path, Swap swap) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    if (::lstat(target.constData(), &old) == 0) {
        if (S_ISREG(old.st_mode) && old.st_nlink == 1)
            ::chmod(source.constData(), old.st_mode & 07777);
        if (swap == Swap::AfterRemoval && !S_ISDIR(old.st_mode))
            ::unlink(target.constData());
    }
    return std::rename(source.constData(), target.constData()) == 0;
}

} // namespace wzdata
