/* Linked into every test program of the sanitizer build. The leak check at
 * exit replaces a program's exit status with its own; this says the
 * program's status first, so tests/lsan-check can tell a failed test from
 * a leak report. Exit handlers run in reverse order of registration, and
 * the sanitizer's was registered before any constructor ran. */
#define _DEFAULT_SOURCE
#include <stdio.h>
#include <stdlib.h>

static void sayExitStatus(int status, void *unused) {
    (void)unused;
    fprintf(stderr, "lsan-check: exit status %d\n", status);
}

__attribute__((constructor)) static void registerExitStatus(void) {
    on_exit(sayExitStatus, NULL);
}
