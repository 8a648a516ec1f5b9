#include "core/WizardContext.h"

#include "BuildSettings.h"
#include "platform/InternetSettings.h"
#include "platform/WinHttpProxy.h"

#include <QNetworkProxy>
#include <QStringList>

namespace {
// A "host:port" text split at ":", empty parts dropped; a bracketed IPv6
// host ("[::1]:3128") stays one part, without its brackets.
QStringList splitHostPort(const QString &text) {
    const int close = text.indexOf(QLatin1Char(']'));
    if (text.startsWith(QLatin1Char('[')) && close > 1)
        return QStringList{text.mid(1, close - 1)} +
               text.mid(close + 1).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}
} // namespace

void CWizardContext::detectProxy() {
    if (mProxyMode >= 0)
        return;
    QString host;
    int port = 80;

    const WZInternetSettings settings;
    mProxyMode = settings.value(QStringLiteral("ProxyEnable")).toInt();

    if (mProxyMode != 0) {
        QString text = settings.value(QStringLiteral("ProxyServer")).toString().trimmed();
        const QString httpEntry = QStringLiteral("http=");
        const int at = text.indexOf(httpEntry);
        if (at >= 0)
            text = text.mid(at + httpEntry.size());
        const int end = text.indexOf(QLatin1Char(';'));
        if (end >= 0)
            text = text.left(end);
        const QStringList parts = splitHostPort(text);
        if (parts.size() == 2) {
            host = parts[0];
            port = parts[1].toInt();
            mProxyMode = 1;
        } else {
            mProxyMode = 0;
        }
    } else {
        QString url = settings.value(QStringLiteral("AutoConfigURL")).toString();
        bool autoDetect = false;
        if (!url.isEmpty()) {
            WZWinHttp::IEProxyConfig config;
            if (WZWinHttp::getIEProxyConfigForCurrentUser(&config)) {
                url = config.autoConfigUrl;
                autoDetect = config.autoDetect;
            }
        }
        if (!autoDetect && url.isEmpty()) {
            mProxyMode = 0;
        } else if (!WZWinHttp::open()) {
            mProxyMode = 0;
        } else {
            QString proxy;
            QStringList parts;
            if (WZWinHttp::getProxyForUrl(QString::fromUtf8(BuildSettings::MakerHomeUrl), url,
                                          &proxy)) {
                parts = splitHostPort(proxy);
                if (parts.size() < 2)
                    parts.clear();
            } else {
                parts = splitHostPort(settings.value(QStringLiteral("ProxyServer")).toString());
                if (parts.size() != 2)
                    parts.clear();
            }
            if (parts.isEmpty()) {
                mProxyMode = 0;
            } else {
                host = parts[0];
                port = parts[1].toInt();
                mProxyMode = 2;
            }
        }
    }

    // Kept for the wizard's own connections only: the host's application
    // proxy, its factory and Qt's lookup of the system's proxy stay as the
    // host has them.
    if (!host.isEmpty()) {
        mProxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, static_cast<quint16>(port));
        mProxyHost = host;
    } else {
        mProxy = QNetworkProxy(QNetworkProxy::NoProxy);
    }
}
