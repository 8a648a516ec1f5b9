#pragma once

#include <QChar>
#include <QString>

// Checks of the customer's data. Each answers true when the text is
// acceptable. Lengths, forbidden characters and patterns look at a trimmed
// copy folded from full-width to ASCII; per-character tests look at the text
// exactly as given. Patterns are QRegExp patterns that must match the whole
// text, case-sensitively.

// Characters refused in names, companies, addresses and cities.
extern const QString ForbiddenTextChars;
// Characters refused in postal codes and telephone numbers.
extern const QString ForbiddenNumberChars;

// Building blocks.
QString foldFullWidthToAscii(const QString &text);
bool isValidTextField(const QString &text, int minLength, int maxLength, const QString &forbidden);
bool matchesPattern(const QString &text, const QString &pattern);
bool charMatchesPattern(QChar c, const QString &pattern);
bool containsLetter(const QString &text);
bool hasNoFullWidthDigit(const QString &text);
bool isKatakanaOrSpace(const QString &text);

// Character classes.
bool isLetterChar(QChar c);
bool isSpaceChar(QChar c);
bool isFullWidthDigit(QChar c);
bool isHalfWidthKatakana(QChar c);
bool isKatakana(QChar c);

// Field validators.
bool isValidName(const QString &text);
bool isValidJapaneseName(const QString &text);
bool isValidKanaName(const QString &text);
bool isValidCompany(const QString &text);
bool isValidJapaneseCompany(const QString &text);
bool isValidDepartment(const QString &text);
bool isValidJapaneseDepartment(const QString &text);
bool isValidAddress(const QString &text);
bool isValidJapaneseAddress(const QString &text, const bool &streetLine);
bool isValidCity(const QString &text);
bool isValidJapaneseCity(const QString &text);
bool isValidPostalCode(const QString &text);
bool isValidUsZipCode(const QString &text);
bool isValidJapanesePostalCode(const QString &text);
bool isValidEmail(const QString &text);
bool isValidPhone(const QString &text);
bool isValidFax(const QString &text);
