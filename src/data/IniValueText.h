#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace wzdata {

// Qt's INI reader splits a value at every comma outside quotes and drops the
// blanks around each comma, so "Smith, Jones and Co" comes back as a list.
// This reads the same value's line again and resolves its quotes and escapes
// as Qt does, but keeps the commas and their blanks as text.
//
// group and key are spelled as QSettings gives them; split is the list Qt
// made of the value. The text is given only when the line found splits into
// that very list, so a line this reader takes otherwise than Qt is never
// used; nothing is given then, nor for a missing file or key.
std::optional<QString> iniValueText(const QString &path, const QString &group, const QString &key,
                                    const QStringList &split);

} // namespace wzdata
