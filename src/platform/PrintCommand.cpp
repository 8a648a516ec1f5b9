#include "platform/PrintCommand.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebFrame>
#include <QWebPage>

namespace {
WzPrinterSetup &printerSetup() {
    static WzPrinterSetup setup;
    return setup;
}
} // namespace

void wzSetPrinterSetup(WzPrinterSetup setup) {
    printerSetup() = std::move(setup);
}

bool wzPrintFrame(QWebFrame *frame) {
    if (!frame)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (printerSetup()) {
        if (!printerSetup()(printer))
            return false;
    } else {
        QPrintDialog dialog(&printer, frame->page() ? frame->page()->view() : nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    frame->print(&printer);
    return true;
}
