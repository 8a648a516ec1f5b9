// Arbitrary text through the customer-data validators and the URL functions.
// Besides crashes and hangs it stops when
//  - percentEncode's result does not decode back to the text, or holds a
//    character below 256 that is neither safe nor part of an escape,
//  - getPageName gives a name the URL does not hold, or one of the wrong form,
//  - FindHTMLPage gives anything but the URL or a name the URL holds.

#include "FuzzSupport.h"

#include "core/PageHandler.h"
#include "core/PortalWnd.h"
#include "core/WizardContext.h"
#include "pages/Validators.h"

#include <QRegExp>

namespace {

void validate(const QString &text) {
    // Results are not judged here: the suites pin them. Each must only end.
    isValidName(text);
    isValidJapaneseName(text);
    isValidKanaName(text);
    isValidCompany(text);
    isValidJapaneseCompany(text);
    isValidDepartment(text);
    isValidJapaneseDepartment(text);
    isValidAddress(text);
    isValidJapaneseAddress(text, true);
    isValidJapaneseAddress(text, false);
    isValidCity(text);
    isValidJapaneseCity(text);
    isValidPostalCode(text);
    isValidUsZipCode(text);
    isValidJapanesePostalCode(text);
    isValidEmail(text);
    isValidPhone(text);
    isValidFax(text);
}

int hexValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

void checkPercentEncode(const QString &text) {
    static const QString safe =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz$-_.+!*'(),");
    const QString encoded = CWizardContext::percentEncode(text);
    QString decoded;
    for (int i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded.at(i);
        if (c == QLatin1Char('%')) {
            const int high = i + 2 < encoded.size() ? hexValue(encoded.at(i + 1)) : -1;
            const int low = high >= 0 ? hexValue(encoded.at(i + 2)) : -1;
            if (low < 0)
                wzfuzz::fail("percentEncode wrote a broken escape", text);
            decoded += QChar(ushort(high * 16 + low));
            i += 2;
        } else if (c.unicode() < 256 && !safe.contains(c)) {
            wzfuzz::fail("percentEncode left a character unescaped", text);
        } else {
            decoded += c;
        }
    }
    if (decoded != text)
        wzfuzz::fail("percentEncode does not decode back", text);
}

void checkPageName(const QString &url) {
    static const QRegExp form(QStringLiteral("[a-zA-Z_]{6,50}.html"));
    const QString name = getPageName(url);
    if (name.isEmpty())
        return;
    if (!url.contains(name) || !form.exactMatch(name))
        wzfuzz::fail("getPageName gave a name the URL does not hold",
                     url + QLatin1Char('|') + name);
}

void checkFindHtmlPage(const QString &url) {
    const QString page = CPortalWnd::FindHTMLPage(url);
    if (page != url && !url.contains(page, Qt::CaseInsensitive))
        wzfuzz::fail("FindHTMLPage gave a name the URL does not hold",
                     url + QLatin1Char('|') + page);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    wzfuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = wzfuzz::text(data, size);
    validate(text);
    checkPercentEncode(text);
    checkPageName(text);
    checkFindHtmlPage(text);
    isLocalUrl(text);
    return 0;
}
