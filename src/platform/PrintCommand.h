#pragma once

#include <functional>

class QPrinter;
class QWebFrame;

// Prepares the printer before a page is printed; false abandons the print.
// The default shows the print dialog; tests set their own (for example one
// that prints to a PDF file) and restore the default with an empty one.
using WzPrinterSetup = std::function<bool(QPrinter &printer)>;
void wzSetPrinterSetup(WzPrinterSetup setup);

// The control's print command: the print dialog, then the frame's page on
// the chosen printer. False when there is no frame or the print was abandoned.
bool wzPrintFrame(QWebFrame *frame);
