/* Sample host: loads the library the way a host application would, fills the
 * instance from its command line and starts a voluntary registration. By
 * default it opens the library by its SONAME (WZ_DEFAULT_LIB), which the
 * runtime package alone provides; the unversioned name is only there with
 * the development files.
 *
 *   wzhost [--lib PATH] [--resources DIR] [--data DIR] [--locale ll_CC]
 *          [--product NAME] [--code CODE] [--release R1]
 */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "wzreg.h"

/* Widens a UTF-8 command-line text to UTF-16 (BMP and surrogate pairs). */
static char16_t *widen(const char *s) {
    size_t n = strlen(s);
    char16_t *out = calloc(2 * n + 1, sizeof(char16_t));
    size_t o = 0;
    if (!out)
        exit(2);
    for (size_t i = 0; i < n;) {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0F;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        if (i + (size_t)len > n)
            break;
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
        i += (size_t)len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[o++] = (char16_t)(0xD800 + (cp >> 10));
            out[o++] = (char16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out[o++] = (char16_t)cp;
        }
    }
    out[o] = 0;
    return out;
}

#define LOAD(name)                                                                                 \
    name##_fn name = (name##_fn)dlsym(lib, #name);                                                 \
    if (!name) {                                                                                   \
        fprintf(stderr, "wzhost: %s missing in %s\n", #name, libPath);                             \
        return 2;                                                                                  \
    }

typedef WZHandle (*WZCreateInstance_fn)(void);
typedef void (*WZReleaseInstance_fn)(WZHandle);
typedef void (*WZSetProductInfo_fn)(WZHandle, const char16_t *, const char16_t *, const char16_t *,
                                    const char16_t *, const char16_t *, const char16_t *, char16_t);
typedef void (*WZSetResourceLocation_fn)(WZHandle, const char16_t *, int);
typedef void (*WZSetRegDataPath_fn)(WZHandle, const char16_t *);
typedef int (*WZVoluntaryRegistration_fn)(WZHandle);

static int usage(void) {
    fputs("usage: wzhost [--lib PATH] [--resources DIR] [--data DIR] [--locale ll_CC]\n"
          "              [--product NAME] [--code CODE] [--release R1]\n",
          stderr);
    return 2;
}

int main(int argc, char **argv) {
    const char *libPath = WZ_DEFAULT_LIB;
    const char *resources = NULL, *data = NULL, *locale = "en_US";
    const char *product = "Pellomar", *code = "PLM", *release = "2010";
    for (int i = 1; i < argc; i += 2) {
        const char **value = NULL;
        if (!strcmp(argv[i], "--lib"))
            value = &libPath;
        else if (!strcmp(argv[i], "--resources"))
            value = &resources;
        else if (!strcmp(argv[i], "--data"))
            value = &data;
        else if (!strcmp(argv[i], "--locale"))
            value = &locale;
        else if (!strcmp(argv[i], "--product"))
            value = &product;
        else if (!strcmp(argv[i], "--code"))
            value = &code;
        else if (!strcmp(argv[i], "--release"))
            value = &release;
        if (!value) {
            fprintf(stderr, "wzhost: unknown option %s\n", argv[i]);
            return usage();
        }
        /* Running on with defaults would hide the mistake. */
        if (i + 1 == argc) {
            fprintf(stderr, "wzhost: %s needs a value\n", argv[i]);
            return usage();
        }
        *value = argv[i + 1];
    }

    void *lib = dlopen(libPath, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "wzhost: %s\n", dlerror());
        return 2;
    }
    LOAD(WZCreateInstance)
    LOAD(WZReleaseInstance)
    LOAD(WZSetProductInfo)
    LOAD(WZSetResourceLocation)
    LOAD(WZSetRegDataPath)
    LOAD(WZVoluntaryRegistration)

    WZHandle h = WZCreateInstance();
    if (!h) {
        fprintf(stderr, "wzhost: no instance\n");
        return 2;
    }
    char16_t *wProduct = widen(product), *wCode = widen(code), *wLocale = widen(locale);
    char16_t *wRelease = widen(release), *wMinor = widen("0"), *wPatch = widen("0");
    WZSetProductInfo(h, wProduct, wCode, wLocale, wRelease, wMinor, wPatch, u'F');
    if (resources) {
        char16_t *w = widen(resources);
        WZSetResourceLocation(h, w, -1);
        free(w);
    }
    if (data) {
        char16_t *w = widen(data);
        WZSetRegDataPath(h, w);
        free(w);
    }
    free(wProduct);
    free(wCode);
    free(wLocale);
    free(wRelease);
    free(wMinor);
    free(wPatch);

    int result = WZVoluntaryRegistration(h);
    WZReleaseInstance(h);
    printf("wzhost: registration result %d\n", result);
    /* Out now: into a pipe the line is buffered, and an exit handler that
     * ends the process (a crash, a leak check) would lose it. */
    fflush(stdout);
    dlclose(lib);
    return 0;
}
