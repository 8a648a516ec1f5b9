/* A host as small as a host can be, built against the installed library
 * (through pkg-config or find_package) and linked to it directly. It calls
 * every export, so the link and the loader (run with LD_BIND_NOW) show that
 * each one is there, then runs a registration and prints its result.
 *
 *   host <resource folder> <data folder>
 */
#include <wzreg.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The test passes plain ASCII paths; anything else is a mistake of the test. */
static char16_t *widen(const char *text) {
    size_t n = strlen(text), i;
    char16_t *wide = malloc((n + 1) * sizeof *wide);
    if (!wide)
        abort();
    for (i = 0; i <= n; ++i) {
        if ((unsigned char)text[i] > 0x7f) {
            fprintf(stderr, "host: not an ASCII path: %s\n", text);
            exit(2);
        }
        wide[i] = (char16_t)text[i];
    }
    return wide;
}

int main(int argc, char **argv) {
    WZHandle h;
    char16_t *resources, *data;
    int result;

    if (argc != 3) {
        fprintf(stderr, "usage: %s <resource folder> <data folder>\n", argv[0]);
        return 2;
    }
    h = WZCreateInstance();
    if (!h) {
        fputs("host: no instance\n", stderr);
        return 2;
    }
    WZResetAttributes(h);
    WZSetUserInfo(h, u"Anna", u"Berg", u"Acme", NULL, NULL);
    WZSetProductInfo(h, u"Pellomar", u"PLM", u"en_US", u"2010", u"0", u"0", u'F');
    resources = widen(argv[1]);
    data = widen(argv[2]);
    WZSetResourceLocation(h, resources, -1);
    WZSetRegDataPath(h, data);
    free(resources);
    free(data);
    /* The defaults, set once each. */
    WZSetRegisterInfo(h, NULL, -1, NULL, 0);
    WZSetUsage(h, 0);
    WZSetNoDynamic(h, false);
    WZSetNoMarketingQuestion(h, false);
    WZSetParentPID(h, -1);

    result = WZVoluntaryRegistration(h);
    WZReleaseInstance(h);
    printf("host: result %d\n", result);
    /* Out before the exit handlers: a leak check among them ends the process
     * without flushing. */
    fflush(stdout);
    return 0;
}
