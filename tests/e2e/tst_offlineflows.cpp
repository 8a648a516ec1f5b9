// Offline registrations from the host's call to its result code: the real
// library, the assembled pages in QtWebKit, a real data folder, and the
// desktop's mail client and browser as recording stand-ins. Every step is
// what a person does: links and buttons of the page, typed fields, answered
// message boxes.

#include "../documents/DocumentTestSupport.h"
#include "FakeDesktopTools.h"
#include "FlowSupport.h"

#include <QUrl>
#include <QtTest>

namespace {

// The recorded mail call is compared with this text whole, behind a mailto: prefix. The Japanese
// run expects another recipient, so the address depends on the country that was chosen.
const QString kUsRecipient = QStringLiteral("register.us@morvane.com");

// From the start page to the confirmation, a US individual without faults.
void registerUsIndividual(PageDriver &d) {
    // The helper returns nothing. A caller learns of a step that failed here from the driver it
    // passed in, as nextRunStartsWithTheSavedData() does with failures().
    WZ_DRIVE(d, FlowTest::startOffline(d));
    WZ_DRIVE(d, d.choose("country", "US"));
    WZ_DRIVE(d, d.check("customertype", "i"));
    WZ_DRIVE(d, d.clickLink("WZUserInfo.html"));
    d.step("customer information");
    WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
    WZ_DRIVE(d, d.fill("fname", "Carl"));
    WZ_DRIVE(d, d.fill("lname", "Dunn"));
    WZ_DRIVE(d, d.fill("add1", "12 Elm Street"));
    WZ_DRIVE(d, d.fill("city", "Salem"));
    WZ_DRIVE(d, d.choose("state", "OR"));
    WZ_DRIVE(d, d.fill("zip", "97301"));
    WZ_DRIVE(d, d.fill("email", "carl.dunn@example.com"));
    // The value is the answer to "no mail?": "0" stands for "Yes, please" and ends up as nomail 0
    // in the XML, "1" stands for "No, thank you" and ends up as nomail 1.
    WZ_DRIVE(d, d.check("mq1", "0"));
    WZ_DRIVE(d, d.clickLink("WZConfirm.html"));
    d.step("confirmation");
    WZ_DRIVE(d, d.waitForPage("WZConfirm.html"));
}

} // namespace

class TestOfflineFlows : public FlowTest {
    Q_OBJECT
public:
    using FlowTest::FlowTest;

private slots:
    // A US individual registers offline: a fault in the details is shown and
    // mended, the confirmation saves the data file, the registration goes to
    // the mail client as its attachment, the printable page opens in the
    // system browser, and Finish ends the run with 0.
    void usIndividual() {
        goOffline();
        FakeDesktopTools tools;
        QVERIFY(tools.isValid());
        FlowRun r;
        // d and host are references into r and hold only as long as r does. The lambda captures
        // them by reference too.
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        // File names are appended to this directly further down, so the folder has to end with a
        // separator.
        const QString folder = r.dataFolder();

        r.run([&] {
            WZ_DRIVE(d, startOffline(d));
            WZ_DRIVE(d, d.choose("country", "US"));
            WZ_DRIVE(d, d.check("customertype", "i"));
            WZ_DRIVE(d, d.clickLink("WZUserInfo.html"));

            d.step("customer information");
            WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
            // The host's names are offered.
            WZ_VERIFY(d, d.value("fname") == "Anna");
            WZ_VERIFY(d, d.value("lname") == "Berg");
            // Sixty characters: the page takes them all, the check refuses them.
            WZ_DRIVE(
                d, d.fill("fname", "Anna-Maria Theresia Josephine Charlotte Wilhelmina Friedrike"));
            // Three faults of two kinds are now on the page: this required field is empty, while
            // the overlong first name and the four-digit ZIP code "9720" are filled in but
            // malformed.
            WZ_DRIVE(d, d.fill("lname", ""));
            WZ_DRIVE(d, d.choose("sal", "MS"));
            WZ_DRIVE(d, d.fill("add1", "1200 NW Harbor Way"));
            WZ_DRIVE(d, d.fill("city", "Portland"));
            WZ_DRIVE(d, d.choose("state", "OR"));
            WZ_DRIVE(d, d.fill("zip", "9720"));
            WZ_DRIVE(d, d.fill("email", "anna.berg@example.com"));
            WZ_DRIVE(d, d.fill("phonearea", "503"));
            WZ_DRIVE(d, d.fill("phonenumber", "5550142"));
            WZ_DRIVE(d, d.check("mq1", "1"));
            // The answer is arranged before the click, because the click is what brings up the
            // box. waitForMessageBox() then delivers the record of the box that was answered.
            d.answerNextMessageBox(QMessageBox::Ok);
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));

            d.step("the fault message");
            PageDriver::MessageBoxRecord box;
            WZ_DRIVE(d, d.waitForMessageBox(&box));
            WZ_VERIFY(d, box.title == "Morvane Pellomar");
            // One box reports all the faults together: missing fields first, then malformed ones,
            // each under its own heading and with a tab before the label. The fields go by their
            // labels, not by their input names such as lname.
            WZ_VERIFY(d, box.text == "Please enter information in the required fields:\n"
                                     "\n"
                                     "\tLast name\n"
                                     "\n"
                                     "Field contains invalid character(s) or is not formatted "
                                     "correctly:\n"
                                     "\n"
                                     "\tFirst name\n"
                                     "\tZIP/Postal code\n");
            // The refused check leaves the person on the same page. Only the three faulty fields
            // are typed again, so the confirmation also depends on the page having kept the
            // others, such as the state and the street.
            WZ_VERIFY(d, d.currentPage() == "WZUserInfo.html");
            WZ_DRIVE(d, d.fill("fname", "Anna"));
            WZ_DRIVE(d, d.fill("lname", "Berg"));
            WZ_DRIVE(d, d.fill("zip", "97209"));
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));

            d.step("confirmation");
            WZ_DRIVE(d, d.waitForPage("WZConfirm.html"));
            // The file is read while the wizard is still open on the confirmation page, which
            // shows that the save happens on the way there and not at the end of the run.
            const QMap<QString, QString> saved = readUserData(r.data.path());
            WZ_VERIFY(d, saved.value("fname") == "Anna");
            WZ_VERIFY(d, saved.value("lname") == "Berg");
            WZ_VERIFY(d, saved.value("country") == "US");
            WZ_VERIFY(d, saved.value("customertype") == "i");
            WZ_VERIFY(d, saved.value("zip") == "97209");
            WZ_VERIFY(d, saved.value("state") == "OR");
            // The area code and the number are separate entries in the data file. Only the XML
            // joins them, as 503-5550142.
            WZ_VERIFY(d, saved.value("phone") == "503");
            WZ_VERIFY(d, saved.value("phone1") == "5550142");

            d.step("mail hand-off");
            WZ_DRIVE(d, d.clickLink("WZSendEmail.html"));
            // The recorded call is awaited first, then the page's word on how it went.
            WZ_VERIFY(d, tools.waitForCalls("xdg-email", 1));
            // Mark 1 is shown after the mail client took the message, mark 2 after it gave up;
            // japaneseBusiness() meets the second case. A null text for mark 2 means that it is
            // not on show.
            WZ_DRIVE(d, d.waitForShown("[data-mail=\"1\"]"));
            WZ_VERIFY(d, d.shownText("[data-mail=\"2\"]").isNull());

            d.step("contact page");
            WZ_DRIVE(d, d.clickLink("WZContactMorvane.html"));
            WZ_DRIVE(d, d.waitForPage("WZContactMorvane.html"));
            WZ_DRIVE(d, d.clickLink("WZPrintRequestForm.html"));
            // Waiting here makes sure the browser call is on record before Finish ends the run.
            // The next click is on the contact page still, since the printable form opens outside
            // the wizard.
            WZ_VERIFY(d, tools.waitForCalls("xdg-open", 1));

            d.step("finish");
            WZ_DRIVE(d, d.clickLink("WZQuit.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 0);

        const QList<FakeDesktopTools::Call> mails = tools.calls("xdg-email");
        QCOMPARE(mails.size(), 1);
        // The name carries PEL, 9 and en_US, the same product code, version and locale that
        // betaDataFile() passes to setProductInfo().
        const QString attachment = folder + QStringLiteral("PEL9en_USRegEmail.xml");
        // The whole argument list is compared, so order counts as well: the options come first and
        // the recipient last. The body is a single blank, not an empty argument.
        QCOMPARE(mails[0].arguments,
                 QStringList({"--utf8", "--subject", "Pellomar Registration", "--body", " ",
                              "--attach", attachment, "mailto:" + kUsRecipient}));
        QCOMPARE(mails[0].attachments.size(), 1);
        QString xmlError;
        const QMap<QString, QString> xml =
            wzdoc::xmlElements(mails[0].attachments[0], "registration", &xmlError);
        // Checked before the values: a lookup in the map gives an empty string for a missing
        // element, so an unreadable document would otherwise show up only as a wrong first name.
        QCOMPARE(xmlError, QString());
        QCOMPARE(xml.value("fname"), QStringLiteral("Anna"));
        QCOMPARE(xml.value("lname"), QStringLiteral("Berg"));
        QCOMPARE(xml.value("country"), QStringLiteral("US"));
        QCOMPARE(xml.value("state"), QStringLiteral("OR"));
        QCOMPARE(xml.value("zip"), QStringLiteral("97209"));
        QCOMPARE(xml.value("phone"), QStringLiteral("503-5550142"));
        QCOMPARE(xml.value("product"), QStringLiteral("PEL"));
        // The release is the three version parts joined with dots, here 9, 1 and 0.
        QCOMPARE(xml.value("rel"), QStringLiteral("9.1.0"));
        // "No, thank you" to news by e-mail.
        QCOMPARE(xml.value("nomail"), QStringLiteral("1"));

        const QList<FakeDesktopTools::Call> opened = tools.calls("xdg-open");
        QCOMPARE(opened.size(), 1);
        const QString printable = folder + QStringLiteral("PEL9en_USRegInfo.html");
        // The browser receives a file URL and not a path, as its only argument. Full encoding
        // matters when the folder's path contains characters such as blanks, which the URL carries
        // as percent codes.
        QCOMPARE(opened[0].arguments,
                 QStringList(QUrl::fromLocalFile(printable).toString(QUrl::FullyEncoded)));
        // The run is over by now. The page must outlast it, because the browser reads it from the
        // disk on its own.
        QVERIFY(QFile::exists(printable));
    }

    // A Japanese business customer types kanji and katakana; a postal code
    // in full-width digits is refused and typed again. The mail client
    // abandons the message: the reloaded confirmation page says so, and a
    // step back through the history forgets it.
    void japaneseBusiness() {
        goOffline();
        FakeDesktopTools tools;
        QVERIFY(tools.isValid());
        // A non-zero exit code plays the mail client that gives up. It has to be set before the
        // click on WZSendEmail.html starts the tool.
        tools.setExitCode("xdg-email", 1);
        FlowRun r;
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        r.run([&] {
            WZ_DRIVE(d, startOffline(d));
            WZ_DRIVE(d, d.choose("country", "JP"));
            WZ_DRIVE(d, d.check("customertype", "c"));
            WZ_DRIVE(d, d.clickLink("WZUserInfo.html"));

            d.step("customer information");
            WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
            WZ_DRIVE(d, d.fill("comp", "株式会社モルヴァン"));
            WZ_DRIVE(d, d.fill("compkat", "カブシキガイシャモルヴァン"));
            WZ_DRIVE(d, d.fill("dept", "営業部"));
            // Each name has two fields here, and the record joins them with a blank: "山田" and "花子"
            // are saved as "山田 花子". The fname pair takes the kanji and the lname pair the
            // katakana, so lname is not the family name in this flow.
            WZ_DRIVE(d, d.fill("fname", "山田"));
            WZ_DRIVE(d, d.fill("fname1", "花子"));
            WZ_DRIVE(d, d.fill("lname", "ヤマダ"));
            WZ_DRIVE(d, d.fill("lname1", "ハナコ"));
            WZ_DRIVE(d, d.fill("zip", "１００－０００５"));
            WZ_DRIVE(d, d.choose("state", "13"));
            WZ_DRIVE(d, d.fill("city", "千代田区"));
            WZ_DRIVE(d, d.fill("add1", "丸の内"));
            WZ_DRIVE(d, d.fill("add2", "1-2-3"));
            WZ_DRIVE(d, d.fill("add3", "パレスビル"));
            WZ_DRIVE(d, d.fill("email", "hanako.yamada@example.co.jp"));
            // Full-width digits are accepted in the phone fields, although the same kind of digits
            // is refused in the postal code. The box below names the postal code alone.
            WZ_DRIVE(d, d.fill("phonearea", "０３"));
            WZ_DRIVE(d, d.fill("phonenumber", "５５５５－０１４２"));
            WZ_DRIVE(d, d.check("mq1", "0"));
            d.answerNextMessageBox(QMessageBox::Ok);
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));
            PageDriver::MessageBoxRecord box;
            WZ_DRIVE(d, d.waitForMessageBox(&box));
            // No required field is missing this time, so the heading for missing fields is left
            // out altogether and the text starts with the malformed ones.
            WZ_VERIFY(d, box.text == "Field contains invalid character(s) or is not formatted "
                                     "correctly:\n\n\tZIP/Postal code\n");
            WZ_DRIVE(d, d.fill("zip", "100-0005"));
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));

            d.step("confirmation");
            WZ_DRIVE(d, d.waitForPage("WZConfirm.html"));
            const QMap<QString, QString> saved = readUserData(r.data.path());
            WZ_VERIFY(d, saved.value("country") == "JP");
            WZ_VERIFY(d, saved.value("customertype") == "c");
            WZ_VERIFY(d, saved.value("comp") == "株式会社モルヴァン");
            WZ_VERIFY(d, saved.value("compkat") == "カブシキガイシャモルヴァン");
            WZ_VERIFY(d, saved.value("fname") == "山田 花子");
            WZ_VERIFY(d, saved.value("lname") == "ヤマダ ハナコ");
            WZ_VERIFY(d, saved.value("zip") == "100-0005");
            WZ_VERIFY(d, saved.value("state") == "13");
            // Saved exactly as typed: the full-width digits are not converted to ASCII.
            WZ_VERIFY(d, saved.value("phone1") == "５５５５－０１４２");

            d.step("abandoned mail hand-off");
            WZ_DRIVE(d, d.clickLink("WZSendEmail.html"));
            WZ_VERIFY(d, tools.waitForCalls("xdg-email", 1));
            // The wizard is on WZConfirm.html already, so this waits for the page's second load,
            // the one that brings mark 2.
            WZ_DRIVE(d, d.waitForPage("WZConfirm.html"));
            WZ_DRIVE(d, d.waitForShown("[data-mail=\"2\"]"));
            WZ_VERIFY(d, d.shownText("[data-mail=\"1\"]").isNull());

            d.step("history step back");
            // A single press leads from the reloaded confirmation to the customer information. The
            // reload therefore must not add a history entry of its own, or this step would land on
            // the confirmation again.
            d.pressKey(Qt::Key_Back);
            WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
            // The mail status is back at "0", neither 1 nor 2, so the confirmation opened next
            // shows no trace of the abandoned message.
            WZ_VERIFY(d, d.evaluate("emailstatus").toString() == "0");
            // The two halves are in their own fields again, although the saved record holds the
            // name as one text with a blank.
            WZ_VERIFY(d, d.value("fname") == "山田");
            WZ_VERIFY(d, d.value("lname1") == "ハナコ");
            // Within a run the answer to the news question survives leaving the page and coming
            // back. It is not carried over to a later run, as nextRunStartsWithTheSavedData()
            // checks.
            WZ_VERIFY(
                d,
                d.evaluate("document.querySelector('input[name=mq1]:checked').value").toString() ==
                    "0");
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));

            d.step("confirmation again");
            WZ_DRIVE(d, d.waitForPage("WZConfirm.html"));
            WZ_VERIFY(d, d.shownText("[data-mail=\"2\"]").isNull());
            WZ_DRIVE(d, d.clickLink("WZContactMorvane.html"));
            WZ_DRIVE(d, d.waitForPage("WZContactMorvane.html"));
            WZ_DRIVE(d, d.clickLink("WZQuit.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        // The abandoned mail does not make the run a failure: leaving through WZQuit.html still
        // gives 0.
        WZ_RUN_ENDED_WITH(r, 0);

        const QList<FakeDesktopTools::Call> mails = tools.calls("xdg-email");
        // The confirmation page was loaded three times, yet the mail client was called once:
        // neither the reload nor the return to the page sends again.
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails[0].arguments.last(), QStringLiteral("mailto:register.jp@morvane.com"));
        QCOMPARE(mails[0].attachments.size(), 1);
        QString xmlError;
        const QMap<QString, QString> xml =
            wzdoc::xmlElements(mails[0].attachments[0], "registration", &xmlError);
        QCOMPARE(xmlError, QString());
        QCOMPARE(xml.value("comp"), QStringLiteral("株式会社モルヴァン"));
        QCOMPARE(xml.value("compkat"), QStringLiteral("カブシキガイシャモルヴァン"));
        QCOMPARE(xml.value("fname"), QStringLiteral("山田 花子"));
        QCOMPARE(xml.value("lname"), QStringLiteral("ヤマダ ハナコ"));
        // The hyphen after the area code is an ASCII one, added when the two parts are joined. The
        // one inside the number is the full-width character that was typed.
        QCOMPARE(xml.value("phone"), QStringLiteral("０３-５５５５－０１４２"));
        // "Yes, please" to news by e-mail.
        QCOMPARE(xml.value("nomail"), QStringLiteral("0"));
    }

    // The next run with the same data folder offers what was saved: the
    // country page its country and customer type, the customer-information
    // page the details.
    void nextRunStartsWithTheSavedData() {
        goOffline();
        FlowRun r;
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        {
            // The first run has a driver of its own.
            PageDriver first;
            // The same host is run twice over one data folder. This first run hands its result
            // code back directly, and the check on r at the end is about the second run.
            const int saved = host.run(first, [&] {
                registerUsIndividual(first);
                // Cancelling after the confirmation was reached gives 3, but the details saved on
                // the way stay in the data file. The second run relies on that.
                WZ_DRIVE(first, cancelRun(first, host));
            });
            // The driver's failures come before the result code, so that a step that went wrong is
            // reported itself and not merely as an unexpected code.
            QCOMPARE(first.failures(), QStringList());
            QCOMPARE(saved, 3);
        }
        QCOMPARE(readUserData(r.data.path()).value("lname"), QStringLiteral("Dunn"));

        r.run([&] {
            WZ_DRIVE(d, startOffline(d));
            WZ_VERIFY(d, d.value("country") == "US");
            WZ_VERIFY(d, d.evaluate("document.getElementById('f-ct-i').checked").toBool());
            // Nothing is chosen on the country page in this run. The country and customer type
            // from the file are enough to go on.
            WZ_DRIVE(d, d.clickLink("WZUserInfo.html"));
            d.step("customer information");
            WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
            WZ_VERIFY(d, d.value("fname") == "Carl");
            WZ_VERIFY(d, d.value("lname") == "Dunn");
            WZ_VERIFY(d, d.value("add1") == "12 Elm Street");
            WZ_VERIFY(d, d.value("city") == "Salem");
            // The data file keeps no answer to the news question: the next
            // run asks again and takes nothing for granted.
            WZ_VERIFY(
                d,
                d.evaluate("document.querySelectorAll('input[name=mq1]:checked').length").toInt() ==
                    0);
            WZ_VERIFY(d, d.value("state") == "OR");
            WZ_VERIFY(d, d.value("zip") == "97301");
            WZ_VERIFY(d, d.value("email") == "carl.dunn@example.com");
            WZ_DRIVE(d, cancelRun(d, host));
        });
        WZ_RUN_ENDED_WITH(r, 3);
    }

    // A data file naming a page opens the run there, with that page's own
    // handler: its check passes and the confirmation follows.
    void dataFileOpensOnePage() {
        goOffline();
        FlowRun r;
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        // The details have to satisfy the page's check, which runs when the person moves on. The
        // phone number and the news question are left out, and the check passes without them.
        writeUserData(r.data.path(), {{"displaythispageonly", "WZUserInfo.html"},
                                      {"country", "US"},
                                      {"countrylong", "United States"},
                                      {"customertype", "i"},
                                      {"fname", "Carl"},
                                      {"lname", "Dunn"},
                                      {"add1", "12 Elm Street"},
                                      {"city", "Salem"},
                                      {"state", "OR"},
                                      {"zip", "97301"},
                                      {"email", "carl.dunn@example.com"}});
        r.run([&] {
            d.step("the page of the data file");
            WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
            // The start page and the country page are not loaded on the way; this page is the
            // first and only one so far.
            WZ_VERIFY(d, d.pagesSeen() == QStringList("WZUserInfo.html"));
            WZ_VERIFY(d, d.value("lname") == "Dunn");
            // A value that differs from the file's "Salem" makes the later save visible: without
            // it, reading "Eugene" back would be impossible.
            WZ_DRIVE(d, d.fill("city", "Eugene"));
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));
            d.step("confirmation");
            WZ_DRIVE(d, d.waitForPage("WZConfirm.html"));
            WZ_DRIVE(d, cancelRun(d, host));
        });
        WZ_RUN_ENDED_WITH(r, 3);
        const QMap<QString, QString> saved = readUserData(r.data.path());
        QCOMPARE(saved.value("city"), QStringLiteral("Eugene"));
        // Written by hand, kept by the save.
        QCOMPARE(saved.value("displaythispageonly"), QStringLiteral("WZUserInfo.html"));
    }

    void betaDataFile_data() {
        // relType is the input; the other two columns are what the start page must then report.
        QTest::addColumn<QChar>("relType");
        QTest::addColumn<QString>("processStage");
        QTest::addColumn<QString>("country");
        QTest::newRow("pre-release") << QChar('B') << "1"
                                     << "US";
        // Nothing loaded: the record keeps its reset values.
        QTest::newRow("final release ignores it") << QChar('F') << "0" << QString();
    }
    // A data file saved in beta mode: a pre-release run loads it and tells
    // the pages page type 1; a final release loads nothing of it.
    void betaDataFile() {
        QFETCH(QChar, relType);
        QFETCH(QString, processStage);
        QFETCH(QString, country);
        goOffline();
        FlowRun r;
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        // The file names no page to open, so both rows begin at the start page, where the loaded
        // values can be read from the page's variables.
        writeUserData(r.data.path(), {{"betamode", "y"}, {"country", "US"}, {"lname", "Dunn"}});
        host.setProductInfo("Pellomar", "PEL", "en_US", "9", "1", "0", relType);
        r.run([&] {
            d.step("start page");
            WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
            WZ_VERIFY(d, d.evaluate("processstage").toString() == processStage);
            // The final release reports "n" although the file says "y": the file's own beta mark
            // is dropped with the rest of its data.
            WZ_VERIFY(d, d.evaluate("betamode").toString() == (relType == 'F' ? "n" : "y"));
            WZ_VERIFY(d, d.evaluate("country").toString() == country);
            // The name goes with the country: with 'B' the page has both "US" and "Dunn", with 'F'
            // both are empty.
            WZ_VERIFY(d, d.evaluate("lname").toString() == (country.isEmpty() ? "" : "Dunn"));
            d.step("not now");
            WZ_DRIVE(d, d.clickLink("WZBack.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        // "Not now" on the start page gives 3 and no question is answered on the way, unlike the
        // cancel link on later pages.
        WZ_RUN_ENDED_WITH(r, 3);
    }

    void cancelAskedThenConfirmed_data() {
        // The last two columns hold the button texts, so each row also checks that the buttons
        // speak the locale's language and not just the question.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::newRow("English")
            << "en_US"
            << "Pellomar"
            << "Registration has not been completed. Are you sure you wish to cancel?"
            << "Yes"
            << "No";
        QTest::newRow("German")
            << "de_DE"
            << "Pellomar-Registrierung"
            << "Die Registrierung ist noch nicht abgeschlossen. Möchten Sie sie wirklich abbrechen?"
            << "Ja"
            << "Nein";
    }
    // Cancel asks first: No keeps the wizard on its page, Yes ends the run
    // with 3. Escape never closes the window, on the page or on the window.
    void cancelAskedThenConfirmed() {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, question);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        goOffline();
        FlowRun r;
        PageDriver &d = r.d;
        WizardHost &host = r.host;
        // The locale is set before the run starts, because the pages and the message box are
        // expected in that language from the beginning.
        configureHost(host, r.data.path(), locale);
        r.run([&] {
            WZ_DRIVE(d, startOffline(d));
            d.step("escape");
            d.pressKey(Qt::Key_Escape);
            // The key goes to the window directly as well, since the page and the window could
            // each react to it.
            QTest::keyClick(host.window(), Qt::Key_Escape);
            // A close that is carried out only once events are processed would escape an immediate
            // check, so the event loop gets 100 ms first. The window pointer is tested before use
            // because it may be null once the window is gone.
            QTest::qWait(100);
            WZ_VERIFY(d, host.window() && host.window()->isVisible());

            d.step("cancel refused");
            d.answerNextMessageBox(QMessageBox::No);
            WZ_DRIVE(d, d.clickLink("WZcancel.html"));
            PageDriver::MessageBoxRecord box;
            WZ_DRIVE(d, d.waitForMessageBox(&box));
            WZ_COMPARE(d, box.title, title);
            WZ_COMPARE(d, box.text, question);
            WZ_COMPARE(d, box.pressed, no);
            QTest::qWait(100);
            WZ_VERIFY(d, host.window() && host.window()->isVisible());
            // The cancel link adds no page to the list: WZcancel.html is a request to the wizard,
            // not a page that gets shown.
            WZ_COMPARE(d, d.pagesSeen(), QStringList({"WZRegVol.html", "WZCountryPage.html"}));
            // The page still works after the refused cancel.
            WZ_DRIVE(d, d.choose("country", "DE"));

            d.step("cancel confirmed");
            d.answerNextMessageBox(QMessageBox::Yes);
            WZ_DRIVE(d, d.clickLink("WZcancel.html"));
            WZ_DRIVE(d, d.waitForMessageBox(&box));
            // box was filled by the refused cancel before. The second wait overwrites it, so this
            // is the button of the second question.
            WZ_COMPARE(d, box.pressed, yes);
            WZ_VERIFY(d, host.waitForEnd());
        });
        WZ_RUN_ENDED_WITH(r, 3);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here at the end, after the class is complete.
WZ_FLOW_MAIN(TestOfflineFlows)
#include "tst_offlineflows.moc"
