#include "net/WZProxyInfo.h"

#include "net/ProxyCredentials.h"

#include "ui_ProxyUserCrendential.h"

#include <QAuthenticator>
#include <QDialog>
#include <QNetworkProxy>

bool WZProxyInfo::getUserCrendential(const QString &host, const QString &port) {
    QDialog dialog(mpParentWidget);
    Ui::ProxyUserCrendential form;
    form.setupUi(&dialog);
    dialog.setWindowTitle(QObject::tr("Connect to ") + host + QStringLiteral(":") + port);
    dialog.setModal(true);
    form.IDS_ProxyServerName->setText(host);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setUserName(form.IDS_UserName->text());
    setPassword(form.IDS_Password->text());
    return true;
}

bool WZProxyInfo::isAuthenticated() const {
    if (mAuthRequested)
        return true;
    if (!mHostFound)
        return false;
    return mSocketError == QAbstractSocket::UnknownSocketError ||
           mSocketError == QAbstractSocket::ProxyAuthenticationRequiredError;
}

void WZProxyInfo::slotError(QAbstractSocket::SocketError error) {
    mSocketError = error;
}

void WZProxyInfo::proxyAuthenticationRequired(const QNetworkProxy &proxy,
                                              QAuthenticator *authenticator) {
    if (!authenticator)
        return;
    mAuthRequested = true;
    if (getUserCrendential(proxy.hostName(), QString::number(proxy.port()))) {
        authenticator->setUser(mUserName);
        authenticator->setPassword(mPassword);
        // The browser's requests go through the same proxy afterwards.
        WZProxyCredentials::remember(proxy, mUserName, mPassword);
    } else {
        mHostFound = false;
    }
}

void WZProxyInfo::hostFound() {
    mHostFound = true;
}
