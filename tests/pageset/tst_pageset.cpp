// The page set in real QtWebKit: every page of every language loads with the
// scripts the component writes, without a script error, with the forms,
// fields and links the handlers and the window rely on, inside the window's
// minimum size, and shows the customer's values as text.

#include "PageSetBrowser.h"
#include "PageSetRun.h"

#include "BuildSettings.h"

#include <QImage>
#include <QWebFrame>
#include <QtTest>

namespace {

// The link test accepts these names on every page but does not demand them: a page may leave one
// out, while the names in Routes::pages must all be linked. The lookup is exact, so the case of
// the letters counts.
const QStringList kReservedPages = {"WZcancel.html", "WZQuit.html",
                                    "WZPrint.html",  "WZFailure.html",
                                    "WZRunNow.html", "WZcancelWithoutAsking.html"};

// The local pages each page may lead to: those its handler routes (the
// window's reserved pages come on top), and whether it goes online.
struct Routes {
    // Works in both directions in the link test: a local link outside this list and the reserved
    // pages fails, and so does an entry here that the page has no link to.
    QStringList pages;
    // True requires a button with data-action=online on the page. False requires nothing, so a
    // button on such a page goes unnoticed.
    bool online;
};

// A page without a branch here gets an empty list and false, so its local links may lead to
// reserved pages only. A new page with other links needs a branch of its own.
Routes routesOf(const QString &page) {
    if (page == "WZRegVol.html")
        return {{"WZCountryPage.html", "WZBack.html"}, true};
    if (page == "WZCountryPage.html")
        return {{"WZUserInfo.html", "WZRegVol.html"}, false};
    if (page == "WZUserInfo.html")
        return {{"WZConfirm.html", "WZCountryPage.html"}, false};
    if (page == "WZConfirm.html")
        return {{"WZUserInfo.html", "WZSendEmail.html", "WZContactMorvane.html"}, false};
    if (page == "WZContactMorvane.html")
        return {{"WZPrintRequestForm.html", "WZConfirm.html"}, false};
    if (page == "WZConnect.html")
        return {{"WZCountryPage.html", "WZRegVol.html", "WZBack.html"}, true};
    if (page == "WZProcessingError.html" || page == "WZTimeout.html")
        return {{"WZCountryPage.html"}, true};
    return {{}, false};
}

// The fields a page must hold, as "form/name/kind" (kind: input, select or
// radio), and those it must not, for the scenario's customer.
QStringList requiredFields(const QString &page, PageScenario scenario) {
    // The scenario changes the list for WZUserInfo.html alone; the other pages ask for the same
    // fields whoever the customer is.
    const bool japan = scenario == PageScenario::JapaneseBusiness;
    if (page == "WZRegVol.html")
        return {"WZForm/prodlang/input", "WZForm/noshow/select"};
    // customertype is listed twice on purpose of the check: the page must hold both a select and
    // radio buttons of that name.
    if (page == "WZCountryPage.html")
        return {"WZForm/country/select",
                "WZForm/customertype/select",
                "WZForm/customertype/radio",
                "WZForm/formWebData/input",
                "WZForm/formEmailData/input",
                "WZForm/formFaxData/input",
                "WZForm/formMailData/input",
                "WZForm/formMailDataRegister/input",
                "WZForm/formCallData/input",
                "WZForm/formStPrRegData/input",
                "WZForm/formHasZipPostalField/input"};
    if (page == "WZConfirm.html")
        return {"WZForm/formEmailData/input"};
    // Pages without a branch require no fields, so the loop over this list does nothing for them.
    if (page != "WZUserInfo.html")
        return {};
    // These 17 fields are common to all customers. The Japanese business gets 5 more, 22 in all;
    // the others get the salutation list, 18 in all.
    QStringList fields = {
        "WZForm/add1/input",        "WZForm/add2/input",     "WZForm/add3/input",
        "WZForm/city/input",        "WZForm/state/select",   "WZForm/zip/input",
        "WZForm/fname/input",       "WZForm/lname/input",    "WZForm/appusage/select",
        "WZForm/mq1/radio",         "WZForm/email/input",    "WZForm/phonearea/input",
        "WZForm/phonenumber/input", "WZForm/phoneext/input", "WZForm/faxarea/input",
        "WZForm/faxnumber/input",   "WZForm/faxext/input"};
    if (japan)
        fields << "WZForm/comp/input"
               << "WZForm/compkat/input"
               << "WZForm/dept/input"
               << "WZForm/fname1/input"
               << "WZForm/lname1/input";
    else
        fields << "WZForm/sal/select";
    return fields;
}

// Mirrors the customer branch of requiredFields: what one kind of customer must have, the other
// must not. A field moved between the branches there has to be moved here too. The entries are
// bare names, as the check looks for them anywhere on the page and in any kind of element.
QStringList absentFields(const QString &page, PageScenario scenario) {
    if (page != "WZUserInfo.html")
        return {};
    if (scenario == PageScenario::JapaneseBusiness)
        return {"sal"};
    // An individual outside Japan: no company, no Japanese pairs.
    return {"comp", "compkat", "dept", "fname1", "lname1"};
}

// The folder name has to begin with the two-letter language code, which is what the page's lang
// attribute holds: "de-DE" gives "de".
QString languageOf(const QString &folder) {
    return folder.left(2);
}

} // namespace

// One browser serves all the tests, while each test function makes its own CPageSetRun for the
// language and scenario of its row. The run stays alive to the end of the function, because the
// checks after the load still read its folder, its data or its addresses.
class TestPageSet : public QObject {
    Q_OBJECT

private:
    // Set by initTestCase and deleted by cleanupTestCase, which Qt Test calls before the first and
    // after the last test. browser() dereferences it unchecked, so it may be used only between the
    // two.
    CPageSetBrowser *mBrowser = nullptr;

    CPageSetBrowser &browser() { return *mBrowser; }

    // Builds one row for each combination of language, scenario and page, shared by three tests.
    // With 2 languages, 3 scenarios and 10 pages, for example, that would be 60 rows, so a new
    // scenario lengthens all three tests by a full set of pages.
    static void pagesOfEveryRun() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<PageScenario>("scenario");
        QTest::addColumn<QString>("page");
        for (const QString &language : CPageSetRun::languageFolders()) {
            for (PageScenario scenario : CPageSetRun::scenarios()) {
                for (const QString &page : CPageSetRun::pages()) {
                    // The tag names the failing combination, for example
                    // "de-DE/<scenario>/WZConfirm.html", and can be given on the command line to
                    // run that row alone. The values must be streamed in the order and with the
                    // types of the columns above, or Qt Test stops on the mismatch.
                    QTest::addRow("%s/%s/%s", qPrintable(language),
                                  qPrintable(CPageSetRun::scenarioName(scenario)), qPrintable(page))
                        << language << scenario << page;
                }
            }
        }
    }

private slots:
    void initTestCase() { mBrowser = new CPageSetBrowser; }
    void cleanupTestCase() { delete mBrowser; }

    // Qt Test finds the rows by name: the slot with the suffix _data runs first, then the test
    // runs once for each row. Renaming one of the pair without the other leaves the test without
    // its data.
    void pageLoadsCleanly_data() { pagesOfEveryRun(); }
    void pageLoadsCleanly() {
        QFETCH(QString, language);
        QFETCH(PageScenario, scenario);
        QFETCH(QString, page);
        CPageSetRun run(language, scenario);
        WZ_VERIFY_LOADED(browser(), run, page);

        QCOMPARE(browser().js("document.documentElement.lang").toString(), languageOf(language));
        // typeof answers "undefined" for a missing name instead of raising an error, so a script
        // that did not run shows up as a plain mismatch.
        QCOMPARE(browser().js("typeof WZ").toString(), QStringLiteral("object"));
        // The computed style is read, so the font counts only if the style rules really reached
        // the body. The value may be a list of families, hence contains.
        QVERIFY(browser()
                    .js("getComputedStyle(document.body).fontFamily")
                    .toString()
                    .contains("DejaVu Sans"));
        // The placeholder page is exempt from both checks in this block, the generated variable
        // and the folder in the address.
        if (page != "WZPlaceHolder.html") {
            // The generated script came from the temporary folder the "p" parameter names.
            QCOMPARE(browser().js("typeof ver == 'string' ? ver : 'missing'").toString(),
                     QStringLiteral("wz07"));
            // The query begins with "?p=", so dropping 3 characters leaves the encoded folder. The
            // page's own decoder must give back the path exactly, with the separators of the
            // platform.
            QCOMPARE(
                browser().js("WZ.decodePageParameter(location.search.substring(3))").toString(),
                QDir::toNativeSeparators(run.tempFolder()));
        }
        // Nothing wider than the window at its minimum size.
        QCOMPARE(browser().page().mainFrame()->scrollBarMaximum(Qt::Horizontal), 0);
        // A frame that has no horizontal scroll bar also reports a maximum of 0, so the layout is
        // measured as well: content 500 px wide in a view of 480 px fails here.
        QVERIFY(browser()
                    .js("document.documentElement.scrollWidth <= "
                        "document.documentElement.clientWidth")
                    .toBool());
        QVERIFY(!browser().js("document.title").toString().isEmpty());
        // One link or button in the footer is enough; which one it is, the link test decides.
        QVERIFY(browser().exists(".footer a, .footer button"));
    }

    void namedFieldsArePresent_data() { pagesOfEveryRun(); }
    void namedFieldsArePresent() {
        QFETCH(QString, language);
        QFETCH(PageScenario, scenario);
        QFETCH(QString, page);
        CPageSetRun run(language, scenario);
        WZ_VERIFY_LOADED(browser(), run, page);
        for (const QString &entry : requiredFields(page, scenario)) {
            // An entry needs exactly these three parts, since they are read by index:
            // "WZForm/state/select" gives the form, the field name and the kind.
            const QStringList parts = entry.split('/');
            // The kind "input" matches an input of any type, hidden fields and radio buttons
            // included; "radio" narrows it to radio buttons.
            const QString element = parts[2] == "select"  ? QStringLiteral("select")
                                    : parts[2] == "radio" ? QStringLiteral("input[type=radio]")
                                                          : QStringLiteral("input");
            // The arguments go in as form, element, name, which is not the order of the entry.
            // "WZForm/state/select" becomes form[name="WZForm"] select[name="state"], so a field
            // outside its form does not count.
            const QString selector = QStringLiteral("form[name=\"%1\"] %2[name=\"%3\"]")
                                         .arg(parts[0], element, parts[1]);
            QVERIFY2(browser().exists(selector), qPrintable(entry));
        }
        // No form or element is named in this selector, so a field hidden from view or placed
        // outside the form still fails the check.
        for (const QString &name : absentFields(page, scenario))
            QVERIFY2(!browser().exists(QStringLiteral("[name=\"%1\"]").arg(name)),
                     qPrintable(name));
        // Each field name stands once in the form, so a handler's lookup by
        // name finds the field the customer sees.
        const QVariant duplicated = browser().js(
            "(function () { var f = document.forms.WZForm, seen = {}, twice = [], i, n;"
            " if (!f) return ''; for (i = 0; i < f.elements.length; i++) {"
            " n = f.elements[i].name; if (!n || f.elements[i].type == 'radio') continue;"
            " if (seen[n] && n != 'customertype') twice.push(n); seen[n] = true; }"
            " return twice.join(','); })()");
        // The script returns the repeated names, so a failure shows which they are. Controls
        // without a name are passed over, radio buttons because a group shares one name, and
        // customertype may repeat. A name found three times is listed twice, as "zip,zip". A page
        // without WZForm gives an empty string and passes.
        QCOMPARE(duplicated.toString(), QString());
    }

    void linksLeadWhereHandlersRoute_data() { pagesOfEveryRun(); }
    void linksLeadWhereHandlersRoute() {
        QFETCH(QString, language);
        QFETCH(PageScenario, scenario);
        QFETCH(QString, page);
        CPageSetRun run(language, scenario);
        // Set before the page loads. The & in the query matters: the link found on the page must
        // equal this text exactly, so an address cut at the & or escaped twice would be caught.
        run.data().setSurveyUrl("https://survey.morvane.com/pellomar?id=1&k=2");
        WZ_VERIFY_LOADED(browser(), run, page);
        const Routes routes = routesOf(page);
        // The href property gives the full address after resolving, not the text of the attribute.
        // A relative link thus arrives as a file address with its query, which the checks below
        // depend on.
        const QStringList hrefs =
            browser()
                .js("(function () { var out = [], a = document.getElementsByTagName('a'), i;"
                    " for (i = 0; i < a.length; i++) out.push(a[i].href); return out; })()")
                .toStringList();
        // The loop below would pass a page without links unless its routes name a target, so an
        // empty list is refused first.
        QVERIFY(!hrefs.isEmpty());
        const QString query = browser().js("location.search").toString();
        QStringList reached;
        for (const QString &href : hrefs) {
            // Web addresses are dealt with first and never enter the list of reached pages. They
            // are allowed on two pages, each with one fixed address: the registration site on the
            // contact page, the survey on the confirmed page.
            if (href.startsWith("http://") || href.startsWith("https://")) {
                const QString expected =
                    page == "WZContactMorvane.html"
                        ? QString::fromLatin1(BuildSettings::RegSiteUrl)
                        : QStringLiteral("https://survey.morvane.com/pellomar?id=1&k=2");
                QVERIFY2(page == "WZContactMorvane.html" || page == "WZRegConfirmed.html",
                         qPrintable(href));
                QCOMPARE(href, expected);
                continue;
            }
            const QUrl url(href);
            const QString name = url.fileName();
            // On the placeholder page the target name is all that is checked; its links are held
            // neither to being local nor to carrying the query on.
            if (page == "WZPlaceHolder.html") {
                QCOMPARE(name, QStringLiteral("WZQuit.html"));
                continue;
            }
            QVERIFY2(url.isLocalFile(), qPrintable(href));
            QVERIFY2(routes.pages.contains(name) || kReservedPages.contains(name),
                     qPrintable(href));
            // The next page finds the generated scripts too.
            QCOMPARE("?" + url.query(QUrl::FullyEncoded), query);
            reached << name;
        }
        // The loop above refuses links that lead too far, this one refuses missing ones.
        // WZUserInfo.html, for example, must link both WZConfirm.html and WZCountryPage.html.
        for (const QString &target : routes.pages)
            QVERIFY2(reached.contains(target), qPrintable(target));
        if (routes.online) {
            QVERIFY(browser().exists("button[data-action=online]"));
        }
    }

    // The post that starts the online registration: the form package's form,
    // with the page's product language, sent to the service's start address.
    void onlineButtonPostsTheFormPackage_data() {
        // The four pages below are those for which routesOf sets online. The lists are separate,
        // so a page that gains the online button has to be added in both places.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        for (const QString &language : CPageSetRun::languageFolders())
            for (const char *page :
                 {"WZRegVol.html", "WZConnect.html", "WZProcessingError.html", "WZTimeout.html"})
                QTest::addRow("%s/%s", qPrintable(language), page) << language << QString(page);
    }
    void onlineButtonPostsTheFormPackage() {
        QFETCH(QString, language);
        QFETCH(QString, page);
        CPageSetRun run(language, PageScenario::ProcessingError);
        WZ_VERIFY_LOADED(browser(), run, page);
        const QString eregUrl = run.data().getEregURL();
        QCOMPARE(browser().js("document.forms.eRegForm.action").toString(), eregUrl);
        QCOMPARE(browser().js("document.forms.eRegForm.method").toString(), QStringLiteral("post"));
        // The posted value is the full folder name, such as "de-DE", not the short code that the
        // lang attribute holds.
        QCOMPARE(browser().js("document.forms.eRegForm.elements.prodlang.value").toString(),
                 language);
        // requiredFields asks for a prodlang field in WZForm on this page alone. It is read
        // through the controller here, so both forms must carry the same language.
        if (page == "WZRegVol.html")
            QCOMPARE(browser().controller()->getValue("WZForm", "prodlang"), language);
        QVERIFY(browser().click("button[data-action=online]"));
        // The click is answered through the event loop, so the count is polled until it is 1 or
        // the time runs out. It also proves that loading the page left no entry in the list, and
        // first() below needs the entry to exist.
        QTRY_COMPARE(browser().page().navigations.size(), 1);
        QCOMPARE(browser().page().navigations.first().url, eregUrl);
        QCOMPARE(browser().page().navigations.first().method, QStringLiteral("form"));
    }

    // Both languages share one stylesheet, one script, one icon and one logo.
    void sharedFilesAreOne() {
        // canonicalFilePath follows symbolic links and returns an empty string for a file that
        // does not exist. The language folders must therefore lead to the very file in shared; a
        // copy with the same content fails. The check for an empty path keeps two missing files
        // from counting as equal.
        const QString root = CPageSetRun::sourceResourceRoot();
        for (const char *name : {"wizard.css", "wizard.js", "LTU.png", "logo.png"}) {
            const QString shared = QFileInfo(root + "/shared/" + QString(name)).canonicalFilePath();
            QVERIFY(!shared.isEmpty());
            for (const QString &language : CPageSetRun::languageFolders())
                QCOMPARE(QFileInfo(root + "/" + language + "/Webdepot/" + QString(name))
                             .canonicalFilePath(),
                         shared);
        }
        // Plain ES5 for the embedded browser: none of the later syntax.
        QFile script(root + "/shared/wizard.js");
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(script.readAll());
        // The pattern runs over the whole text, comments and strings included, so three dots or a
        // backtick in a comment of the script fail as well. The keywords need a word boundary
        // before and a blank after them, so a name like "outlet" does not match.
        const QRegularExpression later(R"((=>|`|\blet\s|\bconst\s|\bclass\s|\.\.\.))");
        QVERIFY2(!later.match(code).hasMatch(), qPrintable(later.match(code).captured(0)));
    }

    // The picture must be a square with transparent corners and a solid centre. One corner and the
    // middle point stand for the whole shape.
    void iconIsSharpAndSquare() {
        const QString root = CPageSetRun::sourceResourceRoot() + "/shared/";
        QVERIFY(QFile::exists(root + "LTU.svg"));
        const QImage icon(root + "LTU.png");
        QCOMPARE(icon.size(), QSize(256, 256));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(128, 128)), 255);
        // Shown small, the tile stays a tile: its edge is a clean step.
        const QImage small = icon.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Shrinking 256 px to 16 px averages blocks of 16 by 16. The pixel (8, 0) covers columns
        // 128 to 143 of the top 16 rows, so a transparent margin along the top would lower its
        // alpha below 255. The pixel (0, 8) tests the left edge in the same way.
        QCOMPARE(qAlpha(small.pixel(8, 0)), 255);
        QCOMPARE(qAlpha(small.pixel(0, 8)), 255);
    }

    // What every page draws stays light for the engine: the header logo is
    // the icon's picture at twice its 36 px (the 256 px icon itself would be
    // decoded and copied on every page), and the stylesheet has no SVG
    // image, which would start a document of its own.
    void pagesDrawLightImages() {
        // The root ends in "/shared/" here, so the paths below step back with "../" to reach the
        // language folders.
        const QString root = CPageSetRun::sourceResourceRoot() + "/shared/";
        const QImage icon(root + "LTU.png");
        const QImage logo(root + "logo.png");
        QCOMPARE(logo.size(), QSize(72, 72));
        QCOMPARE(qAlpha(logo.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(logo.pixel(36, 36)), 255);
        const QImage shrunk = icon.scaled(72, 72, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Shows that the logo is the icon's picture by one point left of the centre. Different
        // scaling methods may round differently, so the red values may lie up to 23 apart: 200
        // against 180 passes, 200 against 176 fails.
        QVERIFY(qAbs(qRed(logo.pixel(20, 36)) - qRed(shrunk.pixel(20, 36))) < 24);
        for (const QString &language : CPageSetRun::languageFolders()) {
            // The names come from the folder itself, not from CPageSetRun::pages(), so a page
            // added to the folder is checked without being listed anywhere.
            const QStringList pages =
                QDir(root + "../" + language + "/Webdepot").entryList({"*.html"});
            // A wrong path gives an empty list, and the loop below would then pass without opening
            // a file.
            QVERIFY2(pages.contains("WZRegVol.html"), qPrintable(language));
            for (const QString &page : pages) {
                QFile file(root + "../" + language + "/Webdepot/" + page);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray html = file.readAll();
                // The bytes are compared as written, so the order of the attributes and the quotes
                // are part of the rule: class first, then src.
                QVERIFY2(html.contains("<img class=\"logo\" src=\"logo.png\""),
                         qPrintable(language + "/" + page));
                QVERIFY2(!html.contains("LTU.png"), qPrintable(language + "/" + page));
            }
        }
        QFile style(root + "wizard.css");
        QVERIFY(style.open(QIODevice::ReadOnly));
        const QByteArray css = style.readAll();
        QVERIFY(css.contains("data:image/png;base64,"));
        // The word is refused anywhere in the stylesheet, even in a comment or a class name.
        QVERIFY(!css.contains("svg"));
    }

    // The customer's entries, decoded from the page-configuration script,
    // appear as the customer typed them and never as markup.
    void confirmationShowsTheEntriesAsText_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<PageScenario>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("recipient");
        for (const QString &language : CPageSetRun::languageFolders()) {
            // Each expected entry is "names=text", where the part before the sign is the
            // data-value attribute, which may list several fields. The address carries quotes, a
            // backslash, a tag, an ampersand and a line break, characters that could break either
            // the generated script or the markup. The two texts chosen by language are list
            // labels, so those follow the page's language, while typed text stays the same.
            QTest::addRow("%s/us", qPrintable(language))
                << language << PageScenario::UsIndividual
                << QStringList{"sallong fname lname=" +
                                   QString(language == "de-DE" ? "Frau" : "Ms.") +
                                   QString::fromUtf8(" Jane O'Neil-Çelik"),
                               "add1 add2 add3=12 \"Harbor\" Rd \\ Unit <b>4</b> & Co\nSuite 5 & 6",
                               "city=Portland",
                               "statelong=Oregon",
                               "zip=97209",
                               "email=jane.oneil@example.com",
                               "phone=503-5550123x12",
                               "appusagelong=" + QString(language == "de-DE" ? "Medien und Design"
                                                                             : "Media and design")}
                << "register.us@morvane.com";
            QTest::addRow("%s/jp", qPrintable(language))
                << language << PageScenario::JapaneseBusiness
                << QStringList{QString::fromUtf8("comp=山田精機株式会社"),
                               QString::fromUtf8("compkat=ヤマダセイキ"),
                               QString::fromUtf8("dept=設計部"),
                               "custid=C-1001",
                               QString::fromUtf8("fname=山田 太郎"),
                               QString::fromUtf8("lname=ヤマダ タロウ"),
                               "zip=100-0005",
                               QString::fromUtf8("add1 add2 add3=丸の内\n1-2-3\n丸の内ビル 5階"),
                               "fax=03-5555-0199"}
                << "register.jp@morvane.com";
        }
    }
    void confirmationShowsTheEntriesAsText() {
        QFETCH(QString, language);
        QFETCH(PageScenario, scenario);
        QFETCH(QStringList, expected);
        QFETCH(QString, recipient);
        CPageSetRun run(language, scenario);
        WZ_VERIFY_LOADED(browser(), run, "WZConfirm.html");
        for (const QString &entry : expected) {
            const QString names = entry.section('=', 0, 0);
            // Taken from the first "=" to the end, so an expected text may itself contain that
            // sign.
            const QString text = entry.section('=', 1);
            QCOMPARE(browser().text(QStringLiteral(".summary [data-value=\"%1\"]").arg(names)),
                     text);
        }
        // Had the tag in the address been taken as markup, a b element would stand in the summary.
        QVERIFY(!browser().exists(".summary b"));
        // innerHTML writes the < of a text node as &lt;, so the escaped tag proves that the
        // address is text. The comparison with the scenario makes the test expect it for the
        // customer in the United States and its absence for the Japanese one, whose entries have
        // no tag.
        QVERIFY(browser()
                    .js("document.querySelector('.summary').innerHTML")
                    .toString()
                    .contains("&lt;b&gt;4&lt;/b&gt;") == (scenario == PageScenario::UsIndividual));
        // The address stands twice, in the field that the handler reads and in the text that the
        // customer sees, and the two must agree.
        QCOMPARE(browser().controller()->getValue("WZForm", "formEmailData"), recipient);
        QCOMPARE(browser().text("#mail-recipient"), recipient);
    }

    // A failed connection is headed as one, and the service's message of an
    // earlier error is not shown beside its number.
    void processingErrorTellsTheFault_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<PageScenario>("scenario");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("message");
        const auto service = PageScenario::ProcessingError;
        const auto connection = PageScenario::ConnectionError;
        // The rows go in pairs: the service error expects a message beside the number, the
        // connection error expects none.
        QTest::newRow("en-US service")
            << "en-US" << service << "The registration service reported a problem."
            << "800c0005.2" << true;
        QTest::newRow("en-US connection")
            << "en-US" << connection << "The connection to the registration service failed."
            << "800c000e" << false;
        QTest::newRow("de-DE service")
            << "de-DE" << service << "Der Registrierungsdienst hat ein Problem gemeldet."
            << "800c0005.2" << true;
        QTest::newRow("de-DE connection")
            << "de-DE" << connection
            << "Die Verbindung zum Registrierungsdienst ist fehlgeschlagen."
            << "800c000e" << false;
    }
    void processingErrorTellsTheFault() {
        QFETCH(QString, language);
        QFETCH(PageScenario, scenario);
        QFETCH(QString, heading);
        QFETCH(QString, number);
        QFETCH(bool, message);
        CPageSetRun run(language, scenario);
        WZ_VERIFY_LOADED(browser(), run, "WZProcessingError.html");
        // Exactly one heading may exist in the page, so showing both and hiding one by style would
        // fail.
        QCOMPARE(browser().js("document.querySelectorAll('.notice strong').length").toInt(), 1);
        QCOMPARE(browser().text(".notice strong"), heading);
        QCOMPARE(browser().text("[data-value=wzerrnum]"), number);
        QCOMPARE(browser().exists("[data-value=errormsg]"), message);
        // The expected message is the same English text in both languages, because it comes from
        // the service and not from the page. Its line break, the quotes and the & must arrive
        // unchanged.
        if (message)
            QCOMPARE(browser().text("[data-value=errormsg]"),
                     QStringLiteral("The service is closed for maintenance.\r\n"
                                    "Please try again after 10:00 <UTC> & \"later\"."));
        // "<UTC>" in the message would turn into an element of that name if it were inserted as
        // markup.
        QVERIFY(!browser().exists(".notice utc"));
    }

    void placeHolderShowsTheReservedPage_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("target");
        QTest::newRow("quit") << "WZQuit.html"
                              << "Registration finished"
                              << "WZQuit.html";
        QTest::newRow("failure") << "WZFailure.html"
                                 << "Registration stopped"
                                 << "WZFailure.html";
        // The reserved name is accepted in lower case too, and the link keeps the spelling that
        // was passed in.
        QTest::newRow("cancel") << "wzcancelwithoutasking.html"
                                << "Registration cancelled"
                                << "wzcancelwithoutasking.html";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "Pellomar registration"
                                << "";
        // The file name alone would be a reserved page, but a full web address is still refused:
        // the page falls back to its general heading and offers no link, as it does for a script
        // address or an empty query.
        QTest::newRow("web") << "http://example.com/WZQuit.html"
                             << "Pellomar registration"
                             << "";
        QTest::newRow("none") << ""
                              << "Pellomar registration"
                              << "";
    }
    void placeHolderShowsTheReservedPage() {
        QFETCH(QString, query);
        QFETCH(QString, heading);
        QFETCH(QString, target);
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        // This load bypasses the macro of the other tests, because the address comes from
        // placeHolderUrl, so the messages are compared explicitly on the next line.
        QVERIFY(browser().load(run.placeHolderUrl(query)));
        QCOMPARE(browser().page().messages, QStringList());
        QCOMPARE(browser().text("h1"), heading);
        if (target.isEmpty()) {
            // An empty target means that the link element must be missing altogether, not merely
            // have an empty address.
            QVERIFY(!browser().exists("#reserved-link"));
        } else {
            QCOMPARE(QUrl(browser().js("document.getElementById('reserved-link').href").toString())
                         .fileName(),
                     target);
        }
    }
};

// Supplies main with the application object that the browser needs. The class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestPageSet)
#include "tst_pageset.moc"
