#include "core/WizardContext.h"

#include "BuildSettings.h"
#include "platform/InternetSettings.h"
#include "platform/WinHttpProxy.h"

#include <QNetworkProxy>
#include <QStringList>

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
        const QStringList parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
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
                parts = proxy.split(QLatin1Char(':'), Qt::SkipEmptyParts);
                if (parts.size() < 2)
                    parts.clear();
            } else {
                parts = settings.value(QStringLiteral("ProxyServer"))
                            .toString()
                            .split(QLatin1Char(':'), Qt::SkipEmptyParts);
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

    if (!host.isEmpty()) {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, host, static_cast<quint16>(port)));
        mProxyHost = host;
    }
}
