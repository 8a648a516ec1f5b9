#pragma once

#include <QChar>
#include <QHash>
#include <QNetworkProxy>
#include <QString>
#include <QTime>

#include <optional>

class CInternalData;
class CPageHandler;
class CPortalWnd;
struct WZClockReading;

// The context of one wizard run: what the host told the run, locale and
// folders, system information, and the network state. The window owns it.
// Operations are grouped by the unit that defines them; each group lives in
// its own .cpp so the areas stay apart.
class CWizardContext {
public:
    CWizardContext();
    ~CWizardContext();
    CWizardContext(const CWizardContext &) = delete;
    CWizardContext &operator=(const CWizardContext &) = delete;

    void setInternalData(CInternalData *data) { mpInternalData = data; }
    CInternalData *getInternalData() const { return mpInternalData; }
    void reset();

    // --- Host values (WizardContext.cpp) ---
    int getReqType() const { return mReqType; }
    void setReqType(int v) { mReqType = v; }
    bool isVoluntary() const { return mVoluntary; }
    void setVoluntary(bool v) { mVoluntary = v; }
    QString getUserFirstName() const { return mUserFirstName; }
    void setUserFirstName(const QString &v) { mUserFirstName = v; }
    QString getUserLastName() const { return mUserLastName; }
    void setUserLastName(const QString &v) { mUserLastName = v; }
    QString getUserCompany() const { return mUserCompany; }
    void setUserCompany(const QString &v) { mUserCompany = v; }
    QString getUserInfo4() const { return mUserInfo4; }
    void setUserInfo4(const QString &v) { mUserInfo4 = v; }
    QString getUserInfo5() const { return mUserInfo5; }
    void setUserInfo5(const QString &v) { mUserInfo5 = v; }
    void getProductInfo(QString &code, QString &rel1, QString &rel2, QString &rel3) const;
    void setProductInfo(const QString &code, const QString &rel1, const QString &rel2,
                        const QString &rel3);
    QString getProductName() const { return mProductName; }
    void setProductName(const QString &v) { mProductName = v; }
    QChar getRelType() const { return mRelType; }
    void setRelType(QChar v) { mRelType = v; }
    QChar getRelTypeFlag() const { return mRelTypeFlag; }
    void setRelTypeFlag(QChar v) { mRelTypeFlag = v; }
    int getUsage() const { return mUsage; }
    void setUsage(int v) { mUsage = v; }
    int getRegType() const { return mRegType; }
    void setRegType(int v) { mRegType = v; }
    const QString &getLocale() const { return mLocale; }
    const QString &getLocaleDash() const { return mLocaleDash; }
    bool isNoDynamic() const { return mNoDynamic; }
    void setNoDynamic(bool v) { mNoDynamic = v; }
    bool isNoMarketingQuestion() const { return mNoMarketingQuestion; }
    void setNoMarketingQuestion(bool v) { mNoMarketingQuestion = v; }
    QString getTempFolder() const { return mTempFolder; }
    QString getOsName() const { return mOsName; }
    QString getSystemType() const { return mSystemType; }
    QString getOsVersion() const { return mOsVersion; }
    QString getResourceFolder() const { return mResourceFolder; }

    // --- Names of the generated registration files (WizardContext.cpp) ---
    QString getRegDataFileName() const;
    QString getDefaultRegDataFileName() const;
    QString getRegInfoFileName() const;
    QString getRegEmailFileName() const;
    QString getRegInfoFilePattern() const;
    // Whether a text may be joined into such a name: no "/", "\", ".." and
    // no control character.
    static bool isSafeFileNamePart(const QString &text);
    static QString getTextCodecName();
    static void insertAfter(QString &text, const QString &marker, const QString &insertion);

    // --- Locale and resource folder (WizardContext.cpp), page loading
    //     (WizardContextPages.cpp) ---
    void setLocale(const QString &locale);
    void setResourceFolder(const QString &folder);
    QString getDefaultResourceFolder() const;
    QString getResourcePath(const QString &relative) const;
    static bool fileExists(const QString &path);
    static bool isSpecialPage(const QString &pageName);
    static QString percentEncode(const QString &text);
    // The URL text of a page file with its query ("p=..." or "page=..."):
    // the path is made absolute and encoded as a file URL, so that "#", "%",
    // "?", blanks and other letters in a folder name stay part of the path.
    static QString pageUrl(const QString &path, const QString &query);
    // Navigates the window's browser to the page of the resource folder; a
    // missing page file is reported in a critical box and not navigated to.
    // The navigation can reach the window's routing before this returns.
    void loadPage(const QString &pageName, CPortalWnd *window);
    // As loadPage, but a reserved page is shown through the place-holder page,
    // and the name is recorded as the last loaded page.
    void loadPageWithPlaceHolder(const QString &pageName, CPortalWnd *window);
    // Makes handler's appointed successor the window's current handler and
    // deletes handler; nothing without a successor. Does not use the context.
    void switchToNextPage(CPageHandler *handler);

    // --- System information (SystemInfo.cpp) ---
    void collectSystemInfo();

    // --- Network access (net/) ---
    // Proxy discovery (net/ProxyDiscovery.cpp) and the connectivity probe
    // (net/ConnectivityProbe.cpp). Tests steer the probe through
    // WZProbeEnvironment (net/ProbeEnvironment.h: probe target, interface
    // table, clock) and proxy discovery through WZInternetSettings and
    // WZWinHttp (platform/); see the usage notes there.
    void detectProxy();
    bool testConnectivity();
    // The same for the customer's own "Try again": a real probe whatever the
    // last answer was and however recent it is (no interface up still
    // answers at once).
    bool retestConnectivity();
    int getProxyMode() const { return mProxyMode; }
    QString getProxyHost() const { return mProxyHost; }
    // The proxy the run found, NoProxy when none; the run's own, never
    // installed for the process.
    QNetworkProxy getProxy() const { return mProxy; }
    int getConnectivity() const { return mConnectivity; }
    bool isLastTestFailed() const { return mLastTestFailed != 0; }
    bool isProxyAuthenticated() const { return mProxyAuthenticated; }
    QTime getLastFailureTime() const { return mLastFailureTime; }

    // --- Data file (data/) ---
    // A heap QSettings over the INI file at the path; the caller deletes it,
    // which writes what was set. Reads no state of the context. Clears a lock
    // file that a writer killed mid-save left empty, so the save cannot stall.
    static class QSettings *openSettings(const QString &path);

    // --- Generated documents (documents/) ---
    // Each file writer replaces its whole file and answers 0, or 1 when the
    // file cannot be opened; none of them shows anything.
    int createVarInputFile();
    static QString escapeScriptValue(const QString &text);
    int createThinPackageFile();
    void writeBaseInputs(class QTextStream &stream);
    int createRegInfoFile();
    int createRegEmailFile();
    static QString escapeXmlText(const QString &text);
    int writeDebugFile(const QString &text);
    int writeBenchmarkFile(unsigned int milliseconds, const QDateTime &when);
    int previewRegInfo();

private:
    // The two page loaders: placeHolder shows reserved pages through the
    // place-holder page and records the name.
    void loadPageTarget(const QString &pageName, CPortalWnd *window, bool placeHolder);
    void initialize();
    void createTempFolder();
    void markFailureTime(const WZClockReading &reading);
    bool probeConnectivity(bool mayAnswerFromCache);
    void keepInterfaceTable(const QHash<QString, int> &table, bool anyUp, quint64 generation);

    CInternalData *mpInternalData = nullptr;
    int mReqType = 0;
    bool mVoluntary = false;
    QString mUserFirstName;
    QString mUserLastName;
    QString mUserCompany;
    QString mUserInfo4;
    QString mUserInfo5;
    QString mProductCode;
    QString mRelPart1;
    QString mRelPart2;
    QString mRelPart3;
    QChar mRelType = QChar(0);
    QString mProductName;
    int mUsage = 0;
    int mRegType = -1;
    QString mLocale;
    QString mLocaleDash;
    bool mNoDynamic = false;
    bool mNoMarketingQuestion = false;
    QChar mRelTypeFlag = QChar(0);
    QString mTempFolder;
    QString mOsName;
    QString mSystemType;
    QString mOsVersion;
    QString mResourceFolder;
    // Network state, written by proxy discovery and the connectivity probe.
    int mConnectivity = -1;
    int mLastTestFailed = 0;
    QString mProxyHost;
    QNetworkProxy mProxy{QNetworkProxy::NoProxy};
    int mProxyMode = -1;
    bool mProxyAuthenticated = false;
    QTime mLastFailureTime;
    // The same moment on the monotonic clock; it times the recheck.
    std::optional<qint64> mLastFailureMark;
    QHash<QString, int> mInterfaceFlags;
    // What the stored table says, and the interface generation it was read
    // at (WZProbeEnvironment::interfaceGeneration; 0: none).
    bool mAnyInterfaceUp = false;
    quint64 mInterfaceGeneration = 0;
};
