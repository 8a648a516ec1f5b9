#include "core/WizardContext.h"
#include "data/IniValueText.h"
#include "data/InternalData.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

const QString kUserDataGroup = QStringLiteral("User Data");
const qint64 kAbandonedLockMs = 2000;

// The customer keys in the order saving writes them, with the text a load
// gives when the key is missing.
struct CustomerKey {
    const char *key;
    QString CInternalData::*field;
    const char *missing;
};

using Settings = std::unique_ptr<QSettings>;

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
void writeOnce(QSettings &settings, const QStringList &keys, const QString &key,
               const QVariant &value) {
    bool otherSpellings = false;
    for (const QString &candidate : keys) {
        if (candidate != key && candidate.compare(key, Qt::CaseInsensitive) == 0) {
            settings.remove(candidate);
            otherSpellings = true;
        }
    }
    if (otherSpellings || settings.value(key) != value)
        settings.setValue(key, value);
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

bool switchedOn(const QString &text) {
    return text.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

} // namespace

QSettings *CWizardContext::openSettings(const QString &path) {
    // Qt writes through a save file and a lock file, so a save cut short
    // leaves the previous file whole. A writer killed right after creating
    // the lock leaves it empty, and Qt would wait half a minute before it
    // takes such a lock for stale; a live writer fills it at once.
    const QFileInfo lock(path + QLatin1String(".lock"));
    if (lock.exists() && lock.size() == 0 &&
        lock.lastModified().msecsTo(QDateTime::currentDateTime()) > kAbandonedLockMs)
        QFile::remove(lock.filePath());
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
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        errorNum = ok ? number : 0;
    }
    if (readOverride(*settings, "errorMsg", text))
        setErrorMsg(text);
}

void CInternalData::saveRegData() {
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
    Settings settings = open(mDataFilePath);
    settings->beginGroup(mSettingsGroup);
    const QStringList keys = settings->childKeys();
    for (const auto &t : texts)
        writeOnce(*settings, keys, QLatin1String(t.key), t.value);
    writeOnce(*settings, keys, QStringLiteral("date"),
              QDateTime::currentDateTime().toString(Qt::TextDate));
    writeOnce(*settings, keys, QStringLiteral("emailcheck"),
              emailcheck ? QStringLiteral("y") : QStringLiteral("n"));
    writeOnce(*settings, keys, QStringLiteral("assetid"), assetid);
    writeOnce(*settings, keys, QStringLiteral("userid"), userid);
    // A flag that is off writes nothing, so a key already there stays.
    const QString yes = QStringLiteral("y");
    if (betamode)
        writeOnce(*settings, keys, QStringLiteral("betamode"), yes);
    if (debugereg)
        writeOnce(*settings, keys, QStringLiteral("debugereg"), yes);
    if (benchmark == 1)
        writeOnce(*settings, keys, QStringLiteral("benchmark"), yes);
    if (hasEregURL())
        writeOnce(*settings, keys, QStringLiteral("EregURL"), getEregURL());
    if (hasTimeOut())
        writeOnce(*settings, keys, QStringLiteral("TimeOut"), QString::number(TimeOut / 1000));
    settings->endGroup();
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
    Settings settings = open(mDataFilePath);
    if (!settings)
        return false;
    settings->beginGroup(group);
    writeOnce(*settings, settings->childKeys(), key, value);
    settings->endGroup();
    return true;
}

QString CInternalData::readSetting(const QString &group, const QString &key,
                                   const QString &defaultValue) {
    Settings settings = open(mDataFilePath);
    if (!settings)
        return defaultValue;
    settings->beginGroup(group);
    return readText(*settings, key, defaultValue);
}
