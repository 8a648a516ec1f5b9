// The service's replies as the browser shows them: each page is served from
// loopback, loaded in the real browser widget and read through the real
// content controller by CDynamicPage::readServerForm.
#include <QtTest>

#include "HandlerHarness.h"
#include "LoopbackHttpServer.h"
#include "core/BrowserWidget.h"
#include "core/ContentController.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "pages/ServerPages.h"

#include <memory>

namespace {

// Gives an empty array when the file cannot be opened, so a caller has to check the content before
// it shows the page.
QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(WZ_TEST_FIXTURES_DIR "/server/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record's value of one field the replies feed.
QString recordValue(const CInternalData *d, const QString &name) {
    // The phone number comes back in three parts through reference parameters. Joined with '|', an
    // empty part stays visible: "03|1234-5678|" is a number without an extension.
    QString area, number, extension;
    d->getPhoneParts(area, number, extension);
    const QHash<QString, QString> values = {
        {"session", d->getSessionID()},
        {"suberror", d->getSubError()},
        {"errormsg", d->getErrorMsg()},
        {"assetid", d->getAssetId()},
        {"userid", d->getUserId()},
        {"surveytext", d->getSurveyText()},
        {"surveyurl", d->getSurveyUrl()},
        {"customertype", d->getCustomerType()},
        {"comp", d->getComp()},
        {"city", d->getCity()},
        {"zip", d->getZip()},
        {"country", d->getCountry()},
        {"fname", d->getFName()},
        {"lname", d->getLName()},
        {"phone", area + '|' + number + '|' + extension},
        {"email", d->getEmail()},
        {"custid", d->getCustId()},
    };
    // A name missing from the table gives a text that no row expects, so a misspelt field fails
    // the comparison instead of passing as an empty value.
    return values.value(name, QStringLiteral("<no such field>"));
}

} // namespace

// The server and the browser serve all tests of the run, while each test builds its own harness,
// handler and record.
class TestServerReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void reply_data();
    void reply();
    void replyWithThousandsOfFields();

private:
    // Shows the page in the browser; false when it did not finish loading.
    bool show(const QByteArray &html);

    CLoopbackHttpServer mServer;
    std::unique_ptr<CBrowserWidget> mBrowser;
    // Never reset, so each load of the run gets an address of its own.
    int mLoads = 0;
};

void TestServerReplies::initTestCase() {
    QVERIFY(mServer.isListening());
    mBrowser.reset(createBrowserWidget(nullptr));
    mBrowser->resize(780, 650);
    mBrowser->show();
}

void TestServerReplies::cleanupTestCase() {
    mBrowser.reset();
}

// Serves the bytes under one fixed path and adds a running number as the query (n=1, n=2 and so
// on). The late completion of an earlier page therefore cannot count as this one.
bool TestServerReplies::show(const QByteArray &html) {
    mServer.setResponse("/prodreg/pellomar/reply.action", 200, html);
    const QString url = mServer.url(QStringLiteral("/prodreg/pellomar/reply.action?n=") +
                                    QString::number(++mLoads));
    bool loaded = false;
    // Connected before navigate(), so that an early completion is not missed. Once set, the flag
    // stays set: a later signal for another address does not clear it.
    const auto connection = connect(mBrowser.get(), &CBrowserWidget::sigDocumentComplete, this,
                                    [&](const QString &done) { loaded = loaded || done == url; });
    mBrowser->navigate(url);
    QElapsedTimer timer;
    timer.start();
    // qWait() keeps the event loop running, which the load needs to progress. After ten seconds
    // the loop gives up and the caller's QVERIFY fails.
    while (!loaded && timer.elapsed() < 10000)
        QTest::qWait(10);
    // The lambda refers to local variables of this call, so the connection must not outlive it.
    disconnect(connection);
    return loaded;
}

void TestServerReplies::reply_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("noDynamic");
    QTest::addColumn<int>("typeBefore");
    QTest::addColumn<uint>("error");
    QTest::addColumn<int>("typeAfter");
    // Only the fields named here are compared. "errormsg=" requires an empty value.
    QTest::addColumn<QStringList>("expected"); // "field=value" of the record

    // The old values are those reply() puts into the record before reading; custid is not set
    // there and so has to stay empty.
    const QStringList untouched = {"session=S-OLD", "suberror=SUB-OLD", "assetid=A-OLD",
                                   "fname=Old",     "country=US",       "custid="};
    QTest::newRow("dynamic page: only its form's page type and session")
        << "dynamic.html" << false << 0 << 0u << 2
        << QStringList{"session=S-42", "suberror=SUB-OLD", "assetid=A-OLD", "fname=Old"};
    // The same page as in the row above, but now its session S-42 must not reach the record: S-OLD
    // stays, and the reading ends with error 77 and page type 1.
    QTest::newRow("dynamic page read as final without server-driven pages")
        << "dynamic.html" << true << 0 << 77u << 1 << untouched;
    QTest::newRow("final page with the customer record of a Japanese customer")
        << "final-jp.html" << false << 2 << 0u << 1
        << QStringList{"session=S-OLD",
                       "suberror=SUB-OLD",
                       "errormsg=",
                       "assetid=A-2027-77",
                       "userid=U-9",
                       "surveytext=Tell us more",
                       "surveyurl=https://ereg.morvane.com/survey",
                       "customertype=b",
                       QString::fromUtf8("comp=森商事"),
                       QString::fromUtf8("city=東京"),
                       "zip=100-0001",
                       "country=JP",
                       QString::fromUtf8("fname=山田 太郎"),
                       QString::fromUtf8("lname=ヤマダ タロウ"),
                       "phone=03|1234-5678|",
                       "email=taro@example.jp"};
    QTest::newRow("plain page in an exchange, elements outside any form")
        << "plain-error.html" << false << 2 << 1012u << 5
        << QStringList{"suberror=3", "custid=C-5", "country=JP", "session=S-OLD"};
    // The form exists only once the page's script has run, so this row needs a browser that
    // executes it before the form is read.
    QTest::newRow("reply form written by the page's script")
        << "written.html" << false << 0 << 12u << 1
        << QStringList{"suberror=4", "errormsg=Try again, later", "assetid=A-OLD"};
}

void TestServerReplies::reply() {
    QFETCH(QString, page);
    QFETCH(bool, noDynamic);
    QFETCH(int, typeBefore);
    QFETCH(uint, error);
    QFETCH(int, typeAfter);
    QFETCH(QStringList, expected);

    HandlerHarness h;
    auto *handler = h.install<CDynamicPage>();
    h.context()->setNoDynamic(noDynamic);
    CInternalData *data = h.data();
    // These old values tell a field that the reply left alone from one that it overwrote.
    data->setPageType(typeBefore);
    data->setSessionID(QStringLiteral("S-OLD"));
    data->setSubError(QStringLiteral("SUB-OLD"));
    data->setAssetId(QStringLiteral("A-OLD"));
    data->setFName(QStringLiteral("Old"));
    data->setCountry(QStringLiteral("US"));

    const QByteArray html = fixture(page);
    // Reports a missing fixture here, apart from a page that fails to load.
    QVERIFY(!html.isEmpty());
    QVERIFY(show(html));
    // The test owns the controller. The smart pointer frees it even when a comparison below leaves
    // the function early.
    std::unique_ptr<IContentController> controller(mBrowser->createContentController());
    QCOMPARE(handler->readServerForm(controller.get()), error);
    QCOMPARE(data->getErrorNum(), error);
    QCOMPARE(data->getPageType(), typeAfter);
    for (const QString &entry : expected) {
        // Split at the first '=': "custid=C-5" has it at index 6, which gives the name "custid"
        // and the value "C-5". A value may itself contain '='.
        const int equals = entry.indexOf(QLatin1Char('='));
        QCOMPARE(recordValue(data, entry.left(equals)), entry.mid(equals + 1));
    }
    QCOMPARE(h.messageBoxes, QStringList());
}

// Each field is looked up in the form's controls. A lookup that searched the
// document once per control took seconds on a form of 10 000 fields, and
// the wizard stood still meanwhile: the time grew with the square of the
// form's size. It must grow in step with it (ten times the fields, about ten
// times the time; compared, not timed, so a slow build passes too).
void TestServerReplies::replyWithThousandsOfFields() {
    qint64 nanoseconds[2] = {0, 0};
    const int sizes[2] = {1000, 10000};
    for (int run = 0; run < 2; ++run) {
        QByteArray html = fixture("final-jp.html");
        QByteArray fields;
        for (int i = 0; i < sizes[run]; ++i)
            fields +=
                "<input type=\"hidden\" name=\"extra" + QByteArray::number(i) + "\" value=\"x\">";
        // The extra fields go in front of the "dynamic" input. If the fixture lacked that text,
        // nothing would be inserted, and the check for the last name (extra999 or extra9999) would
        // fail.
        html.replace("<input type=\"hidden\" name=\"dynamic\"",
                     fields + "<input type=\"hidden\" name=\"dynamic\"");
        QVERIFY(html.contains("name=\"extra" + QByteArray::number(sizes[run] - 1) + "\""));
        HandlerHarness h;
        auto *handler = h.install<CDynamicPage>();
        QVERIFY(show(html));
        std::unique_ptr<IContentController> controller(mBrowser->createContentController());
        QElapsedTimer timer;
        // Started after the load and the creation of the controller, so only the reading of the
        // form is measured.
        timer.start();
        QCOMPARE(handler->readServerForm(controller.get()), 0u);
        // At least 1, because the first time is the divisor below.
        nanoseconds[run] = qMax<qint64>(timer.nsecsElapsed(), 1);
        QCOMPARE(h.data()->getAssetId(), QStringLiteral("A-2027-77"));
        QCOMPARE(h.data()->getFName(), QString::fromUtf8("山田 太郎"));
    }
    // Growth in step with the size gives about 10 and growth with its square about 100. The limit
    // of 40 lies between them and leaves room for noise.
    const double growth = double(nanoseconds[1]) / double(nanoseconds[0]);
    QVERIFY2(growth < 40, qPrintable(QString::number(nanoseconds[0] / 1000000) + " ms, then " +
                                     QString::number(nanoseconds[1] / 1000000) + " ms"));
}

QTEST_MAIN(TestServerReplies)
#include "tst_serverreplies.moc"
