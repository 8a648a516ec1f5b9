// The proxy-credentials prompt and the probe's WZProxyInfo: the dialog's
// form as the user meets it, how it ends, and what reaches the socket's
// authenticator.
#include "DialogWatcher.h"
#include "MarkingTranslator.h"

#include "net/WZProxyInfo.h"

#include <QAuthenticator>
#include <QDialogButtonBox>
#include <QFile>
#include <QNetworkProxy>
#include <QPushButton>
#include <QResource>
#include <QtTest>

namespace {
// Finds an input field by its object name at any depth of the dialog. The result is null if the
// name is not in the form, and the callers use it unchecked, so renaming a field in the form means
// changing the names here.
QLineEdit *field(QDialog *dialog, const char *name) {
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}
// Takes the standard button by its role and not by its text, so a translated caption makes no
// difference. The dialog must contain a button box.
QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which) {
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}
} // namespace

// getUserCrendential() returns only after its dialog has ended, so each test sets
// watcher.onCredentials beforehand and acts as the user in there. The callback has to end the
// dialog itself; the values it noted are compared after the call has returned.
class TestProxyCredentials : public QObject {
    Q_OBJECT

private slots:
    // Registers the compiled-in forms explicitly. Resources linked from a static library are
    // otherwise not registered by themselves, and the ":/src/forms" paths would not be found.
    void initTestCase() { Q_INIT_RESOURCE(forms); }

    void formAsTheUserSeesIt() {
        WZProxyInfo info;
        DialogWatcher watcher;
        QString label, echoTyped;
        bool userThenPassword = false, passwordThenButtons = false;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        watcher.onCredentials = [&](QDialog *dialog) {
            label = dialog->findChild<QLabel *>(QStringLiteral("IDS_ProxyServerName"))->text();
            QLineEdit *password = field(dialog, "IDS_Password");
            QDialogButtonBox *buttons = dialog->findChild<QDialogButtonBox *>();
            echo = password->echoMode();
            // Keyboard focus needs an active window; without one QApplication::focusWidget() can
            // be null and the Tab key would have no receiver.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            field(dialog, "IDS_UserName")->setFocus();
            // Tab goes to whatever widget has the focus, so the form's own tab order is followed:
            // user name, password, then the buttons.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            userThenPassword = QApplication::focusWidget() == password;
            QTest::keyClicks(password, QStringLiteral("pw"));
            // displayText() is what the user sees, the mask characters in password mode, whereas
            // text() would give back "pw".
            echoTyped = password->displayText();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Only a place inside the box is asked for, since the order of the buttons in it
            // depends on the platform's style.
            passwordThenButtons = buttons->isAncestorOf(QApplication::focusWidget());
            dialog->reject();
        };

        QVERIFY(!info.getUserCrendential(QStringLiteral("proxyhost"), QStringLiteral("3128")));
        QCOMPARE(watcher.credentialTitles,
                 QStringList{QStringLiteral("Connect to proxyhost:3128")});
        QCOMPARE(label, QStringLiteral("proxyhost"));
        QCOMPARE(echo, QLineEdit::Password);
        QVERIFY(userThenPassword);
        // Something has to show for each key typed: an echo mode that displays nothing would hide
        // the password as well, but leave this text empty.
        QVERIFY(!echoTyped.isEmpty());
        QVERIFY(!echoTyped.contains(QLatin1String("pw")));
        QVERIFY(passwordThenButtons);
    }

    void textsAreTranslated() {
        WZProxyInfo info;
        // Has to exist before the dialog is built, because the texts are translated then. As the
        // expected values show, it marks each text with its context and source, so an untranslated
        // text would stand without brackets.
        MarkingTranslator translator;
        DialogWatcher watcher;
        QString userLabel, passwordLabel;
        watcher.onCredentials = [&](QDialog *dialog) {
            userLabel = dialog->findChild<QLabel *>(QStringLiteral("Label_UserName"))->text();
            passwordLabel = dialog->findChild<QLabel *>(QStringLiteral("Label_Password"))->text();
            dialog->reject();
        };
        QVERIFY(!info.getUserCrendential(QStringLiteral("proxyhost"), QStringLiteral("3128")));
        // Only "Connect to " passes through the translation; host and port are appended as they
        // are.
        QCOMPARE(watcher.credentialTitles,
                 QStringList{QStringLiteral("[QObject|Connect to |]proxyhost:3128")});
        QCOMPARE(userLabel, QStringLiteral("[ProxyUserCrendential|User name:|]"));
        QCOMPARE(passwordLabel, QStringLiteral("[ProxyUserCrendential|Password:|]"));
    }

    void endingTheDialog_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("how"); // 0 Ok, 1 Cancel, 2 Escape
        QTest::addColumn<bool>("expected");
        QTest::newRow("ok") << "bob"
                            << "pa ss" << 0 << true;
        // Empty fields are a valid answer: Ok succeeds and the empty texts replace the earlier
        // ones.
        QTest::newRow("ok with empty fields") << ""
                                              << "" << 0 << true;
        QTest::newRow("cancel") << "bob"
                                << "pa ss" << 1 << false;
        QTest::newRow("escape") << "bob"
                                << "pa ss" << 2 << false;
    }
    void endingTheDialog() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, how);
        QFETCH(bool, expected);
        WZProxyInfo info;
        // Earlier values make both outcomes visible: Ok must overwrite them, while Cancel and
        // Escape must leave them as they were, although the fields have been filled in by then.
        info.setUserName(QStringLiteral("earlier"));
        info.setPassword(QStringLiteral("earlier-pw"));
        DialogWatcher watcher;
        watcher.onCredentials = [&](QDialog *dialog) {
            field(dialog, "IDS_UserName")->setText(user);
            field(dialog, "IDS_Password")->setText(password);
            if (how == 0)
                button(dialog, QDialogButtonBox::Ok)->click();
            else if (how == 1)
                button(dialog, QDialogButtonBox::Cancel)->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        };

        QCOMPARE(info.getUserCrendential(QStringLiteral("proxy"), QStringLiteral("8080")),
                 expected);
        QCOMPARE(info.getUserName(), expected ? user : QStringLiteral("earlier"));
        QCOMPARE(info.getPassword(), expected ? password : QStringLiteral("earlier-pw"));
        QCOMPARE(watcher.stuck, 0);
    }

    void demandReachesTheAuthenticator_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("refused") << false;
    }
    void demandReachesTheAuthenticator() {
        QFETCH(bool, confirm);
        WZProxyInfo info;
        DialogWatcher watcher;
        watcher.onCredentials = [&](QDialog *dialog) {
            field(dialog, "IDS_UserName")->setText(QStringLiteral("carol"));
            field(dialog, "IDS_Password")->setText(QStringLiteral("secret"));
            button(dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        };
        const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("proxyhost"), 3128);

        // No authenticator: nothing is asked and nothing recorded.
        info.proxyAuthenticationRequired(proxy, nullptr);
        // Checked before the second call, so that the title list compared further down can only
        // come from the demand with an authenticator.
        QCOMPARE(watcher.credentialDialogs, 0);
        QVERIFY(!info.isAuthenticated());

        // Reported first because isAuthenticated() depends on it: the table of
        // isAuthenticatedWithoutDemand() expects false for an error when no host was found.
        info.hostFound();
        QAuthenticator authenticator;
        info.proxyAuthenticationRequired(proxy, &authenticator);
        QCOMPARE(watcher.credentialTitles,
                 QStringList{QStringLiteral("Connect to proxyhost:3128")});
        // After a refusal the authenticator stays blank, even though "carol" and "secret" were
        // typed into the fields.
        QCOMPARE(authenticator.user(), confirm ? QStringLiteral("carol") : QString());
        QCOMPARE(authenticator.password(), confirm ? QStringLiteral("secret") : QString());
        // A demand counts whatever the user answered.
        QVERIFY(info.isAuthenticated());
    }

    // With no demand made, the answer is derived from the two other reports: the host must have
    // been found and an error given that is not the one in the last row. An error column of 0
    // stands for no report at all.
    void isAuthenticatedWithoutDemand_data() {
        QTest::addColumn<bool>("hostFound");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("expected");
        QTest::newRow("host not found, error 12") << false << 12 << false;
        QTest::newRow("host found, nothing reported") << true << 0 << false;
        QTest::newRow("host found, unknown error") << true << -1 << true;
        QTest::newRow("host found, error 12") << true << 12 << true;
        QTest::newRow("host found, host not found error") << true << 1 << false;
    }
    void isAuthenticatedWithoutDemand() {
        QFETCH(bool, hostFound);
        QFETCH(int, error);
        QFETCH(bool, expected);
        WZProxyInfo info;
        if (hostFound)
            info.hostFound();
        // The cast lets the table hold plain numbers, -1 among them. For 0 the slot is not called,
        // and getSocketError() is expected to give 0 by itself.
        if (error != 0)
            info.slotError(QAbstractSocket::SocketError(error));
        QCOMPARE(info.getSocketError(), error);
        QCOMPARE(info.isAuthenticated(), expected);
    }

    void formIsACompressedResource() {
        QResource resource(QStringLiteral(":/src/forms/ProxyUserCrendential.ui"));
        QVERIFY(resource.isValid());
        // Fixes the way the form is stored: whoever reads the resource's raw data gets
        // zlib-compressed bytes and has to expand them first.
        QCOMPARE(resource.compressionAlgorithm(), QResource::ZlibCompression);
        // WZ_SOURCE_DIR is a string literal from the build, joined to the path at compile time, so
        // the source tree must still be at that place when the test runs.
        QFile source(QStringLiteral(WZ_SOURCE_DIR "/src/forms/ProxyUserCrendential.ui"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a form that was edited without rebuilding the resource is
        // noticed.
        QCOMPARE(resource.uncompressedData(), source.readAll());
    }
};

// The dialogs need a QApplication, which this macro creates when the test is built with the
// widgets module.
QTEST_MAIN(TestProxyCredentials)
#include "tst_proxycredentials.moc"
