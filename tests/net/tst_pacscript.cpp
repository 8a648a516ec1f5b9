// The proxy auto-configuration engine: its helper functions, with the clock
// pinned and name lookups answered by a stand-in resolver, alert(), and
// scripts that fail.
#include "StderrCapture.h"
#include "platform/PacScript.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QTimer>
#include <QtTest>

namespace {
const QString Url = QStringLiteral("http://www.morvane.com/");
const QString Host = QStringLiteral("www.morvane.com");

// The answer of FindProxyForURL for a script body that returns expr.
QString evaluate(const QString &expression, int timeoutMs = 5000) {
    QString answer;
    // String() turns whatever the expression yields into text, so one string column can hold each
    // expected result: a boolean becomes "true" or "false" and a JavaScript null becomes "null".
    // The expression stands inside a return statement, so statements have to be wrapped in a
    // function that is called on the spot, as the time limit rows do.
    const QString script =
        QStringLiteral("function FindProxyForURL(url, host) { return String(%1); }")
            .arg(expression);
    // A failed run comes back as a marker text and not as a failed check, because the time limit
    // test expects exactly that. In the other tests the marker differs from the expected text, so
    // the row fails there.
    if (!WZPacScript::findProxyForUrl(script, Url, Host, &answer, timeoutMs))
        return QStringLiteral("<failed>");
    return answer;
}

// Wednesday 3 March 2027, 14:30:15 in the local time zone, and Saturday
// 6 March 2027, 23:30:00 in UTC (already Sunday east of Greenwich).
const QDateTime LocalWednesday(QDate(2027, 3, 3), QTime(14, 30, 15), Qt::LocalTime);
// At 23:30 UTC the weekday and the hour depend on the zone. A helper that ignored its 'GMT'
// argument would see Sunday 00:30 in a zone one hour east, and the GMT rows would then disagree.
const QDateTime UtcSaturdayNight(QDate(2027, 3, 6), QTime(23, 30), Qt::UTC);

// Builds the reply of a lookup from address texts, keeping their order, which matters for
// "localhost", where the IPv6 address comes first.
QHostInfo answerWith(const QStringList &addresses) {
    QHostInfo info;
    QList<QHostAddress> list;
    for (const QString &a : addresses)
        list << QHostAddress(a);
    info.setAddresses(list);
    // No address has to look like a failed lookup and not like a successful one with an empty
    // list, so the error is set as well.
    if (list.isEmpty())
        info.setError(QHostInfo::HostNotFound);
    return info;
}
} // namespace

class TestPacScript : public QObject {
    Q_OBJECT
    QStringList mAsked;

    // The stand-in resolver: "slow.test" answers 127.0.0.2 after 50 ms,
    // "slow200.test" after 200 ms, "six.test" only an IPv6 address,
    // "localhost" ::1 before 127.0.0.1 (as many hosts files list it),
    // "never.test" never answers and any other name is unknown.
    void installResolver() {
        // The lambda keeps a pointer to this object for mAsked, so it must not be called once the
        // object is gone.
        WZPacScript::setLookupForTest(
            [this](const QString &name, const QObject *context, WZPacScript::Answer answer) {
                // Recorded before any branch, so a name that never gets an answer still counts as
                // asked.
                mAsked << name;
                // Neither the answer is called nor a timer started, so the lookup stays open and
                // only the script's time limit can end the wait.
                if (name == QLatin1String("never.test"))
                    return;
                const int delay = name == QLatin1String("slow200.test") ? 200 : 50;
                QStringList addresses;
                // The prefix covers both "slow.test" and "slow200.test"; they differ only in the
                // delay chosen above. A name that matches no branch keeps the list empty, which
                // answerWith() turns into "host not found".
                if (name.startsWith(QLatin1String("slow")))
                    addresses << QStringLiteral("127.0.0.2");
                else if (name == QLatin1String("six.test"))
                    addresses << QStringLiteral("::1");
                else if (name == QLatin1String("localhost"))
                    addresses << QStringLiteral("::1") << QStringLiteral("127.0.0.1");
                // The answer comes from the event loop and not from within this call, as with a
                // real lookup. With context as the receiver, the timer is dropped if that object
                // is destroyed first, so a late answer cannot reach a lookup that has been given
                // up. The inner lambda copies answer and addresses, because both locals are gone
                // when it runs.
                QTimer::singleShot(delay, context,
                                   [answer, addresses] { answer(answerWith(addresses)); });
            });
    }

private slots:
    // The list has to start empty for each row, since lookups() compares all of it and the time
    // limit test its size.
    void init() {
        mAsked.clear();
        WZPacScript::resetForTest();
    }
    // Runs after a failed row too. A failing QCOMPARE returns from the test slot at once, so a
    // reset at the end of the slot itself would be skipped.
    void cleanup() { WZPacScript::resetForTest(); }

    // The list joins the host:port parts with ";" and no blanks. DIRECT adds nothing, so "DIRECT"
    // and an empty answer both give an empty list.
    void answerToProxyList_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("list");
        QTest::newRow("two proxies and direct") << "PROXY a:1; PROXY b:2; DIRECT"
                                                << "a:1;b:2";
        QTest::newRow("direct only") << "DIRECT"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("socks skipped") << "SOCKS s:1080; PROXY a:1"
                                       << "a:1";
        // The keyword is matched in any case, blanks around the parts are dropped, and the closing
        // ";" adds no empty entry.
        QTest::newRow("case and blanks") << "  proxy   a:1 ;"
                                         << "a:1";
    }
    void answerToProxyList() {
        QFETCH(QString, answer);
        QFETCH(QString, list);
        QCOMPARE(WZPacScript::toProxyList(answer), list);
    }

    void scriptHelpers_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain host") << "isPlainHostName('www')"
                                    << "true";
        QTest::newRow("dotted host") << "isPlainHostName('www.morvane.com')"
                                     << "false";
        QTest::newRow("in domain") << "dnsDomainIs('www.morvane.com', '.morvane.com')"
                                   << "true";
        QTest::newRow("other domain") << "dnsDomainIs('www.other.com', '.morvane.com')"
                                      << "false";
        // A host without a domain matches on the first label alone; a host with a domain has to
        // match in full, which is why "home.morvane.com" fails below.
        QTest::newRow("local host") << "localHostOrDomainIs('www', 'www.morvane.com')"
                                    << "true";
        QTest::newRow("exact host") << "localHostOrDomainIs('www.morvane.com', 'www.morvane.com')"
                                    << "true";
        QTest::newRow("other host") << "localHostOrDomainIs('home.morvane.com', 'www.morvane.com')"
                                    << "false";
        QTest::newRow("levels") << "dnsDomainLevels('www.morvane.com')"
                                << "2";
        QTest::newRow("no levels") << "dnsDomainLevels('www')"
                                   << "0";
        QTest::newRow("glob path") << "shExpMatch('http://h.morvane.com/a/b.html', '*/a/*')"
                                   << "true";
        // The dot after the star belongs to the pattern, so the bare domain does not match.
        QTest::newRow("glob domain") << "shExpMatch('morvane.com', '*.morvane.com')"
                                     << "false";
        // A glob turned into a regular expression without escaping its dots would let "." match
        // the X here.
        QTest::newRow("glob dot is literal") << "shExpMatch('wwwXmorvane', 'www.morvane')"
                                             << "false";
        QTest::newRow("glob one char") << "shExpMatch('a.b', 'a?b')"
                                       << "true";
        QTest::newRow("in net") << "isInNet('10.1.2.3', '10.1.0.0', '255.255.0.0')"
                                << "true";
        QTest::newRow("not in net") << "isInNet('10.2.2.3', '10.1.0.0', '255.255.0.0')"
                                    << "false";
        // A first byte above 127 sets the top bit, and JavaScript's bit operators then give a
        // negative 32-bit number. Both sides of the comparison have to be treated alike, or this
        // row turns false.
        QTest::newRow("high addresses") << "isInNet('200.1.2.3', '200.1.0.0', '255.255.0.0')"
                                        << "true";
        QTest::newRow("resolve literal") << "dnsResolve('127.0.0.1')"
                                         << "127.0.0.1";
        // The address differs between machines, so only its dotted form is checked. The doubled
        // backslashes reach the script as single ones.
        QTest::newRow("own address") << "/^\\d+\\.\\d+\\.\\d+\\.\\d+$/.test(myIpAddress())"
                                     << "true";
    }
    void scriptHelpers() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(evaluate(expression), expected);
    }

    // The clock helpers on a pinned moment; the false rows would be true at
    // other moments, so an answer that ignored the clock shows.
    void clockHelpers_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        const QDateTime wed = LocalWednesday;
        const QDateTime sat = UtcSaturdayNight;
        QTest::newRow("every weekday") << "weekdayRange('SUN', 'SAT')" << wed << "true";
        QTest::newRow("every weekday, GMT") << "weekdayRange('MON', 'SUN', 'GMT')" << sat << "true";
        // An unknown day name answers false; it does not make the script fail.
        QTest::newRow("bad weekday") << "weekdayRange('XYZ')" << wed << "false";
        QTest::newRow("that day") << "weekdayRange('WED')" << wed << "true";
        QTest::newRow("another day") << "weekdayRange('THU')" << wed << "false";
        QTest::newRow("working week") << "weekdayRange('MON', 'FRI')" << wed << "true";
        QTest::newRow("later in the week") << "weekdayRange('THU', 'SAT')" << wed << "false";
        // A range whose first day comes later in the week than its last wraps around: FRI to TUE
        // is Friday, Saturday, Sunday, Monday and Tuesday, so Wednesday is outside. SAT to WED in
        // the next row includes Wednesday, its last day.
        QTest::newRow("over the weekend") << "weekdayRange('FRI', 'TUE')" << wed << "false";
        QTest::newRow("over the weekend, to it") << "weekdayRange('SAT', 'WED')" << wed << "true";
        // The last argument is the zone here, not the second day of a range.
        QTest::newRow("Saturday, GMT") << "weekdayRange('SAT', 'GMT')" << sat << "true";
        QTest::newRow("not Saturday, GMT") << "weekdayRange('SUN', 'FRI', 'GMT')" << sat << "false";

        QTest::newRow("all day") << "timeRange(0, 23)" << wed << "true";
        QTest::newRow("all day, seconds")
            << "timeRange(0, 0, 0, 23, 59, 59, 'GMT')" << sat << "true";
        // A single hour covers all of it, so 14:30:15 is inside 14 and outside 13.
        QTest::newRow("that hour") << "timeRange(14)" << wed << "true";
        QTest::newRow("the hour before") << "timeRange(13)" << wed << "false";
        QTest::newRow("office hours") << "timeRange(9, 17)" << wed << "true";
        QTest::newRow("evening") << "timeRange(15, 23)" << wed << "false";
        // From 22 to 2 wraps over midnight: 14:30 is outside, while 23:30 UTC in the GMT row below
        // is inside.
        QTest::newRow("over midnight") << "timeRange(22, 2)" << wed << "false";
        QTest::newRow("that minute") << "timeRange(14, 30, 14, 31)" << wed << "true";
        QTest::newRow("the next minute") << "timeRange(14, 31, 15, 0)" << wed << "false";
        // The range starts on the pinned second itself, so the start is inclusive. Starting one
        // second later, at 14:30:16, gives false in the next row.
        QTest::newRow("to the second") << "timeRange(14, 30, 15, 14, 30, 16)" << wed << "true";
        QTest::newRow("a second late") << "timeRange(14, 30, 16, 14, 30, 59)" << wed << "false";
        QTest::newRow("over midnight, GMT") << "timeRange(22, 2, 'GMT')" << sat << "true";
        QTest::newRow("before the night, GMT") << "timeRange(0, 22, 'GMT')" << sat << "false";

        QTest::newRow("every month") << "dateRange('JAN', 'DEC')" << wed << "true";
        QTest::newRow("every day") << "dateRange(1, 31)" << wed << "true";
        QTest::newRow("past years") << "dateRange(1990, 1995)" << wed << "false";
        QTest::newRow("past date")
            << "dateRange(1, 'JAN', 1990, 31, 'DEC', 1990)" << wed << "false";
        QTest::newRow("that month") << "dateRange('MAR')" << wed << "true";
        QTest::newRow("later months") << "dateRange('APR', 'DEC')" << wed << "false";
        // dateRange() tells its arguments apart by their value: 2027 is taken as a year, 3 and 31
        // as days of the month, and a name as a month.
        QTest::newRow("that year") << "dateRange(2027)" << wed << "true";
        QTest::newRow("that day of the month") << "dateRange(3)" << wed << "true";
        QTest::newRow("another day of the month") << "dateRange(4, 31)" << wed << "false";
    }
    void clockHelpers() {
        QFETCH(QString, expression);
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        // The clock has to be pinned before the script runs, since the helpers read it during the
        // evaluation.
        WZPacScript::setNowForTest(moment);
        QCOMPARE(evaluate(expression), expected);
    }

    void lookups_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("asked");
        const QStringList slow{QStringLiteral("slow.test")};
        QTest::newRow("answered late") << "dnsResolve('slow.test')"
                                       << "127.0.0.2" << slow;
        QTest::newRow("resolvable") << "isResolvable('slow.test')"
                                    << "true" << slow;
        QTest::newRow("unknown") << "isResolvable('unknown.test')"
                                 << "false" << QStringList{QStringLiteral("unknown.test")};
        // The name resolves, but only to an IPv6 address; dnsResolve() then yields null, which
        // String() makes "null".
        QTest::newRow("IPv6 only") << "dnsResolve('six.test')"
                                   << "null" << QStringList{QStringLiteral("six.test")};
        const QStringList localhost{QStringLiteral("localhost")};
        // The first IPv4 address is wanted even though ::1 stands before it in the reply.
        QTest::newRow("IPv4 after IPv6") << "dnsResolve('localhost')"
                                         << "127.0.0.1" << localhost;
        QTest::newRow("localhost in net") << "isInNet('localhost', '127.0.0.0', '255.0.0.0')"
                                          << "true" << localhost;
        QTest::newRow("in net by name") << "isInNet('slow.test', '127.0.0.0', '255.0.0.0')"
                                        << "true" << slow;
        // The empty list is the point of this row: a numeric address must not reach the resolver.
        QTest::newRow("literal not looked up") << "isInNet('10.1.2.3', '10.0.0.0', '255.0.0.0')"
                                               << "true" << QStringList();
    }
    void lookups() {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QFETCH(QStringList, asked);
        installResolver();
        QCOMPARE(evaluate(expression), expected);
        // The whole list is compared, so asking twice for the same name within one script would
        // fail the row too.
        QCOMPARE(mAsked, asked);
    }

    // A lookup takes what is left of the script's time and no more: one that
    // never answers, or many slow ones, end the script at its limit.
    void lookupsCountTowardTheTimeLimit_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("never answers") << "dnsResolve('never.test')";
        // Running out of time must not be something the script can catch. If it were, this one
        // would return 'caught' and count as a success.
        QTest::newRow("never answers, caught")
            << "(function () { try { return isResolvable('never.test'); }"
               " catch (e) { return 'caught'; } })()";
        // Each lookup alone fits into the 500 ms, but twenty of them would take 4 seconds. The row
        // passes only if the lookups share one limit.
        QTest::newRow("slow, again and again")
            << "(function () { for (var i = 0; i < 20; ++i) dnsResolve('slow200.test');"
               " return 'done'; })()";
    }
    void lookupsCountTowardTheTimeLimit() {
        QFETCH(QString, expression);
        installResolver();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(evaluate(expression, 500), QStringLiteral("<failed>"));
        // The lower bound shows that the script really waited and did not fail early for another
        // reason; the 50 ms below the limit leave room for coarse timers.
        QVERIFY2(timer.elapsed() >= 450, qPrintable(QString::number(timer.elapsed())));
        // Well under the 4 seconds of the repeated lookups. With 200 ms each they start at about
        // 0, 200 and 400 ms, and the third is cut off at 500, hence at most three names.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        // Nothing more is asked once the time is up.
        QVERIFY(mAsked.size() <= 3);
    }

    void alertWritesToStandardError_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("in FindProxyForURL")
            << "function FindProxyForURL(url, host) { alert('asked for ' + host);"
               " return 'PROXY a.test:1'; }"
            << QByteArray("asked for www.morvane.com\n");
        // alert() has to exist before FindProxyForURL is called, as these run while the script
        // loads. The number is written as text, each call ends its own line, and the exact match
        // also shows that the script was loaded only once.
        QTest::newRow("while loading")
            << "alert('loaded'); alert(42);"
               " function FindProxyForURL(url, host) { return 'PROXY a.test:1'; }"
            << QByteArray("loaded\n42\n");
    }
    void alertWritesToStandardError() {
        QFETCH(QString, script);
        QFETCH(QByteArray, written);
        QString answer;
        StderrCapture capture;
        const bool ok = WZPacScript::findProxyForUrl(script, Url, Host, &answer);
        // Taken right after the call and before the first check, so the captured text covers the
        // call alone.
        const QByteArray text = capture.take();
        QVERIFY(ok);
        QCOMPARE(answer, QStringLiteral("PROXY a.test:1"));
        QCOMPARE(text, written);
    }

    void brokenScripts_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("syntax error") << "function FindProxyForURL(url, host) {";
        QTest::newRow("no FindProxyForURL") << "var x = 1;";
        QTest::newRow("throws") << "function FindProxyForURL(url, host) { throw 1; }";
        // This script makes no lookup and never gives control back, so the limit has to interrupt
        // running script code and not just a wait.
        QTest::newRow("never returns") << "function FindProxyForURL(url, host) { for (;;) {} }";
    }
    void brokenScripts() {
        QFETCH(QString, script);
        QString answer;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!WZPacScript::findProxyForUrl(script, QStringLiteral("http://a.test/"),
                                              QStringLiteral("a.test"), &answer, 300));
        // The limit is 300 ms; the wide margin keeps a slow machine from failing the row while
        // still catching a script that is not stopped.
        QVERIFY(timer.elapsed() < 5000);
    }
};

// Defines main(), which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPacScript)
#include "tst_pacscript.moc"
