// What the pages do with the handlers in real QtWebKit: the country page's
// contact fields follow the country, "customertype" answers both the select
// setter and the radio-group reader, every list selects exactly the value
// asked for, the address fields follow the country, the handlers' values stay,
// the confirmation page follows the mail hand-off, and the keyboard reaches
// every control.

#include "PageSetBrowser.h"
#include "PageSetRun.h"

#include "BuildSettings.h"

#include <QWebFrame>
#include <QtTest>

namespace {

// The order is part of the contract: tests pick entries of CountryReading::contact by position,
// namely 1 for formEmailData, 3 for formMailData, 6 for formStPrRegData and 7 for
// formHasZipPostalField. A field inserted in the middle shifts those numbers, so add new ones at
// the end.
const QStringList kContactFields = {"formWebData",     "formEmailData",        "formFaxData",
                                    "formMailData",    "formMailDataRegister", "formCallData",
                                    "formStPrRegData", "formHasZipPostalField"};

// What the country handler reads when the customer goes on.
struct CountryReading {
    // Holds one value per entry of kContactFields, in the same order. It stays empty when the
    // click never asks for WZUserInfo.html, which is why the tests read it with value(n): that
    // gives an empty string instead of running past the end.
    QStringList contact;
    QString country;
    QString customerType;
};

} // namespace

// The test functions share one browser and each makes its own CPageSetRun and loads its page
// afresh, so a test must not count on a form left by an earlier one. What does outlast a test is
// the browser's state, above all the page's decider, so a test that sets one clears it again.
class TestPageBehaviour : public QObject {
    Q_OBJECT

private:
    // Made in initTestCase and deleted in cleanupTestCase. browser() dereferences it unchecked, so
    // it may be used just between those two calls, which includes the test functions and their
    // _data functions.
    CPageSetBrowser *mBrowser = nullptr;
    CPageSetBrowser &browser() { return *mBrowser; }

    // Clicks "Next" on the country page and reads the form as the handler
    // does before the navigation goes on.
    CountryReading leaveCountryPage() {
        // Captured by reference in the decider below, which runs while the click is handled. The
        // decider therefore has to be removed before this function returns, or a later navigation
        // would write to a dead local.
        CountryReading reading;
        auto controller = browser().controller();
        browser().page().decider = [&](const CRecordingWebPage::Navigation &n) {
            // Comparing the file name alone ignores the folder and any query after the name. Other
            // navigations fall through and leave the reading as it is.
            if (QUrl(n.url).fileName() == QLatin1String("WZUserInfo.html")) {
                for (const QString &field : kContactFields)
                    reading.contact << controller->getValue("WZForm", field);
                QString text;
                int index = -1;
                // The value is what the function returns; the text and index are outputs that the
                // call needs but this reading drops.
                reading.country = controller->getSelect("WZForm", "country", &text, &index);
                // Lower case makes the result comparable with the "i" and "c" that the tests
                // expect, however the page spells the radio value.
                reading.customerType = controller->getChecked("WZForm", "customertype").toLower();
            }
            // Turns down every navigation, the awaited one included, so the country page stays
            // loaded. That is what lets a test call leaveCountryPage twice in a row or look at the
            // form afterwards.
            return false;
        };
        // The reading has to be complete when click returns, because the decider is taken away on
        // the next line. If the click leads nowhere, the caller gets empty strings and its
        // comparison fails.
        browser().click("#next");
        browser().page().decider = nullptr;
        return reading;
    }

    // Acts as the customer does: assigning to a select from script raises no change event, so one
    // is dispatched by hand, and it bubbles so that a listener higher up hears it too. The code is
    // pasted into a quoted script string and must contain no quote or backslash.
    void chooseCountry(const QString &code) {
        browser().js(QStringLiteral("(function () { var s = document.forms.WZForm.elements.country;"
                                    " s.value = '%1'; var e = document.createEvent('HTMLEvents');"
                                    " e.initEvent('change', true, false); s.dispatchEvent(e); })()")
                         .arg(code));
    }

private slots:
    void initTestCase() { mBrowser = new CPageSetBrowser; }
    void cleanupTestCase() { delete mBrowser; }

    void contactFieldsFollowTheCountry_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("expected"); // field=value, or field~part
        // Taken from the build settings rather than written out, so the row follows the build that
        // is being tested.
        const QString site = QString::fromLatin1(BuildSettings::RegSiteUrl);
        QTest::newRow("en/US")
            << "en-US"
            << "US"
            << QStringList{"formWebData=" + site,          "formEmailData=register.us@morvane.com",
                           "formCallData=+1 503 555 0142", "formMailData~Portland, OR 97209<br>USA",
                           "formMailDataRegister=",        "formStPrRegData=State:",
                           "formHasZipPostalField=true"};
        // Rows need not name every field, since just the listed entries are checked. This one
        // pairs with en/US to show that the language changes the caption (State: becomes
        // Bundesstaat:) while the country alone settles the e-mail address.
        QTest::newRow("de/US") << "de-DE"
                               << "US"
                               << QStringList{"formStPrRegData=Bundesstaat:",
                                              "formEmailData=register.us@morvane.com"};
        QTest::newRow("en/DE") << "en-US"
                               << "DE"
                               << QStringList{"formEmailData=register.eu@morvane.com",
                                              "formFaxData=+49 40 66969 199",
                                              "formMailData~20457 Hamburg<br>Germany",
                                              "formStPrRegData=", "formHasZipPostalField=true"};
        QTest::newRow("de/DE") << "de-DE"
                               << "DE" << QStringList{"formMailData~20457 Hamburg<br>Deutschland"};
        // The two postal addresses can differ: the contact address is in London while the one for
        // registration is in Hamburg. In the en/US row the second one is empty.
        QTest::newRow("en/GB") << "en-US"
                               << "GB"
                               << QStringList{"formMailData~London W1T 4BJ",
                                              "formMailDataRegister~20457 Hamburg",
                                              "formCallData=+44 20 7946 0142"};
        // The one row here that expects no postal code.
        QTest::newRow("en/HK") << "en-US"
                               << "HK"
                               << QStringList{"formEmailData=register.apac@morvane.com",
                                              "formHasZipPostalField=false"};
        QTest::newRow("de/CA") << "de-DE"
                               << "CA" << QStringList{"formStPrRegData=Provinz oder Territorium:"};
        QTest::newRow("en/JP") << "en-US"
                               << "JP"
                               << QStringList{"formEmailData=register.jp@morvane.com",
                                              "formStPrRegData=Prefecture:"};
        // "select" is the list's value for no country chosen. The contact fields are then empty,
        // yet the postal code flag stays "true".
        QTest::newRow("en/none") << "en-US"
                                 << "select"
                                 << QStringList{"formEmailData=", "formWebData=",
                                                "formStPrRegData=", "formHasZipPostalField=true"};
    }
    void contactFieldsFollowTheCountry() {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QStringList, expected);
        // The page starts on another country; the customer changes it.
        CPageSetRun run(language, country == "JP" ? PageScenario::UsIndividual
                                                  : PageScenario::JapaneseBusiness);
        WZ_VERIFY_LOADED(browser(), run, "WZCountryPage.html");
        auto controller = browser().controller();
        const QString before = controller->getValue("WZForm", "formEmailData");
        chooseCountry(country);
        for (const QString &entry : expected) {
            // An entry with "=" asks for the exact value, even if the value contains "~"; one with
            // "~" and no "=" asks for a part. "formMailData~London W1T 4BJ" thus passes when the
            // address merely contains that text.
            const bool part = entry.contains('~') && !entry.contains('=');
            const QString field = entry.section(part ? '~' : '=', 0, 0);
            // Takes everything after the first separator, so a value may itself contain further
            // "=" signs. "formStPrRegData=" gives an empty value and so demands that the field be
            // empty.
            const QString value = entry.section(part ? '~' : '=', 1);
            const QString actual = controller->getValue("WZForm", field);
            if (part)
                QVERIFY2(actual.contains(value), qPrintable(field + ": " + actual));
            else
                QCOMPARE(actual, value);
        }
        QVERIFY(controller->getValue("WZForm", "formEmailData") != before);
        // The panel the customer reads says the same.
        QCOMPARE(browser().text("#contact-email"), controller->getValue("WZForm", "formEmailData"));
    }

    // The handler selects the stored country after the page has loaded, which
    // raises no change event: what it reads on leaving still belongs to that country.
    void contactFieldsFollowTheHandlersCountry() {
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        WZ_VERIFY_LOADED(browser(), run, "WZCountryPage.html");
        // Goes through the handler's setter and not chooseCountry, because the point is the
        // missing change event. The page has to bring the contact fields up to date by the time
        // they are read on leaving.
        browser().controller()->setSelect("WZForm", "country", "GB");
        const CountryReading reading = leaveCountryPage();
        QCOMPARE(reading.country, QStringLiteral("GB"));
        // Position 1 is formEmailData and position 3, below, is formMailData. Both must belong to
        // GB and no longer to the US customer the page was loaded for.
        QCOMPARE(reading.contact.value(1), QStringLiteral("register.eu@morvane.com"));
        QVERIFY(reading.contact.value(3).contains("London"));
    }

    void customerTypeServesBothAccessors_data() {
        QTest::addColumn<QString>("stored");
        // In these rows "1" goes with the reading "i" and "0" with "c": the setter speaks in
        // select values, the reader in radio values, and the page has to translate between them.
        QTest::addColumn<QString>("handlerSets");    // through the select setter; "" for nothing
        QTest::addColumn<QString>("customerClicks"); // radio value; "" for nothing
        QTest::addColumn<QString>("read");
        QTest::newRow("individual") << "i"
                                    << "1"
                                    << ""
                                    << "i";
        QTest::newRow("business") << "c"
                                  << "0"
                                  << ""
                                  << "c";
        QTest::newRow("capital I is business") << "I"
                                               << "0"
                                               << ""
                                               << "c";
        QTest::newRow("empty is business") << ""
                                           << "0"
                                           << ""
                                           << "c";
        // The stored type says business and the setter says individual; the setter comes after the
        // load, so "i" is read.
        QTest::newRow("setter wins over the stored type") << "c"
                                                          << "1"
                                                          << ""
                                                          << "i";
        // The last action counts: the setter picks individual, the customer then clicks the "c"
        // button, and "c" is read.
        QTest::newRow("customer changes after the setter") << "i"
                                                           << "1"
                                                           << "c"
                                                           << "c";
        QTest::newRow("customer picks individual") << "c"
                                                   << "0"
                                                   << "i"
                                                   << "i";
    }
    void customerTypeServesBothAccessors() {
        QFETCH(QString, stored);
        QFETCH(QString, handlerSets);
        QFETCH(QString, customerClicks);
        QFETCH(QString, read);
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        // Set before the load, so that the page starts from this type before the setter below is
        // applied to it.
        run.data().setCustomerType(stored);
        WZ_VERIFY_LOADED(browser(), run, "WZCountryPage.html");
        auto controller = browser().controller();
        controller->setSelect("WZForm", "customertype", handlerSets);
        QString text;
        int index = -1;
        // Read back before any click, since this compares with what the setter was given. Once the
        // customer clicks, the radio buttons decide and are checked through leaveCountryPage
        // instead.
        QCOMPARE(controller->getSelect("WZForm", "customertype", &text, &index), handlerSets);
        if (!customerClicks.isEmpty())
            QVERIFY(browser().click(
                QStringLiteral("input[name=customertype][value=%1]").arg(customerClicks)));
        QCOMPARE(leaveCountryPage().customerType, read);
        // Refused (no country, say) and tried again: the reader still finds the buttons.
        QCOMPARE(leaveCountryPage().customerType, read);
        // Asks the document itself, without the controller, to show that both attempts to leave
        // have kept the right button checked on the page.
        QCOMPARE(browser()
                     .js("document.querySelector('input[name=customertype]:checked').value")
                     .toString(),
                 read);
    }

    // The setters' rule is a substring test, so a value that ends another
    // value would select the wrong option; each list is free of that.
    void listsSelectExactlyTheValueAsked_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("select");
        // Each language folder gets eight rows: one for each of the four lists that are tested
        // with the US alone, and four for the state list, whose entries depend on the country.
        for (const QString &language : CPageSetRun::languageFolders()) {
            const QByteArray l = language.toLatin1();
            QTest::addRow("%s/noshow", l.data()) << language << "WZRegVol.html"
                                                 << "US"
                                                 << "noshow";
            QTest::addRow("%s/country", l.data()) << language << "WZCountryPage.html"
                                                  << "US"
                                                  << "country";
            QTest::addRow("%s/sal", l.data()) << language << "WZUserInfo.html"
                                              << "US"
                                              << "sal";
            QTest::addRow("%s/appusage", l.data()) << language << "WZUserInfo.html"
                                                   << "US"
                                                   << "appusage";
            // The state list is tested for these four countries. A country without such a list
            // would fail here, because the script looks up the select by name and reads its
            // options.
            for (const char *country : {"US", "CA", "AU", "JP"})
                QTest::addRow("%s/state/%s", l.data(), country)
                    << language << "WZUserInfo.html" << country << "state";
        }
    }
    void listsSelectExactlyTheValueAsked() {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, country);
        QFETCH(QString, select);
        CPageSetRun run(language, PageScenario::UsIndividual);
        // Has to come before the load, as the state list on the page belongs to the country in the
        // data.
        run.data().setCountry(country);
        WZ_VERIFY_LOADED(browser(), run, page);
        // Collects the option values from the page itself, in list order, so a new entry in a list
        // is tested without touching this code. The script array arrives as a list of variants and
        // becomes a QStringList.
        const QStringList values =
            browser()
                .js(QStringLiteral(
                        "(function () { var o = document.forms.WZForm.elements['%1'].options,"
                        " v = [], i; for (i = 0; i < o.length; i++) v.push(o[i].value);"
                        " return v; })()")
                        .arg(select))
                .toStringList();
        // With a single option any request would seem to select correctly. This also fails when
        // the script finds no list, since the result is then empty.
        QVERIFY(values.size() >= 2);
        auto controller = browser().controller();
        for (const QString &value : values) {
            controller->setSelect("WZForm", select, value);
            QString text;
            int index = -1;
            // Comparing the value catches a neighbour chosen by the substring rule: if a list held
            // both "B" and "AB", asking for "B" could land on "AB" and the value read back would
            // differ.
            QCOMPARE(controller->getSelect("WZForm", select, &text, &index), value);
            QVERIFY(!text.isEmpty());
        }
        // Nothing stored: the list shows its first entry, never an empty choice.
        controller->setSelect("WZForm", select, QString());
        QString text;
        int index = -1;
        // The loop ended on the last of at least two entries, so index 0 shows that the null
        // string really moved the choice back and did not just leave it alone.
        QCOMPARE(controller->getSelect("WZForm", select, &text, &index), values.first());
        QCOMPARE(index, 0);
    }

    // The customer-information page shows a state list captioned as the
    // country page says, and a postal code where the country page says so.
    void addressFieldsFollowTheCountry_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        // The page is loaded directly below, so its scripts are written by hand first and are in
        // place when it asks for them.
        run.writeScripts();
        // A browser of its own, used to ask the country page for its codes while the rows are
        // built; the shared one is left alone. A check that fails in this function returns before
        // any row is added.
        CPageSetBrowser codes;
        QVERIFY(codes.load(run.pageUrl("WZCountryPage.html")));
        const QStringList countries = codes.js("WZ.countryCodes()").toStringList();
        // Fixes the number of rows at 39 per language and notices a code lost or added by
        // accident. Change it together with the page's country list.
        QCOMPARE(countries.size(), 39);
        for (const QString &language : CPageSetRun::languageFolders())
            for (const QString &country : countries)
                QTest::addRow("%s/%s", qPrintable(language), qPrintable(country))
                    << language << country;
    }
    // Compares two pages: it reads caption and postal code flag from the country page, then loads
    // the customer-information page for the same country and checks that its fields agree. No
    // expected values are listed, so the pages are tested against each other.
    void addressFieldsFollowTheCountry() {
        QFETCH(QString, language);
        QFETCH(QString, country);
        CPageSetRun run(language, PageScenario::UsIndividual);
        WZ_VERIFY_LOADED(browser(), run, "WZCountryPage.html");
        chooseCountry(country);
        const CountryReading reading = leaveCountryPage();
        QCOMPARE(reading.country, country);
        // Position 6 is formStPrRegData, the caption of the state list, and position 7 is
        // formHasZipPostalField, which holds the text "true" or "false" and not a boolean.
        const QString caption = reading.contact.value(6);
        const bool hasZip = reading.contact.value(7) == "true";

        // Leaving the country page only read the form, so the run's data still holds the
        // scenario's country. Both values are set here, as the second page is loaded from this
        // data.
        run.data().setCountry(country);
        run.data().setCustomerType("c");
        WZ_VERIFY_LOADED(browser(), run, "WZUserInfo.html");
        const bool hasStates = browser().exists("select[name=state]");
        // An empty caption means no state list. For JP the caption is "Prefecture:" and the list
        // must exist; for DE it is empty and the list must be missing.
        QCOMPARE(hasStates, !caption.isEmpty());
        QCOMPARE(browser().exists("input[name=zip]"), hasZip);
        if (hasStates) {
            QVERIFY(hasZip);
            // The country page's caption includes the colon and this page's element does not:
            // "State" plus ":" has to equal "State:".
            QCOMPARE(browser().text(".state-caption") + ":", caption);
            // More than five options, so a list that shows just a placeholder or a few stray
            // entries does not pass.
            QVERIFY(browser().js("document.forms.WZForm.elements.state.options.length").toInt() >
                    5);
        }
        // The second name field and compkat belong to Japan alone, so each must be present there
        // and absent for the other countries. The comp field is expected everywhere, given the
        // business type set above.
        const bool japan = country == "JP";
        QCOMPARE(browser().exists("input[name=fname1]"), japan);
        QCOMPARE(browser().exists("input[name=compkat]"), japan);
        QVERIFY(browser().exists("input[name=comp]"));
    }

    // The handler fills the form after the load; nothing on the page writes
    // over it later, and the fields it leaves alone start from the saved data.
    void handlerValuesStay_data() {
        QTest::addColumn<PageScenario>("scenario");
        QTest::newRow("us") << PageScenario::UsIndividual;
        QTest::newRow("jp") << PageScenario::JapaneseBusiness;
    }
    void handlerValuesStay() {
        QFETCH(PageScenario, scenario);
        CPageSetRun run("en-US", scenario);
        WZ_VERIFY_LOADED(browser(), run, "WZUserInfo.html");
        auto controller = browser().controller();
        run.fillLikeHandler("WZUserInfo.html", *controller);
        // Gives timers and late scripts on the page time to run. Without this wait, a script that
        // overwrites the handler's values a moment after the load would go unnoticed.
        QTest::qWait(300);
        const CInternalData &d = run.data();
        QCOMPARE(controller->getValue("WZForm", "add1"), d.getAdd1());
        QCOMPARE(controller->getValue("WZForm", "city"), d.getCity());
        QCOMPARE(controller->getValue("WZForm", "email"), d.getEmail());
        QString text;
        int index = -1;
        QCOMPARE(controller->getSelect("WZForm", "state", &text, &index), d.getState());
        QCOMPARE(controller->getSelect("WZForm", "appusage", &text, &index), d.getAppUsage());
        QCOMPARE(controller->getValue("WZForm", "dept"), d.getDept());
        // The answer to the news question given earlier, or no button at all.
        QCOMPARE(controller->getChecked("WZForm", "mq1"),
                 scenario == PageScenario::JapaneseBusiness ? QStringLiteral("0") : QString());
        // The fname1 and compkat fields exist just for a Japanese customer, so they are read in
        // this branch alone; for the US customer the sal list is checked instead.
        if (scenario == PageScenario::JapaneseBusiness) {
            QCOMPARE(controller->getValue("WZForm", "fname"), QString::fromUtf8("山田"));
            QCOMPARE(controller->getValue("WZForm", "fname1"), QString::fromUtf8("太郎"));
            QCOMPARE(controller->getValue("WZForm", "compkat"), d.getCompKat());
        } else {
            QCOMPARE(controller->getSelect("WZForm", "sal", &text, &index), d.getSal());
        }
    }

    // "0" is the yes and "1" the no, as the handler reads them; no button is
    // chosen before the customer chooses, and the host's no-marketing flag
    // leaves the question out.
    void newsQuestion_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("leftOut");
        QTest::addColumn<QString>("expected"); // value=label of each button, then the checked one
        QTest::newRow("en-US") << "en-US" << false << "0=Yes, please|1=No, thank you|checked:";
        QTest::newRow("de-DE") << "de-DE" << false << "0=Ja, gern|1=Nein, danke|checked:";
        QTest::newRow("en-US, left out") << "en-US" << true << "checked:";
        QTest::newRow("de-DE, left out") << "de-DE" << true << "checked:";
    }
    void newsQuestion() {
        QFETCH(QString, language);
        QFETCH(bool, leftOut);
        QFETCH(QString, expected);
        CPageSetRun run(language, PageScenario::UsIndividual);
        run.context().setNoMarketingQuestion(leftOut);
        WZ_VERIFY_LOADED(browser(), run, "WZUserInfo.html");
        // Writes the question as one string so that values, labels, order and choice are compared
        // at once. The label is the trimmed text of the element around each button. With the
        // question left out there are no buttons, and just "checked:" remains.
        QCOMPARE(browser()
                     .js("(function () {"
                         "  var r = document.querySelectorAll('input[name=mq1]'), o = [], c = '';"
                         "  for (var i = 0; i < r.length; i++) {"
                         "    o.push(r[i].value + '=' + r[i].parentNode.textContent.trim());"
                         "    if (r[i].checked) c = r[i].value;"
                         "  }"
                         "  o.push('checked:' + c);"
                         "  return o.join('|');"
                         "})()")
                     .toString(),
                 expected);
    }

    // A Japanese customer's fields draw a full-width digit about twice as
    // wide as its ASCII twin, so "１００-０００５" does not look like the
    // example "100-0005" that the check wants.
    void japaneseFieldsDrawFullWidthWide_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en-US") << "en-US";
        QTest::newRow("de-DE") << "de-DE";
    }
    void japaneseFieldsDrawFullWidthWide() {
        QFETCH(QString, language);
        CPageSetRun run(language, PageScenario::JapaneseBusiness);
        WZ_VERIFY_LOADED(browser(), run, "WZUserInfo.html");
        // Measures ten ASCII zeros and ten full-width ones in a temporary span, because an input's
        // own width does not follow its text. The span copies the field's font and lang, as both
        // can affect which font draws the digits. If ten ASCII zeros take 80 pixels, the
        // full-width ones need at least 144 to count as wide.
        const QString widths =
            browser()
                .js("(function () {"
                    "  var out = [], names = ['zip', 'city', 'add1', 'comp'], i;"
                    "  for (i = 0; i < names.length; i++) {"
                    "    var field = document.forms.WZForm.elements[names[i]],"
                    "        style = getComputedStyle(field), span = "
                    "document.createElement('span');"
                    "    span.style.fontFamily = style.fontFamily;"
                    "    span.style.fontSize = style.fontSize;"
                    "    span.setAttribute('lang', field.getAttribute('lang') || '');"
                    "    document.body.appendChild(span);"
                    "    span.textContent = '0000000000';"
                    "    var narrow = span.offsetWidth;"
                    "    span.textContent = '\uff10\uff10\uff10\uff10\uff10\uff10\uff10\uff10"
                    "\uff10\uff10';"
                    "    out.push(names[i] + ' ' + (span.offsetWidth >= 1.8 * narrow ? 'wide' :"
                    "             'narrow ' + span.offsetWidth + '/' + narrow));"
                    "    document.body.removeChild(span);"
                    "  }"
                    "  return out.join(', ');"
                    "})()")
                .toString();
        // A field that fails names its measurements, such as "zip narrow 84/80", so the message
        // shows how far off the font is.
        QCOMPARE(widths, QStringLiteral("zip wide, city wide, add1 wide, comp wide"));
    }

    void mailNoticeFollowsTheStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("sent") << 1 << "1";
        QTest::newRow("failed") << 2 << "2";
    }
    void mailNoticeFollowsTheStatus() {
        QFETCH(int, status);
        QFETCH(QString, shown);
        for (const QString &language : CPageSetRun::languageFolders()) {
            CPageSetRun run(language, PageScenario::UsIndividual);
            run.data().setEmailStatus(status);
            WZ_VERIFY_LOADED(browser(), run, "WZConfirm.html");
            // An element that is not displayed has an offsetHeight of 0, so the result lists just
            // the notices the customer can see. Two at once would give "1,2" and match no row.
            QCOMPARE(browser()
                         .js("(function () { var n = document.querySelectorAll('[data-mail]'), v = "
                             "[], i;"
                             " for (i = 0; i < n.length; i++) if (n[i].offsetHeight > 0)"
                             " v.push(n[i].getAttribute('data-mail')); return v.join(); })()")
                         .toString(),
                     shown);
        }
    }

    // The mail hand-off keeps the page: the handler rewrites the script, and
    // the page shows the new status without a reload.
    void mailNoticeFollowsTheHandOff() {
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        WZ_VERIFY_LOADED(browser(), run, "WZConfirm.html");
        int handOffs = 0;
        // Plays the handler's part during the click: it stores the new status, rewrites the script
        // file and then turns the navigation down, so the page stays. The status must be set
        // before the file is written, or the file would carry the old one.
        browser().page().decider = [&](const CRecordingWebPage::Navigation &n) {
            if (QUrl(n.url).fileName() == QLatin1String("WZSendEmail.html")) {
                ++handOffs;
                run.data().setEmailStatus(1);
                run.context().createVarInputFile();
            }
            return false;
        };
        QVERIFY(browser().click("#send-mail"));
        // The decider refers to this function's run and handOffs, so it must not outlive them.
        browser().page().decider = nullptr;
        QCOMPARE(handOffs, 1);
        // The page picks up the rewritten script in its own time, so the check is repeated until
        // the notice appears or the time runs out.
        QTRY_VERIFY(
            browser().js("document.querySelector('[data-mail=\"1\"]').offsetHeight > 0").toBool());
        QCOMPARE(browser().page().messages, QStringList());
    }

    // Tab walks the page's controls in reading order; Enter follows the
    // focused link or presses the focused button.
    void keyboardReachesEveryControl_data() {
        // The selectors in inOrder and enterOn are compared as plain text with focusedDescription,
        // so they must be spelled exactly as that function spells them. Controls may be left out
        // of inOrder, but those listed must be in reading order.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QString>("enterOn");
        QTest::addColumn<QString>("enterLeadsTo");
        QTest::newRow("country") << "WZCountryPage.html"
                                 << QStringList{"select[name=country]", "input[name=customertype]",
                                                "a[href=WZcancel.html]", "a[href=WZRegVol.html]",
                                                "a[href=WZUserInfo.html]"}
                                 << "a[href=WZUserInfo.html]"
                                 << "WZUserInfo.html";
        QTest::newRow("start") << "WZRegVol.html"
                               << QStringList{"button[action=online]", "select[name=noshow]",
                                              "a[href=WZCountryPage.html]", "a[href=WZBack.html]"}
                               << "button[action=online]"
                               << "beginPellomar.action";
        QTest::newRow("confirm") << "WZConfirm.html"
                                 << QStringList{"a[href=WZSendEmail.html]", "a[href=WZcancel.html]",
                                                "a[href=WZPrint.html]", "a[href=WZUserInfo.html]",
                                                "a[href=WZContactMorvane.html]"}
                                 << "a[href=WZContactMorvane.html]"
                                 << "WZContactMorvane.html";
    }
    void keyboardReachesEveryControl() {
        QFETCH(QString, page);
        QFETCH(QStringList, inOrder);
        QFETCH(QString, enterOn);
        QFETCH(QString, enterLeadsTo);
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        WZ_VERIFY_LOADED(browser(), run, page);
        // Keys reach a control only when the view has the focus, so the window is shown and
        // exposed before the focus is set.
        browser().view().show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser().view()));
        browser().view().setFocus();
        // Drops any focus the page has taken on loading, so that no control is skipped because the
        // walk began beyond it.
        browser().js("document.activeElement && document.activeElement.blur()");
        QStringList visited;
        // Stops once the last expected control has been reached. The limit of 40 ends the walk if
        // the focus is trapped somewhere.
        for (int i = 0; i < 40 && !visited.contains(inOrder.last()); ++i) {
            browser().pressKey(Qt::Key_Tab, QStringLiteral("\t"));
            visited << browser().focusedDescription();
        }
        int last = -1;
        for (const QString &control : inOrder) {
            // Searches only behind the previous match, so other stops may lie in between but the
            // order must hold. With matches at 1 and then 3 the test goes on; a control that comes
            // too early or is missing gives -1, which is never greater than last, not even at the
            // start.
            const int at = visited.indexOf(control, last + 1);
            QVERIFY2(at > last,
                     qPrintable(control + " not reached in order: " + visited.join(' ')));
            last = at;
        }
        // Tabs on from where the walk ended. For the country page that is already the wanted link
        // and the loop does nothing; for the start page the button is the first control, so the
        // focus has to come round again from the last one.
        for (int i = 0; i < 40 && browser().focusedDescription() != enterOn; ++i)
            browser().pressKey(Qt::Key_Tab, QStringLiteral("\t"));
        QCOMPARE(browser().focusedDescription(), enterOn);
        // Forgets the navigations recorded so far, the page's own load among them, so that the
        // first one found below was caused by Enter.
        browser().page().navigations.clear();
        browser().pressKey(Qt::Key_Return, QStringLiteral("\r"));
        QTRY_VERIFY(!browser().page().navigations.isEmpty());
        QVERIFY2(browser().page().navigations.first().url.contains(enterLeadsTo),
                 qPrintable(browser().page().navigations.first().url));
        browser().view().hide();
    }

    // The wizard writes each character below 256 as one %xx and leaves the
    // others, which the browser then sends as UTF-8 escapes.
    void pageParameterDecodes_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("windows path") << "C%3a%5cTemp%5cWZ.ab12%5c"
                                      << "C:\\Temp\\WZ.ab12\\";
        QTest::newRow("latin-1 byte") << "caf%e9" << QString::fromUtf8("café");
        QTest::newRow("upper-case byte") << "caf%E9" << QString::fromUtf8("café");
        QTest::newRow("browser's UTF-8") << "%E6%97%A5%E6%9C%AC" << QString::fromUtf8("日本");
        QTest::newRow("raw character") << QString::fromUtf8("日本") << QString::fromUtf8("日本");
        // This pair and the next are both well-formed UTF-8, and only the case of the hex digits
        // differs. The lower-case pair is taken as two separate characters, the upper-case %C4%80
        // as the single character U+0100.
        QTest::newRow("two latin-1 characters") << "%c3%a9" << QString::fromUtf8("Ã©");
        QTest::newRow("U+0100") << "%C4%80" << QString(QChar(0x100));
        // Four UTF-8 bytes for U+1D11E, which a script string holds as a pair of surrogates, so
        // decoding has to produce two units for one character.
        QTest::newRow("outside the BMP") << "%F0%9D%84%9E" << QString::fromUtf8("𝄞");
        QTest::newRow("percent") << "100%25"
                                 << "100%";
        // A plus is an ordinary character here and not a space as in form data.
        QTest::newRow("plus stays") << "a+b"
                                    << "a+b";
        // Escapes with wrong or missing digits are kept as they stand, and the text around them is
        // not lost.
        QTest::newRow("broken escape") << "%zz%4"
                                       << "%zz%4";
    }
    void pageParameterDecodes() {
        QFETCH(QString, raw);
        QFETCH(QString, decoded);
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        WZ_VERIFY_LOADED(browser(), run, "WZRegVol.html");
        QString literal = raw;
        // Backslashes are doubled before quotes are escaped. In the other order the backslash
        // added for a quote would be doubled too, and the quote would then end the script string
        // early.
        literal.replace('\\', "\\\\").replace('\'', "\\'");
        QCOMPARE(browser().js("WZ.decodePageParameter('" + literal + "')").toString(), decoded);
    }

    void scriptValuesDecode_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("quote and backslash") << "a &#34;b&#34; &#92; c"
                                             << "a \"b\" \\ c";
        QTest::newRow("line break") << "one&#13;&#10;two"
                                    << "one\r\ntwo";
        // Just numeric references are decoded: the named &amp; stays as written, and so do the
        // tags.
        QTest::newRow("markup stays text") << "<b>x</b> &amp;"
                                           << "<b>x</b> &amp;";
        QTest::newRow("hexadecimal") << "&#x41;"
                                     << "A";
        // 0 is no usable character and 55296 is 0xD800, the first surrogate, which stands for no
        // character alone. Both references stay as text.
        QTest::newRow("not a character") << "&#0;&#55296;"
                                         << "&#0;&#55296;";
    }
    void scriptValuesDecode() {
        QFETCH(QString, raw);
        QFETCH(QString, decoded);
        CPageSetRun run("en-US", PageScenario::UsIndividual);
        WZ_VERIFY_LOADED(browser(), run, "WZRegVol.html");
        // The raw text goes into the quoted script string unescaped, unlike in
        // pageParameterDecodes, so a row must not contain a single quote, a backslash or a line
        // break.
        QCOMPARE(browser().js("WZ.decodeReferences('" + raw + "')").toString(), decoded);
    }
};

// Supplies main with the application object that the browser view needs. The moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPageBehaviour)
#include "tst_pagebehaviour.moc"
