#include "core/WizardContext.h"
#include "data/FileReplacement.h"
#include "data/IniValueText.h"
#include "data/InternalData.h"

#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

#include <functional>
#include <memory>

namespace {

const QString kUserDataGroup = QStringLiteral("User Data");
const qint64 kAbandonedLockMs = 2000;
// How long a save waits for another writer before it gives up.
const int kOtherWriterWaitMs = 2000;

// The customer keys in the order saving writes them, with the text a load
// gives when the key is missing.
struct CustomerKey {
    const char *key;
    QString CInternalData::*field;
    const char *missing;
};

using Settings = std::unique_ptr<QSettings>;

// Qt writes through a save file and a lock file, so a save cut short leaves
// the previous file whole. A writer killed right after creating the lock
// leaves it empty, and Qt would wait half a minute before it takes such a
// lock for stale; a live writer fills it at once.
void clearAbandonedLock(const QString &path) {
    const QFileInfo lock(path + QLatin1String(".lock"));
    if (lock.exists() && lock.size() == 0 &&
        lock.lastModified().msecsTo(QDateTime::currentDateTime()) > kAbandonedLockMs)
        QFile::remove(lock.filePath());
}

Settings open(const QString &path) {
    return Settings(CWizardContext::openSettings(path));
}

// Files written where INI keys match without regard to case may spell a
// key "FName" for "fname"; such a key is read when the exact one is absent.
QString storedKey(const QSettings &settings, const QString &key) {
    if (settings.contains(key))
        return key;
    const QStringList keys = settings.childKeys();
    for (const QString &candidate : keys) {
        if (candidate.compare(key, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return key;
}

// Writes a key once: spellings in another letter case, which loading would
// have read in its place, go, so the file holds one line a hand edit can change.
// keys are the group's keys before the save: no two keys a save writes are
// the same but for case, so one write never adds a spelling another removes.
// (Asking the settings for them at every key made a save cost milliseconds.)
// A key that already holds the value, in no other spelling, is left alone:
// settings with nothing set are not written, and every write waits for the
// disk (the start page stores its choice on each visit, mostly unchanged).
bool writeOnce(QSettings &settings, const QStringList &keys, const QString &key,
               const QVariant &value) {
    bool otherSpellings = false;
    for (const QString &candidate : keys) {
        if (candidate != key && candidate.compare(key, Qt::CaseInsensitive) == 0) {
            settings.remove(candidate);
            otherSpellings = true;
        }
    }
    if (!otherSpellings && settings.value(key) == value)
        return false;
    settings.setValue(key, value);
    return true;
}

// Qt's INI reader turns an unquoted value with commas, as a hand-edited
// file may hold, into a list without the blanks around the commas; the
// record takes the value's text from its line instead.
bool readText(const QSettings &settings, const QString &key, QString &text) {
    const QString stored = storedKey(settings, key);
    const QVariant value = settings.value(stored);
    if (!value.isValid())
        return false;
    if (value.type() != QVariant::StringList && value.type() != QVariant::List) {
        text = value.toString();
        return true;
    }
    const QStringList parts = value.toStringList();
    text = wzdata::iniValueText(settings.fileName(), settings.group(), stored, parts)
               .value_or(parts.join(QLatin1Char(',')));
    return true;
}

QString readText(const QSettings &settings, const QString &key, const QString &missing) {
    QString text;
    return readText(settings, key, text) ? text : missing;
}

// Override and diagnostic keys count as missing when empty.
bool readOverride(const QSettings &settings, const char *key, QString &text) {
    return readText(settings, QLatin1String(key), text) && !text.isEmpty();
}

bool sameValue(const QVariant &a, const QVariant &b) {
    if (a == b)
        return true;
    // Values without an equality of their own (an unknown type, NaN) compare
    // by their bytes.
    QByteArray left, right;
    QDataStream leftStream(&left, QIODevice::WriteOnly);
    QDataStream rightStream(&right, QIODevice::WriteOnly);
    leftStream << a;
    rightStream << b;
    return left == right;
}

// Every key of from, as Qt read it, into to. Qt writes a list back with ", "
// between the items, which would change the text the record reads from a
// hand-written "a,b": the read group's lists go over as the texts they read as.
void copyKeys(QSettings &from, QSettings &to, const QString &readGroup) {
    const QStringList keys = from.allKeys();
    for (const QString &key : keys) {
        // Keys Qt lists but cannot read ("a//b" reads as "a/b") or write (a
        // line "=x" makes a key without a name) are left out.
        if (!key.isEmpty() && !key.endsWith(QLatin1Char('/')) && from.contains(key))
            to.setValue(key, from.value(key));
    }
    from.beginGroup(readGroup);
    to.beginGroup(readGroup);
    const QStringList own = from.childKeys();
    for (const QString &key : own) {
        const QVariant value = from.value(key);
        QString text;
        if ((value.type() == QVariant::StringList || value.type() == QVariant::List) &&
            readText(from, key, text))
            to.setValue(key, text);
    }
    to.endGroup();
    from.endGroup();
}

// Writes the file anew with what write sets on top of what it holds. False
// when nothing was written, and the old file stays as it was: another writer
// holds it past the wait (Qt's own writer would wait without end), it cannot
// be read or may not be written, or the new file did not reach the disk
// whole (Qt 5 takes a short write for a saved file and would put a cut file
// in place of the old one, so the new one is read back before it replaces it).
bool writeFile(const QString &path, const QString &readGroup,
               const std::function<bool(QSettings &)> &write) {
    clearAbandonedLock(path);
    QLockFile lock(path + QLatin1String(".lock"));
    if (!lock.tryLock(kOtherWriterWaitMs))
        return false;
    if (!wzdata::mayReplace(path))
        return false;
    const QFileInfo old(path);
    const QString draft = wzdata::newPrivateFile(path);
    const QString check = wzdata::newPrivateFile(path);
    // Takes the two temporary files away; false, for the paths that fail.
    const auto removeDrafts = [&] {
        QFile::remove(draft);
        QFile::remove(check);
        return false;
    };
    if (draft.isEmpty() || check.isEmpty())
        return removeDrafts();

    QHash<QString, QVariant> written;
    bool unchanged = false;
    {
        QSettings current(path, QSettings::IniFormat);
        if (current.status() == QSettings::AccessError)
            return removeDrafts();
        QSettings next(draft, QSettings::IniFormat);
        copyKeys(current, next, readGroup);
        unchanged = !write(next) && old.exists();
        if (unchanged)
            next.clear();
        next.sync();
        if (next.status() != QSettings::NoError)
            return removeDrafts();
        const QStringList keys = next.allKeys();
        for (const QString &key : keys)
            written.insert(key, next.value(key));
    }
    // Nothing new for a file that holds it all: leave the file as it is,
    // since every write waits for the disk.
    if (unchanged) {
        removeDrafts();
        return true;
    }
    // Read back under a name Qt has not seen, so it parses the bytes on the
    // disk and not what it remembers of its own write.
    if (!wzdata::replaceFile(draft, check))
        return removeDrafts();
    {
        QSettings reread(check, QSettings::IniFormat);
        if (reread.status() != QSettings::NoError || reread.allKeys().size() != written.size())
            return removeDrafts();
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (!sameValue(reread.value(it.key()), it.value()))
                return removeDrafts();
        }
    }
    return wzdata::replaceFile(check, path) || removeDrafts();
}

bool switchedOn(const QString &text) {
    return text.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

} // namespace

QSettings *CWizardContext::openSettings(const QString &path) {
    clearAbandonedLock(path);
    return new QSettings(path, QSettings::IniFormat);
}

void CInternalData::initDataFilePath() {
    if (mpContext)
        mDataFilePath = mDataFolder + mpContext->getRegDataFileName();
    mSettingsGroup = kUserDataGroup;
}

void CInternalData::loadRegData(const QString &group) {
    static const CustomerKey keys[] = {
        {"customertype", &CInternalData::customertype, "c"},
        {"comp", &CInternalData::comp, ""},
        {"compkat", &CInternalData::compkat, ""},
        {"dept", &CInternalData::dept, ""},
        {"add1", &CInternalData::add1, ""},
        {"add2", &CInternalData::add2, ""},
        {"add3", &CInternalData::add3, ""},
        {"city", &CInternalData::city, ""},
        {"state", &CInternalData::state, "select"},
        {"statelong", &CInternalData::statelong, ""},
        {"zip", &CInternalData::zip, ""},
        {"country", &CInternalData::country, "select"},
        {"countrylong", &CInternalData::countrylong, ""},
        {"sal", &CInternalData::sal, "select"},
        {"sallong", &CInternalData::sallong, ""},
        {"fname", &CInternalData::fname, ""},
        {"lname", &CInternalData::lname, ""},
        {"email", &CInternalData::email, ""},
        {"appusage", &CInternalData::appusage, "select"},
        {"appusagelong", &CInternalData::appusagelong, ""},
        {"phone", &CInternalData::phone, ""},
        {"phone1", &CInternalData::phone1, ""},
        {"phone2", &CInternalData::phone2, ""},
        {"fax", &CInternalData::fax, ""},
        {"fax1", &CInternalData::fax1, ""},
        {"fax2", &CInternalData::fax2, ""},
        {"dealer", &CInternalData::dealer, ""},
        {"custid", &CInternalData::custid, ""},
    };
    {
        Settings settings = open(mDataFilePath);
        settings->beginGroup(group);
        for (const CustomerKey &k : keys)
            this->*k.field = readText(*settings, QLatin1String(k.key), QLatin1String(k.missing));
        const QString check = readText(*settings, QStringLiteral("emailcheck"), QString());
        emailcheck = !(check.isEmpty() || check.toLower() == QLatin1String("n"));
        setAssetId(readText(*settings, QStringLiteral("assetid"), QString()));
        setUserId(readText(*settings, QStringLiteral("userid"), QString()));
    }
    loadOverrideSettings(group);
    {
        Settings settings = open(mDataFilePath);
        settings->beginGroup(group);
        const QString beta = readText(*settings, QStringLiteral("betamode"), QString());
        bool isNumber = false;
        const int number = beta.toInt(&isNumber, 10);
        betamode = beta == QLatin1String("y") || (isNumber && number != 0);
    }
}

void CInternalData::loadOverrideSettings(const QString &group) {
    Settings settings = open(mDataFilePath);
    settings->beginGroup(group);
    QString text;
    // Each key only ever switches something on or sets it.
    if (readOverride(*settings, "debugereg", text) && switchedOn(text))
        debugereg = true;
    if (readOverride(*settings, "benchmark", text) && switchedOn(text))
        benchmark = 1;
    if (readOverride(*settings, "displaythispageonly", text))
        setDisplayThisPageOnly(text);
    if (readOverride(*settings, "EregURL", text))
        setEregURL(text);
    if (readOverride(*settings, "TimeOut", text))
        setTimeOutSeconds(text);
    if (readOverride(*settings, "errorNum", text)) {
        // Unsigned, or a negative number as written by a signed reader: the
        // same 32 bits.
        bool ok = false;
        quint32 number = text.toUInt(&ok, 10);
        if (!ok)
            number = quint32(text.toInt(&ok, 10));
        setErrorNum(ok ? number : 0);
    }
    if (readOverride(*settings, "errorMsg", text))
        setErrorMsg(text);
}

bool CInternalData::saveRegData() {
    const struct {
        const char *key;
        const QString &value;
    } texts[] = {
        {"customertype", customertype},
        {"comp", comp},
        {"compkat", compkat},
        {"dept", dept},
        {"add1", add1},
        {"add2", add2},
        {"add3", add3},
        {"city", city},
        {"state", state},
        {"statelong", statelong},
        {"zip", zip},
        {"country", country},
        {"countrylong", countrylong},
        {"sal", sal},
        {"sallong", sallong},
        {"fname", fname},
        {"lname", lname},
        {"email", email},
        {"appusage", appusage},
        {"appusagelong", appusagelong},
        {"phone", phone},
        {"phone1", phone1},
        {"phone2", phone2},
        {"fax", fax},
        {"fax1", fax1},
        {"fax2", fax2},
        {"dealer", dealer},
        {"custid", custid},
    };
    return writeFile(mDataFilePath, mSettingsGroup, [&](QSettings &settings) {
        settings.beginGroup(mSettingsGroup);
        const QStringList keys = settings.childKeys();
        bool changed = false;
        const auto put = [&](const QString &key, const QString &value) {
            changed |= writeOnce(settings, keys, key, value);
        };
        for (const auto &t : texts)
            put(QLatin1String(t.key), t.value);
        put(QStringLiteral("date"), QDateTime::currentDateTime().toString(Qt::TextDate));
        put(QStringLiteral("emailcheck"), emailcheck ? QStringLiteral("y") : QStringLiteral("n"));
        put(QStringLiteral("assetid"), assetid);
        put(QStringLiteral("userid"), userid);
        // A flag that is off writes nothing, so a key already there stays.
        const QString yes = QStringLiteral("y");
        if (betamode)
            put(QStringLiteral("betamode"), yes);
        if (debugereg)
            put(QStringLiteral("debugereg"), yes);
        if (benchmark == 1)
            put(QStringLiteral("benchmark"), yes);
        if (hasEregURL())
            put(QStringLiteral("EregURL"), getEregURL());
        if (hasTimeOut())
            put(QStringLiteral("TimeOut"), QString::number(TimeOut / 1000));
        settings.endGroup();
        return changed;
    });
}

bool CInternalData::isBetaDataFile(const QString &path) {
    const QString own = mDataFilePath;
    mDataFilePath = path;
    const QString beta = readSetting(mSettingsGroup, QStringLiteral("betamode"), QString());
    mDataFilePath = own;
    return beta == QLatin1String("y");
}

void CInternalData::loadSavedRegData() {
    const bool finalRelease = mpContext && mpContext->getRelTypeFlag() == QLatin1Char('F');
    if (QFileInfo::exists(mDataFilePath)) {
        // A final release ignores data left by a pre-release build.
        if (!(finalRelease && isBetaDataFile(mDataFilePath)))
            loadRegData(mSettingsGroup);
        return;
    }
    if (mpContext && !finalRelease &&
        mpContext->getLocale().compare(QLatin1String("en_US"), Qt::CaseInsensitive) != 0) {
        const QString english = mDataFolder + mpContext->getDefaultRegDataFileName();
        if (isBetaDataFile(english)) {
            const QString own = mDataFilePath;
            mDataFilePath = english;
            loadRegData(mSettingsGroup);
            mDataFilePath = own;
            // The English customer data stands in for the missing file, which
            // loading that file now would only undo. The English file's marks
            // are not this file's: kept, the next save would mark the own file
            // as pre-release data, and a final release would then load nothing.
            betamode = false;
            emailcheck = false;
            return;
        }
    }
    reloadRegData();
}

bool CInternalData::reloadRegData() {
    loadRegData(mSettingsGroup);
    return true;
}

bool CInternalData::setVolNoShow(const QString &text) {
    return writeSetting(QStringLiteral("Voluntary"), QStringLiteral("volnoshow"), text);
}

bool CInternalData::writeSetting(const QString &group, const QString &key, const QString &value) {
    return writeFile(mDataFilePath, mSettingsGroup, [&](QSettings &settings) {
        settings.beginGroup(group);
        const bool changed = writeOnce(settings, settings.childKeys(), key, value);
        settings.endGroup();
        return changed;
    });
}

QString CInternalData::readSetting(const QString &group, const QString &key,
                                   const QString &defaultValue) {
    Settings settings = open(mDataFilePath);
    if (!settings)
        return defaultValue;
    settings->beginGroup(group);
    return readText(*settings, key, defaultValue);
}
