#include "pages/Validators.h"

#include <QRegExp>

const QString ForbiddenTextChars = QStringLiteral("*\\{}[]^$=!<>%|?\";~");
const QString ForbiddenNumberChars = QStringLiteral("`'*\\{}[]^$=!<>%|?\";~/");

namespace {

// The pattern texts are kept as the forms and the service have always used
// them; QRegExp gives their classes the readings the pages rely on (a range
// written high to low is taken low to high, "\xhhhh" names a character).
const char HalfWidthKatakanaPattern[] = "[\\xFF61-\\xFF9F]{1}$";
// One class: "(", ")" and "|" are members, not grouping.
const char KatakanaPattern[] = "[(\\x30A0-\\x30FF)|(\\x31F0-\\x31FF)]{1}$";
const char AsciiAlnumPattern[] = "[a-zA-Z0-9]";
const char StreetNumberPattern[] = "[0-9a-zA-Z-]";
const char JapaneseCityPattern[] = "[\\x0100-\\xffff\\.,-\\s]{1,}$";
const char UsZipPattern[] = "[0-9]{5}((-|\\s)*[0-9]{4})*$";
const char JapanesePostalPattern[] = "[0-9\\-]{7,8}";
const char SevenDigitsPattern[] = "[0-9]{7,7}";
const char EmailPattern[] =
    "^[a-zA-Z0-9_\\-\\+\\.]{1,50}@([a-zA-Z0-9_\\-\\%\\#\\!\\+]+(\\.[a-zA-Z0-9_"
    "\\-\\+\\%\\#\\!]+)*)+(\\.)[a-zA-Z0-9\\-_]{1,4}(\\.[a-zA-Z]{2})*$";
const char PhonePattern[] =
    "^[(]*[0-9]{2,}[:-)._]*[(]*[0-9-_,\\.:]{6,}[:-)._]*(([(]*[extEXT]{1,3})*"
    "[0-9[:-)._xX]{2,}([:-)._xX]|[extEXT]{1,3})*)*$";
const char FaxPattern[] = "^[(]*[0-9]{2,}[:-)._]*[(]*[0-9-_,\\.:]{6,}[:-)._]*(([(]*[extEXT]{1,3})*"
                          "[0-9[:-)._xX]{2,}([:-)._xX]|[extEXT]{1,3})*)*$";

bool exactMatch(const QString &text, const QString &pattern) {
    QRegExp re(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    return re.exactMatch(text);
}

QString workingCopy(const QString &text) {
    return foldFullWidthToAscii(text.trimmed());
}

// True when no character of the raw text satisfies the predicate.
template <typename Pred> bool noCharIs(const QString &text, Pred pred) {
    for (QChar c : text) {
        if (pred(c))
            return false;
    }
    return true;
}

bool isAsciiAlnum(QChar c) {
    return charMatchesPattern(c, QLatin1String(AsciiAlnumPattern));
}

bool isStreetNumberChar(QChar c) {
    return charMatchesPattern(c, QLatin1String(StreetNumberPattern));
}

} // namespace

QString foldFullWidthToAscii(const QString &text) {
    QString folded;
    folded.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == 0x3000)
            folded.append(QChar(0x0020));
        else if (u >= 0xFF00 && u <= 0xFF5E)
            folded.append(QChar(ushort(u - 0xFEE0)));
        else
            folded.append(c);
    }
    return folded;
}

bool isValidTextField(const QString &text, int minLength, int maxLength, const QString &forbidden) {
    const QString copy = workingCopy(text);
    if (minLength > -1 && copy.size() < minLength)
        return false;
    if (maxLength > -1 && copy.size() > maxLength)
        return false;
    for (QChar c : forbidden) {
        if (copy.contains(c, Qt::CaseSensitive))
            return false;
    }
    return true;
}

bool matchesPattern(const QString &text, const QString &pattern) {
    return exactMatch(workingCopy(text), pattern);
}

bool charMatchesPattern(QChar c, const QString &pattern) {
    return exactMatch(QString(c), pattern);
}

bool isLetterChar(QChar c) {
    return c.isLetter();
}

bool isSpaceChar(QChar c) {
    return c.isSpace();
}

bool isFullWidthDigit(QChar c) {
    return c.isDigit() && c.unicode() > 0x0100;
}

bool isHalfWidthKatakana(QChar c) {
    return charMatchesPattern(c, QLatin1String(HalfWidthKatakanaPattern));
}

bool isKatakana(QChar c) {
    return charMatchesPattern(c, QLatin1String(KatakanaPattern));
}

bool containsLetter(const QString &text) {
    return !noCharIs(text, isLetterChar);
}

bool hasNoFullWidthDigit(const QString &text) {
    return noCharIs(text, isFullWidthDigit);
}

bool isKatakanaOrSpace(const QString &text) {
    return noCharIs(text, [](QChar c) { return !isSpaceChar(c) && !isKatakana(c); });
}

bool isValidName(const QString &text) {
    return isValidTextField(text, 1, 50, ForbiddenTextChars) && containsLetter(text);
}

bool isValidJapaneseName(const QString &text) {
    return isValidName(text) && noCharIs(text, [](QChar c) {
               return isFullWidthDigit(c) || isHalfWidthKatakana(c) || isAsciiAlnum(c);
           });
}

bool isValidKanaName(const QString &text) {
    return isKatakanaOrSpace(text);
}

bool isValidCompany(const QString &text) {
    return isValidTextField(text, 1, 50, ForbiddenTextChars) && containsLetter(text);
}

bool isValidJapaneseCompany(const QString &text) {
    return isValidCompany(text) &&
           noCharIs(text, [](QChar c) { return isFullWidthDigit(c) || isHalfWidthKatakana(c); });
}

bool isValidDepartment(const QString &text) {
    return containsLetter(text);
}

bool isValidJapaneseDepartment(const QString &text) {
    return containsLetter(text) && noCharIs(text, [](QChar c) {
               return isFullWidthDigit(c) || isHalfWidthKatakana(c) || isKatakana(c);
           });
}

bool isValidAddress(const QString &text) {
    return isValidTextField(text, 1, 50, ForbiddenTextChars) && containsLetter(text);
}

bool isValidJapaneseAddress(const QString &text, const bool &streetLine) {
    if (!isValidTextField(text, 1, 50, ForbiddenTextChars))
        return false;
    return noCharIs(text, [streetLine](QChar c) {
        if (isSpaceChar(c))
            return false;
        if (streetLine)
            return !isStreetNumberChar(c);
        return isFullWidthDigit(c) || isHalfWidthKatakana(c);
    });
}

bool isValidCity(const QString &text) {
    return isValidTextField(text, 1, 50, ForbiddenTextChars);
}

bool isValidJapaneseCity(const QString &text) {
    return isValidCity(text) && hasNoFullWidthDigit(text) &&
           matchesPattern(text, QLatin1String(JapaneseCityPattern)) &&
           noCharIs(text, isHalfWidthKatakana);
}

bool isValidPostalCode(const QString &text) {
    return isValidTextField(text, 3, 10, ForbiddenNumberChars);
}

bool isValidUsZipCode(const QString &text) {
    return matchesPattern(text, QLatin1String(UsZipPattern));
}

bool isValidJapanesePostalCode(const QString &text) {
    if (!matchesPattern(text, QLatin1String(JapanesePostalPattern)))
        return false;
    if (text.isEmpty() || text.front() == QLatin1Char('-') || text.back() == QLatin1Char('-'))
        return false;
    QString digits = text;
    digits.remove(QRegExp(QStringLiteral("[^0-9]")));
    return matchesPattern(digits, QLatin1String(SevenDigitsPattern)) && hasNoFullWidthDigit(text);
}

bool isValidEmail(const QString &text) {
    return matchesPattern(text, QLatin1String(EmailPattern));
}

bool isValidPhone(const QString &text) {
    return isValidTextField(text, 8, 20, ForbiddenNumberChars) &&
           matchesPattern(text, QLatin1String(PhonePattern));
}

bool isValidFax(const QString &text) {
    return isValidTextField(text, 8, 20, ForbiddenNumberChars) &&
           matchesPattern(text, QLatin1String(FaxPattern));
}
