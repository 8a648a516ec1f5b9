#include <QtTest>

#include <QLocale>
#include <QTextCodec>

#include <clocale>

// Each suite runs again under the locales a customer may have; a locale the
// machine has not generated falls back to C without a word, and those runs
// would then prove nothing.
class TestTestLocale : public QObject {
    Q_OBJECT
private slots:
    void requestedLocaleIsInForce() {
        const QByteArray wanted = qgetenv("LC_ALL");
        if (wanted.isEmpty())
            QSKIP("LC_ALL is not set");
        const char *inForce = std::setlocale(LC_ALL, "");
        QVERIFY2(inForce, qPrintable("locale not installed: " + QString::fromLatin1(wanted)));
        QCOMPARE(QByteArray(inForce), wanted);
        if (wanted.startsWith("de_DE")) {
            QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));
            QCOMPARE(QLocale::system().decimalPoint(), QLatin1Char(','));
        }
        if (wanted.toUpper().endsWith("UTF-8"))
            QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    }
};

QTEST_GUILESS_MAIN(TestTestLocale)
#include "tst_testlocale.moc"
