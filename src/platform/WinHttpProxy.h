#pragma once

#include <QString>
#include <QUrl>

// Stand-in for WinHTTP's proxy configuration services: the user's proxy
// configuration and the proxy for a URL by proxy auto-configuration. The
// script is fetched (file: or http:, never through a proxy) and run by
// WZPacScript; automatic detection looks only at http://wpad/wpad.dat.
//
// Test use: setWpadUrlForTest() points automatic detection at a loopback
// server or file (so "wpad" is never resolved); setFailureForTest() makes a
// chosen call fail; resetForTest() undoes both.
class WZWinHttp {
public:
    struct IEProxyConfig {
        bool autoDetect = false;
        QString autoConfigUrl;
        QString proxy;
        QString proxyBypass;
    };
    enum class Call { None, GetIEProxyConfig, Open, GetProxyForUrl };

    // The current user's configuration, from the Internet settings.
    static bool getIEProxyConfigForCurrentUser(IEProxyConfig *config);
    // Whether a session can be opened.
    static bool open();
    // The proxy list for url ("a:1;b:2", empty for a direct connection) by
    // the script at autoConfigUrl, or by automatic detection when it is
    // empty. False when no script could be fetched or run.
    static bool getProxyForUrl(const QString &url, const QString &autoConfigUrl, QString *proxy);

    static QUrl wpadUrl();
    static void setWpadUrlForTest(const QUrl &url);
    static void setFailureForTest(Call call);
    static void setScriptTimeoutForTest(int ms);
    static void resetForTest();
};
