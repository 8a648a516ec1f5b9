#include "platform/WinHttpProxy.h"

#include "platform/InternetSettings.h"
#include "platform/PacScript.h"

namespace {
struct State {
    QUrl wpadOverride;
    WZWinHttp::Call failing = WZWinHttp::Call::None;
    int scriptTimeoutMs = 10000;
};

State &state() {
    static State s;
    return s;
}
} // namespace

bool WZWinHttp::getIEProxyConfigForCurrentUser(IEProxyConfig *config) {
    if (state().failing == Call::GetIEProxyConfig)
        return false;
    const WZInternetSettings settings;
    *config = IEProxyConfig();
    config->autoDetect = settings.value(QStringLiteral("AutoDetect")).toBool();
    config->autoConfigUrl = settings.value(QStringLiteral("AutoConfigURL")).toString();
    if (settings.value(QStringLiteral("ProxyEnable")).toInt() != 0)
        config->proxy = settings.value(QStringLiteral("ProxyServer")).toString();
    return true;
}

bool WZWinHttp::open() {
    return state().failing != Call::Open;
}

bool WZWinHttp::getProxyForUrl(const QString &url, const QString &autoConfigUrl, QString *proxy) {
    if (state().failing == Call::GetProxyForUrl)
        return false;
    const QUrl scriptUrl = autoConfigUrl.isEmpty() ? wpadUrl() : QUrl(autoConfigUrl);
    QString script;
    if (!WZPacScript::fetch(scriptUrl, state().scriptTimeoutMs, &script))
        return false;
    QString answer;
    if (!WZPacScript::findProxyForUrl(script, url, QUrl(url).host(), &answer))
        return false;
    *proxy = WZPacScript::toProxyList(answer);
    return true;
}

QUrl WZWinHttp::wpadUrl() {
    return state().wpadOverride.isEmpty() ? QUrl(QStringLiteral("http://wpad/wpad.dat"))
                                          : state().wpadOverride;
}

void WZWinHttp::setWpadUrlForTest(const QUrl &url) {
    state().wpadOverride = url;
}

void WZWinHttp::setFailureForTest(Call call) {
    state().failing = call;
}

void WZWinHttp::setScriptTimeoutForTest(int ms) {
    state().scriptTimeoutMs = ms;
}

void WZWinHttp::resetForTest() {
    state() = State();
}
