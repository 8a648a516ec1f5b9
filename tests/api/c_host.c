/* A host in plain C: loads libwzreg.so with dlopen, as a real host does, and
 * drives every export with awkward arguments. The values that arrive are read
 * back by tst_hostattributes; here the point is the C view of the interface:
 * the header compiles as C, the symbols resolve, and no call crashes or
 * leaks (run under the sanitizers). Given the fixtures folder as well, it
 * also runs the wizard on fixture pages and checks the results the pages
 * choose. */
/* mmap and MAP_ANONYMOUS are POSIX and BSD, not C11. */
#define _DEFAULT_SOURCE
#include <wzreg.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);               \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* Pointers typed from the header's own declarations, so a header that
 * disagreed with what the library does would show up in the calls below. */
static __typeof__(WZCreateInstance) *pCreateInstance;
static __typeof__(WZReleaseInstance) *pReleaseInstance;
static __typeof__(WZResetAttributes) *pResetAttributes;
static __typeof__(WZSetUserInfo) *pSetUserInfo;
static __typeof__(WZSetProductInfo) *pSetProductInfo;
static __typeof__(WZSetResourceLocation) *pSetResourceLocation;
static __typeof__(WZSetRegisterInfo) *pSetRegisterInfo;
static __typeof__(WZSetUsage) *pSetUsage;
static __typeof__(WZSetNoDynamic) *pSetNoDynamic;
static __typeof__(WZSetNoMarketingQuestion) *pSetNoMarketingQuestion;
static __typeof__(WZSetRegDataPath) *pSetRegDataPath;
static __typeof__(WZSetParentPID) *pSetParentPID;
static __typeof__(WZVoluntaryRegistration) *pVoluntaryRegistration;

static void *resolve(void *lib, const char *name) {
    void *sym = dlsym(lib, name);
    if (!sym) {
        fprintf(stderr, "missing export %s\n", name);
        ++failures;
    }
    return sym;
}

#define RESOLVE(var, name)                                                                         \
    do {                                                                                           \
        void *sym = resolve(lib, name);                                                            \
        memcpy(&var, &sym, sizeof var);                                                            \
    } while (0)

/* A heap text of n units, freed by the caller right after the call, so a
 * component that kept the pointer would read freed memory. */
static char16_t *makeText(size_t n, char16_t unit) {
    char16_t *text = malloc((n + 1) * sizeof *text);
    size_t i;
    if (!text)
        abort();
    for (i = 0; i < n; ++i)
        text[i] = unit;
    text[n] = 0;
    return text;
}

/* Two pages, the second one unreadable: a text of n units placed right
 * before it, with no terminator, may be read up to its limit and not one
 * unit further. */
struct GuardedText {
    unsigned char *map;
    size_t page;
};

static struct GuardedText guardedOpen(void) {
    struct GuardedText g;
    g.page = (size_t)sysconf(_SC_PAGESIZE);
    g.map = mmap(NULL, 2 * g.page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (g.map == MAP_FAILED || mprotect(g.map + g.page, g.page, PROT_NONE) != 0)
        abort();
    return g;
}

/* n units of unit ending exactly at the unreadable page. */
static const char16_t *guardedText(struct GuardedText *g, size_t n, char16_t unit) {
    char16_t *text = (char16_t *)(void *)(g->map + g->page) - n;
    size_t i;
    for (i = 0; i < n; ++i)
        text[i] = unit;
    return text;
}

static void guardedClose(struct GuardedText *g) {
    munmap(g->map, 2 * g->page);
}

/* Every text exactly as long as its limit, unterminated: a component that
 * looked at the unit after the limit would crash here. */
static void textsAtTheirLimit(WZHandle h) {
    struct GuardedText g = guardedOpen();
    const char16_t *t64 = guardedText(&g, 64, u'u');
    pSetUserInfo(h, t64, t64, t64, t64, t64);
    pSetProductInfo(h, guardedText(&g, 100, u'p'), NULL, NULL, NULL, NULL, NULL, u' ');
    pSetProductInfo(h, NULL, guardedText(&g, 20, u'c'), NULL, NULL, NULL, NULL, u' ');
    pSetProductInfo(h, NULL, NULL, guardedText(&g, 10, u'l'), NULL, NULL, NULL, u' ');
    pSetProductInfo(h, NULL, NULL, NULL, guardedText(&g, 40, u'1'), NULL, NULL, u' ');
    pSetProductInfo(h, NULL, NULL, NULL, NULL, guardedText(&g, 5, u'2'), NULL, u' ');
    pSetProductInfo(h, NULL, NULL, NULL, NULL, NULL, guardedText(&g, 5, u'3'), u' ');
    pSetRegDataPath(h, guardedText(&g, 255, u'd'));
    pSetResourceLocation(h, guardedText(&g, 7, u'r'), 7);
    /* A limit of 0 reads nothing, even at the very edge. */
    pSetResourceLocation(h, guardedText(&g, 0, u'r'), 0);
    guardedClose(&g);
}

static void nullHandleEverywhere(void) {
    pReleaseInstance(NULL);
    pResetAttributes(NULL);
    pSetUserInfo(NULL, u"a", u"b", u"c", u"d", u"e");
    pSetProductInfo(NULL, u"n", u"c", u"de_DE", u"1", u"2", u"3", u'R');
    pSetResourceLocation(NULL, u"/res", -1);
    pSetRegisterInfo(NULL, u"x", 0, u"y", 9);
    pSetUsage(NULL, 3);
    pSetNoDynamic(NULL, true);
    pSetNoMarketingQuestion(NULL, true);
    pSetRegDataPath(NULL, u"/data");
    pSetParentPID(NULL, 42);
    CHECK(pVoluntaryRegistration(NULL) == 1);
}

static void awkwardArguments(WZHandle h) {
    /* 70 characters: cut to 64. */
    char16_t *longName = makeText(70, u'n');
    pSetUserInfo(h, longName, longName, longName, longName, longName);
    free(longName);

    /* Null pointers leave the earlier values alone. */
    pSetUserInfo(h, NULL, NULL, NULL, NULL, NULL);
    pSetProductInfo(h, NULL, NULL, NULL, NULL, NULL, NULL, u' ');
    pSetResourceLocation(h, NULL, -1);
    pSetRegDataPath(h, NULL);
    pSetRegisterInfo(h, NULL, 1, NULL, 0);

    /* Maximum lengths -1 (whole) and 0 (empty), and one far beyond the text. */
    pSetResourceLocation(h, u"/opt/res/de-DE", -1);
    pSetResourceLocation(h, u"/opt/res/de-DE", 0);
    pSetResourceLocation(h, u"/opt/res/de-DE", 0x7fffffff);

    /* Unpaired surrogates in every text, and a pair split by the cut. */
    pSetUserInfo(h, u"\xd800", u"x\xdc00y", u"\xdbff", u"\xdfff", u"\xd83d\xde00");
    pSetProductInfo(h, u"\xd800", u"\xdc00", u"\xd800\xd800", u"\xdfff", u"abcd\xd83d\xde00",
                    u"\xdc00\xd800", 0xd800);
    pSetResourceLocation(h, u"ab\xd83d\xde00", 3);
    pSetRegDataPath(h, u"\xdc00");

    /* 100 000 units through every text argument. */
    {
        char16_t *huge = makeText(100000, u'h');
        pSetUserInfo(h, huge, huge, huge, huge, huge);
        pSetProductInfo(h, huge, huge, huge, huge, huge, huge, u'h');
        pSetResourceLocation(h, huge, -1);
        pSetResourceLocation(h, huge, 100000);
        pSetRegDataPath(h, huge);
        pSetRegisterInfo(h, huge, 7, huge, -1);
        free(huge);
    }

    /* Empty texts. */
    pSetUserInfo(h, u"", u"", u"", u"", u"");
    pSetProductInfo(h, u"", u"", u"", u"", u"", u"", 0);

    pSetUsage(h, -5);
    pSetNoDynamic(h, true);
    pSetNoMarketingQuestion(h, false);
    pSetParentPID(h, 0x7fffffff);
}

/* A folder path as a heap UTF-16 text (the fixture paths are ASCII). */
static char16_t *widenPath(const char *base, const char *tail) {
    size_t n = strlen(base), m = strlen(tail), i;
    char16_t *text = malloc((n + m + 1) * sizeof *text);
    if (!text)
        abort();
    for (i = 0; i < n; ++i)
        text[i] = (unsigned char)base[i];
    for (i = 0; i < m; ++i)
        text[n + i] = (unsigned char)tail[i];
    text[n + m] = 0;
    return text;
}

/* Whole runs on fixture pages that end the run themselves: the start page
 * navigates to the quit page (result 0) or to the page that cancels without
 * asking (result 3). Every run mode shows the same pages. */
static void runModes(WZHandle h, const char *fixtures) {
    static const int regTypes[] = {0, 1, 7, -1};
    char16_t *quit = widenPath(fixtures, "/runner/quit/en-US");
    char16_t *cancel = widenPath(fixtures, "/runner/cancel/en-US");
    size_t i;
    pSetResourceLocation(h, quit, -1);
    for (i = 0; i < sizeof regTypes / sizeof regTypes[0]; ++i) {
        pSetRegisterInfo(h, u"", regTypes[i], u"", 0);
        CHECK(pVoluntaryRegistration(h) == 0);
    }
    pResetAttributes(h);
    pSetResourceLocation(h, cancel, -1);
    free(quit);
    free(cancel);
    CHECK(pVoluntaryRegistration(h) == 3);
    CHECK(pVoluntaryRegistration(h) == 3);
}

int main(int argc, char **argv) {
    void *lib;
    WZHandle h, other;
    int i;

    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: %s <path of libwzreg.so> [<fixtures folder>]\n", argv[0]);
        return 2;
    }
    lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    RESOLVE(pCreateInstance, "WZCreateInstance");
    RESOLVE(pReleaseInstance, "WZReleaseInstance");
    RESOLVE(pResetAttributes, "WZResetAttributes");
    RESOLVE(pSetUserInfo, "WZSetUserInfo");
    RESOLVE(pSetProductInfo, "WZSetProductInfo");
    RESOLVE(pSetResourceLocation, "WZSetResourceLocation");
    RESOLVE(pSetRegisterInfo, "WZSetRegisterInfo");
    RESOLVE(pSetUsage, "WZSetUsage");
    RESOLVE(pSetNoDynamic, "WZSetNoDynamic");
    RESOLVE(pSetNoMarketingQuestion, "WZSetNoMarketingQuestion");
    RESOLVE(pSetRegDataPath, "WZSetRegDataPath");
    RESOLVE(pSetParentPID, "WZSetParentPID");
    RESOLVE(pVoluntaryRegistration, "WZVoluntaryRegistration");
    if (failures)
        return 1;

    nullHandleEverywhere();

    h = pCreateInstance();
    CHECK(h != NULL);
    other = pCreateInstance();
    CHECK(other != NULL && other != h);
    if (h && other) {
        awkwardArguments(h);
        textsAtTheirLimit(h);
        if (argc == 3)
            runModes(h, argv[2]);
        awkwardArguments(other);
        pResetAttributes(h);
        awkwardArguments(h);
    }
    pReleaseInstance(h);
    pReleaseInstance(other);

    /* Instances come and go without residue (the leak checker watches). */
    for (i = 0; i < 200; ++i) {
        WZHandle t = pCreateInstance();
        CHECK(t != NULL);
        pSetUserInfo(t, u"Anna", u"Berg", u"Acme", NULL, NULL);
        pReleaseInstance(t);
    }

    CHECK(dlclose(lib) == 0);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    else
        printf("all checks passed\n");
    return failures ? 1 : 0;
}
