#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QAuthenticator;
class QNetworkProxy;
class QWidget;

// Receives the signals of one connectivity probe's socket: the last socket
// error, whether the host was found, and the proxy's demand for credentials,
// which it answers by asking the user. Lives on the stack of one probe; the
// entered password stays in memory only.
class WZProxyInfo : public QObject {
    Q_OBJECT
public:
    WZProxyInfo() = default;

    void setParentWidget(QWidget *parent) { mpParentWidget = parent; }
    int getSocketError() const { return mSocketError; }
    QString getUserName() const { return mUserName; }
    QString getPassword() const { return mPassword; }
    void setUserName(const QString &name) { mUserName = name; }
    void setPassword(const QString &password) { mPassword = password; }

    // Asks for the proxy's user name and password in a modal dialog; true
    // when the user confirmed (the fields then hold the entries).
    bool getUserCrendential(const QString &host, const QString &port);
    bool isAuthenticated() const;

public slots:
    void slotError(QAbstractSocket::SocketError error);
    void proxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator);
    void hostFound();

private:
    QWidget *mpParentWidget = nullptr;
    QString mUserName;
    QString mPassword;
    int mSocketError = 0;
    bool mHostFound = false;
    bool mAuthRequested = false;
};
