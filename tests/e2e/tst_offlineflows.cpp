// Offline registrations from the host's call to its result code: the real
// library, the assembled pages in QtWebKit, a real data folder, and the
// desktop's mail client and browser as recording stand-ins. Every step is
// what a person does: links and buttons of the page, typed fields, answered
// message boxes.

#include "FakeDesktopTools.h"
#include "FlowSupport.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kUsRecipient = QStringLiteral("register.us@morvane.com");

// The element texts of an XML document's root, or an empty map with
// *error set when the document is not well-formed.
QMap<QString, QString> xmlElements(const QByteArray &document, QString *error) {
    QXmlStreamReader xml(document);
    QMap<QString, QString> elements;
    QString root;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root.isEmpty()) {
            root = xml.name().toString();
            continue;
        }
        const QString name = xml.name().toString();
        elements.insert(name, xml.readElementText());
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return {};
    }
    *error = root == QLatin1String("registration") ? QString() : QStringLiteral("root is ") + root;
    return elements;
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
        QTemporaryDir data;
        WizardHost host;
        QVERIFY2(host.isLoaded(), qPrintable(host.loadError()));
        configureHost(host, data.path());
        const QString folder = QDir::toNativeSeparators(data.path() + QLatin1Char('/'));

        PageDriver d;
        const int result = host.run(d, [&] {
            d.step("start page");
            WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
            WZ_DRIVE(d, d.clickLink("WZCountryPage.html"));

            d.step("country");
            WZ_DRIVE(d, d.waitForPage("WZCountryPage.html"));
            WZ_DRIVE(d, d.choose("country", "US"));
            WZ_DRIVE(d, d.check("customertype", "i"));
            WZ_DRIVE(d, d.clickLink("WZUserInfo.html"));

            d.step("customer information");
            WZ_DRIVE(d, d.waitForPage("WZUserInfo.html"));
            // The host's names are offered.
            WZ_VERIFY(d, d.value("fname") == "Anna");
            WZ_VERIFY(d, d.value("lname") == "Berg");
            WZ_DRIVE(d, d.fill("lname", ""));
            WZ_DRIVE(d, d.choose("sal", "MS"));
            WZ_DRIVE(d, d.fill("add1", "1200 NW Harbor Way"));
            WZ_DRIVE(d, d.fill("city", "Portland"));
            WZ_DRIVE(d, d.choose("state", "OR"));
            WZ_DRIVE(d, d.fill("zip", "9720"));
            WZ_DRIVE(d, d.fill("email", "anna.berg@example.com"));
            WZ_DRIVE(d, d.fill("phonearea", "503"));
            WZ_DRIVE(d, d.fill("phonenumber", "5550142"));
            d.answerNextMessageBox(QMessageBox::Ok);
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));

            d.step("the fault message");
            PageDriver::MessageBoxRecord box;
            WZ_DRIVE(d, d.waitForMessageBox(&box));
            WZ_VERIFY(d, box.title == "Morvane Pellomar");
            WZ_VERIFY(d, box.text == "Please enter information in the required fields:\n"
                                     "\n"
                                     "\tLast name\n"
                                     "\n"
                                     "Field contains invalid character(s) or is not formatted "
                                     "correctly:\n"
                                     "\n"
                                     "\tZIP/Postal code\n");
            WZ_VERIFY(d, d.currentPage() == "WZUserInfo.html");
            WZ_DRIVE(d, d.fill("lname", "Berg"));
            WZ_DRIVE(d, d.fill("zip", "97209"));
            WZ_DRIVE(d, d.clickLink("WZConfirm.html"));

            d.step("confirmation");
            WZ_DRIVE(d, d.waitForPage("WZConfirm.html"));
            const QMap<QString, QString> saved = readUserData(data.path());
            WZ_VERIFY(d, saved.value("fname") == "Anna");
            WZ_VERIFY(d, saved.value("lname") == "Berg");
            WZ_VERIFY(d, saved.value("country") == "US");
            WZ_VERIFY(d, saved.value("customertype") == "i");
            WZ_VERIFY(d, saved.value("zip") == "97209");
            WZ_VERIFY(d, saved.value("state") == "OR");
            WZ_VERIFY(d, saved.value("phone") == "503");
            WZ_VERIFY(d, saved.value("phone1") == "5550142");

            d.step("mail hand-off");
            WZ_DRIVE(d, d.clickLink("WZSendEmail.html"));
            WZ_VERIFY(d, tools.waitForCalls("xdg-email", 1));
            WZ_DRIVE(d, d.waitForShown("[data-mail=\"1\"]"));
            WZ_VERIFY(d, d.shownText("[data-mail=\"2\"]").isNull());

            d.step("contact page");
            WZ_DRIVE(d, d.clickLink("WZContactMorvane.html"));
            WZ_DRIVE(d, d.waitForPage("WZContactMorvane.html"));
            WZ_DRIVE(d, d.clickLink("WZPrintRequestForm.html"));
            WZ_VERIFY(d, tools.waitForCalls("xdg-open", 1));

            d.step("finish");
            WZ_DRIVE(d, d.clickLink("WZQuit.html"));
            WZ_VERIFY(d, host.waitForEnd());
        });
        QCOMPARE(d.failures(), QStringList());
        QVERIFY(!host.hadToClose());
        QCOMPARE(result, 0);

        const QList<FakeDesktopTools::Call> mails = tools.calls("xdg-email");
        QCOMPARE(mails.size(), 1);
        const QString attachment = folder + QStringLiteral("PEL9en_USRegEmail.xml");
        QCOMPARE(mails[0].arguments,
                 QStringList({"--utf8", "--subject", "Pellomar Registration", "--body", " ",
                              "--attach", attachment, "mailto:" + kUsRecipient}));
        QCOMPARE(mails[0].attachments.size(), 1);
        QString xmlError;
        const QMap<QString, QString> xml = xmlElements(mails[0].attachments[0], &xmlError);
        QCOMPARE(xmlError, QString());
        QCOMPARE(xml.value("fname"), QStringLiteral("Anna"));
        QCOMPARE(xml.value("lname"), QStringLiteral("Berg"));
        QCOMPARE(xml.value("country"), QStringLiteral("US"));
        QCOMPARE(xml.value("state"), QStringLiteral("OR"));
        QCOMPARE(xml.value("zip"), QStringLiteral("97209"));
        QCOMPARE(xml.value("phone"), QStringLiteral("503-5550142"));
        QCOMPARE(xml.value("product"), QStringLiteral("PEL"));
        QCOMPARE(xml.value("rel"), QStringLiteral("9.1.0"));

        const QList<FakeDesktopTools::Call> opened = tools.calls("xdg-open");
        QCOMPARE(opened.size(), 1);
        const QString printable = folder + QStringLiteral("PEL9en_USRegInfo.html");
        QCOMPARE(opened[0].arguments,
                 QStringList(QUrl::fromLocalFile(printable).toString(QUrl::FullyEncoded)));
        QVERIFY(QFile::exists(printable));
    }
};

WZ_FLOW_MAIN(TestOfflineFlows)
#include "tst_offlineflows.moc"
