// The thirteen functions a host calls. Nothing may leave them as an
// exception: the caller is C code that cannot unwind.
#include "api/HostAttributes.h"
#include "core/Runner.h"
#include "platform/DisplayAvailability.h"

#include <QApplication>

#include <climits>
#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

#include <wzreg.h>

namespace {

CHostAttributes *attributes(WZHandle handle) {
    return reinterpret_cast<CHostAttributes *>(handle);
}

// Runs a setter on a live instance; a failed allocation leaves the instance
// with whatever the setter had copied so far.
template <typename F> void withAttributes(WZHandle handle, F &&f) {
    if (!handle)
        return;
    try {
        f(*attributes(handle));
    } catch (...) {
    }
}

// A run leaves data of this library in Qt's process-wide caches (the
// settings files' values, regular-expression patterns, string literals of
// this code). Unloaded after that, the library would leave them pointing at
// nothing and the host would crash when Qt cleans up at exit; so from its
// first run on the library stays loaded. A library only loaded and unloaded
// again leaves as it came.
void keepLoadedForGood() {
    static bool kept = false;
    if (kept)
        return;
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&keepLoadedForGood), &info) && info.dli_fname)
        kept = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

// The program name of the application the run makes for itself: the host's
// executable, so the window manager names and groups the wizard's window
// under the host (an application without one gets no WM_CLASS at all).
struct ProgramArguments {
    char name[PATH_MAX] = "wzreg";
    char *argv[2] = {name, nullptr};
    int argc = 1;

    ProgramArguments() {
        const ssize_t n = readlink("/proc/self/exe", name, sizeof name - 1);
        if (n > 0)
            name[n] = '\0';
    }
};

} // namespace

extern "C" {

WZ_API WZHandle WZCreateInstance(void) {
    try {
        WZHandle handle = reinterpret_cast<WZHandle>(new CHostAttributes);
        WZResetAttributes(handle);
        return handle;
    } catch (...) {
        return nullptr;
    }
}

WZ_API void WZReleaseInstance(WZHandle handle) {
    delete attributes(handle);
}

WZ_API void WZResetAttributes(WZHandle handle) {
    withAttributes(handle, [](CHostAttributes &a) { a.reset(); });
}

WZ_API void WZSetUserInfo(WZHandle handle, const char16_t *firstName, const char16_t *lastName,
                          const char16_t *company, const char16_t *info4, const char16_t *info5) {
    withAttributes(handle, [&](CHostAttributes &a) {
        CHostAttributes::assignWideString(firstName, a.mUserFirstName, 64);
        CHostAttributes::assignWideString(lastName, a.mUserLastName, 64);
        CHostAttributes::assignWideString(company, a.mUserCompany, 64);
        CHostAttributes::assignWideString(info4, a.mUserInfo4, 64);
        CHostAttributes::assignWideString(info5, a.mUserInfo5, 64);
    });
}

WZ_API void WZSetProductInfo(WZHandle handle, const char16_t *productName,
                             const char16_t *productCode, const char16_t *locale,
                             const char16_t *relPart1, const char16_t *relPart2,
                             const char16_t *relPart3, char16_t relType) {
    withAttributes(handle, [&](CHostAttributes &a) {
        CHostAttributes::assignWideString(productName, a.mProductName, 100);
        CHostAttributes::assignWideString(productCode, a.mProductCode, 20);
        CHostAttributes::assignWideString(locale, a.mLocale, 10);
        CHostAttributes::assignWideString(relPart1, a.mRelPart1, 40);
        CHostAttributes::assignWideString(relPart2, a.mRelPart2, 5);
        CHostAttributes::assignWideString(relPart3, a.mRelPart3, 5);
        a.mRelType = QChar(relType);
    });
}

WZ_API void WZSetResourceLocation(WZHandle handle, const char16_t *folder, int maxLength) {
    withAttributes(handle, [&](CHostAttributes &a) {
        CHostAttributes::assignWideString(folder, a.mResourceLocation, maxLength);
    });
}

WZ_API void WZSetRegisterInfo(WZHandle handle, const char16_t *, int regType, const char16_t *,
                              int) {
    withAttributes(handle, [&](CHostAttributes &a) { a.mRegType = regType; });
}

WZ_API void WZSetUsage(WZHandle handle, int usage) {
    withAttributes(handle, [&](CHostAttributes &a) { a.mUsage = usage; });
}

WZ_API void WZSetNoDynamic(WZHandle handle, bool noDynamic) {
    withAttributes(handle, [&](CHostAttributes &a) { a.mNoDynamic = noDynamic; });
}

WZ_API void WZSetNoMarketingQuestion(WZHandle handle, bool noMarketingQuestion) {
    withAttributes(handle,
                   [&](CHostAttributes &a) { a.mNoMarketingQuestion = noMarketingQuestion; });
}

WZ_API void WZSetRegDataPath(WZHandle handle, const char16_t *folder) {
    withAttributes(handle, [&](CHostAttributes &a) {
        CHostAttributes::assignWideString(folder, a.mRegDataPath, 255);
    });
}

WZ_API void WZSetParentPID(WZHandle handle, int pid) {
    withAttributes(handle, [&](CHostAttributes &a) { a.mParentPid = pid; });
}

WZ_API int WZVoluntaryRegistration(WZHandle handle) {
    if (!handle)
        return 1;
    CHostAttributes &a = *attributes(handle);
    a.mVoluntary = true;
    switch (a.mRegType) {
    case 0:
        a.mReqType = 4;
        break;
    case 1:
        a.mReqType = 5;
        break;
    default:
        a.mReqType = 1;
        break;
    }
    keepLoadedForGood();
    try {
        if (!QCoreApplication::instance()) {
            // Without a display QApplication would abort the host's process.
            if (!wzGuiPlatformAvailable()) {
                std::fputs("wzreg: no display to show the wizard on (DISPLAY and "
                           "WAYLAND_DISPLAY name none that opens, and QT_QPA_PLATFORM is not "
                           "set); the registration wizard did not run\n",
                           stderr);
                return 1;
            }
            // QApplication keeps references to both: they must outlive it.
            ProgramArguments arguments;
            QApplication application(arguments.argc, arguments.argv);
            return RunAuthorizationWizard(&a);
        }
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            // Creating the window would make Qt abort the host's process.
            std::fputs("wzreg: the host's Qt application cannot show widgets (it is not a "
                       "QApplication); the registration wizard did not run\n",
                       stderr);
            return 1;
        }
        return RunAuthorizationWizard(&a);
    } catch (...) {
        return 1;
    }
}

} // extern "C"
