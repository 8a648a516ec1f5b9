#include <QtTest>
class TestTranslations : public QObject { Q_OBJECT };
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
