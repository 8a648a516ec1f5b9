#pragma once

// Shared by the suites of the data file: a run with a context and a record
// over a data folder of its own, and reading back what a save wrote.

#include <QtTest>

#include "core/WizardContext.h"
#include "data/InternalData.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace wzregdata {

const char *const kUserData = "User Data";

// One run's context and record over a data folder of its own.
struct Run {
    explicit Run(const QString &folder, const QString &locale = QStringLiteral("en_US"),
                 QChar release = QLatin1Char('B')) {
        context.setInternalData(&data);
        data.setContext(&context);
        context.reset();
        data.reset();
        context.setProductInfo(QStringLiteral("PEL"), QStringLiteral("2027"), QStringLiteral("1"),
                               QStringLiteral("0"));
        context.setLocale(locale);
        context.setRelTypeFlag(release);
        data.setDataFolder(folder);
        data.initDataFilePath();
    }
    QString filePath() const { return data.getDataFolder() + context.getRegDataFileName(); }

    CWizardContext context;
    CInternalData data;
};

inline void writeUserData(const QString &path, const QList<QPair<QString, QString>> &keys) {
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QLatin1String(kUserData));
    for (const auto &kv : keys)
        settings.setValue(kv.first, kv.second);
}

inline QVariant savedValue(const QString &path, const QString &key,
                           const QString &group = QLatin1String(kUserData)) {
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    return settings.value(key);
}

// Writes the file's bytes as they are, for files no QSettings would write.
inline void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A suite whose every test function has a data folder of its own.
class DataFolderSuite : public QObject {
    Q_OBJECT
protected:
    QString folder() const { return mDir->path(); }

protected slots:
    void init() {
        mDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mDir->isValid());
    }
    void cleanup() { mDir.reset(); }

private:
    std::unique_ptr<QTemporaryDir> mDir;
};

} // namespace wzregdata
