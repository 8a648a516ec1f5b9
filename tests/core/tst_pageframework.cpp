/*
 * Checks the functions that turn a URL into a page name, a page name into a handler object, and a
 * URL into a local or online verdict, then two behaviours of the handlers themselves. Most tests
 * are table-driven: a function ending in _data fills rows, and its namesake runs once per row and
 * fetches the columns by name, so the column strings in both must agree. The last two tests have
 * no table and cover who deletes a content controller and how CPseudoPage answers navigation.
 */
#include <QtTest>

#include "HandlerClass.h"
#include "FakeContentController.h"
#include "core/PageHandler.h"
#include "pages/ConfirmPages.h"
#include "pages/OutcomePages.h"
#include "pages/StartPages.h"
#include "pages/UserInfoPage.h"

#include <memory>

// No state is shared between the tests; they can run alone or in a different order.
class TestPageFramework : public QObject {
    Q_OBJECT
private slots:
    // The lookup is by exact name, including case and extension. Names that are reserved, carry a
    // path or are empty give a null handler, which a row expresses as an empty class name.
    void factory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("handlerClass"); // empty: no handler
        QTest::newRow("user info") << "WZUserInfo.html" << classOf<CUserInfoPage>();
        QTest::newRow("time-out") << "WZTimeout.html" << classOf<CWZTimeoutPage>();
        QTest::newRow("start") << "WZRegVol.html" << classOf<CBeginVoluntaryPage>();
        QTest::newRow("success") << "WZRegConfirmed.html" << classOf<CWZRegConfirmedPage>();
        QTest::newRow("processing error")
            << "WZProcessingError.html" << classOf<CWZProcessingErrorPage>();
        QTest::newRow("country") << "WZCountryPage.html" << classOf<CCountryPage>();
        QTest::newRow("connection") << "WZConnect.html" << classOf<CConnectPage>();
        QTest::newRow("contact") << "WZContactMorvane.html" << classOf<CContactMorvanePage>();
        QTest::newRow("confirm") << "WZConfirm.html" << classOf<CConfirmInfoPage>();
        QTest::newRow("other case") << "wzuserinfo.html" << QString();
        QTest::newRow("upper-case extension") << "WZRegVol.HTML" << QString();
        QTest::newRow("reserved page") << "WZQuit.html" << QString();
        QTest::newRow("page the window runs alone") << "WZSavedReg.html" << QString();
        QTest::newRow("with a path") << "Webdepot/WZConfirm.html" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    // The factory passes ownership to its caller, so the unique_ptr deletes the handler even when
    // a check returns early.
    void factory() {
        QFETCH(QString, name);
        QFETCH(QString, handlerClass);
        std::unique_ptr<CPageHandler> handler(createPageHandler(name));
        if (handlerClass.isEmpty()) {
            QVERIFY(!handler);
            return;
        }
        QVERIFY(handler);
        QCOMPARE(classOf(handler.get()), handlerClass);
        // A new handler starts unconnected: window, next page and content controller are null
        // until somebody sets them.
        QVERIFY(!handler->mpCPortalWnd);
        QVERIFY(!handler->mpNextPage);
        QVERIFY(!handler->mpContentController);
    }

    // The rows pin down one pattern: a run of 6 to 50 letters or underscores, then one character
    // of whatever kind, then lower-case "html". The last such run in the URL that is not the
    // place-holder's name is the result, and an empty string means there was none.
    void pageName_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("local page") << "file:///C:/Res/en-US/Webdepot/WZConfirm.html?p=C%3a%5cT"
                                    << "WZConfirm.html";
        QTest::newRow("place-holder showing a reserved page")
            << "file:///r/Webdepot/WZPlaceHolder.html?page=WZQuit.html"
            << "WZQuit.html";
        QTest::newRow("place-holder alone") << "WZPlaceHolder.html"
                                            << "";
        QTest::newRow("place-holder in other case") << "file:///r/wzplaceholder.html"
                                                    << "";
        QTest::newRow("service URL without a page")
            << "https://ereg.morvane.com/prodreg/pellomar/beginPellomar.action"
            << "";
        // In "WZPage2.html" the digit sits directly before the dot, so the run of letters that
        // must touch the extension has length zero and nothing matches.
        QTest::newRow("digit before the extension") << "file:///r/WZPage2.html"
                                                    << "";
        // The run cannot cross the digit: of "WZ2ConfirmPage.html" only "ConfirmPage", eleven
        // letters, is left next to the extension.
        QTest::newRow("digit inside: the run after it") << "file:///r/WZ2ConfirmPage.html"
                                                        << "ConfirmPage.html";
        QTest::newRow("upper-case extension") << "file:///r/WZRegVol.HTML"
                                              << "";
        QTest::newRow("letters of either case") << "file:///r/wzREGvol.html"
                                                << "wzREGvol.html";
        QTest::newRow("unescaped dot takes an underscore") << "file:///r/WZQuit_html"
                                                           << "WZQuit_html";
        QTest::newRow("dot stands for any one character") << "file:///r/WZConfirm-html"
                                                          << "WZConfirm-html";
        // "WZabc" has five letters, one short of the minimum; "WZabcd" in the next row just
        // reaches it. "WZQuit" also has exactly six, so a higher minimum would lose that page.
        QTest::newRow("five letters are too few") << "file:///r/WZabc.html"
                                                  << "";
        QTest::newRow("six letters") << "file:///r/WZabcd.html"
                                     << "WZabcd.html";
        // The run must end at the extension but may hold no more than 50 letters, so the ten
        // leading "a" are cut off and the fifty "b" remain.
        QTest::newRow("sixty letters: the last fifty")
            << "file:///r/" + QString(10, 'a') + QString(50, 'b') + ".html"
            << QString(50, 'b') + ".html";
        QTest::newRow("underscores count as letters") << "file:///r/WZ_Two_Parts.html"
                                                      << "WZ_Two_Parts.html";
        QTest::newRow("last page in the URL wins")
            << "file:///r/WZConfirm.html?back=WZCountryPage.html"
            << "WZCountryPage.html";
        // Taking simply the last match would give the place-holder here. It is passed over, and
        // the earlier WZConfirm.html stays the answer.
        QTest::newRow("place-holder after the page does not replace it")
            << "file:///r/WZConfirm.html?x=WZPlaceHolder.html"
            << "WZConfirm.html";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pageName() {
        QFETCH(QString, url);
        QTEST(getPageName(url), "name");
    }

    // Captures come back in text order, each without its leading backslash. In the second row the
    // text is x\ab y\cd and the pattern captures \ab and \cd, which are returned as "ab" and "cd".
    void captures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("captures");
        QTest::newRow("every match in order") << "a1 b2 c3"
                                              << "([a-z]\\d)" << QStringList{"a1", "b2", "c3"};
        QTest::newRow("leading backslash dropped") << "x\\ab y\\cd"
                                                   << "(\\\\[a-z]+)" << QStringList{"ab", "cd"};
        QTest::newRow("case-sensitive") << "Ab ab"
                                        << "(ab)" << QStringList{"ab"};
        QTest::newRow("no match") << "xyz"
                                  << "(\\d)" << QStringList{};
        // Matches do not overlap: "aaaa" gives two times "aa", from positions 0 and 2. A search
        // restarted one character further on would give three.
        QTest::newRow("search continues after the match") << "aaaa"
                                                          << "(aa)" << QStringList{"aa", "aa"};
    }
    void captures() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QTEST(getRegExpCaptures(text, pattern), "captures");
    }

    void localUrl_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("local");
        QTest::newRow("local page") << "file:///r/Webdepot/WZRegVol.html?p=C%3a" << true;
        QTest::newRow("web scheme inside the query")
            << "file:///r/WZRegVol.html?next=http://x/" << false;
        QTest::newRow("secure scheme inside the query")
            << "file:///r/WZRegVol.html?next=https://x/" << false;
        QTest::newRow("http") << "http://ereg.example/a" << false;
        QTest::newRow("https") << "https://ereg.example/a" << false;
        QTest::newRow("capital scheme") << "HTTPS://EREG.EXAMPLE/A" << false;
        QTest::newRow("mixed-case scheme") << "Http://ereg.example/" << false;
        QTest::newRow("page name") << "WZQuit.html" << true;
        QTest::newRow("no slashes after the scheme") << "http:ereg.example" << true;
        QTest::newRow("empty") << "" << true;
    }
    // Both functions are checked on the same row, because they must remain exact opposites.
    void localUrl() {
        QFETCH(QString, url);
        QFETCH(bool, local);
        QCOMPARE(isLocalUrl(url), local);
        QCOMPARE(isOnlineUrl(url), !local);
    }

    // A handler owns its content controller. Setting a different one deletes the old one, setting
    // the same one again must not delete it, and deleting the handler deletes the one it holds.
    // The counts are taken relative to the start, so controllers alive from elsewhere do not
    // disturb them.
    void contentControllerOwnership() {
        const int before = FakeContentController::liveCount();
        auto page = QSharedPointer<FakePage>::create();
        auto *handler = new CPseudoPage;
        auto *first = new FakeContentController(page);
        handler->setContentController(first);
        handler->setContentController(first); // the same one again stays
        QCOMPARE(FakeContentController::liveCount(), before + 1);
        handler->setContentController(new FakeContentController(page));
        QCOMPARE(FakeContentController::liveCount(), before + 1);
        delete handler;
        QCOMPARE(FakeContentController::liveCount(), before);
    }

    // The cancel flag is passed by reference and starts as false, so it can only become true
    // through the handler. Completing a document must not choose a next page either.
    void pseudoPageCannotBeLeft() {
        CPseudoPage page;
        bool cancel = false;
        page.processBeforeNavigate("file:///r/WZConfirm.html", cancel);
        QVERIFY(cancel);
        page.processDocComplete("file:///r/WZConfirm.html");
        QVERIFY(!page.mpNextPage);
    }
};

// The guiless main creates a QCoreApplication only, so a test added here must not create widgets.
QTEST_GUILESS_MAIN(TestPageFramework)
#include "tst_pageframework.moc"
