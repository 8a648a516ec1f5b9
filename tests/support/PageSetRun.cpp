#include "PageSetRun.h"

#include "core/ContentController.h"
#include "net/ProbeEnvironment.h"
#include "platform/PlatformSystemInfo.h"

#include <QDir>
#include <QNetworkInterface>

namespace {

// No version record on Linux: the system texts stay "Undetermined" on any machine.
class NoVersionRecord : public CPlatformSystemInfo {
public:
    bool queryVersion(WZOsVersionInfo &) const override { return false; }
};

// The folder the context makes its temporary folder in: a customer's
// temporary folder may hold any character.
const char *const kTempFolderName = "Temp \xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac";

} // namespace

CPageSetRun::CPageSetRun(const QString &languageFolder, PageScenario scenario,
                         const QString &resourceRoot)
    : mLanguageFolder(languageFolder), mResourceRoot(resourceRoot) {
    const QString temp = mBase.path() + QLatin1Char('/') + QString::fromUtf8(kTempFolderName);
    QDir().mkpath(temp);

    static const NoVersionRecord noVersion;
    CPlatformSystemInfo::setInstance(&noVersion);
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    mContext = std::make_unique<CWizardContext>();
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
    CPlatformSystemInfo::setInstance(nullptr);

    mContext->setInternalData(&mData);
    mData.setContext(mContext.get());
    mContext->reset();
    mData.reset();
    mContext->setLocale(QString(languageFolder).replace(QLatin1Char('-'), QLatin1Char('_')));
    mContext->setResourceFolder(resourceRoot + QLatin1Char('/') + languageFolder);
    mContext->setProductInfo(QStringLiteral("PEL"), QStringLiteral("2027"), QStringLiteral("1"),
                             QStringLiteral("0"));
    mContext->setProductName(QStringLiteral("Pellomar 2027"));
    mContext->setReqType(4);
    mData.setDataFolder(mDataDir.path());
    mData.setPageParameter(
        CWizardContext::percentEncode(QDir::toNativeSeparators(mContext->getTempFolder())));
    mData.setPageType(0);
    mData.setAuthReturnPage(QStringLiteral("WZRegVol.html"));
    mData.setCountryReturnPage(QStringLiteral("WZRegVol.html"));
    mData.setStartPage(QStringLiteral("WZRegVol.html"));
    fill(scenario);
    mValid = mContext->getTempFolder().contains(QString::fromUtf8(kTempFolderName));
    setOnline(false);
}

CPageSetRun::~CPageSetRun() {
    WZProbeEnvironment::resetAll();
}

void CPageSetRun::fill(PageScenario scenario) {
    CInternalData &d = mData;
    const bool german = mLanguageFolder == QLatin1String("de-DE");
    if (scenario == PageScenario::JapaneseBusiness) {
        d.setCustomerType(QStringLiteral("c"));
        d.setCountry(QStringLiteral("JP"));
        d.setCountryLong(QStringLiteral("Japan"));
        d.setComp(QString::fromUtf8("山田精機株式会社"));
        d.setCompKat(QString::fromUtf8("ヤマダセイキ"));
        d.setDept(QString::fromUtf8("設計部"));
        d.setCustId(QStringLiteral("C-1001"));
        d.setFName(QString::fromUtf8("山田 太郎"));
        d.setLName(QString::fromUtf8("ヤマダ タロウ"));
        d.setZip(QStringLiteral("100-0005"));
        d.setState(QStringLiteral("13"));
        d.setStateLong(QString::fromUtf8("Tokyo 東京都"));
        d.setCity(QString::fromUtf8("千代田区"));
        d.setAdd1(QString::fromUtf8("丸の内"));
        d.setAdd2(QStringLiteral("1-2-3"));
        d.setAdd3(QString::fromUtf8("丸の内ビル 5階"));
        d.setEmail(QStringLiteral("taro.yamada@example.jp"));
        d.setPhoneParts(QStringLiteral("03"), QStringLiteral("5555-0142"), QString());
        d.setFaxParts(QStringLiteral("03"), QStringLiteral("5555-0199"), QString());
        d.setAppUsage(QStringLiteral("02"));
        d.setAppUsageLong(german ? QStringLiteral("Ingenieurwesen und Fertigung")
                                 : QStringLiteral("Engineering and manufacturing"));
        // Yes to news by e-mail, answered earlier in the run.
        d.setNoMail(QStringLiteral("0"));
        return;
    }
    // A US customer whose entries hold everything the scripts escape.
    d.setCustomerType(QStringLiteral("i"));
    d.setCountry(QStringLiteral("US"));
    d.setCountryLong(german ? QStringLiteral("Vereinigte Staaten")
                            : QStringLiteral("United States"));
    d.setSal(QStringLiteral("MS"));
    d.setSalLong(german ? QStringLiteral("Frau") : QStringLiteral("Ms."));
    d.setFName(QStringLiteral("Jane"));
    d.setLName(QString::fromUtf8("O'Neil-Çelik"));
    d.setAdd1(QStringLiteral("12 \"Harbor\" Rd \\ Unit <b>4</b> & Co"));
    d.setAdd2(QStringLiteral("Suite 5 & 6"));
    d.setCity(QStringLiteral("Portland"));
    d.setState(QStringLiteral("OR"));
    d.setStateLong(QStringLiteral("Oregon"));
    d.setZip(QStringLiteral("97209"));
    d.setEmail(QStringLiteral("jane.oneil@example.com"));
    d.setPhoneParts(QStringLiteral("503"), QStringLiteral("5550123"), QStringLiteral("12"));
    d.setAppUsage(QStringLiteral("03"));
    d.setAppUsageLong(german ? QStringLiteral("Medien und Design")
                             : QStringLiteral("Media and design"));
    if (scenario == PageScenario::ProcessingError || scenario == PageScenario::ConnectionError) {
        d.setPageType(1);
        d.setErrorNum(0x800C0005u);
        d.setSubError(QStringLiteral("2"));
        d.setErrorMsg(QStringLiteral("The service is closed for maintenance.\r\n"
                                     "Please try again after 10:00 <UTC> & \"later\"."));
    }
    if (scenario == PageScenario::ConnectionError)
        d.setOwnErrorNum(0x800C000Eu, true); // a refused certificate
}

void CPageSetRun::setOnline(bool online) {
    if (!online) {
        mService.reset();
        WZProbeEnvironment::setInterfaceSource([] {
            return QList<WZInterfaceEntry>{
                {QStringLiteral("00:00:00:00:00:00"),
                 int(QNetworkInterface::IsUp | QNetworkInterface::IsRunning |
                     QNetworkInterface::IsLoopBack)}};
        });
        return;
    }
    mService = std::make_unique<QTcpServer>();
    mService->listen(QHostAddress::LocalHost);
    WZProbeEnvironment::setInterfaceSource([] {
        return QList<WZInterfaceEntry>{
            {QStringLiteral("02:00:00:00:00:01"),
             int(QNetworkInterface::IsUp | QNetworkInterface::IsRunning)}};
    });
    WZProbeEnvironment::setDirectTarget(QStringLiteral("127.0.0.1"), mService->serverPort());
}

void CPageSetRun::writeScripts() {
    mContext->createThinPackageFile();
    mContext->createVarInputFile();
}

QString CPageSetRun::webdepot() const {
    return mContext->getResourcePath(QStringLiteral("Webdepot/"));
}

QString CPageSetRun::pageUrl(const QString &page) const {
    return QStringLiteral("file://") + QDir::toNativeSeparators(webdepot() + page) +
           QStringLiteral("?p=") + mData.getPageParameter();
}

QString CPageSetRun::placeHolderUrl(const QString &reservedPage) const {
    return QStringLiteral("file://") +
           QDir::toNativeSeparators(webdepot() + QStringLiteral("WZPlaceHolder.html")) +
           QStringLiteral("?page=") + reservedPage;
}

void CPageSetRun::fillLikeHandler(const QString &page, IContentController &c) const {
    const QString form = QStringLiteral("WZForm");
    const CInternalData &d = mData;
    if (page == QLatin1String("WZCountryPage.html")) {
        c.setSelect(form, QStringLiteral("country"), d.getCountry());
        c.setSelect(form, QStringLiteral("customertype"),
                    d.getCustomerType() == QLatin1String("i") ? QStringLiteral("1")
                                                              : QStringLiteral("0"));
        return;
    }
    if (page != QLatin1String("WZUserInfo.html"))
        return;
    const bool japan = d.getCountry() == QLatin1String("JP");
    c.setValue(form, QStringLiteral("comp"), d.getComp());
    if (japan)
        c.setValue(form, QStringLiteral("compkat"), d.getCompKat());
    c.setValue(form, QStringLiteral("add1"), d.getAdd1());
    c.setValue(form, QStringLiteral("add2"), d.getAdd2());
    c.setValue(form, QStringLiteral("add3"), d.getAdd3());
    c.setValue(form, QStringLiteral("city"), d.getCity());
    c.setSelect(form, QStringLiteral("state"), d.getState());
    c.setValue(form, QStringLiteral("zip"), d.getZip());
    c.setSelect(form, QStringLiteral("sal"), d.getSal());
    auto names = [&](const QString &first, const QString &second, const QString &text) {
        if (!japan) {
            c.setValue(form, first, text);
            return;
        }
        const int blank = text.indexOf(QLatin1Char(' '));
        c.setValue(form, first, blank < 0 ? text : text.left(blank));
        if (blank >= 0)
            c.setValue(form, second, text.mid(blank + 1));
    };
    names(QStringLiteral("fname"), QStringLiteral("fname1"), d.getFName());
    names(QStringLiteral("lname"), QStringLiteral("lname1"), d.getLName());
    c.setValue(form, QStringLiteral("email"), d.getEmail());
    QString area, number, extension;
    d.getPhoneParts(area, number, extension);
    c.setValue(form, QStringLiteral("phonearea"), area);
    c.setValue(form, QStringLiteral("phonenumber"), number);
    c.setValue(form, QStringLiteral("phoneext"), extension);
    d.getFaxParts(area, number, extension);
    c.setValue(form, QStringLiteral("faxarea"), area);
    c.setValue(form, QStringLiteral("faxnumber"), number);
    c.setValue(form, QStringLiteral("faxext"), extension);
    c.setChecked(form, QStringLiteral("mq1"), d.getNoMail());
}

QString CPageSetRun::sourceResourceRoot() {
    return QStringLiteral(WZ_SOURCE_DIR "/resources");
}

QStringList CPageSetRun::languageFolders() {
    return {QStringLiteral("en-US"), QStringLiteral("de-DE")};
}

QStringList CPageSetRun::pages() {
    return {QStringLiteral("WZRegVol.html"),         QStringLiteral("WZCountryPage.html"),
            QStringLiteral("WZUserInfo.html"),       QStringLiteral("WZConfirm.html"),
            QStringLiteral("WZContactMorvane.html"), QStringLiteral("WZConnect.html"),
            QStringLiteral("WZRegConfirmed.html"),   QStringLiteral("WZProcessingError.html"),
            QStringLiteral("WZTimeout.html"),        QStringLiteral("WZPlaceHolder.html")};
}

QString CPageSetRun::scenarioName(PageScenario scenario) {
    switch (scenario) {
    case PageScenario::UsIndividual:
        return QStringLiteral("us-individual");
    case PageScenario::JapaneseBusiness:
        return QStringLiteral("jp-business");
    case PageScenario::ProcessingError:
        return QStringLiteral("processing-error");
    case PageScenario::ConnectionError:
        return QStringLiteral("connection-error");
    }
    return QString();
}

QList<PageScenario> CPageSetRun::scenarios() {
    return {PageScenario::UsIndividual, PageScenario::JapaneseBusiness,
            PageScenario::ProcessingError};
}
