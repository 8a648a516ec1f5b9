#pragma once

#include <QString>

class CWizardContext;

// The registration record of one wizard run: the customer's data, the
// maker's contact data of the chosen country, what the registration service
// returned, the page-flow state, and the data folder with the override and
// diagnostic settings of the data file. The window owns it; the context only
// points to it.
//
// Field names follow the keys of the data file and the generated scripts,
// so a field and its key read the same.
class CInternalData {
public:
    CInternalData();
    virtual ~CInternalData();
    CInternalData(const CInternalData &) = delete;
    CInternalData &operator=(const CInternalData &) = delete;

    void setContext(CWizardContext *context) { mpContext = context; }
    void reset();

    // --- Customer data ---
    QString getCustomerType() const { return customertype; }
    void setCustomerType(const QString &v) { customertype = v; }
    QString getComp() const { return comp; }
    void setComp(const QString &v) { comp = v.trimmed(); }
    QString getCompKat() const { return compkat; }
    void setCompKat(const QString &v) { compkat = v.trimmed(); }
    QString getDept() const { return dept; }
    void setDept(const QString &v) { dept = v.trimmed(); }
    QString getAdd1() const { return add1; }
    void setAdd1(const QString &v) { add1 = v.trimmed(); }
    QString getAdd2() const { return add2; }
    void setAdd2(const QString &v) { add2 = v.trimmed(); }
    QString getAdd3() const { return add3; }
    void setAdd3(const QString &v) { add3 = v.trimmed(); }
    QString getCity() const { return city; }
    void setCity(const QString &v) { city = v.trimmed(); }
    QString getState() const { return state; }
    void setState(const QString &v) { state = v; }
    QString getStateLong() const { return statelong; }
    void setStateLong(const QString &v) { statelong = v; }
    QString getZip() const { return zip; }
    void setZip(const QString &v) { zip = v.trimmed(); }
    QString getCountry() const { return country; }
    void setCountry(const QString &v) { country = v; }
    QString getCountryLong() const { return countrylong; }
    void setCountryLong(const QString &v) { countrylong = v; }
    QString getSal() const { return sal; }
    void setSal(const QString &v) { sal = v; }
    QString getSalLong() const { return sallong; }
    void setSalLong(const QString &v) { sallong = v; }
    QString getFName() const { return fname; }
    void setFName(const QString &v) { fname = v.trimmed(); }
    QString getLName() const { return lname; }
    void setLName(const QString &v) { lname = v.trimmed(); }
    QString getEmail() const { return email; }
    void setEmail(const QString &v) { email = v.trimmed(); }
    // The answer to the news question of the customer-information page: "0"
    // yes, "1" no, empty when it was not asked or not answered. Kept for the
    // run only; the data file has no key for it.
    QString getNoMail() const { return nomail; }
    void setNoMail(const QString &v) { nomail = v; }
    QString getAppUsage() const { return appusage; }
    QString getCleanAppUsage() const;
    void setAppUsage(const QString &v) { appusage = v; }
    QString getAppUsageLong() const { return appusagelong; }
    void setAppUsageLong(const QString &v) { appusagelong = v; }
    void getPhoneParts(QString &area, QString &number, QString &extension) const;
    void setPhoneParts(const QString &area, const QString &number, const QString &extension);
    QString getFormattedPhone() const;
    void getFaxParts(QString &area, QString &number, QString &extension) const;
    void setFaxParts(const QString &area, const QString &number, const QString &extension);
    QString getFormattedFax() const;
    QString getDealer() const { return dealer; }
    QString getCustId() const { return custid; }
    void setCustId(const QString &v) { custid = v.trimmed(); }

    // --- Maker's contact data of the chosen country ---
    QString getFormWebData() const { return formWebData; }
    bool hasFormWebData() const { return !formWebData.isEmpty(); }
    void setFormWebData(const QString &v) { formWebData = v; }
    QString getFormEmailData() const { return formEmailData; }
    bool hasFormEmailData() const { return !formEmailData.isEmpty(); }
    void setFormEmailData(const QString &v) { formEmailData = v; }
    QString getFormFaxData() const { return formFaxData; }
    bool hasFormFaxData() const { return !formFaxData.isEmpty(); }
    void setFormFaxData(const QString &v) { formFaxData = v; }
    QString getFormMailData() const { return formMailData; }
    void setFormMailData(const QString &v) { formMailData = v; }
    QString getFormMailDataRegister() const { return formMailDataRegister; }
    bool hasFormMailDataRegister() const { return !formMailDataRegister.isEmpty(); }
    void setFormMailDataRegister(const QString &v) { formMailDataRegister = v; }
    QString getFormCallData() const { return formCallData; }
    bool hasFormCallData() const { return !formCallData.isEmpty(); }
    void setFormCallData(const QString &v) { formCallData = v; }
    QString getFormStPrRegData() const { return formStPrRegData; }
    void setFormStPrRegData(const QString &v);
    bool getFormHasZipPostalField() const { return formHasZipPostalField; }
    void setFormHasZipPostalField(const QString &v);

    // --- Run state and the service's answers ---
    QString getEmailRecipient() const { return mEmailRecipient; }
    void setEmailRecipient(const QString &v) { mEmailRecipient = v; }
    QString getProdLang() const { return prodlang; }
    void setProdLang(const QString &v) { keepIfEmpty(prodlang, v); }
    QString getComponentVersion() const { return mComponentVersion; }
    void setComponentVersion(const QString &v) { mComponentVersion = v; }
    QString getSubError() const { return suberror; }
    void setSubError(const QString &v) { suberror = v; }
    QString getPageParameter() const { return mPageParameter; }
    void setPageParameter(const QString &v) { mPageParameter = v; }
    QString getDataFolder() const { return mDataFolder; }
    void setDataFolder(const QString &path);
    QString getAuthReturnPage() const { return wzAuthReturnPage; }
    void setAuthReturnPage(const QString &v) { wzAuthReturnPage = v; }
    QString getConnectFailPage() const { return wzconnectfailpage; }
    void setConnectFailPage(const QString &v) { wzconnectfailpage = v; }
    QString getCountryReturnPage() const { return wzcountryreturnpage; }
    void setCountryReturnPage(const QString &v) { wzcountryreturnpage = v; }
    int getPageType() const { return pagetype; }
    void setPageType(int v) { pagetype = v; }
    void setPageTypeFromText(const QString &text);
    QString getSessionID() const { return session_ID; }
    void setSessionID(const QString &v) { session_ID = v; }
    QString getAssetId() const { return assetid; }
    void setAssetId(const QString &v) { keepIfEmpty(assetid, v); }
    QString getUserId() const { return userid; }
    void setUserId(const QString &v) { keepIfEmpty(userid, v); }
    QString getStartPage() const { return mStartPage; }
    void setStartPage(const QString &v) { mStartPage = v; }
    QString getDisplayThisPageOnly() const { return displaythispageonly; }
    bool hasDisplayThisPageOnly() const { return !displaythispageonly.isEmpty(); }
    void setDisplayThisPageOnly(const QString &v) { keepIfEmpty(displaythispageonly, v); }
    QString getEregURL() const;
    bool hasEregURL() const { return !EregURL.isEmpty(); }
    void setEregURL(const QString &url);
    void setLastLoadedPage(const QString &v) { mLastLoadedPage = v; }
    QString getErrorMsg() const { return errorMsg; }
    void setErrorMsg(const QString &v) { keepIfEmpty(errorMsg, v); }
    QString getSurveyText() const { return surveytext; }
    void setSurveyText(const QString &v) { keepIfEmpty(surveytext, v); }
    QString getSurveyUrl() const { return surveyurl; }
    void setSurveyUrl(const QString &v) { keepIfEmpty(surveyurl, v); }
    int getBackType() const { return backtype; }
    quint32 getErrorNum() const { return errorNum; }
    // The service's own error number (or the data file's).
    void setErrorNum(quint32 v) {
        errorNum = v;
        connectionFault = false;
    }
    // A number the wizard gives itself: the service's sub-code and message
    // belong to an earlier answer and go with it. connection tells a failed
    // connection from an answer of the service that could not be used.
    void setOwnErrorNum(quint32 v, bool connection);
    bool isConnectionFault() const { return connectionFault; }
    bool getEmailCheck() const { return emailcheck; }
    bool getBetaMode() const { return betamode; }
    void setBetaMode(bool v) { betamode = v; }
    int getEmailStatus() const { return emailstatus; }
    void setEmailStatus(int v) { emailstatus = v; }
    int getValidationStatus() const { return validationstatus; }
    void setValidationStatus(int v) { validationstatus = v; }
    int getNavigationType() const { return navigationType; }
    void setNavigationType(int v) { navigationType = v; }
    bool getDebugEreg() const { return debugereg; }
    void setDebugEreg(bool v) { debugereg = v; }
    int getBenchmark() const { return benchmark; }
    void setBenchmark(int v) { benchmark = v != 0 ? 1 : 0; }
    int getTimeOut() const { return TimeOut; }
    bool hasTimeOut() const { return TimeOut != 0; }
    void setTimeOutSeconds(const QString &seconds);
    int getRebrandStatus() const { return rebrandStatus; }

    // The service's built-in start address and the domain that an override
    // address must lie below; both follow from the build's RegHost.
    static QString defaultEregURL();
    static QString registrationDomain();

    // --- Data file (RegDataFile.cpp) ---
    // Every operation opens the file anew and closes it before it returns.
    // The writers answer false when the file was not written (another writer
    // holds it, no room, no right); the old file then stays as it was.
    void initDataFilePath();
    void loadSavedRegData();
    void loadRegData(const QString &group);
    void loadOverrideSettings(const QString &group);
    bool saveRegData();
    bool isBetaDataFile(const QString &path);
    bool reloadRegData();
    bool setVolNoShow(const QString &text);
    bool writeSetting(const QString &group, const QString &key, const QString &value);
    QString readSetting(const QString &group, const QString &key, const QString &defaultValue);

private:
    static void keepIfEmpty(QString &field, const QString &v) {
        if (!v.isEmpty())
            field = v;
    }

    CWizardContext *mpContext = nullptr;
    QString mSettingsGroup;
    QString mDataFilePath;
    QString customertype;
    QString comp;
    QString compkat;
    QString dept;
    QString add1;
    QString add2;
    QString add3;
    QString city;
    QString state;
    QString statelong;
    QString zip;
    QString country;
    QString countrylong;
    QString sal;
    QString sallong;
    QString fname;
    QString lname;
    QString email;
    QString nomail;
    QString appusage;
    QString appusagelong;
    QString phone;
    QString phone1;
    QString phone2;
    QString fax;
    QString fax1;
    QString fax2;
    QString dealer;
    QString custid;
    QString formWebData;
    QString formEmailData;
    QString formFaxData;
    QString formMailData;
    QString formMailDataRegister;
    QString formCallData;
    QString formStPrRegData;
    QString mEmailRecipient;
    QString prodlang;
    QString mComponentVersion;
    QString suberror;
    QString mPageParameter;
    QString mDataFolder;
    QString wzAuthReturnPage;
    QString wzconnectfailpage;
    QString wzcountryreturnpage;
    int pagetype = 1;
    QString session_ID;
    QString assetid;
    QString userid;
    QString mStartPage;
    QString displaythispageonly;
    QString EregURL;
    QString mLastLoadedPage;
    QString errorMsg;
    QString surveytext;
    QString surveyurl;
    int backtype = 0;
    quint32 errorNum = 0;
    bool connectionFault = false;
    bool emailcheck = false;
    bool betamode = false;
    int emailstatus = 0;
    int validationstatus = 0;
    int navigationType = 0;
    bool debugereg = false;
    int benchmark = 0;
    int TimeOut = 0;
    int rebrandStatus = 0;
    bool formHasZipPostalField = true;
};
