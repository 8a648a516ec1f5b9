#pragma once

class CHostAttributes;

// One wizard run for the host's record: builds the window, loads the start
// page and runs the window modally. Returns 0 finished, 1 failed (also a
// missing start page), 2 back, 3 cancelled or closed, 4 quit while the
// record's error number was 10. Needs a QApplication on the calling thread.
int RunAuthorizationWizard(const CHostAttributes *attributes);

// The host's result code for a dialog result of the window.
int resultCodeOfDialogResult(int dialogResult);
