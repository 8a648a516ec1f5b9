/*
 * Loads fixture pages into a real browser widget, reads and writes them through an
 * IContentController, and compares the results with what the page's own script, a submitted URL or
 * the controller itself reports. The browser and its recorder are built once, while init() reloads
 * the form page and takes a new controller before every test function and data row. A controller
 * belongs to the page it was created on, whereas js() runs in whatever page the browser shows now.
 * Once leavePage() has run, the old page can therefore be examined only through the controller.
 * Expected values depend on the order and contents of the controls in the fixture pages.
 */
#include "BrowserRecorder.h"

#include "core/ContentController.h"

#include <QtTest>
#include <memory>

// The content controller against a real page: lookups by name, id and
// position, text areas, lists, buttons, frames and the page's life.
class TstContentController : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: initTestCase and cleanupTestCase run once, init runs
    // before every test function and data row, and a slot ending in _data fills the table for the
    // slot it is named after. Renaming one of a pair breaks the link.
    void initTestCase();
    void init();
    void cleanupTestCase();
    void getValue_data();
    void getValue();
    void setValueWritesTheLiveValue_data();
    void setValueWritesTheLiveValue();
    void getSelect_data();
    void getSelect();
    void setSelect_data();
    void setSelect();
    void setSelectOnAPageThatIsGone_data();
    void setSelectOnAPageThatIsGone();
    void checkedGroups_data();
    void checkedGroups();
    void groupGivenAsPosition();
    void innerHtmlAndElements();
    void submitForm();
    void frames();
    void formWrittenInsideATable_data();
    void formWrittenInsideATable();
    void formWrittenInsideATableTakesWrites();
    void outlivesItsPage();
    void outlivesItsBrowser();
    void noDocument();

private:
    // The result is turned into text, so a script that yields a number is compared as a string,
    // such as "8" for a length.
    QString js(const QString &script) { return runScript(mBrowser.get(), script).toString(); }
    void typeInto(const QString &selector, const QString &text);
    void leavePage();

    // Members are destroyed in reverse order, so the controller goes first, then the recorder, and
    // the browser both were made from goes last. Keep the browser declared first.
    std::unique_ptr<CBrowserWidget> mBrowser;
    std::unique_ptr<CBrowserRecorder> mRec;
    std::unique_ptr<IContentController> mCtl;
    // Counts page loads for the query in init(), so no two loads of the form page share a URL.
    int mLoads = 0;
};

void TstContentController::initTestCase() {
    mBrowser.reset(createBrowserWidget(nullptr));
    mBrowser->resize(800, 600);
    mBrowser->show();
    mRec.reset(new CBrowserRecorder(mBrowser.get()));
}

// A fresh copy of the form page for every test.
void TstContentController::init() {
    // The previous test's controller is dropped before its page is replaced. Clearing the events
    // lets a test count navigations from this load onwards, and clearing onBefore removes a hook
    // that may still cancel loads of plain.html, which leavePage() and frames() need.
    mCtl.reset();
    mRec->events.clear();
    mRec->onBefore = nullptr;
    mBrowser->navigate(fixtureUrl("form.html", "p=" + QString::number(++mLoads)));
    QVERIFY(mRec->waitComplete("form.html"));
    // The controller must be created after the load completes, since it stays with the document
    // present at that moment. Created too early, it would answer for the wrong page or for none,
    // as in noDocument().
    mCtl.reset(mBrowser->createContentController());
    QVERIFY(mCtl);
}

void TstContentController::cleanupTestCase() {
    mCtl.reset();
    mRec.reset();
    mBrowser.reset();
}

// An empty form name searches the whole document. The field is a name or id, or a number that
// counts as a position, and the index picks among several matches. Position 3 of WZForm holds
// "Oslo", so the field "3" with index 0 and the empty field with index 3 reach the same control.
void TstContentController::getValue_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("by name") << "WZForm"
                             << "fname" << 0 << "Ann";
    QTest::newRow("whole document by name") << ""
                                            << "fname" << 0 << "Ann";
    QTest::newRow("by id") << "WZForm"
                           << "byid" << 0 << "found by id";
    // "3" is a position, not the control named "3".
    QTest::newRow("number is a position") << "WZForm"
                                          << "3" << 0 << "Oslo";
    QTest::newRow("empty field takes the index") << "WZForm"
                                                 << "" << 3 << "Oslo";
    QTest::newRow("textarea gives its text") << "WZForm"
                                             << "comments" << 0 << "Line one";
    QTest::newRow("empty value") << "WZForm"
                                 << "lname" << 0 << "";
    // The index counts members of the group, checked or not. The ctype buttons hold "i", "b" and
    // an empty value in that order, so index 1 gives "b" and index 7 lies past the end and gives
    // an empty string.
    QTest::newRow("second of a group") << "WZForm"
                                       << "ctype" << 1 << "b";
    QTest::newRow("select gives its value") << "WZForm"
                                            << "country" << 0 << "select";
    // An element that has no value reads the same as a missing one. Callers who need to tell them
    // apart must ask hasElement().
    QTest::newRow("element without a value") << ""
                                             << "msg" << 0 << "";
    QTest::newRow("missing field") << "WZForm"
                                   << "nothing" << 0 << "";
    QTest::newRow("index past the group") << "WZForm"
                                          << "ctype" << 7 << "";
    QTest::newRow("missing form") << "NoForm"
                                  << "fname" << 0 << "";
    // The element msg exists but is not a form. The lookup must give nothing here and not fall
    // back to the whole document, where fname would be found as "Ann".
    QTest::newRow("form name of a non-form") << "msg"
                                             << "fname" << 0 << "";
    // Names reach the lookup as they are, whatever characters they hold.
    QTest::newRow("quote and backslash in the name") << "WZForm"
                                                     << "a\"b\\c" << 0 << "quoted name";
    QTest::newRow("line break in the name") << "WZForm"
                                            << "two\nlines" << 0 << "name with a line break";
    // Ids and names count together, in document order.
    QTest::newRow("id first, then name") << "WZForm"
                                         << "pair" << 0 << "pair by id";
    QTest::newRow("name after id") << "WZForm"
                                   << "pair" << 1 << "pair by name";
    QTest::newRow("form found by id") << "OtherForm"
                                      << "fname" << 0 << "Other Ann";
    // With no form given, matches run across forms: index 0 is the fname of WZForm and index 1 the
    // one of OtherForm.
    QTest::newRow("whole document, second of a name") << ""
                                                      << "fname" << 1 << "Other Ann";
    QTest::newRow("only the form's own controls") << "OtherForm"
                                                  << "city" << 0 << "";
    // A form's controls are those the browser gives it, wherever they stand.
    QTest::newRow("control inside, owned by the form it names") << "WZForm"
                                                                << "owned" << 0 << "";
    QTest::newRow("control of the form it names") << "OtherForm"
                                                  << "owned" << 0 << "owned by the other form";
    // In HTML a form's elements collection leaves out inputs of type image, so they take no
    // position either and do not shift the numbers of later controls.
    QTest::newRow("image button is no control") << "WZForm"
                                                << "picture" << 0 << "";
    QTest::newRow("label is no control") << "WZForm"
                                         << "caption" << 0 << "";
    QTest::newRow("control of a form nested by script") << "WZForm"
                                                        << "nested" << 0 << "";
    // Together with the row before it this shows that ownership decides, not nesting: the outer
    // form does not see the control, the inner form does.
    QTest::newRow("the nested form's own control") << "InnerForm"
                                                   << "nested" << 0 << "in the inner form";
}

void TstContentController::getValue() {
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(mCtl->getValue(form, field, index), expected);
}

void TstContentController::setValueWritesTheLiveValue_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("liveScript");
    QTest::newRow("input") << "fname"
                           << "Bob"
                           << "document.forms.WZForm.fname.value";
    QTest::newRow("textarea") << "comments"
                              << "New\nlines"
                              << "document.forms.WZForm.comments.value";
    // Quotes, backslashes and a script end must arrive as plain text.
    QTest::newRow("script characters") << "fname"
                                       << "a\"b'c\\d</script>\u2028e; alert(1)//"
                                       << "document.forms.WZForm.fname.value";
    QTest::newRow("empty") << "fname"
                           << ""
                           << "document.forms.WZForm.fname.value";
}

void TstContentController::setValueWritesTheLiveValue() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, liveScript);
    mCtl->setValue("WZForm", field, value, 0);
    // The page's script is asked first, so the check does not rest on the controller agreeing with
    // itself.
    QCOMPARE(js(liveScript), value);
    QCOMPARE(mCtl->getValue("WZForm", field, 0), value);
    // A value the user typed is read back too.
    runScript(mBrowser.get(), liveScript + " = 'typed'");
    QCOMPARE(mCtl->getValue("WZForm", field, 0), QString("typed"));
    // Nothing is compared after this call; the row passes if it returns normally.
    mCtl->setValue("WZForm", "nothing", "x", 0); // a missing field is left alone
}

// textsIn is what the caller's string holds before the call and textsOut what it must hold
// afterwards. A single list replaces the string when an option is selected, so "old" becomes
// "Select", whereas a multiple list appends to it.
void TstContentController::getSelect_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("textsIn");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("textsOut");
    QTest::addColumn<int>("indexOut");
    QTest::newRow("single") << "country"
                            << "old"
                            << "select"
                            << "Select" << 0;
    // A multiple list extends the texts and leaves the index alone.
    QTest::newRow("multiple") << "langs"
                              << "pre"
                              << "b,c"
                              << "pre,Beta,Gamma" << 99;
    // The comma is put only between texts: starting from an empty string gives "Beta,Gamma" with
    // no comma in front.
    QTest::newRow("multiple, empty texts") << "langs"
                                           << ""
                                           << "b,c"
                                           << "Beta,Gamma" << 99;
    // A list that is found but has no selection reports index -1 and leaves the texts as they
    // were.
    QTest::newRow("nothing selected") << "listbox"
                                      << "keep"
                                      << ""
                                      << "keep" << -1;
    // For a missing list neither receiver is written, so the index keeps its 99. That sets this
    // case apart from -1, although both return an empty string.
    QTest::newRow("missing") << "nothing"
                             << "keep"
                             << ""
                             << "keep" << 99;
}

void TstContentController::getSelect() {
    QFETCH(QString, field);
    QFETCH(QString, textsIn);
    QFETCH(QString, expected);
    QFETCH(QString, textsOut);
    QFETCH(int, indexOut);
    QString texts = textsIn;
    // 99 is a marker that matches no expected selection; finding it afterwards proves that the
    // index was not written.
    int index = 99;
    QCOMPARE(mCtl->getSelect("WZForm", field, &texts, &index), expected);
    QCOMPARE(texts, textsOut);
    QCOMPARE(index, indexOut);
    // Callers may pass no receivers at all.
    QCOMPARE(mCtl->getSelect("WZForm", field, nullptr, nullptr), expected);
}

// An option matches when its value plus a comma occurs in the given list plus a comma. The country
// options end with US and USA: for "US" the text searched is "US,", which holds "US," at the third
// option but not "USA,". A single list stops at its first match, whereas a multiple list tests all
// its options.
void TstContentController::setSelect_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("selectedAfter"); // "1" or "0" per option
    QTest::newRow("US stops at US") << "country"
                                    << "US"
                                    << "0010";
    // "US," is a substring of "AUS,": the walk stops before AUS.
    QTest::newRow("AUS selects US") << "country2"
                                    << "AUS"
                                    << "010";
    // "USA," does not contain "US,", because an A follows the S, so the walk passes US and reaches
    // the fourth option.
    QTest::newRow("USA is not US") << "country"
                                   << "USA"
                                   << "0001";
    // The page loads with b and c selected. Setting "a,c" must therefore also deselect b, not just
    // add a.
    QTest::newRow("multiple") << "langs"
                              << "a,c"
                              << "101";
    // A list with no matching value clears a multiple selection completely, including the b and c
    // selected at load.
    QTest::newRow("multiple, none listed") << "langs"
                                           << "z"
                                           << "000";
    QTest::newRow("single, none listed") << "country"
                                         << "MX"
                                         << "1000"; // a drop-down always shows one
}

void TstContentController::setSelect() {
    QFETCH(QString, field);
    QFETCH(QString, values);
    QFETCH(QString, selectedAfter);
    mCtl->setSelect("WZForm", field, values);
    // The options collection is no real array, so map is borrowed from Array.prototype. The field
    // name goes into the script between single quotes without escaping, so names in the table must
    // not contain a quote.
    const QString state =
        js("Array.prototype.map.call(document.forms.WZForm['" + field +
           "'].options, function (o) { return o.selected ? '1' : '0'; }).join('')");
    QCOMPARE(state, selectedAfter);
}

// The same list rule where the page's script can no longer run: the
// controller walks the options it kept itself.
void TstContentController::setSelectOnAPageThatIsGone_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("selectedAfter"); // as getSelect reads it
    QTest::newRow("US stops at US") << "country"
                                    << "US"
                                    << "US";
    QTest::newRow("USA is not US") << "country"
                                   << "USA"
                                   << "USA";
    // "ab," contains "b," but not "a,", so b is selected and a is not, although the text begins
    // with an a.
    QTest::newRow("multiple, a value inside another") << "langs"
                                                      << "ab"
                                                      << "b";
    QTest::newRow("multiple, two") << "langs"
                                   << "a,c"
                                   << "a,c";
}

void TstContentController::setSelectOnAPageThatIsGone() {
    QFETCH(QString, field);
    QFETCH(QString, values);
    QFETCH(QString, selectedAfter);
    // The page has to be left before the write, otherwise the live page would take it. The outcome
    // is then read through the controller, since js() would look at plain.html.
    leavePage();
    mCtl->setSelect("WZForm", field, values);
    QCOMPARE(mCtl->getSelect("WZForm", field, nullptr, nullptr), selectedAfter);
}

// Matching follows the comma rule of the lists: a button is checked when its value plus a comma
// occurs in setTo plus a comma. An empty setTo becomes ",", which contains only the comma of the
// button with the empty value. That button being checked reads as an empty string, just like no
// button being checked, so checkedAfter is needed to tell the two apart.
void TstContentController::checkedGroups_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("setTo"); // "-" for no change
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("checkedAfter");
    QTest::newRow("radio as loaded") << "ctype"
                                     << "-"
                                     << "b"
                                     << "010";
    QTest::newRow("check boxes none checked") << "news"
                                              << "-"
                                              << ""
                                              << "00";
    QTest::newRow("radio set") << "ctype"
                               << "i"
                               << "i"
                               << "100";
    // "i," is not in "ib,": the list is searched for the value and its comma.
    QTest::newRow("radio, a value inside another") << "ctype"
                                                   << "ib"
                                                   << "b"
                                                   << "010";
    // Only the button with an empty value matches; the ones before it go.
    QTest::newRow("radio set to empty") << "ctype"
                                        << ""
                                        << ""
                                        << "001";
    QTest::newRow("check boxes, two") << "news"
                                      << "mail,phone"
                                      << "mail,phone"
                                      << "11";
    QTest::newRow("check boxes, one") << "news"
                                      << "phone"
                                      << "phone"
                                      << "01";
    // A missing group has no buttons, so the state string is empty as well, and the attempt to set
    // it must do no harm.
    QTest::newRow("missing group") << "nothing"
                                   << "x"
                                   << ""
                                   << "";
}

void TstContentController::checkedGroups() {
    QFETCH(QString, group);
    QFETCH(QString, setTo);
    QFETCH(QString, expected);
    QFETCH(QString, checkedAfter);
    if (setTo != "-")
        mCtl->setChecked("WZForm", group, setTo);
    QCOMPARE(mCtl->getChecked("WZForm", group), expected);
    // An empty form name searches the whole document and must collect the same values as the
    // search within the form.
    QCOMPARE(mCtl->getChecked("", group), expected);
    // Buttons are taken from the document by name because that gives an empty list for a missing
    // group, where looking the name up on the form would give undefined and make the script fail.
    const QString state = js("Array.prototype.map.call(document.getElementsByName('" + group +
                             "'), function (b) { return b.checked ? '1' : '0'; }).join('')");
    QCOMPARE(state, checkedAfter);
}

// A group given as a number is the one button at that position: the walk
// over the group must end there, whichever index it asks for next.
void TstContentController::groupGivenAsPosition() {
    // Confirms the layout that the positions below depend on. If a control is added to the fixture
    // before this one, this line fails first and shows that the numbers must be moved.
    QCOMPARE(js("document.forms.WZForm.elements[11].value"), QString("mail"));
    QCOMPARE(mCtl->getChecked("WZForm", "11"), QString());
    mCtl->setChecked("WZForm", "11", "mail");
    QCOMPARE(mCtl->getChecked("WZForm", "11"), QString("mail"));
    // "other," does not contain "mail,", so the single button at this position is unchecked.
    mCtl->setChecked("WZForm", "11", "other");
    QCOMPARE(js("document.forms.WZForm.elements[11].checked ? 'y' : 'n'"), QString("n"));
    QCOMPARE(mCtl->getChecked("WZForm", "8"), QString()); // the unchecked radio "i"
}

void TstContentController::innerHtmlAndElements() {
    QCOMPARE(mCtl->getInnerHTML("msg", 0), QString("Hello <b>there</b>"));
    QCOMPARE(mCtl->getInnerHTML("nothing", 0), QString());
    mCtl->setInnerHTML("msg", "<i>changed</i>", 0);
    QCOMPARE(js("document.getElementById('msg').innerHTML"), QString("<i>changed</i>"));
    // Writing to a missing element must simply return; there is nothing to read back.
    mCtl->setInnerHTML("nothing", "x", 0);

    QVERIFY(mCtl->hasElement("msg"));
    QVERIFY(mCtl->hasElement("fname"));
    QVERIFY(mCtl->hasElement("WZForm"));
    QVERIFY(!mCtl->hasElement("nothing"));
    QVERIFY(mCtl->hasElement("")); // position 0, the root
    // The field lookup tells an empty field from a missing one only here.
    QVERIFY(mCtl->hasElement("lname"));

    // The text starts at the html element, so a doctype is not part of it.
    const QString html = mCtl->getDocumentHtml();
    QVERIFY(html.startsWith("<html"));
    QVERIFY(html.contains("name=\"WZForm\""));
    QVERIFY(html.endsWith("</html>"));
}

void TstContentController::submitForm() {
    // A submit that cannot start answers false; the check of WZForm below shows that the page is
    // still in place after both refusals.
    QVERIFY(!mCtl->submitForm("NoSuchForm"));
    QVERIFY(!mCtl->submitForm("msg")); // not a form
    QVERIFY(mCtl->hasElement("WZForm"));
    // The hook is set before the submit and cancels the navigation, so the recorder sees the
    // target URL while the form page stays loaded. It remains set until the next init().
    mRec->onBefore = [](const QString &url, bool &cancel) { cancel = url.contains("plain.html"); };
    QVERIFY(mCtl->submitForm("WZForm"));
    // The navigation may be announced only after submitForm() has returned, so the check is
    // repeated while events are processed.
    QTRY_VERIFY(mRec->has("before", "plain.html?fname=Ann"));
}

void TstContentController::frames() {
    // The caller owns the returned controller, hence the unique_ptr. A null result means that no
    // such frame exists, so the negative checks below have nothing to delete.
    std::unique_ptr<IContentController> frame(mCtl->getFrameController("inner"));
    QVERIFY(frame);
    QCOMPARE(frame->getValue("FrameForm", "fval", 0), QString("from frame a"));
    QCOMPARE(frame->getValue("", "fval", 0), QString("from frame a"));
    QVERIFY(!frame->hasElement("fname"));        // the frame's own document only
    QVERIFY(!mCtl->getFrameController("Inner")); // ids compare exactly
    QVERIFY(!mCtl->getFrameController("msg"));

    mBrowser->navigate(fixtureUrl("plain.html"));
    QVERIFY(mRec->waitComplete("plain.html"));
    // mCtl still belongs to the form page, so the new page needs a controller of its own.
    std::unique_ptr<IContentController> plain(mBrowser->createContentController());
    QVERIFY(!plain->getFrameController("inner"));
}

// Real key presses into the first element matching selector, after what it
// holds now.
void TstContentController::typeInto(const QString &selector, const QString &text) {
    QWebView *view = webViewOf(mBrowser.get());
    QWebElement e = view->page()->mainFrame()->findFirstElement(selector);
    // A failed check in a helper returns from the helper only. The calling test is marked as
    // failed but goes on running.
    QVERIFY(!e.isNull());
    // The caret is moved to the end so that the keys extend the present text: typing "ie" into
    // "Ann" gives "Annie". setSelectionRange works on text fields, so the selector must match one.
    e.evaluateJavaScript("this.focus(); this.setSelectionRange(this.value.length, "
                         "this.value.length)");
    QTest::keyClicks(view, text);
}

void TstContentController::leavePage() {
    // The count is taken before navigating, so an earlier completion of plain.html cannot end the
    // wait. Do not call this while onBefore cancels plain.html, because the load would then never
    // complete.
    const int before = mRec->urls("complete").size();
    mBrowser->navigate(fixtureUrl("plain.html"));
    QTRY_VERIFY(mRec->urls("complete").size() > before && mRec->has("complete", "plain.html"));
}

void TstContentController::formWrittenInsideATable_data() {
    QTest::addColumn<bool>("left"); // read after the browser has moved on
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    const struct {
        const char *name, *call, *field, *expected;
    } rows[] = {
        {"hidden field", "value", "pagetype", "CLOSE"},
        // The field of the same name after the table belongs to no form.
        {"text field", "value", "custid", "C-100"},
        {"position within the form", "value", "1", "C-100"},
        {"textarea", "value", "remarks", "Old remark"},
        {"select", "select", "country", "US"},
        {"radio group", "checked", "ctype", "b"},
        {"check boxes", "checked", "news", "mail"},
    };
    // Every row is added twice, first for the live page and then with ", page left" in its name,
    // so live and departed reads must give the same answers.
    for (bool left : {false, true}) {
        for (const auto &r : rows)
            QTest::addRow("%s%s", r.name, left ? ", page left" : "")
                << left << r.call << r.field << r.expected;
    }
}

// Server pages open their form inside a table, which leaves the controls
// outside the form element; the form still owns them, as the page's own
// script sees in its elements.
void TstContentController::formWrittenInsideATable() {
    QFETCH(bool, left);
    QFETCH(QString, call);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    mBrowser->navigate(fixtureUrl("tableform.html"));
    QVERIFY(mRec->waitComplete("tableform.html"));
    // These two checks establish the case being tested: no input lies inside the form element, yet
    // the form owns eight controls. A lookup that walked the form's descendants would find none of
    // them.
    QCOMPARE(js("document.forms.eRegForm.getElementsByTagName('input').length"), QString("0"));
    QCOMPARE(js("document.forms.eRegForm.elements.length"), QString("8"));
    // The controller from init() belongs to form.html. The new one must be created before
    // leavePage(), or it would belong to plain.html.
    mCtl.reset(mBrowser->createContentController());
    if (left)
        leavePage();
    QString got;
    if (call == "value")
        got = mCtl->getValue("eRegForm", field, 0);
    else if (call == "select")
        got = mCtl->getSelect("eRegForm", field, nullptr, nullptr);
    else
        got = mCtl->getChecked("eRegForm", field);
    QCOMPARE(got, expected);
}

void TstContentController::formWrittenInsideATableTakesWrites() {
    mBrowser->navigate(fixtureUrl("tableform.html"));
    QVERIFY(mRec->waitComplete("tableform.html"));
    mCtl.reset(mBrowser->createContentController());
    mCtl->setValue("eRegForm", "custid", "C-200", 0);
    mCtl->setValue("eRegForm", "remarks", "New remark", 0);
    mCtl->setSelect("eRegForm", "country", "CA");
    mCtl->setChecked("eRegForm", "ctype", "i");
    mCtl->setChecked("eRegForm", "news", "phone");
    // Index 0 within the form was written above, so the second custid in the document, which no
    // form owns, must still hold its original text.
    QCOMPARE(js("document.getElementsByName('custid')[1].value"), QString("outside every form"));
    // Earlier navigations are forgotten here, so that the count of one below can only be the
    // submit.
    mRec->events.clear();
    mRec->onBefore = [](const QString &url, bool &cancel) { cancel = url.contains("plain.html"); };
    QVERIFY(mCtl->submitForm("eRegForm"));
    QTRY_COMPARE(mRec->urls("before").size(), 1);
    const QString url = mRec->urls("before").first();
    // The query shows all the writes at once, in document order. The former choices b and mail are
    // absent because unchecked buttons are not sent, and the space in the remark is encoded as a
    // plus sign.
    QCOMPARE(url.mid(url.indexOf('?')),
             QString("?pagetype=CLOSE&custid=C-200&country=CA&ctype=i&news=phone"
                     "&remarks=New+remark"));
}

// A controller keeps reading its own page after the browser has moved on:
// what the customer left in its fields, not the page's original values.
// Nothing it is asked to do there reaches the new page.
void TstContentController::outlivesItsPage() {
    // Frame controllers have to be fetched while the page is still shown; the same call after
    // leaving returns null, as checked near the end.
    std::unique_ptr<IContentController> frame(mCtl->getFrameController("inner"));
    QVERIFY(frame);
    typeInto("input[name=fname]", "ie");
    runScript(mBrowser.get(), "var f = document.forms.WZForm;"
                              "f.comments.value = 'Typed\\nremark';"
                              "f.country.selectedIndex = 1;"
                              "f.ctype[0].checked = true;"
                              "f.news[1].checked = true;"
                              "f.langs.options[0].selected = true;"
                              "f.langs.options[1].selected = false;"
                              "frames[0].document.forms.FrameForm.fval.value = 'typed in frame';");
    // Makes sure that the key presses arrived before the page is left; otherwise a later mismatch
    // could be blamed on the controller.
    QCOMPARE(js("document.forms.WZForm.fname.value"), QString("Annie"));
    leavePage();

    QCOMPARE(mCtl->getValue("WZForm", "fname", 0), QString("Annie"));
    QCOMPARE(mCtl->getValue("WZForm", "comments", 0), QString("Typed\nremark"));
    QString texts;
    int index = 99;
    QCOMPARE(mCtl->getSelect("WZForm", "country", &texts, &index), QString("CA"));
    QCOMPARE(texts, QString("Canada"));
    QCOMPARE(index, 1);
    // A multiple list appends to the texts, so without this the next result would be
    // "Canada,Alpha,Gamma".
    texts.clear();
    QCOMPARE(mCtl->getSelect("WZForm", "langs", &texts, nullptr), QString("a,c"));
    QCOMPARE(texts, QString("Alpha,Gamma"));
    QCOMPARE(mCtl->getChecked("WZForm", "ctype"), QString("i"));
    QCOMPARE(mCtl->getChecked("WZForm", "news"), QString("phone"));
    QCOMPARE(frame->getValue("FrameForm", "fval", 0), QString("typed in frame"));
    QVERIFY(mCtl->hasElement("msg"));
    QVERIFY(mCtl->getDocumentHtml().contains("WZForm"));

    // Writes to the page that is gone are read back from it.
    mCtl->setValue("WZForm", "fname", "late", 0);
    mCtl->setValue("WZForm", "comments", "late remark", 0);
    mCtl->setChecked("WZForm", "news", "mail");
    mCtl->setSelect("WZForm", "country", "US");
    QCOMPARE(mCtl->getValue("WZForm", "fname", 0), QString("late"));
    QCOMPARE(mCtl->getValue("WZForm", "comments", 0), QString("late remark"));
    QCOMPARE(mCtl->getChecked("WZForm", "news"), QString("mail"));
    QCOMPARE(mCtl->getSelect("WZForm", "country", nullptr, nullptr), QString("US"));
    QVERIFY(!mCtl->submitForm("WZForm"));
    QVERIFY(!mCtl->getFrameController("inner"));
    // The new page has a field of its own, which must still hold its text after the writes to the
    // old page.
    QCOMPARE(js("document.getElementById('typed').value"), QString("abc"));
    // Gives a wrongly started navigation time to show up; counting at once could pass too early.
    // The two expected entries are the load in init() and the one in leavePage().
    QTest::qWait(100);
    QCOMPARE(mRec->urls("before").size(), 2); // the two loads only
}

// A page handler may delete its controller after the browser has gone.
void TstContentController::outlivesItsBrowser() {
    // A separate browser is used because it is destroyed halfway through, while the shared one
    // must last for the other tests.
    std::unique_ptr<CBrowserWidget> other(createBrowserWidget(nullptr));
    CBrowserRecorder rec(other.get());
    other->navigate(fixtureUrl("form.html"));
    QVERIFY(rec.waitComplete("form.html"));
    std::unique_ptr<IContentController> ctl(other->createContentController());
    std::unique_ptr<IContentController> frame(ctl->getFrameController("inner"));
    QVERIFY(frame);
    // Values are written before the browser goes, so the reads afterwards show that the
    // controllers keep the changed state and not just the markup as loaded.
    ctl->setValue("WZForm", "fname", "typed before the end", 0);
    frame->setValue("FrameForm", "fval", "typed in frame", 0);
    other.reset();
    QCOMPARE(ctl->getValue("WZForm", "fname", 0), QString("typed before the end"));
    QCOMPARE(frame->getValue("FrameForm", "fval", 0), QString("typed in frame"));
    // With the browser gone, a write must return normally and a submit must be refused.
    ctl->setValue("WZForm", "fname", "x", 0);
    QVERIFY(!ctl->submitForm("WZForm"));
}

// A browser that has never loaded a page still hands out a controller, not null. Its reads give
// empty strings, its lookups false or null, and the four writes at the end need only return.
void TstContentController::noDocument() {
    std::unique_ptr<CBrowserWidget> fresh(createBrowserWidget(nullptr));
    std::unique_ptr<IContentController> none(fresh->createContentController());
    QVERIFY(none);
    QCOMPARE(none->getValue("WZForm", "fname", 0), QString());
    QVERIFY(!none->hasElement("fname"));
    QCOMPARE(none->getSelect("WZForm", "country", nullptr, nullptr), QString());
    QCOMPARE(none->getChecked("WZForm", "ctype"), QString());
    QCOMPARE(none->getInnerHTML("msg", 0), QString());
    QVERIFY(!none->submitForm("WZForm"));
    QVERIFY(!none->getFrameController("inner"));
    QCOMPARE(none->getDocumentHtml(), QString());
    none->setValue("WZForm", "fname", "x", 0);
    none->setSelect("WZForm", "country", "US");
    none->setChecked("WZForm", "ctype", "b");
    none->setInnerHTML("msg", "x", 0);
}

// Supplies main(), which creates the application object and runs the slots. The .moc include after
// it is needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstContentController)
#include "tst_contentcontroller.moc"
