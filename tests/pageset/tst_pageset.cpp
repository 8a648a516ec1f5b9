#include <QtTest>
class TestPageSet : public QObject { Q_OBJECT };
QTEST_MAIN(TestPageSet)
#include "tst_pageset.moc"
