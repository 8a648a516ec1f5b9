#include "core/WizardContext.h"
#include "data/InternalData.h"
#include "documents/DocumentFile.h"

#include <QDesktopServices>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>

namespace {

int writeUtf16Text(const QString &path, const QString &text) {
    wzdocuments::CDocumentFile document(path);
    if (!document.openUtf16())
        return 1;
    document.stream() << text;
    return document.finish() ? 0 : 1;
}

} // namespace

int CWizardContext::writeDebugFile(const QString &text) {
    if (!mpInternalData)
        return 1;
    return writeUtf16Text(mpInternalData->getDataFolder() + QLatin1String("WZDebugEreg.html"),
                          text);
}

int CWizardContext::writeBenchmarkFile(unsigned int milliseconds, const QDateTime &when) {
    if (!mpInternalData)
        return 1;
    const QLocale locale = QLocale::system();
    const QString line = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(when.time(), QLocale::ShortFormat) +
                         QLatin1String("\t\t") + QString::number(milliseconds) +
                         QLatin1String("ms\r\n");
    return writeUtf16Text(mpInternalData->getDataFolder() + QLatin1String("WZEregBenchmark.txt"),
                          line);
}

int CWizardContext::previewRegInfo() {
    if (!mpInternalData)
        return 0;
    const QString path = mpInternalData->getDataFolder() + getRegInfoFileName();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        QMessageBox::critical(nullptr, QStringLiteral("Pellomar"),
                              QStringLiteral("Failed to activate the default browser for printing "
                                             "preview! Please check your system setting."),
                              QMessageBox::Ok);
    return 0;
}
