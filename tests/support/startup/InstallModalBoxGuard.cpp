// Built into every suite (not into the support library, whose unused parts
// the linker leaves out): the guard starts with the suite's application.
#include "ModalBoxGuard.h"

#include <QCoreApplication>

namespace {
void installModalBoxGuard() {
    ModalBoxGuard::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installModalBoxGuard)
