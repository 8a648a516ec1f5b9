#include "pages/FaultMessage.h"

#include <QMessageBox>
#include <QObject>

namespace FaultMessage {

void appendSection(QString &message, const QString &heading) {
    if (message.isEmpty())
        message = heading + QLatin1Char('\n');
    else
        message += QLatin1Char('\n') + heading + QLatin1Char('\n');
}

void appendLabel(QString &message, const QString &label) {
    message += QLatin1Char('\t') + label + QLatin1Char('\n');
}

void show(const QString &message) {
    QMessageBox::critical(nullptr, QObject::tr("Morvane Pellomar", "IDS_AUTHWIZ"), message,
                          QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace FaultMessage
