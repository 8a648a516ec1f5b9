#include <QtTest>

#include "FakeDesktopTools.h"
#include "UrlCatcher.h"
#include "platform/SystemBrowser.h"

#include <QDesktopServices>
#include <QTemporaryDir>

// The offscreen platform of the tests offers no desktop services, like a
// host on eglfs, VNC or without a desktop: Qt's opener takes nothing there,
// and the desktop's xdg-open must.
class TestSystemBrowser : public QObject {
    Q_OBJECT

private slots:
    void withoutDesktopServicesXdgOpenTakesIt_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("argument");
        QTest::newRow("printable page") << QUrl::fromLocalFile("/data/Vorn/a b#1?.html")
                                        << "file:///data/Vorn/a%20b%231%3F.html";
        QTest::newRow("registration site")
            << QUrl("https://www.morvane.com/register") << "https://www.morvane.com/register";
    }
    void withoutDesktopServicesXdgOpenTakesIt() {
        QFETCH(QUrl, url);
        QFETCH(QString, argument);
        FakeDesktopTools tools;
        QVERIFY(tools.isValid());
        QVERIFY(wzOpenInSystemBrowser(url));
        QVERIFY(tools.waitForCalls("xdg-open", 1));
        QCOMPARE(tools.calls("xdg-open").size(), 1);
        QCOMPARE(tools.calls("xdg-open")[0].arguments, QStringList(argument));
    }

    // A handler the application registered comes first; xdg-open is not asked.
    void registeredHandlerComesFirst() {
        FakeDesktopTools tools;
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        const bool opened = wzOpenInSystemBrowser(QUrl("https://www.morvane.com/register"));
        QDesktopServices::unsetUrlHandler("https");
        QVERIFY(opened);
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://www.morvane.com/register")});
        QTest::qWait(200);
        QCOMPARE(tools.calls("xdg-open").size(), 0);
    }

    void nothingToOpenWith() {
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", empty.path().toLocal8Bit());
        const bool opened = wzOpenInSystemBrowser(QUrl::fromLocalFile("/data/page.html"));
        qputenv("PATH", path);
        QVERIFY(!opened);
    }

    // Only whole addresses go to the opener.
    void relativeAddressIsRefused() {
        FakeDesktopTools tools;
        QVERIFY(!wzOpenInSystemBrowser(QUrl("--help")));
        QVERIFY(!wzOpenInSystemBrowser(QUrl()));
        QTest::qWait(200);
        QCOMPARE(tools.calls("xdg-open").size(), 0);
    }
};

QTEST_MAIN(TestSystemBrowser)
#include "tst_systembrowser.moc"
