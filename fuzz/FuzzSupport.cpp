#include "FuzzSupport.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wzfuzz {

void startApplication(int *argc, char ***argv, bool widgets) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings about odd input would drown the fuzzer's own output;
    // WZ_FUZZ_QT_MESSAGES=1 shows them.
    if (qEnvironmentVariableIntValue("WZ_FUZZ_QT_MESSAGES") == 0)
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            if (type == QtFatalMsg)
                std::abort();
        });
    // Qt keeps both references; the fuzzer's own argc and argv live as long.
    if (widgets)
        new QApplication(*argc, *argv);
    else
        new QCoreApplication(*argc, *argv);
}

QString text(const uint8_t *data, size_t size) {
    if (size == 0)
        return QString();
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const int restSize = int(size - 1);
    if (data[0] & 1) {
        // Copied, not cast: the units need not be aligned in the fuzzer's buffer.
        QString units(restSize / 2, Qt::Uninitialized);
        std::memcpy(units.data(), rest, size_t(units.size()) * sizeof(QChar));
        return units;
    }
    return QString::fromUtf8(rest, restSize);
}

void fail(const char *what, const QString &detail) {
    std::fprintf(stderr, "wzfuzz: %s\n%s\n", what, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace wzfuzz
