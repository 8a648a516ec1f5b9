#include "data/InternalData.h"

#include "BuildSettings.h"
#include "pages/Validators.h"

#include <QDir>
#include <QRegExp>
#include <QStringList>
#include <QUrl>

#include <limits>

CInternalData::CInternalData() = default;

CInternalData::~CInternalData() = default;

void CInternalData::reset() {
    mSettingsGroup.clear();
    mDataFilePath.clear();
    customertype.clear();
    comp.clear();
    compkat.clear();
    dept.clear();
    add1.clear();
    add2.clear();
    add3.clear();
    city.clear();
    state.clear();
    statelong.clear();
    zip.clear();
    country.clear();
    countrylong.clear();
    sal.clear();
    sallong.clear();
    fname.clear();
    lname.clear();
    email.clear();
    nomail.clear();
    appusage.clear();
    appusagelong.clear();
    phone.clear();
    phone1.clear();
    phone2.clear();
    fax.clear();
    fax1.clear();
    fax2.clear();
    dealer.clear();
    custid.clear();
    formWebData.clear();
    formEmailData.clear();
    formFaxData.clear();
    formMailData.clear();
    formMailDataRegister.clear();
    formCallData.clear();
    formStPrRegData.clear();
    mEmailRecipient.clear();
    prodlang.clear();
    mComponentVersion.clear();
    suberror.clear();
    mPageParameter.clear();
    mDataFolder.clear();
    wzAuthReturnPage.clear();
    wzconnectfailpage.clear();
    wzcountryreturnpage.clear();
    pagetype = 1;
    session_ID.clear();
    assetid.clear();
    userid.clear();
    mStartPage.clear();
    displaythispageonly.clear();
    EregURL.clear();
    mLastLoadedPage.clear();
    errorMsg.clear();
    surveytext.clear();
    surveyurl.clear();
    backtype = 0;
    errorNum = 0;
    connectionFault = false;
    emailcheck = false;
    betamode = false;
    emailstatus = 0;
    validationstatus = 0;
    navigationType = 0;
    debugereg = false;
    benchmark = 0;
    TimeOut = 0;
    rebrandStatus = 0;
    formHasZipPostalField = true;
}

namespace {

QString formatNumber(const QString &area, const QString &number, const QString &extension) {
    if (extension.isEmpty() && number.isEmpty())
        return QString();
    if (extension.isEmpty())
        return QStringLiteral("%1-%2").arg(area, number);
    return QStringLiteral("%1-%2x%3").arg(area, number, extension);
}

// Address of the registration service as an override may give it: http or
// https, one or more host labels below the registration domain, an optional
// port, then path segments. Backslashes count as slashes, as some hosts
// write them so.
QString eregAddressPattern() {
    return QStringLiteral("(http|https):(//|\\\\\\\\)([a-zA-Z0-9_-]+\\.)+") +
           QRegExp::escape(CInternalData::registrationDomain()) +
           QStringLiteral("(:[0-9]{2,6})?([/\\\\][a-zA-Z0-9_-%@#~?&$\\(\\)\\+\\.=]*)*");
}

} // namespace

void CInternalData::getPhoneParts(QString &area, QString &number, QString &extension) const {
    area = phone;
    number = phone1;
    extension = phone2;
}

void CInternalData::setPhoneParts(const QString &area, const QString &number,
                                  const QString &extension) {
    phone = area.trimmed();
    phone1 = number.trimmed();
    phone2 = extension.trimmed();
}

QString CInternalData::getFormattedPhone() const {
    return formatNumber(phone, phone1, phone2);
}

void CInternalData::getFaxParts(QString &area, QString &number, QString &extension) const {
    area = fax;
    number = fax1;
    extension = fax2;
}

void CInternalData::setFaxParts(const QString &area, const QString &number,
                                const QString &extension) {
    fax = area.trimmed();
    fax1 = number.trimmed();
    fax2 = extension.trimmed();
}

QString CInternalData::getFormattedFax() const {
    return formatNumber(fax, fax1, fax2);
}

QString CInternalData::getCleanAppUsage() const {
    // "00" and "select" are what the lists give when nothing was chosen.
    QString result;
    const QStringList entries = appusage.split(QLatin1Char(','));
    for (const QString &entry : entries) {
        if (entry == QLatin1String("00") || entry == QLatin1String("select"))
            continue;
        if (!result.isEmpty())
            result.append(QLatin1Char(','));
        result.append(entry);
    }
    return result;
}

void CInternalData::setFormStPrRegData(const QString &v) {
    // The page gives the caption of its field, colon included.
    formStPrRegData = v;
    const int colon = formStPrRegData.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        formStPrRegData.truncate(colon);
}

void CInternalData::setFormHasZipPostalField(const QString &v) {
    formHasZipPostalField = v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

void CInternalData::setDataFolder(const QString &path) {
    QString folder = QDir::fromNativeSeparators(path);
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    mDataFolder = QDir::toNativeSeparators(folder);
}

void CInternalData::setPageTypeFromText(const QString &text) {
    static const struct {
        const char *name;
        int type;
    } types[] = {{"PASSIVE", 2}, {"CLOSE", 4}, {"FAILURE", 5}, {"TIMEOUT", 6}, {"RESEND", 7}};
    for (const auto &t : types) {
        if (text.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            pagetype = t.type;
            return;
        }
    }
}

void CInternalData::setOwnErrorNum(quint32 v, bool connection) {
    errorNum = v;
    connectionFault = connection;
    suberror.clear();
    errorMsg.clear();
}

void CInternalData::setTimeOutSeconds(const QString &seconds) {
    bool ok = false;
    const qint64 value = seconds.toInt(&ok, 10);
    const qint64 ms = ok ? (value < 0 ? -value : value) * 1000 : 0;
    // A time-out too long to hold falls back to the window's default too.
    TimeOut = ms <= std::numeric_limits<int>::max() ? int(ms) : 0;
}

QString CInternalData::defaultEregURL() {
    return QStringLiteral("https://") + QLatin1String(BuildSettings::RegHost) +
           QLatin1String(BuildSettings::RegStartPath);
}

QString CInternalData::registrationDomain() {
    const QStringList labels =
        QString::fromLatin1(BuildSettings::RegHost).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QString secondLevel = labels.size() >= 2 ? labels.at(labels.size() - 2) : labels.value(0);
    return secondLevel + QStringLiteral(".com");
}

QString CInternalData::getEregURL() const {
    return EregURL.isEmpty() ? defaultEregURL() : EregURL;
}

void CInternalData::setEregURL(const QString &url) {
    if (url.isEmpty())
        return;
    static const QString pattern = eregAddressPattern();
    if (!matchesPattern(url.toLower(), pattern))
        return;
    // The pattern judges a folded copy, but the text itself is stored: a URL
    // parser must find a host in the domain there too ("host\@evil" or a
    // full-width solidus before "@" folds to a path but parses as user info).
    const QString host = QUrl(url.trimmed()).host();
    if (host.endsWith(QLatin1Char('.') + registrationDomain(), Qt::CaseInsensitive))
        EregURL = url;
}
