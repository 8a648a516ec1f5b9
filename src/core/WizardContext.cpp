#include "core/WizardContext.h"

#include "net/ProxyCredentials.h"
#include "platform/PlatformShellFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

CWizardContext::CWizardContext() {
    initialize();
}

CWizardContext::~CWizardContext() {
    // The proxy passwords of this run go with it.
    WZProxyCredentials::forgetAll();
    // Only our own files go; anything a page or the user left keeps the folder.
    static const char *const generated[] = {"WZConnectLive.html", "wzeregconfdata.js",
                                            "wzthinpackage.js"};
    for (const char *name : generated)
        QFile::remove(mTempFolder + QLatin1String(name));
    QDir().rmdir(mTempFolder);
}

void CWizardContext::initialize() {
    createTempFolder();
    collectSystemInfo();
}

void CWizardContext::createTempFolder() {
    // The temporary file only lends its unique name; it is gone again before
    // the folder of that name is made.
    QString name;
    try {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/WZ"));
        if (file.open()) {
            name = QFileInfo(file.fileName()).fileName();
            file.close();
        }
    } catch (...) {
        name.clear();
    }

    QDir temp(QDir::tempPath());
    // A name someone else took meanwhile is not ours to write into.
    if (name.isEmpty() || !temp.mkdir(name)) {
        name = QStringLiteral("WZ") + QUuid::createUuid().toString();
        temp.mkdir(name);
    }
    const QString path = temp.filePath(name);
    // The generated scripts carry the customer's data: keep them private.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    mTempFolder = path + QLatin1Char('/');
}

void CWizardContext::reset() {
    mReqType = 0;
    mVoluntary = false;
    mUserFirstName = QString();
    mUserLastName = QString();
    mUserCompany = QString();
    mUserInfo4 = QString();
    mUserInfo5 = QString();
    mProductCode = QString();
    mRelPart1 = QString();
    mRelPart2 = QString();
    mRelPart3 = QString();
    mProductName = QString();
    mUsage = 0;
    setLocale(QStringLiteral("en_US"));
    mNoDynamic = false;
    mNoMarketingQuestion = false;
    mConnectivity = -1;
    mInterfaceFlags.clear();
    mAnyInterfaceUp = false;
    mInterfaceGeneration = 0;
}

void CWizardContext::getProductInfo(QString &code, QString &rel1, QString &rel2,
                                    QString &rel3) const {
    code = mProductCode;
    rel1 = mRelPart1;
    rel2 = mRelPart2;
    rel3 = mRelPart3;
}

void CWizardContext::setProductInfo(const QString &code, const QString &rel1, const QString &rel2,
                                    const QString &rel3) {
    mProductCode = code;
    mRelPart1 = rel1;
    mRelPart2 = rel2;
    mRelPart3 = rel3;
}

QString CWizardContext::getRegDataFileName() const {
    return mProductCode + mRelPart1 + mLocale + QStringLiteral("RegData.ini");
}

QString CWizardContext::getDefaultRegDataFileName() const {
    return mProductCode + mRelPart1 + QStringLiteral("en_US") + QStringLiteral("RegData.ini");
}

QString CWizardContext::getRegInfoFileName() const {
    return mProductCode + mRelPart1 + mLocale + QStringLiteral("RegInfo") + QStringLiteral(".html");
}

QString CWizardContext::getRegEmailFileName() const {
    return mProductCode + mRelPart1 + mLocale + QStringLiteral("RegEmail.xml");
}

QString CWizardContext::getRegInfoFilePattern() const {
    return QStringLiteral("%1*%2%3").arg(mProductCode, QStringLiteral("RegInfo"),
                                         QStringLiteral(".html"));
}

bool CWizardContext::isSafeFileNamePart(const QString &text) {
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) ||
        text.contains(QLatin1String("..")))
        return false;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString CWizardContext::getTextCodecName() {
    return QStringLiteral("UTF-16");
}

void CWizardContext::insertAfter(QString &text, const QString &marker, const QString &insertion) {
    // A marker at the very start does not count as found.
    const int pos = text.indexOf(marker);
    if (pos >= 1)
        text.insert(pos + marker.length(), insertion);
}

void CWizardContext::setLocale(const QString &locale) {
    mLocale = locale.isEmpty() ? QStringLiteral("en_US") : locale;
    mLocaleDash = mLocale;
    mLocaleDash.replace(QLatin1Char('_'), QLatin1Char('-'));
}

void CWizardContext::setResourceFolder(const QString &folder) {
    if (folder.isEmpty()) {
        mResourceFolder = getDefaultResourceFolder();
        return;
    }
    mResourceFolder = QDir::fromNativeSeparators(folder);
    if (mResourceFolder.endsWith(QLatin1Char('/')))
        mResourceFolder.chop(1);
    if (!QFile::exists(mResourceFolder + QDir::separator() + QStringLiteral("Webdepot/"))) {
        // Not a language folder with pages: fall back to its English sibling.
        const int lastSlash = mResourceFolder.lastIndexOf(QLatin1Char('/'));
        setLocale(QStringLiteral("en_US"));
        const QString parent = lastSlash < 0 ? mResourceFolder : mResourceFolder.left(lastSlash);
        mResourceFolder = QDir::fromNativeSeparators(parent + QDir::separator() + mLocaleDash);
    }
    if (mResourceFolder.endsWith(QLatin1Char('/')))
        mResourceFolder.chop(1);
}

QString CWizardContext::getDefaultResourceFolder() const {
    QString common;
    if (CPlatformShellFolders::instance().commonProgramFilesFolder(common)) {
        const QDir shared(common + QStringLiteral("/Morvane Shared/Vorn/") + mLocaleDash);
        if (shared.exists())
            return shared.absolutePath();
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    const QDir language(appDir + QLatin1Char('/') + mLocaleDash);
    if (language.exists())
        return language.absolutePath();
    return appDir;
}
