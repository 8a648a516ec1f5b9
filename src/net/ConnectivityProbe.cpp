#include "core/WizardContext.h"

#include "net/ProbeEnvironment.h"
#include "net/RunProxyFactory.h"
#include "net/WZProxyInfo.h"
#include "platform/SecureRequest.h"

#include <QAuthenticator>
#include <QDialog>
#include <QLabel>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace {
constexpr int RecheckSeconds = 30;
constexpr int ConnectWaitMs = 5000;
const char FallbackUserAgent[] = "Pellomar";

// The table of the probe: hardware address to flags; a later interface with
// the same address replaces an earlier one. anyUp tells whether some real
// (non-loopback) interface is up and running.
QHash<QString, int> interfaceTable(bool *anyUp) {
    QHash<QString, int> table;
    *anyUp = false;
    const auto entries = WZProbeEnvironment::interfaces();
    for (const WZInterfaceEntry &e : entries) {
        table.insert(e.hardwareAddress, e.flags);
        const bool loopback = e.flags & QNetworkInterface::IsLoopBack;
        const bool upAndRunning =
            (e.flags & QNetworkInterface::IsUp) && (e.flags & QNetworkInterface::IsRunning);
        if (e.valid && !loopback && upAndRunning)
            *anyUp = true;
    }
    return table;
}
} // namespace

void CWizardContext::markFailureTime(const WZClockReading &reading) {
    mLastFailureTime = reading.timeOfDay;
    mLastFailureMark = reading.monotonicMs;
}

void CWizardContext::keepInterfaceTable(const QHash<QString, int> &table, bool anyUp,
                                        quint64 generation) {
    mInterfaceFlags = table;
    mAnyInterfaceUp = anyUp;
    mInterfaceGeneration = generation;
}

bool CWizardContext::testConnectivity() {
    return probeConnectivity(true);
}

bool CWizardContext::retestConnectivity() {
    return probeConnectivity(false);
}

bool CWizardContext::probeConnectivity(bool mayAnswerFromCache) {
    if (mProxyMode == 2) {
        mConnectivity = 1;
        mLastTestFailed = 0;
        return true;
    }
    const quint16 port = mProxyMode != 0 ? mProxy.port() : 80;

    // Reading the interfaces takes a netlink socket and most of a tenth of a
    // millisecond, and the page-configuration script asks on every
    // navigation: while the kernel reports no change, the table read last
    // still holds.
    const quint64 generation = WZProbeEnvironment::interfaceGeneration();
    bool anyUp = mAnyInterfaceUp;
    const QHash<QString, int> table =
        generation == mInterfaceGeneration ? mInterfaceFlags : interfaceTable(&anyUp);
    if (!anyUp) {
        mConnectivity = 0;
        keepInterfaceTable(table, anyUp, generation);
        return false;
    }
    // The clock, too, is read only where its reading counts.
    if (mayAnswerFromCache && table == mInterfaceFlags && mLastTestFailed == 0)
        return mConnectivity != 0;
    const WZClockReading now = WZProbeEnvironment::now();
    const bool recheckDue =
        mLastFailureMark && now.monotonicMs - *mLastFailureMark >= RecheckSeconds * 1000;
    if (mayAnswerFromCache && table == mInterfaceFlags && !recheckDue)
        return mConnectivity != 0;

    markFailureTime(now);
    QTcpSocket socket;
    WZProxyInfo info;
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &info, &WZProxyInfo::slotError);
    QObject::connect(&socket, &QAbstractSocket::hostFound, &info, &WZProxyInfo::hostFound);
    QObject::connect(&socket, &QAbstractSocket::proxyAuthenticationRequired, &info,
                     &WZProxyInfo::proxyAuthenticationRequired);

    QDialog waitDialog;
    QLabel waitText(QObject::tr("Please wait...", "IDS_WaitForConnectToHost"), &waitDialog);
    waitDialog.setModal(true);
    // The error reaches the info object before it ends the dialog.
    QObject::connect(&socket, &QAbstractSocket::connected, &waitDialog, &QDialog::accept);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &waitDialog, &QDialog::reject);
    info.setParentWidget(&waitDialog);

    // Always the run's own proxy, NoProxy included: a socket without one
    // would follow the host's application proxy or factory.
    const QString target = mProxyHost.isNull() ? WZProbeEnvironment::directHost()
                                               : WZProbeEnvironment::tunnelHost(mProxyHost);
    socket.setProxy(WZRunProxyFactory::proxyFor(mProxy, target));
    socket.connectToHost(target, mProxyHost.isNull() ? WZProbeEnvironment::directPort() : port,
                         QIODevice::ReadWrite);

    // A socket that already ended inside connectToHost has sent its signal
    // before the dialog runs; running it then would wait for nobody.
    int outcome;
    if (socket.state() == QAbstractSocket::ConnectedState)
        outcome = QDialog::Accepted;
    else if (socket.state() == QAbstractSocket::UnconnectedState)
        outcome = QDialog::Rejected;
    else
        outcome = waitDialog.exec();

    if (outcome != QDialog::Accepted &&
        info.getSocketError() != QAbstractSocket::ProxyAuthenticationRequiredError) {
        if (mProxyMode == 0) {
            markFailureTime(WZProbeEnvironment::now());
            mConnectivity = 0;
            keepInterfaceTable(table, anyUp, generation);
            mLastTestFailed = 1;
            return false;
        }
        const bool sent = WZSecureRequest::send(QString::fromLatin1(FallbackUserAgent), mProxyHost,
                                                port, WZProbeEnvironment::secureHost(),
                                                WZProbeEnvironment::securePort());
        keepInterfaceTable(table, anyUp, generation);
        if (sent) {
            mConnectivity = 1;
            mLastTestFailed = 0;
            return true;
        }
        markFailureTime(WZProbeEnvironment::now());
        mConnectivity = 0;
        mLastTestFailed = 1;
        return false;
    }

    const bool connected = socket.waitForConnected(ConnectWaitMs);
    if (mProxyMode != 0)
        mProxyAuthenticated = info.isAuthenticated();
    if (connected || mProxyAuthenticated) {
        mConnectivity = 1;
        mLastTestFailed = 0;
    } else {
        mLastTestFailed = 1;
        mConnectivity = 0;
    }
    keepInterfaceTable(table, anyUp, generation);
    return mConnectivity != 0;
}
