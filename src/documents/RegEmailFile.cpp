#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "documents/DocumentFile.h"

#include <QVector>

namespace {

struct Element {
    const char *name;
    QString value;
};

// Whether the code unit at i, with its partner when it is half of a pair,
// is a character XML 1.0 allows. The control characters below U+0020 other
// than tab and the line ends, U+FFFE, U+FFFF and a surrogate without its
// other half are not, and a parser rejects the whole document for one.
bool allowedInXml(const QString &text, int i) {
    const char16_t u = text.at(i).unicode();
    if (u < 0x20)
        return u == '\t' || u == '\n' || u == '\r';
    if (QChar::isHighSurrogate(u))
        return i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(u))
        return i > 0 && text.at(i - 1).isHighSurrogate();
    return u != 0xFFFE && u != 0xFFFF;
}

} // namespace

QString CWizardContext::escapeXmlText(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() != 0 && !allowedInXml(text, i)) {
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        switch (c.unicode()) {
        case 0:
            // Whatever follows a NUL is dropped.
            return out;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '\\':
            out += QLatin1String("&#92;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

int CWizardContext::createRegEmailFile() {
    const CInternalData *data = mpInternalData;
    if (!data)
        return 1;
    wzdocuments::CDocumentFile document(data->getDataFolder() + getRegEmailFileName());
    if (!document.openUtf8())
        return 1;
    QTextStream &stream = document.stream();

    const QString customerType = data->getCustomerType();
    const bool company = customerType == QLatin1String("c") || customerType == QLatin1String("C");
    const bool japan = data->getCountry() == QLatin1String("JP");
    const QString state = data->getState();
    const QString sal = data->getSal();
    const QString select = QStringLiteral("select");
    auto esc = &CWizardContext::escapeXmlText;

    // Fixed texts and numbers need no escaping; everything else does.
    const QVector<Element> elements = {
        {"ver", QStringLiteral("wz07")},
        {"wzcodepage", QStringLiteral("UTF-8")},
        {"product", esc(mProductCode)},
        {"rel", esc(mRelPart1 + QLatin1Char('.') + mRelPart2 + QLatin1Char('.') + mRelPart3)},
        {"country", esc(data->getCountry())},
        {"reqtype", QString::number(mReqType)},
        {"customertype", esc(customerType)},
        {"comp", company ? esc(data->getComp()) : QString()},
        {"custid", esc(data->getCustId())},
        {"add1", esc(data->getAdd1())},
        {"add2", esc(data->getAdd2())},
        {"add3", esc(data->getAdd3())},
        {"city", esc(data->getCity())},
        {"state", state == select ? QString() : esc(state)},
        {"zip", esc(data->getZip())},
        {"sal", sal == select ? QString() : esc(sal)},
        {"lname", esc(data->getLName())},
        {"fname", esc(data->getFName())},
        {"dept", esc(data->getDept())},
        {"compkat", japan ? esc(data->getCompKat()) : QString()},
        {"phone", esc(data->getFormattedPhone())},
        {"fax", esc(data->getFormattedFax())},
        {"email", esc(data->getEmail())},
        // Only a yes to the news question is consent; no answer counts as no.
        {"nomail",
         data->getNoMail() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1")},
        {"appusage", esc(data->getCleanAppUsage())},
        {"dealer", esc(data->getDealer())},
        {"usage", mUsage == -1 ? QString() : QString::number(mUsage)},
        {"prodlang", esc(data->getProdLang())},
        {"osname", esc(mOsName)},
        {"osversion", esc(mOsVersion)},
        {"systemtype", esc(mSystemType)},
    };

    // Values go in by concatenation: a value holding "%1" stays as it is.
    QString names, declarations, body;
    for (const Element &e : elements) {
        const QLatin1String name(e.name);
        if (!names.isEmpty())
            names += QLatin1String(", ");
        names += name;
        declarations += QLatin1String("<!ELEMENT ") + name + QLatin1String(" (#PCDATA)>\r\n");
        body += QLatin1Char('<') + name + QLatin1Char('>') + e.value + QLatin1String("</") + name +
                QLatin1String(">\r\n");
    }

    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    stream << "<!DOCTYPE registration [\r\n";
    stream << "<!ELEMENT registration (" << names << ")>\r\n";
    stream << declarations;
    stream << "]>\r\n";
    stream << "<registration>\r\n";
    stream << body;
    stream << "</registration>\r\n";

    return document.finish() ? 0 : 1;
}
