#include "core/WizardContext.h"

QString CWizardContext::escapeScriptValue(const QString &text) {
    if (text.isEmpty())
        return QString();
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("&#92;"));
    out.replace(QLatin1Char('"'), QLatin1String("&#34;"));
    // A raw line break or line separator would end the script's string
    // literal and void the whole script.
    out.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    out.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    out.replace(QChar(0x2028), QLatin1String("&#8232;"));
    out.replace(QChar(0x2029), QLatin1String("&#8233;"));
    return out;
}
