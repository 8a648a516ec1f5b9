/*
 * Checks that what a host passes through the C exports ends up in the CHostAttributes record, cut,
 * copied or left alone as expected. A test makes an Instance, calls exports on its handle and then
 * reads the fields through the same handle cast to the record. textSlots, textSlotOrder and
 * allTexts tie one text argument to its field, so one data-driven test can cover the text setters
 * and also see whether a neighbouring field changed. fillEverything and verifyDefaults give the
 * two known states, filled and fresh, that the tests start from or compare with. No state is
 * shared between test functions, so they can run alone or in any order.
 */
#include <QtTest>

#include "api/HostAttributes.h"
#include <wzreg.h>

#include <functional>

// Drives the exports directly (linked from wzcore) and inspects the record
// behind the handle.
namespace {

// The handle is taken to be the address of the record itself, so this works only for a non-null
// handle that has not been released. The reference ends with WZReleaseInstance.
CHostAttributes &record(WZHandle h) {
    return *reinterpret_cast<CHostAttributes *>(h);
}

// Passes the string's own 16-bit units without conversion, so unpaired surrogates reach the export
// unchanged. The pointer belongs to s and holds only while s lives unmodified. An empty QString
// still gives a pointer to a terminator, not null, which is what separates "set to empty" from
// "leave alone".
const char16_t *u16(const QString &s) {
    return reinterpret_cast<const char16_t *>(s.utf16());
}

// Owns one instance for the length of a test function.
struct Instance {
    WZHandle h = WZCreateInstance();
    // Runs also when a failed QVERIFY or QCOMPARE returns early from the test function, so the
    // handle is released on that path too.
    ~Instance() { WZReleaseInstance(h); }
    CHostAttributes &operator*() const { return record(h); }
    CHostAttributes *operator->() const { return &record(h); }
};

// One text argument of one export, and the field it lands in.
struct TextSlot {
    std::function<void(WZHandle, const char16_t *)> set;
    // Returns a copy of the field, so the value stays as it was read even if a later call changes
    // the record.
    std::function<QString(const CHostAttributes &)> get;
};

QMap<QString, TextSlot> textSlots() {
    // Each setter gets null for the arguments not under test, so only the
    // slot's own field may change.
    using A = const CHostAttributes &;
    // The keys are the names used in the "slot" column of textsAreCut_data and in textSlotOrder; a
    // new slot needs the same spelling in each place, and its field in allTexts.
    return {
        {"first name",
         {[](WZHandle h, const char16_t *t) {
              WZSetUserInfo(h, t, nullptr, nullptr, nullptr, nullptr);
          },
          [](A a) { return a.mUserFirstName; }}},
        {"last name",
         {[](WZHandle h, const char16_t *t) {
              WZSetUserInfo(h, nullptr, t, nullptr, nullptr, nullptr);
          },
          [](A a) { return a.mUserLastName; }}},
        {"company",
         {[](WZHandle h, const char16_t *t) {
              WZSetUserInfo(h, nullptr, nullptr, t, nullptr, nullptr);
          },
          [](A a) { return a.mUserCompany; }}},
        {"info4",
         {[](WZHandle h, const char16_t *t) {
              WZSetUserInfo(h, nullptr, nullptr, nullptr, t, nullptr);
          },
          [](A a) { return a.mUserInfo4; }}},
        {"info5",
         {[](WZHandle h, const char16_t *t) {
              WZSetUserInfo(h, nullptr, nullptr, nullptr, nullptr, t);
          },
          [](A a) { return a.mUserInfo5; }}},
        {"product name",
         {[](WZHandle h, const char16_t *t) {
              // The release type is passed by value and cannot be skipped the way a null text can,
              // so the product slots overwrite it with a space. It is not among allTexts, so this
              // does not disturb the comparison of the other fields.
              WZSetProductInfo(h, t, nullptr, nullptr, nullptr, nullptr, nullptr, u' ');
          },
          [](A a) { return a.mProductName; }}},
        {"product code",
         {[](WZHandle h, const char16_t *t) {
              WZSetProductInfo(h, nullptr, t, nullptr, nullptr, nullptr, nullptr, u' ');
          },
          [](A a) { return a.mProductCode; }}},
        {"locale",
         {[](WZHandle h, const char16_t *t) {
              WZSetProductInfo(h, nullptr, nullptr, t, nullptr, nullptr, nullptr, u' ');
          },
          [](A a) { return a.mLocale; }}},
        {"release 1",
         {[](WZHandle h, const char16_t *t) {
              WZSetProductInfo(h, nullptr, nullptr, nullptr, t, nullptr, nullptr, u' ');
          },
          [](A a) { return a.mRelPart1; }}},
        {"release 2",
         {[](WZHandle h, const char16_t *t) {
              WZSetProductInfo(h, nullptr, nullptr, nullptr, nullptr, t, nullptr, u' ');
          },
          [](A a) { return a.mRelPart2; }}},
        {"release 3",
         {[](WZHandle h, const char16_t *t) {
              WZSetProductInfo(h, nullptr, nullptr, nullptr, nullptr, nullptr, t, u' ');
          },
          [](A a) { return a.mRelPart3; }}},
        {"data path",
         {[](WZHandle h, const char16_t *t) { WZSetRegDataPath(h, t); },
          [](A a) { return a.mRegDataPath; }}},
        {"resource location",
         {[](WZHandle h, const char16_t *t) { WZSetResourceLocation(h, t, -1); },
          [](A a) { return a.mResourceLocation; }}},
    };
}

// The slots in the order of allTexts.
QStringList textSlotOrder() {
    // Position matters here, not argument order: "locale" is the third text of WZSetProductInfo
    // but has index 10 here, because mLocale stands at index 10 in allTexts.
    return {"first name",   "last name",    "company",          "info4",     "info5",
            "product name", "product code", "release 1",        "release 2", "release 3",
            "locale",       "data path",    "resource location"};
}

// Every text field at once, to see that a call touched none but its own.
QStringList allTexts(const CHostAttributes &a) {
    return {a.mUserFirstName, a.mUserLastName, a.mUserCompany,     a.mUserInfo4, a.mUserInfo5,
            a.mProductName,   a.mProductCode,  a.mRelPart1,        a.mRelPart2,  a.mRelPart3,
            a.mLocale,        a.mRegDataPath,  a.mResourceLocation};
}

// The values differ from the defaults that verifyDefaults expects, so a field that a reset missed,
// or that leaked into another instance, shows up. The run mode and the voluntary flag have no
// setter here; only a run changes them.
void fillEverything(WZHandle h) {
    WZSetUserInfo(h, u"Anna", u"Berg", u"Acme", u"four", u"five");
    WZSetProductInfo(h, u"Pellomar Studio", u"PST", u"de_DE", u"2010", u"1", u"2", u'R');
    WZSetResourceLocation(h, u"/opt/res/de-DE", -1);
    WZSetRegisterInfo(h, u"r", 1, u"r", 3);
    WZSetUsage(h, 7);
    WZSetNoDynamic(h, true);
    WZSetNoMarketingQuestion(h, true);
    WZSetRegDataPath(h, u"/home/anna/reg");
    WZSetParentPID(h, 4242);
}

// A failed check returns from this helper only, not from the test function that called it, so
// callers make it their last step.
void verifyDefaults(const CHostAttributes &a) {
    QCOMPARE(a.mReqType, 0);
    QCOMPARE(a.mVoluntary, false);
    QCOMPARE(a.mUsage, 0);
    // Minus one is also what a reset must bring back: the run mode test relies on it to get mode 1
    // after a reset.
    QCOMPARE(a.mRegType, -1);
    QCOMPARE(a.mRelPart3, QStringLiteral("0"));
    QCOMPARE(a.mLocale, QStringLiteral("en_US"));
    QCOMPARE(a.mRelType, QChar(0x20));
    QCOMPARE(a.mParentPid, -1);
    QCOMPARE(a.mNoDynamic, false);
    QCOMPARE(a.mNoMarketingQuestion, false);
    // The third release part and the locale are left out of this list because they start as "0"
    // and "en_US" and are compared above.
    for (const QString &t : {a.mUserFirstName, a.mUserLastName, a.mUserCompany, a.mUserInfo4,
                             a.mUserInfo5, a.mProductName, a.mProductCode, a.mRelPart1, a.mRelPart2,
                             a.mRegDataPath, a.mResourceLocation})
        QVERIFY(t.isEmpty());
}

} // namespace

// Qt Test runs a function once for each row of the function with the same name plus "_data";
// QFETCH reads the columns by name and type, so both must agree with addColumn.
class TestHostAttributes : public QObject {
    Q_OBJECT
private slots:
    void freshInstanceHasDefaults() {
        Instance i;
        QVERIFY(i.h);
        verifyDefaults(*i);
    }

    void resetRestoresDefaults() {
        Instance i;
        fillEverything(i.h);
        // The run comes before the reset because it is what moves mReqType and mVoluntary away
        // from their defaults; without it the reset would have nothing to restore in those two
        // fields.
        QCOMPARE(WZVoluntaryRegistration(i.h), 1);
        QCOMPARE(i->mRelType, QChar('R'));
        WZResetAttributes(i.h);
        verifyDefaults(*i);
    }

    void instancesAreIndependent() {
        // Both instances exist before the first is filled, so values kept in shared storage
        // instead of in each record would appear in b.
        Instance a, b;
        QVERIFY(a.h != b.h);
        fillEverything(a.h);
        verifyDefaults(*b);
    }

    void textsAreCut_data() {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        const struct {
            const char *slot;
            int limit;
        } limits[] = {{"first name", 64},   {"last name", 64}, {"company", 64},
                      {"info4", 64},        {"info5", 64},     {"product name", 100},
                      {"product code", 20}, {"locale", 10},    {"release 1", 40},
                      {"release 2", 5},     {"release 3", 5},  {"data path", 255}};
        for (const auto &l : limits) {
            // The length is at least 70 and at least six units over the limit: limit 5 gives 70,
            // limit 64 gives 70, limit 100 gives 106 and limit 255 gives 261.
            QTest::addRow("%s: 70 or over the limit", l.slot)
                << l.slot << qMax(70, l.limit + 6) << l.limit;
            // With the row one short of the limit, this catches a cut that is off by one: for
            // limit 5, texts of 5 and 4 units must both be kept whole.
            QTest::addRow("%s: at the limit", l.slot) << l.slot << l.limit << l.limit;
            QTest::addRow("%s: one short", l.slot) << l.slot << l.limit - 1 << l.limit - 1;
            QTest::addRow("%s: 100000 units", l.slot) << l.slot << 100000 << l.limit;
            // The pointer is not null here, so the filled value must be replaced by an empty text.
            QTest::addRow("%s: empty", l.slot) << l.slot << 0 << 0;
        }
        // This slot passes a maximum length of -1, so the whole text is expected back.
        QTest::addRow("resource location: 100000 units, no limit")
            << "resource location" << 100000 << 100000;
    }

    void textsAreCut() {
        QFETCH(QString, slot);
        QFETCH(int, length);
        QFETCH(int, kept);
        // An unknown name would yield a TextSlot with empty functions, and calling one throws, so
        // the rows must use the keys of textSlots.
        const TextSlot s = textSlots().value(slot);
        QString text;
        // The letters run through the alphabet and repeat, so the comparison also notices a text
        // that was kept from the wrong end or shifted, not just one of the wrong length.
        for (int n = 0; n < length; ++n)
            text += QChar('a' + n % 26);

        Instance i;
        // Filling first gives each text field a value that could be lost; the snapshot must be
        // taken after this and before the setter under test.
        fillEverything(i.h);
        QStringList before = allTexts(*i);
        s.set(i.h, u16(text));
        QCOMPARE(s.get(*i), text.left(kept));
        // The other fields of the same export are untouched by their null arguments.
        const QStringList after = allTexts(*i);
        const int own = textSlotOrder().indexOf(slot);
        QVERIFY(own >= 0);
        // The slot's own field is taken out of both lists at the same index, leaving twelve fields
        // that must be equal before and after.
        before.removeAt(own);
        QStringList othersAfter = after;
        othersAfter.removeAt(own);
        QCOMPARE(othersAfter, before);
    }

    void nullTextsLeaveFieldsAlone() {
        Instance i;
        fillEverything(i.h);
        const QStringList before = allTexts(*i);
        WZSetUserInfo(i.h, nullptr, nullptr, nullptr, nullptr, nullptr);
        WZSetProductInfo(i.h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u'X');
        WZSetResourceLocation(i.h, nullptr, -1);
        // A null pointer wins over the length: a real text with length 0 empties the field, but
        // null with length 0 must keep "/opt/res/de-DE".
        WZSetResourceLocation(i.h, nullptr, 0);
        WZSetRegDataPath(i.h, nullptr);
        QCOMPARE(allTexts(*i), before);
        // The release type is a value, not a pointer: it is always stored.
        QCOMPARE(i->mRelType, QChar('X'));

        // A null among real texts keeps only its own field.
        WZSetUserInfo(i.h, u"Zoe", nullptr, u"Zeta", nullptr, nullptr);
        QCOMPARE(i->mUserFirstName, QStringLiteral("Zoe"));
        QCOMPARE(i->mUserLastName, QStringLiteral("Berg"));
        QCOMPARE(i->mUserCompany, QStringLiteral("Zeta"));
        QCOMPARE(i->mUserInfo4, QStringLiteral("four"));
    }

    void resourceLocationMaxLength_data() {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        const QString folder = QStringLiteral("/opt/res/de-DE");
        QTest::newRow("-1 keeps all") << -1 << folder;
        QTest::newRow("any negative keeps all") << -1000 << folder;
        QTest::newRow("0 gives empty") << 0 << QString();
        QTest::newRow("cut") << 4 << QStringLiteral("/opt");
        // The folder has 14 units, so this is the largest limit that still equals the text's
        // length, while the row with 4 keeps just "/opt".
        QTest::newRow("exact length") << int(folder.size()) << folder;
        // The largest 32-bit int checks that the terminator ends the text before the limit does,
        // and that arithmetic on the limit does not overflow.
        QTest::newRow("beyond the text") << 0x7fffffff << folder;
    }

    void resourceLocationMaxLength() {
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        Instance i;
        WZSetResourceLocation(i.h, u"/opt/res/de-DE", maxLength);
        QCOMPARE(i->mResourceLocation, expected);
    }

    void cutCountsCodeUnits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        const QString smiley = QString::fromUtf16(u"\xd83d\xde00");
        const QString a63(63, QChar('a'));
        // 63 letters and a pair make 65 units; the limit of 64 falls inside the pair, so its first
        // half, 0xd83d, is expected to stay alone at the end.
        QTest::newRow("pair split by the cut") << a63 + smiley << a63 + QChar(0xd83d);
        // 62 letters and a pair make exactly 64 units, so the pair stays whole.
        QTest::newRow("pair kept within the limit")
            << QString(62, 'a') + smiley << QString(62, 'a') + smiley;
        // Broken surrogates must come back unit for unit; a conversion that checks for valid
        // Unicode would replace them.
        QTest::newRow("lone high surrogate") << QString(QChar(0xd800)) << QString(QChar(0xd800));
        QTest::newRow("lone low surrogate inside")
            << QStringLiteral("x") + QChar(0xdc00) + QStringLiteral("y")
            << QStringLiteral("x") + QChar(0xdc00) + QStringLiteral("y");
        QTest::newRow("reversed pair")
            << QString(QChar(0xde00)) + QChar(0xd83d) << QString(QChar(0xde00)) + QChar(0xd83d);
    }

    void cutCountsCodeUnits() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Instance i;
        WZSetUserInfo(i.h, u16(text), nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(i->mUserFirstName.size(), stored.size());
        QCOMPARE(i->mUserFirstName, stored);
    }

    void textsAreCopied() {
        // The host's buffer may change or go right after the call.
        Instance i;
        char16_t buffer[] = u"Anna";
        WZSetUserInfo(i.h, buffer, buffer, nullptr, nullptr, nullptr);
        WZSetRegDataPath(i.h, buffer);
        // A record that still pointed into the buffer would now read "Xnna".
        buffer[0] = u'X';
        QCOMPARE(i->mUserFirstName, QStringLiteral("Anna"));
        QCOMPARE(i->mRegDataPath, QStringLiteral("Anna"));
    }

    void plainValues() {
        Instance i;
        // A unit above 0xff shows that the full 16 bits are stored; cut to eight bits it would
        // become 0x42.
        WZSetProductInfo(i.h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u'\x3042');
        WZSetUsage(i.h, -3);
        WZSetNoDynamic(i.h, true);
        WZSetNoMarketingQuestion(i.h, true);
        // Zero must be stored like any other number, not taken as "not set"; the default is -1.
        WZSetParentPID(i.h, 0);
        QCOMPARE(i->mRelType, QChar(0x3042));
        QCOMPARE(i->mUsage, -3);
        QCOMPARE(i->mNoDynamic, true);
        QCOMPARE(i->mNoMarketingQuestion, true);
        QCOMPARE(i->mParentPid, 0);
        // Going back to false shows that the setters store their argument and do not merely switch
        // the flag on.
        WZSetNoDynamic(i.h, false);
        WZSetNoMarketingQuestion(i.h, false);
        QCOMPARE(i->mNoDynamic, false);
        QCOMPARE(i->mNoMarketingQuestion, false);
    }

    void runModeFollowsRegistrationType_data() {
        QTest::addColumn<bool>("resetFirst");
        QTest::addColumn<int>("regType");
        QTest::addColumn<int>("mode");
        // Type 0 gives mode 4 and type 1 gives mode 5; other numbers, negative ones included, give
        // mode 1. The reset row sets type 0 first and still expects 1, since the reset puts the
        // type back to -1.
        QTest::newRow("0") << false << 0 << 4;
        QTest::newRow("1") << false << 1 << 5;
        QTest::newRow("7") << false << 7 << 1;
        QTest::newRow("negative") << false << -2 << 1;
        QTest::newRow("reset after 0") << true << 0 << 1;
    }

    void runModeFollowsRegistrationType() {
        QFETCH(bool, resetFirst);
        QFETCH(int, regType);
        QFETCH(int, mode);
        Instance i;
        WZSetRegisterInfo(i.h, u"ignored", regType, nullptr, 99);
        QCOMPARE(i->mRegType, regType);
        if (resetFirst)
            WZResetAttributes(i.h);
        // No runner yet: the call must fail, not pretend the user finished.
        QCOMPARE(WZVoluntaryRegistration(i.h), 1);
        // The mode starts at 0, which no row expects, so this shows that the run sets it even
        // though the call returns 1.
        QCOMPARE(i->mReqType, mode);
        QCOMPARE(i->mVoluntary, true);
        // A run changes only the mode and the flag.
        QCOMPARE(i->mRegType, resetFirst ? -1 : regType);
    }

    // The same instance goes from type 0 to type 1 without a reset, so a mode that was worked out
    // once and then kept would still be 4 at the end.
    void nextRunSetsTheModeAgain() {
        Instance i;
        WZSetRegisterInfo(i.h, nullptr, 0, nullptr, 0);
        WZVoluntaryRegistration(i.h);
        QCOMPARE(i->mReqType, 4);
        WZSetRegisterInfo(i.h, nullptr, 1, nullptr, 0);
        WZVoluntaryRegistration(i.h);
        QCOMPARE(i->mReqType, 5);
    }

    void nullHandleIsIgnored() {
        WZReleaseInstance(nullptr);
        WZResetAttributes(nullptr);
        WZSetUserInfo(nullptr, u"a", u"b", u"c", u"d", u"e");
        WZSetProductInfo(nullptr, u"a", u"b", u"c", u"d", u"e", u"f", u'g');
        WZSetResourceLocation(nullptr, u"a", -1);
        WZSetRegisterInfo(nullptr, u"a", 0, u"b", 0);
        WZSetUsage(nullptr, 1);
        WZSetNoDynamic(nullptr, true);
        WZSetNoMarketingQuestion(nullptr, true);
        WZSetRegDataPath(nullptr, u"a");
        WZSetParentPID(nullptr, 1);
        // The setters above return nothing to check, so getting past them is their test; a run has
        // a result, and without an instance it must be 1.
        QCOMPARE(WZVoluntaryRegistration(nullptr), 1);
    }
};

// This main makes a QCoreApplication and no QApplication, so the tests need no display. A run
// under such an application ends with result 1, as coreApplicationOnlyIsRefused also expects,
// which fits the results compared here.
QTEST_GUILESS_MAIN(TestHostAttributes)
#include "tst_hostattributes.moc"
