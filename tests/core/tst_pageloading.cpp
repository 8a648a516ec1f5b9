/*
 * Loads wizard pages by name through the window's CWizardContext and compares the URLs that reach
 * a fake browser, or the message box shown when a page's file is missing. Before each test, init()
 * builds a fresh window over a temporary resource folder holding two empty pages; cleanup()
 * deletes it again. The tables write folders as tokens such as {W} and {T}, which the test
 * functions replace with real paths, since these are known only at run time.
 */
#include <QtTest>

#include "FakeBrowserWidget.h"
#include "MessageBoxAnswerer.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"

// Loading pages by name into the window's browser, and the encoding of the
// folder that every page receives as its parameter.
class TestPageLoading : public QObject {
    Q_OBJECT

    QTemporaryDir mRoot;
    // Owned by the test between init() and cleanup(). The browser is handed to the window, so it
    // must not be deleted separately.
    CPortalWnd *mWindow = nullptr;
    FakeBrowserWidget *mBrowser = nullptr;

    // Ends with a slash, so that a file name can be appended directly.
    QString webdepot() const { return mRoot.filePath("en-US/Webdepot/"); }
    // Creates an empty file, or empties an existing one. A failing QVERIFY leaves only this
    // helper: the failure is recorded, but the calling test continues.
    static void touch(const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void init() {
        QVERIFY(QDir().mkpath(webdepot()));
        touch(webdepot() + "WZConfirm.html");
        touch(webdepot() + "WZPlaceHolder.html");
        mWindow = new CPortalWnd;
        // cleanup() deletes the window, so closing it must not delete it as well.
        mWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        mBrowser = new FakeBrowserWidget;
        mBrowser->raiseBeforeNavigate = false;
        mWindow->SetBrowserWidget(mBrowser);
        mWindow->mpContext->setLocale("en_US");
        mWindow->mpContext->setResourceFolder(mRoot.filePath("en-US"));
        // The parameter is stored already encoded and appears unchanged behind "?p=" in the
        // expected URLs; encoding it again would turn "%2f" into "%252f".
        mWindow->mpInternalData->setPageParameter("%2ftmp%2fWZ.x%2f");
    }
    void cleanup() {
        delete mWindow;
        mWindow = nullptr;
    }

    // Characters up to U+00FF outside the safe set become "%" and two lower-case hex digits,
    // padded with a zero: a line feed gives "%0a". The value is the character's code and not its
    // UTF-8 bytes, so "é" is "%e9" rather than "%c3%a9". From U+0100 on, characters pass through
    // unchanged.
    void percentEncode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("Windows folder") << "C:\\Temp\\WZ.ab12\\"
                                        << "C%3a%5cTemp%5cWZ.ab12%5c";
        QTest::newRow("percent sign") << "100%"
                                      << "100%25";
        QTest::newRow("safe set unchanged") << "AZaz09$-_.+!*'(),"
                                            << "AZaz09$-_.+!*'(),";
        QTest::newRow("blank, line feed, slash") << "a b\n/"
                                                 << "a%20b%0a%2f";
        QTest::newRow("control character below 16") << QString(QChar(1)) << "%01";
        QTest::newRow("Latin-1 letter as one byte") << QString::fromUtf8("é") << "%e9";
        QTest::newRow("U+00FF") << QString(QChar(0xFF)) << "%ff";
        QTest::newRow("U+0100 unchanged") << QString(QChar(0x100)) << QString(QChar(0x100));
        QTest::newRow("Cyrillic unchanged") << QString::fromUtf8("Дом") << QString::fromUtf8("Дом");
        QTest::newRow("Japanese unchanged")
            << QString::fromUtf8("山田") << QString::fromUtf8("山田");
        QTest::newRow("empty") << ""
                               << "";
    }
    void percentEncode() {
        QFETCH(QString, text);
        QTEST(CWizardContext::percentEncode(text), "encoded");
    }

    // The argument is joined to the resource folder as plain text: "..", doubled slashes and a
    // trailing slash are kept.
    void resourcePathAppendsUnchanged() {
        QCOMPARE(mWindow->mpContext->getResourcePath("Webdepot/"), webdepot());
        QCOMPARE(mWindow->mpContext->getResourcePath("../x//y"),
                 mRoot.filePath("en-US") + "/../x//y");
    }

    // Special pages are recognised regardless of case. They need no file in the pages' folder,
    // which is why WZcancel.html, which has one, must not be among them.
    void specialPages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("special");
        QTest::newRow("quit") << "WZQuit.html" << true;
        QTest::newRow("failure") << "WZFailure.html" << true;
        QTest::newRow("cancel without asking") << "WZcancelWithoutAsking.html" << true;
        QTest::newRow("other case") << "wzquit.HTML" << true;
        QTest::newRow("cancel asks: has a file") << "WZcancel.html" << false;
        QTest::newRow("print") << "WZPrint.html" << false;
        QTest::newRow("empty") << "" << false;
    }
    void specialPages() {
        QFETCH(QString, name);
        QTEST(CWizardContext::isSpecialPage(name), "special");
    }

    // Both loaders treat ordinary pages alike. They differ for reserved ones: loadPage() navigates
    // to the page's own URL, while loadPageWithPlaceHolder() opens WZPlaceHolder.html with the
    // name, in the case it was passed, as "page" and without the "p" parameter.
    void load_data() {
        QTest::addColumn<bool>("placeHolder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url"); // {W} Webdepot folder, {T} temporary folder
        const QString p = "?p=%2ftmp%2fWZ.x%2f";
        QTest::newRow("page") << false << "WZConfirm.html"
                              << "file://{W}WZConfirm.html" + p;
        QTest::newRow("page, place-holder loader") << true << "WZConfirm.html"
                                                   << "file://{W}WZConfirm.html" + p;
        QTest::newRow("reserved page without a file") << false << "WZQuit.html"
                                                      << "file://{W}WZQuit.html" + p;
        QTest::newRow("reserved page through the place-holder, as passed")
            << true << "wzquit.html"
            << "file://{W}WZPlaceHolder.html?page=wzquit.html";
        QTest::newRow("failure through the place-holder")
            << true << "WZFailure.html"
            << "file://{W}WZPlaceHolder.html?page=WZFailure.html";
        // The live connection page is recognised regardless of case and read from the temporary
        // folder. Its parameter is therefore the encoded path of the pages' folder, {E}, and not
        // the stored page parameter.
        QTest::newRow("live connection page from the temporary folder")
            << false << "WZConnectLive.html"
            << "file://{T}WZConnectLive.html?p={E}";
        QTest::newRow("live connection page, other case, place-holder loader")
            << true << "wzconnectlive.html"
            << "file://{T}wzconnectlive.html?p={E}";
        // An empty name is ignored quietly: no navigation and no message box.
        QTest::newRow("empty name") << false << ""
                                    << "";
        QTest::newRow("empty name, place-holder loader") << true << ""
                                                         << "";
    }
    void load() {
        QFETCH(bool, placeHolder);
        QFETCH(QString, name);
        QFETCH(QString, url);
        CWizardContext *context = mWindow->mpContext;
        const QString temp = context->getTempFolder();
        // The file is looked up under the name as passed, so a file system that distinguishes case
        // needs both spellings.
        touch(temp + "WZConnectLive.html");
        touch(temp + "wzconnectlive.html");
        url.replace("{W}", QDir::toNativeSeparators(webdepot()));
        url.replace("{T}", QDir::toNativeSeparators(temp));
        url.replace("{E}", CWizardContext::percentEncode(QDir::toNativeSeparators(webdepot())));

        // Constructed before the load, so that a box opened during it is caught; the check below
        // expects none.
        MessageBoxAnswerer boxes;
        if (placeHolder)
            context->loadPageWithPlaceHolder(name, mWindow);
        else
            context->loadPage(name, mWindow);
        // Comparing the whole list also catches a second navigation, not just a wrong URL.
        QCOMPARE(mBrowser->navigations, url.isEmpty() ? QStringList() : QStringList{url});
        QVERIFY(boxes.seen.isEmpty());
        QFile::remove(temp + "wzconnectlive.html");
    }

    // A folder's name is path, not URL syntax: "#" would start a fragment,
    // "%41" read as "A", "?" start the query; a relative folder is taken
    // from the working folder, and the live connection page is told the
    // pages' folder as an absolute path.
    void folderNeedsEncoding_data() {
        // The two expected columns differ because two encodings are at work. In the URL's path,
        // "ü" becomes its UTF-8 bytes "%C3%BC" and "=" stays; in the live page's parameter,
        // percentEncode() gives "%fc" and "%3d". Characters that percentEncode() leaves alone,
        // such as "日", still end up as UTF-8 escapes in the final URL.
        QTest::addColumn<QString>("folder"); // below the test's root
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("urlFolder");
        QTest::addColumn<QString>("liveParameter");
        // Unescaped, "res#1" would end the path at "res". The percent sign itself is code 25 in
        // hex, so "res%41" in the next row becomes "res%2541".
        QTest::newRow("hash") << "res#1" << false << "res%231"
                              << "res%231";
        QTest::newRow("percent escape") << "res%41" << false << "res%2541"
                                        << "res%2541";
        QTest::newRow("question mark") << "res?x=1" << false << "res%3Fx=1"
                                       << "res%3fx%3d1";
        QTest::newRow("blank") << "my res" << false << "my%20res"
                               << "my%20res";
        QTest::newRow("letters beyond ASCII")
            << QString::fromUtf8("Müller 日本") << false << "M%C3%BCller%20%E6%97%A5%E6%9C%AC"
            << "M%fcller%20%E6%97%A5%E6%9C%AC";
        QTest::newRow("relative") << "rel" << true << "rel"
                                  << "rel";
    }
    void folderNeedsEncoding() {
        QFETCH(QString, folder);
        QFETCH(bool, relative);
        const QString languageFolder = mRoot.filePath(folder + "/en-US");
        QVERIFY(QDir().mkpath(languageFolder + "/Webdepot"));
        touch(languageFolder + "/Webdepot/WZConfirm.html");
        CWizardContext *context = mWindow->mpContext;
        const QString temp = context->getTempFolder();
        touch(temp + "WZConnectLive.html");
        const QString oldCurrent = QDir::currentPath();
        // The relative row is resolved against the working folder, which is therefore the test's
        // root during both loads.
        QVERIFY(QDir::setCurrent(mRoot.path()));
        context->setResourceFolder(relative ? folder + "/en-US" : languageFolder);
        context->loadPage("WZConfirm.html", mWindow);
        context->loadPage("WZConnectLive.html", mWindow);
        // Restored before the comparisons: a failing QCOMPARE returns at once and would leave
        // later tests in a folder that is about to be removed.
        QVERIFY(QDir::setCurrent(oldCurrent));

        // The root is a plain ASCII path: only the folder's part is escaped.
        QFETCH(QString, urlFolder);
        QFETCH(QString, liveParameter);
        // The slash at the end belongs to the root and is encoded with it. For a root of "/tmp/t/"
        // and folder "res#1", the live parameter is "%2ftmp%2ft%2f" + "res%231" +
        // "%2fen-US%2fWebdepot%2f".
        const QString root = mRoot.path() + "/";
        const QStringList expected{
            "file://" + root + urlFolder + "/en-US/Webdepot/WZConfirm.html?p=%2ftmp%2fWZ.x%2f",
            "file://" + temp + "WZConnectLive.html?p=" + CWizardContext::percentEncode(root) +
                liveParameter + "%2fen-US%2fWebdepot%2f"};
        QCOMPARE(mBrowser->navigations, expected);
        // Decoding the URL must lead back to the real file, also for the relative row, where the
        // result is absolute. toLocalFile() leaves out the query.
        QCOMPARE(QUrl(mBrowser->navigations.value(0)).toLocalFile(),
                 languageFolder + "/Webdepot/WZConfirm.html");
    }

    // Ordinary pages are looked for in the pages' folder, and the live connection page in the
    // temporary one. The latter is missing here because init() made a new window and nothing has
    // written the file yet.
    void missingPage_data() {
        QTest::addColumn<bool>("placeHolder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // {W} Webdepot folder, {T} temporary folder
        QTest::newRow("page") << false << "WZCountryPage.html"
                              << "{W}WZCountryPage.html";
        QTest::newRow("page, place-holder loader") << true << "WZCountryPage.html"
                                                   << "{W}WZCountryPage.html";
        QTest::newRow("live connection page not yet written") << false << "WZConnectLive.html"
                                                              << "{T}WZConnectLive.html";
        // WZcancel.html is no special page, so even the place-holder loader requires its file and
        // reports it as missing.
        QTest::newRow("cancel page is not reserved here") << true << "WZcancel.html"
                                                          << "{W}WZcancel.html";
    }
    void missingPage() {
        QFETCH(bool, placeHolder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        CWizardContext *context = mWindow->mpContext;
        path.replace("{W}", QDir::toNativeSeparators(webdepot()));
        path.replace("{T}", QDir::toNativeSeparators(context->getTempFolder()));

        MessageBoxAnswerer boxes;
        if (placeHolder)
            context->loadPageWithPlaceHolder(name, mWindow);
        else
            context->loadPage(name, mWindow);
        // A missing file must stop the load before the browser is touched, and be reported exactly
        // once.
        QVERIFY(mBrowser->navigations.isEmpty());
        QCOMPARE(boxes.seen.size(), 1);
        const MessageBoxAnswerer::Box box = boxes.seen.first();
        QCOMPARE(box.title, QStringLiteral("Morvane Pellomar"));
        // The path follows the colon without a blank and in the platform's native spelling.
        QCOMPARE(box.text, "File not found:" + path);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // With the wizard window as its parent, the box stays in front of it.
        QCOMPARE(box.parent, static_cast<QWidget *>(mWindow));
    }

    // The path must not pass through a second QString::arg() step, which would replace its "%1",
    // nor through URL decoding, which would turn "%2e" into a dot.
    void missingPageWithPercentInItsPath() {
        // The folder's own "%1"-like text must reach the box unchanged.
        const QString folder = mRoot.filePath("a%1b %2e/en-US");
        // The folder itself exists, so that only the page's file is missing.
        QVERIFY(QDir().mkpath(folder + "/Webdepot"));
        mWindow->mpContext->setResourceFolder(folder);
        MessageBoxAnswerer boxes;
        mWindow->mpContext->loadPage("WZMissing.html", mWindow);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().text,
                 "File not found:" + QDir::toNativeSeparators(folder + "/Webdepot/WZMissing.html"));
    }
};

QTEST_MAIN(TestPageLoading)
#include "tst_pageloading.moc"
