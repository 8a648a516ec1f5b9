#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "documents/DocumentFile.h"

namespace {

// The element texts stand inside a double-quoted script string, so their own
// double quotes carry a backslash.
const QLatin1String kInputTemplate("<input type=\\\"hidden\\\" name=\\\"%1\\\" value=\\\"%2\\\">");
// Ends the string after value=", adds the page's own variable, and reopens
// the string for the closing quote and bracket.
const QLatin1String
    kPageVariableTemplate("<input type=\\\"hidden\\\" name=\\\"%1\\\" value=\\\"\" + %2 + \"\\\">");

void writeElement(QTextStream &stream, const QString &element) {
    stream << "document.writeln(\"" << element << "\");\r\n";
}

void writeInput(QTextStream &stream, const QString &name, const QString &value) {
    // Both markers are filled in one pass, so a value holding "%1" or "%2"
    // is copied unchanged.
    writeElement(stream, QString(kInputTemplate).arg(name, value));
}

void writeEscapedInput(QTextStream &stream, const QString &name, const QString &value) {
    writeInput(stream, name, CWizardContext::escapeScriptValue(value));
}

} // namespace

void CWizardContext::writeBaseInputs(QTextStream &stream) {
    const CInternalData *data = mpInternalData;
    QString code, rel1, rel2, rel3;
    getProductInfo(code, rel1, rel2, rel3);

    writeInput(stream, QStringLiteral("ver"), QStringLiteral("wz07"));
    writeEscapedInput(stream, QStringLiteral("session_ID"), data->getSessionID());
    writeInput(stream, QStringLiteral("wzdynamic"),
               isNoDynamic() ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
    writeElement(stream,
                 QString(kPageVariableTemplate)
                     .arg(QStringLiteral("prodlang"), QStringLiteral("xmsgProductLanguage")));
    writeEscapedInput(stream, QStringLiteral("assetid"), data->getAssetId());
    writeEscapedInput(stream, QStringLiteral("product"), code);
    writeEscapedInput(stream, QStringLiteral("rel"),
                      rel1 + QLatin1Char('.') + rel2 + QLatin1Char('.') + rel3);
    writeEscapedInput(stream, QStringLiteral("reltype"), QString(getRelType()));
    writeInput(stream, QStringLiteral("reqtype"), QString::number(getReqType()));
    writeEscapedInput(stream, QStringLiteral("userid"), data->getUserId());
    writeEscapedInput(stream, QStringLiteral("osname"), getOsName());
    writeEscapedInput(stream, QStringLiteral("osversion"), getOsVersion());
    writeEscapedInput(stream, QStringLiteral("systemtype"), getSystemType());
}

int CWizardContext::createThinPackageFile() {
    if (!mpInternalData)
        return 1;
    wzdocuments::CDocumentFile document(mTempFolder + QLatin1String("wzthinpackage.js"));
    if (!document.openUtf16())
        return 1;
    QTextStream &stream = document.stream();

    const QString action = escapeScriptValue(mpInternalData->getEregURL());
    writeElement(stream, QLatin1String("<form name=\\\"eRegForm\\\" action=\\\"") + action +
                             QLatin1String("\\\" method=\\\"post\\\">"));
    writeInput(stream, QStringLiteral("packetver"), QStringLiteral("slim"));
    writeBaseInputs(stream);
    writeElement(stream, QStringLiteral("</form>"));

    return document.finish() ? 0 : 1;
}
