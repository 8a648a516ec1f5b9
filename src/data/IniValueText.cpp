#include "data/IniValueText.h"

#include <QFile>

namespace wzdata {
namespace {

bool isLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One logical line of the file, as Qt's reader delimits it: a line break or
// a ';' inside quotes does not end it, and a backslash hides the next byte.
struct Line {
    int start = 0;
    int end = 0;     // exclusive
    int equals = -1; // first '=' outside quotes
};

bool nextLine(const QByteArray &data, int &pos, Line &line) {
    const int size = data.size();
    for (;;) {
        while (pos < size && isLineSpace(data.at(pos)))
            ++pos;
        if (pos >= size)
            return false;
        if (data.at(pos) != ';')
            break;
        while (pos < size && data.at(pos) != '\n' && data.at(pos) != '\r')
            ++pos;
    }
    line = Line();
    line.start = pos;
    bool inQuotes = false;
    int i = pos;
    while (i < size) {
        const char c = data.at(i);
        if (c == '\\') {
            i += 2;
            if (i < size && (data.at(i - 1) == '\r' || data.at(i - 1) == '\n') &&
                (data.at(i) == '\r' || data.at(i) == '\n') && data.at(i) != data.at(i - 1))
                ++i;
            continue;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=' && !inQuotes && line.equals < 0) {
            line.equals = i;
        } else if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) {
            break;
        }
        ++i;
    }
    line.end = qMin(i, size);
    pos = line.end;
    // A comment after the value runs to the end of its line.
    if (pos < size && data.at(pos) == ';') {
        while (pos < size && data.at(pos) != '\n' && data.at(pos) != '\r')
            ++pos;
    }
    return true;
}

// Section and key names: "%XX" and "%UXXXX" name a character, a backslash
// stands for '/'.
QString unescapedName(const QByteArray &name) {
    QString result;
    int i = 0;
    while (i < name.size()) {
        const char c = name.at(i);
        if (c == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < name.size()) {
            const bool wide = name.at(i + 1) == 'U';
            const int digits = wide ? 4 : 2;
            const int first = i + (wide ? 2 : 1);
            bool ok = false;
            const int code =
                first + digits <= name.size() ? name.mid(first, digits).toInt(&ok, 16) : 0;
            if (ok) {
                result += QChar(ushort(code));
                i = first + digits;
                continue;
            }
        }
        result += QLatin1Char(c);
        ++i;
    }
    return result;
}

QString sectionName(const QByteArray &data, const Line &line) {
    const int close = data.indexOf(']', line.start);
    const int end = close >= 0 && close < line.end ? close : line.end;
    const QByteArray name = data.mid(line.start + 1, end - line.start - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QStringLiteral("general");
    return unescapedName(name);
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The digit's value in base 16 or 8, or -1.
int digitValue(char c, bool hex) {
    if (!hex)
        return isOctalDigit(c) ? c - '0' : -1;
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void chopTrailingBlanks(QString &text, int limit) {
    int n = text.size();
    while (n > limit && (text.at(n - 1) == QLatin1Char(' ') || text.at(n - 1) == QLatin1Char('\t')))
        --n;
    text.truncate(n);
}

struct Value {
    QString text;
    QStringList items; // the parts, when the value was split
    bool isList = false;
};

// A value's bytes as Qt decodes them (bytes are Latin-1, since the settings
// are read without a codec); without splitAtCommas a comma outside quotes is
// an ordinary character.
Value decodeValue(const QByteArray &s, int i, int to, bool splitAtCommas) {
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                      {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                      {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    Value v;
    QString &text = v.text;
    bool inQuotes = false;
    bool quoted = false; // the current part had quotes: its blanks stay
    auto skipBlanks = [&] {
        while (i < to && (s.at(i) == ' ' || s.at(i) == '\t'))
            ++i;
    };
    skipBlanks();
    int chopLimit = 0;
    bool chopAtEnd = true;
    while (i < to) {
        const char c = s.at(i);
        if (c == '\\') {
            if (++i >= to) {
                chopAtEnd = false;
                break;
            }
            const char e = s.at(i++);
            bool known = false;
            for (const auto &escape : escapes) {
                if (e == escape[0]) {
                    text += QLatin1Char(escape[1]);
                    known = true;
                    break;
                }
            }
            if (!known && (e == 'x' || isOctalDigit(e))) {
                // As many digits as follow, the code cut to 16 bits.
                const bool hex = e == 'x';
                unsigned code = hex ? 0 : unsigned(e - '0');
                bool any = !hex;
                while (i < to && digitValue(s.at(i), hex) >= 0) {
                    code = code * (hex ? 16 : 8) + unsigned(digitValue(s.at(i++), hex));
                    any = true;
                }
                if (any)
                    text += QChar(ushort(code));
                if (i >= to) {
                    chopAtEnd = false;
                    break;
                }
            } else if (!known && (e == '\n' || e == '\r') && i < to &&
                       (s.at(i) == '\n' || s.at(i) == '\r') && s.at(i) != e) {
                ++i; // a continued line
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
        } else if (c == ',' && !inQuotes && splitAtCommas) {
            if (!quoted)
                chopTrailingBlanks(text, chopLimit);
            v.isList = true;
            v.items.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            int j = i + 1;
            while (j < to && s.at(j) != '\\' && s.at(j) != '"' &&
                   (s.at(j) != ',' || !splitAtCommas))
                ++j;
            text += QString::fromLatin1(s.constData() + i, j - i);
            i = j;
        }
    }
    if (chopAtEnd && !quoted)
        chopTrailingBlanks(text, chopLimit);
    if (v.isList)
        v.items.append(text);
    return v;
}

} // namespace

std::optional<QString> iniValueText(const QString &path, const QString &group, const QString &key,
                                    const QStringList &split) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();

    // Sections of one name are read as one; of a key given twice the later
    // line counts.
    QString section;
    std::optional<Line> found;
    Line line;
    int pos = 0;
    while (nextLine(data, pos, line)) {
        if (data.at(line.start) == '[') {
            section = sectionName(data, line);
            continue;
        }
        if (line.equals < 0 || section != group)
            continue;
        if (unescapedName(data.mid(line.start, line.equals - line.start).trimmed()) == key)
            found = line;
    }
    if (!found)
        return std::nullopt;
    const Value asQtReadsIt = decodeValue(data, found->equals + 1, found->end, true);
    if (!asQtReadsIt.isList || asQtReadsIt.items != split)
        return std::nullopt;
    return decodeValue(data, found->equals + 1, found->end, false).text;
}

} // namespace wzdata
