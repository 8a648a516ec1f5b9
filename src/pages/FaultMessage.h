#pragma once

#include <QString>

// The layout of the message that lists what a form still lacks: headed
// sections separated by an empty line, one tab-indented label per field.
namespace FaultMessage {

// Appends a section heading: as the first line, or after an empty line.
void appendSection(QString &message, const QString &heading);
void appendLabel(QString &message, const QString &label);
// The critical box of the wizard's caption with the message and Ok.
void show(const QString &message);

} // namespace FaultMessage
