/*
 * Checks how pageOrigin() sorts a URL into wizard, service or web, given the pages' folder and the
 * address of the registration service. initTestCase() builds one folder tree that the rows share
 * and do not change. The rows hold tokens for the folders and the host, and origin() fills them in
 * before it makes the call.
 */
#include <QtTest>

#include "BuildSettings.h"
#include "core/PageOrigin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// Lets the enum be stored in a QVariant, which test columns need; it has to stand before the first
// use as a column type.
Q_DECLARE_METATYPE(PageOrigin)

// Where a page comes from, decided on the parsed URL. The pages' folder
// sits in a language folder whose name holds "#", "%" and a blank, so its
// file URLs are percent-encoded; a second one has a plain name and is
// spelled the old way, "file:///" and the path as it is.
class TestPageOrigin : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The link "out" lies inside the pages' folder but points to
    // "elsewhere", outside it.
    void initTestCase() {
        QVERIFY(mRoot.isValid());
        for (const char *folder :
             {"en US #1%/Webdepot/sub", "en US #1%/Webdepot2", "plain/Webdepot", "elsewhere"})
            QVERIFY(QDir().mkpath(mRoot.filePath(QLatin1String(folder))));
        QVERIFY(QFile::link(mRoot.filePath("elsewhere"), mRoot.filePath("en US #1%/Webdepot/out")));
    }

    // Wizard means a file URL without a host whose folder exists and, once resolved, lies in the
    // pages' folder. Service means exactly the registration host over https, or over http if the
    // service address is http too. The remaining cases are web.
    void origin_data() {
        QTest::addColumn<QString>(
            "url"); // {W} pages' folder (encoded), {P} the plain one, {H} registration host
        QTest::addColumn<QString>("service");
        QTest::addColumn<PageOrigin>("origin");
        const QString https = "https://{H}/prodreg/pellomar/beginPellomar.action";
        const QString http = "http://{H}/prodreg/pellomar/beginPellomar.action";
        const PageOrigin wizard = PageOrigin::Wizard;
        const PageOrigin service = PageOrigin::Service;
        const PageOrigin web = PageOrigin::Web;
        // clang-format off
        QTest::newRow("page of the pages' folder") << "{W}WZUserInfo.html?p=%2ftmp%2f" << https << wizard;
        // The page's own file need not exist, and this tree holds none; the folder must, as the
        // "missing" row shows.
        QTest::newRow("reserved page, which has no file") << "{W}WZQuit.html" << https << wizard;
        QTest::newRow("place-holder showing a reserved page") << "{W}WZPlaceHolder.html?page=WZQuit.html" << https << wizard;
        QTest::newRow("with a fragment") << "{W}WZConfirm.html#top" << https << wizard;
        QTest::newRow("sub-folder of the pages' folder") << "{W}sub/WZUserInfo.html" << https << wizard;
        QTest::newRow("old spelling of a plain folder") << "{P}WZRegVol.html?p=C%3a" << https << wizard;
        QTest::newRow("dot segments lead out") << "{W}../WZUserInfo.html" << https << web;
        QTest::newRow("dot segments lead back in") << "{W}sub/../WZUserInfo.html" << https << wizard;
        // "Webdepot2" begins with "Webdepot", so comparing the paths as mere text without the
        // separating slash would accept it.
        QTest::newRow("folder whose name begins like it") << "{W}../Webdepot2/WZUserInfo.html" << https << web;
        // The path as written lies inside the folder. Only following the link reveals that it
        // leads out.
        QTest::newRow("link in the folder to a folder outside") << "{W}out/WZUserInfo.html" << https << web;
        QTest::newRow("folder that does not exist") << "{W}missing/WZUserInfo.html" << https << web;
        QTest::newRow("file elsewhere") << "file:///etc/WZUserInfo.html" << https << web;
        QTest::newRow("file on another machine") << "file://server/share/Webdepot/WZUserInfo.html" << https << web;
        QTest::newRow("registration host over https") << "https://{H}/x/WZUserInfo.html" << https << service;
        QTest::newRow("registration host in capitals") << "HTTPS://{H}/X/WZQUIT.HTML" << https << service;
        // The port plays no part; scheme and host decide.
        QTest::newRow("another port of the registration host") << "https://{H}:8443/x" << https << service;
        QTest::newRow("plain http while the service is https") << "http://{H}/x/WZUserInfo.html" << https << web;
        // https is accepted for both kinds of service address, but plain http only where the
        // service itself uses it.
        QTest::newRow("plain http while the service is http") << "http://{H}/x/WZUserInfo.html" << http << service;
        QTest::newRow("https while the service is http") << "https://{H}/x" << http << service;
        QTest::newRow("another host") << "https://any.host/WZCountryPage.html" << https << web;
        QTest::newRow("sub-domain of the registration host") << "https://evil.{H}/WZQuit.html" << https << web;
        // What stands before "@" is the user name, so the host here is evil.example. A search for
        // the host's name in the text would be fooled, here and in the row after.
        QTest::newRow("registration host as the user name") << "https://{H}@evil.example/WZQuit.html" << https << web;
        QTest::newRow("registration host in another host's path") << "https://evil.example/{H}/WZQuit.html" << https << web;
        QTest::newRow("other scheme on the registration host") << "ftp://{H}/WZQuit.html" << https << web;
        QTest::newRow("script address") << "javascript:location='WZQuit.html'" << https << web;
        // Without a service address there is no host to compare with, so even the registration
        // host counts as web.
        QTest::newRow("no service address") << "https://{H}/x" << QString() << web;
        QTest::newRow("empty") << QString() << https << web;
        // clang-format on
    }
    void origin() {
        QFETCH(QString, url);
        QFETCH(QString, service);
        // The full encoding turns "en US #1%" into "en%20US%20%231%25"; left as it is, the "#"
        // would start a fragment.
        const QString encoded =
            QUrl::fromLocalFile(mRoot.filePath("en US #1%/Webdepot/")).toString(QUrl::FullyEncoded);
        // On Unix the path brings its own leading slash, so this spelling has four slashes after
        // "file:", and the function must accept that.
        const QString plain = QStringLiteral("file:///") + mRoot.filePath("plain/Webdepot/");
        const QString host = QString::fromUtf8(BuildSettings::RegHost);
        url.replace("{W}", encoded).replace("{P}", plain).replace("{H}", host);
        service.replace("{H}", host);
        // The folder passed in must match the token the row used. This works only after the
        // replacement, because it looks at how the finished URL begins.
        const QString folder =
            mRoot.filePath(url.startsWith(plain) ? "plain/Webdepot/" : "en US #1%/Webdepot/");
        QTEST(pageOrigin(url, folder, service), "origin");
    }

private:
    // Lives as long as the test object and removes the tree with it.
    QTemporaryDir mRoot;
};

QTEST_MAIN(TestPageOrigin)
#include "tst_pageorigin.moc"
