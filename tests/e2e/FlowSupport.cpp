#include "FlowSupport.h"

#include "FakeRegService.h"
#include "LoopbackGuard.h"
#include "TestAuthority.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QSettings>
#include <QtTest>

#include <unistd.h>

namespace {

const char *const kProxyVariables[] = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                       "no_proxy",   "NO_PROXY",    "all_proxy",  "ALL_PROXY"};

QStringList openDialogs() {
    QStringList open;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (qobject_cast<QDialog *>(window) && window->isVisible())
            open << window->windowTitle();
    return open;
}

} // namespace

FlowSurroundings::FlowSurroundings() {
    if (!mRoot.isValid())
        return;
    const QDir root(mRoot.path());
    for (const char *folder : {"home", "tmp", "runtime", "no-schemas"})
        root.mkpath(QLatin1String(folder));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto set = [&root](const char *name, const char *folder) {
        qputenv(name, QFile::encodeName(root.filePath(QLatin1String(folder))));
    };
    set("HOME", "home");
    set("TMPDIR", "tmp");
    set("XDG_RUNTIME_DIR", "runtime");
    // No schema anywhere GIO looks, and settings that live in memory only.
    set("XDG_DATA_DIRS", "no-schemas");
    set("XDG_DATA_HOME", "no-schemas");
    set("GSETTINGS_SCHEMA_DIR", "no-schemas");
    qputenv("GSETTINGS_BACKEND", "memory");
    for (const char *name : kProxyVariables)
        qunsetenv(name);
}

QString FlowSurroundings::tempFolder() const {
    return QDir(mRoot.path()).filePath(QStringLiteral("tmp"));
}

QStringList FlowSurroundings::leftovers() const {
    return QDir(tempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void FlowTest::configureHost(WizardHost &host, const QString &dataFolder, const QString &locale) {
    host.setUserInfo(QStringLiteral("Anna"), QStringLiteral("Berg"), QString());
    host.setProductInfo(QStringLiteral("Pellomar"), QStringLiteral("PEL"), locale,
                        QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("0"),
                        QLatin1Char('F'));
    host.setResourceLocation(WizardHost::languageFolder(QString(locale).replace('_', '-')));
    host.setRegDataPath(dataFolder);
}

QString FlowTest::dataFilePath(const QString &dataFolder, const QString &locale) {
    return QDir(dataFolder)
        .filePath(QStringLiteral("PEL9") + locale + QStringLiteral("RegData.ini"));
}

QMap<QString, QString> FlowTest::readUserData(const QString &dataFolder) {
    QSettings settings(dataFilePath(dataFolder), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("User Data"));
    QMap<QString, QString> values;
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        values.insert(key, settings.value(key).toString());
    return values;
}

void FlowTest::writeUserData(const QString &dataFolder, const QMap<QString, QString> &values) {
    QSettings settings(dataFilePath(dataFolder), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("User Data"));
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
}

void FlowTest::useProxy(const QString &url) {
    for (const char *name : kProxyVariables)
        qunsetenv(name);
    if (url.isEmpty())
        return;
    qputenv("http_proxy", url.toLatin1());
    qputenv("https_proxy", url.toLatin1());
}

void FlowTest::goOffline() {
    useProxy(QStringLiteral("http://127.0.0.1:") + QString::number(FakeRegService::refusedPort()));
}

QString FlowTest::onlineSkipReason() {
    if (!TestAuthority::coversRegistrationHost())
        return QString::fromLatin1(TestAuthority::NotCoveredReason);
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &ni : all) {
        const auto flags = ni.flags();
        if (ni.isValid() && !(flags & QNetworkInterface::IsLoopBack) &&
            (flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning))
            return QString();
    }
    return QStringLiteral("no network interface is up, so the wizard's probe sees no network");
}

bool FlowTest::startOffline(PageDriver &d) {
    d.step("start page");
    if (!d.waitForPage(QStringLiteral("WZRegVol.html")) ||
        !d.clickLink(QStringLiteral("WZCountryPage.html")))
        return false;
    d.step("country");
    return d.waitForPage(QStringLiteral("WZCountryPage.html"));
}

bool FlowTest::cancelRun(PageDriver &d, WizardHost &host) {
    d.step("cancel");
    d.answerNextMessageBox(QMessageBox::Yes);
    return d.clickLink(QStringLiteral("WZcancel.html")) &&
           d.verify(host.waitForEnd(), QStringLiteral("the wizard closed"));
}

QString FlowTest::startPageName() {
    return QUrl(FakeRegService::startUrl()).fileName();
}

bool FlowTest::pressOnline(PageDriver &d) {
    d.step("start page");
    return d.waitForPage(QStringLiteral("WZRegVol.html")) &&
           d.clickMatching(QStringLiteral("button[data-action=online]"));
}

bool FlowTest::goOnline(PageDriver &d) {
    if (!pressOnline(d))
        return false;
    d.step("first page of the service");
    return d.waitForPage(startPageName());
}

QString FlowTest::connectingStatus(PageDriver &d) {
    return d
        .evaluate(QStringLiteral("(function () {"
                                 "  var s = document.querySelector('[data-status=connecting]');"
                                 "  return s && getComputedStyle(s).display !== 'none'"
                                 "         ? s.textContent : '';"
                                 "})()"))
        .toString();
}

QStringList FlowTest::runningChildren() {
    QStringList children;
    const QString self = QString::number(getpid());
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(1) == self.toLatin1())
            children << pid + QLatin1Char(' ') + QString::fromLocal8Bit(line.mid(0, close + 1));
    }
    return children;
}

FlowRun::FlowRun() {
    FlowTest::configureHost(host, data.path());
}

ServiceRun::ServiceRun() {
    FlowTest::useProxy(service.proxyUrl());
}

QString FlowRun::dataFolder() const {
    return QDir::toNativeSeparators(data.path() + QLatin1Char('/'));
}

void FlowTest::init() {
    QVERIFY(LoopbackGuard::isInstalled());
    useProxy(QString());
    LoopbackGuard::clear();
}

void FlowTest::cleanup() {
    const QStringList dialogs = openDialogs();
    PageDriver::closeLeftoverDialogs();
    // Joined, so a failure shows what was left.
    const QString none;
    QCOMPARE(dialogs.join(QStringLiteral("; ")), none);
    QCOMPARE(mSurroundings.leftovers().join(QStringLiteral("; ")), none);
    QTRY_COMPARE_WITH_TIMEOUT(runningChildren().join(QStringLiteral("; ")), none, 2000);
    QCOMPARE(LoopbackGuard::refusedLookups().join(QStringLiteral("; ")), none);
    QCOMPARE(LoopbackGuard::refusedConnects().join(QStringLiteral("; ")), none);
}
