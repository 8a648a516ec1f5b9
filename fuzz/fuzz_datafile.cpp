// Arbitrary bytes as the registration data file: the run's load, then a save,
// then a second run's load. Besides crashes it stops on
//  - a save that leaves a file Qt cannot read back whole,
//  - a key the first load could read (outside what the save writes) that the
//    save lost or changed,
//  - a record that differs between the first load and the load of the file
//    the save wrote.

#include "FuzzSupport.h"
#include "RecordRun.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kUserData = QStringLiteral("User Data");

// The keys saveRegData writes; spellings of them in another letter case go.
const QStringList &savedKeys() {
    static const QStringList keys = {
        "customertype", "comp",         "compkat",  "dept",      "add1",      "add2",
        "add3",         "city",         "state",    "statelong", "zip",       "country",
        "countrylong",  "sal",          "sallong",  "fname",     "lname",     "email",
        "appusage",     "appusagelong", "phone",    "phone1",    "phone2",    "fax",
        "fax1",         "fax2",         "dealer",   "custid",    "date",      "emailcheck",
        "assetid",      "userid",       "betamode", "debugereg", "benchmark", "EregURL",
        "TimeOut"};
    return keys;
}

bool isSavedKey(const QString &fullKey) {
    if (!fullKey.startsWith(kUserData + QLatin1Char('/')))
        return false;
    const QString key = fullKey.mid(kUserData.size() + 1);
    for (const QString &saved : savedKeys()) {
        if (key.compare(saved, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray serialized(const QVariant &value) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

// The keys the save does not write: those of the record's group as the
// texts the wizard reads from them, those of other groups as Qt's values.
QHash<QString, QVariant> otherKeys(const QString &folder, const QString &path) {
    QHash<QString, QVariant> keys;
    wzfuzz::RecordRun reader(folder, false);
    QSettings settings(path, QSettings::IniFormat);
    for (const QString &listed : settings.allKeys()) {
        // Qt lists keys it cannot read: a line "=x" as a key without a name,
        // and a key as the file spells it, while it looks a name up with
        // empty sections dropped ("User Data//state" is "User Data/state").
        if (listed.isEmpty() || listed.endsWith(QLatin1Char('/')) || !settings.contains(listed))
            continue;
        const QString key =
            listed.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        if (isSavedKey(key))
            continue;
        const QString ownKey = key.mid(kUserData.size() + 1);
        if (key.startsWith(kUserData + QLatin1Char('/')) && !ownKey.contains(QLatin1Char('/')))
            keys.insert(key, reader.data.readSetting(kUserData, ownKey, QString()));
        else
            keys.insert(key, settings.value(key));
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    wzfuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // A folder per input: Qt caches a settings file by its path and may take
    // a file rewritten within the same millisecond for the one it read.
    QTemporaryDir dir;
    const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    QString path;
    {
        wzfuzz::RecordRun probe(folder, false);
        path = probe.filePath();
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(wzfuzz::bytes(data, size)) != qint64(size))
            wzfuzz::fail("cannot write the input");
    }

    QString loaded;
    QHash<QString, QVariant> before;
    {
        wzfuzz::RecordRun run(folder);
        loaded = wzfuzz::snapshot(run.data);
        before = otherKeys(folder, path);
        run.data.saveRegData();
    }

    {
        QSettings settings(path, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            wzfuzz::fail("the saved file does not read back",
                         QString::fromLatin1(wzfuzz::bytes(data, size).toHex()));
    }
    const QHash<QString, QVariant> after = otherKeys(folder, path);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            wzfuzz::fail("the save lost a key", it.key());
        const QVariant now = after.value(it.key());
        if (now != it.value() && serialized(now) != serialized(it.value()))
            wzfuzz::fail("the save changed a key", it.key());
    }

    wzfuzz::RecordRun again(folder);
    const QString reloaded = wzfuzz::snapshot(again.data);
    if (reloaded != loaded)
        wzfuzz::fail("the saved record loads otherwise", wzfuzz::difference(loaded, reloaded));
    return 0;
}
