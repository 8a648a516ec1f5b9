#include <QtTest>

#include "pages/Validators.h"

namespace {

QString u(char16_t c) {
    return QString(QChar(c));
}

// Full-width form of an ASCII text.
QString wide(const QString &ascii) {
    QString out;
    for (QChar c : ascii)
        out.append(c == QLatin1Char(' ') ? QChar(0x3000) : QChar(ushort(c.unicode() + 0xFEE0)));
    return out;
}

const QString Kanji = QStringLiteral("山田");
const QString Katakana = QStringLiteral("ヤマダ");
const QString HalfKana = QStringLiteral("ﾔﾏﾀﾞ");
const QString Hiragana = QStringLiteral("やまだ");

} // namespace

class TestValidators : public QObject {
    Q_OBJECT
private slots:
    void forbiddenSets();
    void fold_data();
    void fold();
    void charClasses_data();
    void charClasses();
    void classReadings_data();
    void classReadings();
    void textField_data();
    void textField();
    void rawTextWalks_data();
    void rawTextWalks();
    void nameCompanyAddressCity_data();
    void nameCompanyAddressCity();
    void japaneseFields_data();
    void japaneseFields();
    void postalCodes_data();
    void postalCodes();
    void email_data();
    void email();
    void phoneAndFax_data();
    void phoneAndFax();
};

void TestValidators::forbiddenSets() {
    const char16_t text[] = {0x2A, 0x5C, 0x7B, 0x7D, 0x5B, 0x5D, 0x5E, 0x24, 0x3D,
                             0x21, 0x3C, 0x3E, 0x25, 0x7C, 0x3F, 0x22, 0x3B, 0x7E};
    QString expected;
    for (char16_t c : text)
        expected.append(QChar(c));
    QCOMPARE(ForbiddenTextChars, expected);
    QCOMPARE(ForbiddenNumberChars, QStringLiteral("`'") + expected + QStringLiteral("/"));

    // Every member is refused on its own, and in its full-width form.
    for (QChar c : ForbiddenNumberChars) {
        const QString bad = QStringLiteral("12") + c + QStringLiteral("34");
        QVERIFY2(!isValidPostalCode(bad), qPrintable(bad));
        const QString wideBad = QStringLiteral("12") + wide(QString(c)) + QStringLiteral("34");
        QVERIFY2(!isValidPostalCode(wideBad), qPrintable(wideBad));
    }
    for (QChar c : ForbiddenTextChars) {
        const QString bad = QStringLiteral("Ann") + c;
        QVERIFY2(!isValidName(bad), qPrintable(bad));
    }
}

void TestValidators::fold_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("ideographic space") << u(0x3000) << " ";
    QTest::newRow("U+FF00") << u(0xFF00) << " ";
    QTest::newRow("exclamation") << u(0xFF01) << "!";
    QTest::newRow("digit zero") << u(0xFF10) << "0";
    QTest::newRow("letter A") << u(0xFF21) << "A";
    QTest::newRow("tilde, last folded") << u(0xFF5E) << "~";
    QTest::newRow("U+FF5F stays") << u(0xFF5F) << u(0xFF5F);
    QTest::newRow("half-width katakana stays") << HalfKana << HalfKana;
    QTest::newRow("mixed") << (Kanji + wide("A1 b") + "x") << (Kanji + "A1 bx");
    QTest::newRow("empty") << QString() << QString();
}

void TestValidators::fold() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    const QString before = in;
    QCOMPARE(foldFullWidthToAscii(in), out);
    QCOMPARE(in, before);
}

void TestValidators::charClasses_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("space");
    QTest::addColumn<bool>("wideDigit");
    QTest::addColumn<bool>("halfKana");
    QTest::addColumn<bool>("katakana");
    // clang-format off
    QTest::newRow("A")                  << 0x41   << true  << false << false << false << false;
    QTest::newRow("ASCII 0")            << 0x30   << false << false << false << false << false;
    QTest::newRow("kanji")              << 0x5C71 << true  << false << false << false << false;
    QTest::newRow("blank")              << 0x20   << false << true  << false << false << false;
    QTest::newRow("tab")                << 0x09   << false << true  << false << false << false;
    QTest::newRow("no-break space")     << 0xA0   << false << true  << false << false << false;
    QTest::newRow("ideographic space")  << 0x3000 << false << true  << false << false << false;
    QTest::newRow("full-width 0")       << 0xFF10 << false << false << true  << false << false;
    QTest::newRow("Arabic-Indic 0")     << 0x0660 << false << false << true  << false << false;
    QTest::newRow("Devanagari 5")       << 0x096B << false << false << true  << false << false;
    QTest::newRow("superscript two")    << 0xB2   << false << false << false << false << false;
    QTest::newRow("half kana first")    << 0xFF61 << false << false << false << true  << false;
    QTest::newRow("half kana last")     << 0xFF9F << true  << false << false << true  << false;
    QTest::newRow("below half kana")    << 0xFF60 << false << false << false << false << false;
    QTest::newRow("above half kana")    << 0xFFA0 << true  << false << false << false << false;
    QTest::newRow("katakana first")     << 0x30A0 << false << false << false << false << true;
    QTest::newRow("katakana ya")        << 0x30E4 << true  << false << false << false << true;
    QTest::newRow("prolonged mark")     << 0x30FC << true  << false << false << false << true;
    QTest::newRow("katakana last")      << 0x30FF << true  << false << false << false << true;
    QTest::newRow("phonetic ext first") << 0x31F0 << true  << false << false << false << true;
    QTest::newRow("phonetic ext last")  << 0x31FF << true  << false << false << false << true;
    QTest::newRow("hiragana")           << 0x3084 << true  << false << false << false << false;
    QTest::newRow("bopomofo")           << 0x3105 << true  << false << false << false << false;
    // The katakana class also holds the characters written around its ranges.
    QTest::newRow("left paren")         << 0x28   << false << false << false << false << true;
    QTest::newRow("right paren")        << 0x29   << false << false << false << false << true;
    QTest::newRow("vertical bar")       << 0x7C   << false << false << false << false << true;
    QTest::newRow("hyphen")             << 0x2D   << false << false << false << false << false;
    // clang-format on
}

void TestValidators::charClasses() {
    QFETCH(int, code);
    QFETCH(bool, letter);
    QFETCH(bool, space);
    QFETCH(bool, wideDigit);
    QFETCH(bool, halfKana);
    QFETCH(bool, katakana);
    const QChar c(ushort(code & 0xFFFF));
    QCOMPARE(isLetterChar(c), letter);
    QCOMPARE(isSpaceChar(c), space);
    QCOMPARE(isFullWidthDigit(c), wideDigit);
    QCOMPARE(isHalfWidthKatakana(c), halfKana);
    QCOMPARE(isKatakana(c), katakana);
}

// The pattern classes that the telephone and city checks rely on.
void TestValidators::classReadings_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("members");
    QTest::addColumn<QString>("others");
    QTest::newRow("reversed range") << "[:-)._]"
                                    << ")*+,-./09:_"
                                    << "(;x^a[";
    QTest::newRow("reversed range with x") << "[:-)._xX]"
                                           << ")+/5:_xX"
                                           << "(;ye";
    QTest::newRow("hyphen after range") << "[0-9-_,\\.:]"
                                        << "05-_,.:"
                                        << "/+;)x";
    QTest::newRow("bracket inside class") << "[0-9[:-)._xX]"
                                          << "[)+05:_xX"
                                          << "](;e";
    QTest::newRow("letters e x t") << "[extEXT]"
                                   << "extEXT"
                                   << "aby";
    QTest::newRow("hex escapes, class as range end")
        << "[\\x0100-\\xffff\\.,-\\s]" << (u(0x100) + u(0xFFFF) + Kanji + ".,- \t" + u(0x3000))
        << (u(0xFF) + u(0xE9) + "+/a0");
    QTest::newRow("path characters") << "[a-zA-Z0-9_-%@#~?&$\\(\\)\\+\\.=]"
                                     << "#$%&()*+,-./09:;<=>?@AZ[\\]^_az~"
                                     << "\"!`{|} ";
}

void TestValidators::classReadings() {
    QFETCH(QString, pattern);
    QFETCH(QString, members);
    QFETCH(QString, others);
    for (QChar c : members)
        QVERIFY2(charMatchesPattern(c, pattern), qPrintable(QString(c)));
    for (QChar c : others)
        QVERIFY2(!charMatchesPattern(c, pattern), qPrintable(QString(c)));
}

void TestValidators::textField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("forbidden");
    QTest::addColumn<bool>("valid");
    QTest::newRow("no bounds, empty") << "" << -1 << -1 << "" << true;
    QTest::newRow("at minimum") << "abc" << 3 << -1 << "" << true;
    QTest::newRow("below minimum") << "ab" << 3 << -1 << "" << false;
    QTest::newRow("at maximum") << "abc" << -1 << 3 << "" << true;
    QTest::newRow("above maximum") << "abcd" << -1 << 3 << "" << false;
    QTest::newRow("outer blanks not counted") << "  abc \t" << -1 << 3 << "" << true;
    QTest::newRow("ideographic blanks not counted")
        << (u(0x3000) + "abc" + u(0x3000)) << 3 << 3 << "" << true;
    QTest::newRow("inner blank counts") << "ab c" << -1 << 3 << "" << false;
    QTest::newRow("blanks only") << "   " << 1 << -1 << "" << false;
    QTest::newRow("surrogate pair is two units")
        << QString::fromUtf8("😀") << -1 << 1 << "" << false;
    QTest::newRow("forbidden") << "abx" << -1 << -1 << "yx" << false;
    QTest::newRow("forbidden compared exactly") << "abX" << -1 << -1 << "x" << true;
    QTest::newRow("full-width forbidden folds") << ("ab" + wide("x")) << -1 << -1 << "x" << false;
    QTest::newRow("forbidden blank survives trim") << " a b " << -1 << -1 << " " << false;
}

void TestValidators::textField() {
    QFETCH(QString, text);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, forbidden);
    QFETCH(bool, valid);
    QCOMPARE(isValidTextField(text, min, max, forbidden), valid);
}

// These three look at the text as given: no trimming, no folding.
void TestValidators::rawTextWalks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("noWideDigit");
    QTest::addColumn<bool>("kanaOrSpace");
    QTest::newRow("empty") << "" << false << true << true;
    QTest::newRow("blanks") << (" \t" + u(0x3000)) << false << true << true;
    QTest::newRow("digits and marks") << "12-3." << false << true << false;
    QTest::newRow("one letter at the end") << "123a" << true << true << false;
    QTest::newRow("full-width letter") << wide("A") << true << true << false;
    QTest::newRow("wide digit at the end") << ("12" + wide("3")) << false << false << false;
    QTest::newRow("Arabic-Indic digit") << u(0x0663) << false << false << false;
    QTest::newRow("katakana and blanks") << (" " + Katakana + u(0x3000)) << true << true << true;
    QTest::newRow("katakana then hiragana") << (Katakana + Hiragana) << true << true << false;
}

void TestValidators::rawTextWalks() {
    QFETCH(QString, text);
    QFETCH(bool, letter);
    QFETCH(bool, noWideDigit);
    QFETCH(bool, kanaOrSpace);
    QCOMPARE(containsLetter(text), letter);
    QCOMPARE(hasNoFullWidthDigit(text), noWideDigit);
    QCOMPARE(isKatakanaOrSpace(text), kanaOrSpace);
}

void TestValidators::nameCompanyAddressCity_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("address");
    QTest::addColumn<bool>("city");
    QTest::addColumn<bool>("department");
    const QString fifty(50, QLatin1Char('a'));
    // clang-format off
    QTest::newRow("plain")             << "Ann Lee"         << true  << true  << true  << true  << true;
    QTest::newRow("50 characters")     << fifty             << true  << true  << true  << true  << true;
    QTest::newRow("51 characters")     << (fifty + "a")     << false << false << false << false << true;
    QTest::newRow("50 with outer blanks") << ("  " + fifty + u(0x3000)) << true << true << true << true << true;
    QTest::newRow("50 with inner blank")  << ("a " + fifty.mid(1)) << false << false << false << false << true;
    QTest::newRow("blanks only")       << "   "             << false << false << false << false << false;
    QTest::newRow("empty")             << ""                << false << false << false << false << false;
    QTest::newRow("no letter")         << "12-34"           << false << false << false << true  << false;
    QTest::newRow("kanji")             << Kanji             << true  << true  << true  << true  << true;
    QTest::newRow("asterisk")          << "Acme*"           << false << false << false << false << true;
    QTest::newRow("full-width asterisk") << ("Acme" + u(0xFF0A)) << false << false << false << false << true;
    QTest::newRow("slash and apostrophe") << "O'Neil/Rd"    << true  << true  << true  << true  << true;
    // clang-format on
}

void TestValidators::nameCompanyAddressCity() {
    QFETCH(QString, text);
    QFETCH(bool, name);
    QFETCH(bool, company);
    QFETCH(bool, address);
    QFETCH(bool, city);
    QFETCH(bool, department);
    QCOMPARE(isValidName(text), name);
    QCOMPARE(isValidCompany(text), company);
    QCOMPARE(isValidAddress(text), address);
    QCOMPARE(isValidCity(text), city);
    QCOMPARE(isValidDepartment(text), department);
}

void TestValidators::japaneseFields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("kana");
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("department");
    QTest::addColumn<bool>("address");
    QTest::addColumn<bool>("street");
    QTest::addColumn<bool>("city");
    const QString ws = u(0x3000);
    // clang-format off
    //                                                   name   kana   comp   dept   addr   street city
    QTest::newRow("kanji")            << Kanji            << true  << false << true  << true  << true  << false << true;
    QTest::newRow("kanji, full-width Latin") << (Kanji + wide("A")) << true << false << true << true << true << false << false;
    QTest::newRow("kanji, ASCII letter")     << (Kanji + "A") << false << false << true  << true  << true  << false << false;
    QTest::newRow("kanji, ASCII digit")      << (Kanji + "1") << false << false << true  << true  << true  << false << false;
    QTest::newRow("kanji, wide digit")       << (Kanji + wide("1")) << false << false << false << false << false << false << false;
    // A digit of another script lies inside the city class; only the wide-digit test refuses it.
    QTest::newRow("kanji, Arabic-Indic digit") << (Kanji + u(0x0663)) << false << false << false << false << false << false << false;
    QTest::newRow("half-width kana")  << HalfKana         << false << false << false << false << false << false << false;
    QTest::newRow("katakana")         << Katakana         << true  << true  << true  << false << true  << false << true;
    QTest::newRow("katakana, ideographic blank") << (Katakana + ws + Katakana) << true << true << true << false << true << false << true;
    QTest::newRow("kana marks")       << (u(0x30FC) + u(0x30FB)) << true << true << true << false << true << false << true;
    QTest::newRow("katakana in parens") << ("(" + Katakana + ")") << true << true << true << false << true << false << false;
    QTest::newRow("vertical bar")     << "|"              << false << true  << false << false << false << false << false;
    QTest::newRow("hiragana")         << Hiragana         << true  << false << true  << true  << true  << false << true;
    QTest::newRow("street number")    << "1-2-3"          << false << false << false << false << true  << true  << false;
    QTest::newRow("street number, blank") << "12-3 B"     << false << false << true  << true  << true  << true  << false;
    QTest::newRow("street, wide digits") << wide("1-2-3") << false << false << false << false << false << false << false;
    QTest::newRow("street, underscore") << "1_2"          << false << false << false << false << true  << false << false;
    QTest::newRow("kanji and ASCII digits") << (Kanji + "1-2") << false << false << true << true << true << false << false;
    QTest::newRow("city punctuation") << (Kanji + " ." + Kanji + ",-" + Kanji) << true << false << true << true << true << false << true;
    QTest::newRow("city, plus sign")  << (Kanji + "+" + Kanji) << true << false << true << true << true << false << false;
    QTest::newRow("city, Latin below U+0100") << (Kanji + u(0xE9)) << true << false << true << true << true << false << false;
    QTest::newRow("city, Latin from U+0100")  << (Kanji + u(0x100)) << true << false << true << true << true << false << true;
    QTest::newRow("full-width Latin word") << wide("Tokyo") << true << false << true << true << true << false << false;
    QTest::newRow("blanks only")      << "  "             << false << true  << false << false << false << false << false;
    QTest::newRow("empty")            << ""               << false << true  << false << false << false << false << false;
    QTest::newRow("asterisk")         << (Kanji + "*")    << false << false << false << true  << false << false << false;
    // clang-format on
}

void TestValidators::japaneseFields() {
    QFETCH(QString, text);
    QFETCH(bool, name);
    QFETCH(bool, kana);
    QFETCH(bool, company);
    QFETCH(bool, department);
    QFETCH(bool, address);
    QFETCH(bool, street);
    QFETCH(bool, city);
    QCOMPARE(isValidJapaneseName(text), name);
    QCOMPARE(isValidKanaName(text), kana);
    QCOMPARE(isValidJapaneseCompany(text), company);
    QCOMPARE(isValidJapaneseDepartment(text), department);
    QCOMPARE(isValidJapaneseAddress(text, false), address);
    QCOMPARE(isValidJapaneseAddress(text, true), street);
    QCOMPARE(isValidJapaneseCity(text), city);
}

void TestValidators::postalCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("generic");
    QTest::addColumn<bool>("us");
    QTest::addColumn<bool>("jp");
    // clang-format off
    QTest::newRow("US five")            << "12345"          << true  << true  << false;
    QTest::newRow("US nine, hyphen")    << "12345-6789"     << true  << true  << false;
    QTest::newRow("US nine, plain")     << "123456789"      << true  << true  << false;
    QTest::newRow("US nine, blank")     << "12345 6789"     << true  << true  << false;
    QTest::newRow("US, several groups") << "12345--  6789-1234" << false << true << false;
    QTest::newRow("US four")            << "1234"           << true  << false << false;
    QTest::newRow("US short group")     << "12345-678"      << true  << false << false;
    QTest::newRow("US letters")         << "1234a"          << true  << false << false;
    QTest::newRow("US full-width")      << wide("12345")    << true  << true  << false;
    QTest::newRow("US outer blanks")    << " 12345 "        << true  << true  << false;
    QTest::newRow("JP hyphen after 3")  << "123-4567"       << true  << false << true;
    QTest::newRow("JP plain")           << "1234567"        << true  << false << true;
    QTest::newRow("JP hyphen after 4")  << "1234-567"       << true  << false << true;
    QTest::newRow("JP leading hyphen")  << "-1234567"       << true  << false << false;
    QTest::newRow("JP trailing hyphen") << "1234567-"       << true  << false << false;
    // The hyphen rule looks at the first and last character of the raw text,
    // while the pattern sees the trimmed, folded copy: a blank outside the
    // hyphen, or a full-width hyphen, passes both.
    QTest::newRow("JP blank, leading hyphen")  << " -1234567"  << true << false << true;
    QTest::newRow("JP trailing hyphen, blank") << "1234567-\t" << true << false << true;
    QTest::newRow("JP full-width leading hyphen")  << (wide("-") + "1234567") << true << false << true;
    QTest::newRow("JP full-width trailing hyphen") << ("1234567" + wide("-")) << true << false << true;
    QTest::newRow("JP nine characters") << "12-34-567"      << true  << false << false;
    QTest::newRow("JP eight digits")    << "12345678"       << true  << false << false;
    QTest::newRow("JP full-width")      << wide("123-4567") << true  << false << false;
    QTest::newRow("JP full-width plain") << wide("1234567") << true  << false << false;
    // Seven ASCII digits satisfy the digit count; the eighth, full-width, must still refuse it.
    QTest::newRow("JP full-width eighth digit") << ("1234567" + wide("8")) << true << false << false;
    QTest::newRow("empty")              << ""               << false << false << false;
    QTest::newRow("too short")          << "12"             << false << false << false;
    QTest::newRow("ten")                << "1234567890"     << true  << false << false;
    QTest::newRow("eleven")             << "12345678901"    << false << false << false;
    QTest::newRow("slash")              << "123/45"         << false << false << false;
    QTest::newRow("apostrophe")         << "12'345"         << false << false << false;
    QTest::newRow("grave accent")       << "12`345"         << false << false << false;
    // clang-format on
}

void TestValidators::postalCodes() {
    QFETCH(QString, text);
    QFETCH(bool, generic);
    QFETCH(bool, us);
    QFETCH(bool, jp);
    QCOMPARE(isValidPostalCode(text), generic);
    QCOMPARE(isValidUsZipCode(text), us);
    QCOMPARE(isValidJapanesePostalCode(text), jp);
}

void TestValidators::email_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QString local50(50, QLatin1Char('a'));
    QTest::newRow("simple") << "ann@example.com" << true;
    QTest::newRow("local punctuation") << "ann.lee+x_y-z@example.com" << true;
    QTest::newRow("label punctuation") << "a@my-host%1#!+.example.org" << true;
    QTest::newRow("country label") << "ann@example.co.jp" << true;
    QTest::newRow("last label of four") << "ann@example.info" << true;
    QTest::newRow("last label of five") << "ann@example.abcde" << false;
    QTest::newRow("five then two letters") << "ann@example.abcde.fr" << true;
    QTest::newRow("local part of 50") << (local50 + "@example.com") << true;
    QTest::newRow("local part of 51") << (local50 + "a@example.com") << false;
    QTest::newRow("no at sign") << "ann.example.com" << false;
    QTest::newRow("no dot after at") << "ann@example" << false;
    QTest::newRow("two at signs") << "ann@b@example.com" << false;
    QTest::newRow("inner blank") << "ann lee@example.com" << false;
    QTest::newRow("inner comma") << "ann,lee@example.com" << false;
    QTest::newRow("outer blanks") << "  ann@example.com\t" << true;
    QTest::newRow("full-width at sign") << ("ann" + u(0xFF20) + "example.com") << true;
    QTest::newRow("empty") << "" << false;
}

void TestValidators::email() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidEmail(text), valid);
}

void TestValidators::phoneAndFax_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("area and number") << "12-3456789" << true;
    QTest::newRow("extension x") << "555-1234567x12" << true;
    QTest::newRow("extension ext") << "555-1234567 ext12" << false;
    QTest::newRow("extension ext, no blank") << "555-1234567ext12" << true;
    QTest::newRow("area in parens") << "(555)1234567" << true;
    // "+" lies in the reversed range between ")" and ":".
    QTest::newRow("plus as separator") << "12+3456789" << true;
    QTest::newRow("dotted") << "12.345.678" << true;
    QTest::newRow("one-digit area") << "1-2345678" << false;
    QTest::newRow("letters after area") << "12-abcdefg" << false;
    QTest::newRow("eight characters") << "12-34567" << true;
    QTest::newRow("seven characters") << "12-3456" << false;
    QTest::newRow("twenty characters") << "12-34567890123456789" << true;
    QTest::newRow("twenty-one characters") << "12-345678901234567890" << false;
    QTest::newRow("inner blank") << "12 3456789" << false;
    QTest::newRow("forbidden slash") << "12/3456789" << false;
    QTest::newRow("full-width digits") << wide("12-3456789") << true;
    QTest::newRow("outer blanks") << " 12-3456789 " << true;
    QTest::newRow("empty") << "" << false;
}

void TestValidators::phoneAndFax() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidPhone(text), valid);
    QCOMPARE(isValidFax(text), valid);
}

QTEST_GUILESS_MAIN(TestValidators)
#include "tst_validators.moc"
