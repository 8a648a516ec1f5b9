#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "documents/DocumentFile.h"

namespace {

const char *const kVersionTag = "wz07";

QString flagText(bool flag) {
    return flag ? QStringLiteral("y") : QStringLiteral("n");
}

// The 0x800xxxxx result codes read best in hexadecimal; every other number
// is shown in decimal, unsigned like the number itself.
QString errorNumberText(quint32 errorNum, const QString &subError) {
    const int base = (errorNum >> 20) == 0x800 ? 16 : 10;
    const QString number = QString::number(errorNum, base);
    if (subError.isEmpty())
        return number;
    return number + QLatin1Char('.') + CWizardContext::escapeScriptValue(subError);
}

// A path placed in a script string must come out as the native path itself,
// so it is escaped the script's own way rather than with character
// references.
QString scriptPathLiteral(const QString &path) {
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        default:
            out += c;
        }
    }
    return out;
}

class ScriptWriter {
public:
    explicit ScriptWriter(QTextStream &stream) : mStream(stream) {}
    void raw(const char *name, const QString &value) {
        mStream << "var " << name << "=\"" << value << "\";\r\n";
    }
    void escaped(const char *name, const QString &value) {
        raw(name, CWizardContext::escapeScriptValue(value));
    }
    void number(const char *name, int value) { raw(name, QString::number(value)); }
    void flag(const char *name, bool value) { raw(name, flagText(value)); }

private:
    QTextStream &mStream;
};

} // namespace

int CWizardContext::createVarInputFile() {
    CInternalData *data = mpInternalData;
    if (!data)
        return 1;
    wzdocuments::CDocumentFile document(mTempFolder + QLatin1String("wzeregconfdata.js"));
    if (!document.openUtf16())
        return 1;
    QTextStream &stream = document.stream();

    ScriptWriter w(stream);
    w.raw("ver", QLatin1String(kVersionTag));
    w.escaped("product", getProductName());
    w.number("reqtype", getReqType());
    w.escaped("customertype", data->getCustomerType());
    w.escaped("comp", data->getComp());
    w.escaped("add1", data->getAdd1());
    w.escaped("add2", data->getAdd2());
    w.escaped("add3", data->getAdd3());
    w.escaped("city", data->getCity());
    w.escaped("state", data->getState());
    w.escaped("statelong", data->getStateLong());
    w.escaped("zip", data->getZip());
    w.escaped("country", data->getCountry());
    w.escaped("countrylong", data->getCountryLong());
    w.escaped("sal", data->getSal());
    w.escaped("sallong", data->getSalLong());
    w.escaped("fname", data->getFName());
    w.escaped("lname", data->getLName());
    w.escaped("phone", data->getFormattedPhone());
    w.escaped("fax", data->getFormattedFax());
    w.escaped("email", data->getEmail());
    w.escaped("appusage", data->getAppUsage());
    w.escaped("appusagelong", data->getAppUsageLong());
    w.escaped("dealer", data->getDealer());
    w.raw("wzerrnum", errorNumberText(data->getErrorNum(), data->getSubError()));
    w.escaped("errormsg", data->getErrorMsg());
    w.number("backtype", data->getBackType());
    if (data->getCountry() == QLatin1String("JP")) {
        w.escaped("custid", data->getCustId());
        w.escaped("compkat", data->getCompKat());
    }
    w.escaped("dept", data->getDept());
    w.raw("wzcodepage", QStringLiteral("UTF-8"));
    w.raw("reginfofolder", scriptPathLiteral(data->getDataFolder() + getRegInfoFileName()));
    w.raw("emailxmlfolder", scriptPathLiteral(data->getDataFolder() + getRegEmailFileName()));
    w.flag("emailcheck", data->getEmailCheck());
    w.escaped("wzAuthReturnPage", data->getAuthReturnPage());
    w.escaped("wzconnectfailpage", data->getConnectFailPage());
    w.escaped("wzcountryreturnpage", data->getCountryReturnPage());
    w.number("processstage", data->getPageType());
    w.flag("optionalmq", isNoMarketingQuestion());
    w.raw("bkcolor", QString::asprintf("%.2X%.2X%.2X", 0xFF, 0xFF, 0xFF));
    w.raw("fontcolor", QString::asprintf("%.2X%.2X%.2X", 0, 0, 0));
    w.number("emailstatus", data->getEmailStatus());
    w.number("validationstatus", data->getValidationStatus());
    w.number("navigationType", data->getNavigationType());
    // Asked on every write; the probe keeps its own cached answer.
    w.flag("internetconnection", testConnectivity());
    w.flag("betamode", data->getBetaMode());
    w.escaped("surveytext", data->getSurveyText());
    w.escaped("surveyurl", data->getSurveyUrl());
    w.number("rebrandStatus", data->getRebrandStatus());
    // The processing-error page heads a failed connection otherwise than an
    // error of the service.
    w.flag("wzconnecterror", data->isConnectionFault());

    return document.finish() ? 0 : 1;
}
