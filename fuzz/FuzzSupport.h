#pragma once

// Shared by the fuzz targets: the application object they run under and the
// decoding of the fuzzer's bytes into text.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace wzfuzz {

// Creates the one application object of the process, offscreen: widgets and
// the web engine need a QApplication, the rest a QCoreApplication.
void startApplication(int *argc, char ***argv, bool widgets);

inline QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// Text the way outside input reaches the wizard: UTF-8 from a file or a page,
// or raw UTF-16 units (lone surrogates and full-width forms included) from
// the browser. The first byte picks the reading.
QString text(const uint8_t *data, size_t size);

// Stops the run with a message the fuzzer shows with its crash report.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

} // namespace wzfuzz
