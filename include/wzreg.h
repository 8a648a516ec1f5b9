/* Host interface of the product-registration wizard (libwzreg.so).
 *
 * A host creates an instance, fills it with what it knows about the user and
 * the product, starts a voluntary registration and releases the instance.
 * Texts are null-terminated UTF-16 strings; the component copies them during
 * the call. Every function except WZCreateInstance ignores a null handle. */
#ifndef WZREG_H
#define WZREG_H

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#include <uchar.h>
#endif

#if defined(__GNUC__)
#define WZ_API __attribute__((visibility("default")))
#else
#define WZ_API
#endif

/* Opaque handle of one instance. */
typedef struct WZInstance *WZHandle;

/* Returns a new instance with every attribute at its default, or null. */
WZ_API WZHandle WZCreateInstance(void);
WZ_API void WZReleaseInstance(WZHandle handle);
WZ_API void WZResetAttributes(WZHandle handle);

/* Each text is cut to 64 UTF-16 units; a null text leaves its value as it was. */
WZ_API void WZSetUserInfo(WZHandle handle, const char16_t *firstName, const char16_t *lastName,
                          const char16_t *company, const char16_t *info4, const char16_t *info5);

/* Cut to 100, 20, 10, 40, 5 and 5 units in argument order. */
WZ_API void WZSetProductInfo(WZHandle handle, const char16_t *productName,
                             const char16_t *productCode, const char16_t *locale,
                             const char16_t *relPart1, const char16_t *relPart2,
                             const char16_t *relPart3, char16_t relType);

/* The folder is cut to maxLength units; a negative maxLength keeps it whole. */
WZ_API void WZSetResourceLocation(WZHandle handle, const char16_t *folder, int maxLength);

/* Only regType is used: 0 and 1 choose their own run modes, anything else the usual one. */
WZ_API void WZSetRegisterInfo(WZHandle handle, const char16_t *reserved1, int regType,
                              const char16_t *reserved2, int reserved3);

WZ_API void WZSetUsage(WZHandle handle, int usage);
WZ_API void WZSetNoDynamic(WZHandle handle, bool noDynamic);
WZ_API void WZSetNoMarketingQuestion(WZHandle handle, bool noMarketingQuestion);

/* Cut to 255 units. */
WZ_API void WZSetRegDataPath(WZHandle handle, const char16_t *folder);
WZ_API void WZSetParentPID(WZHandle handle, int pid);

/* Runs the wizard and returns when it has closed: 0 finished, 1 failed, 2 back,
 * 3 cancelled or closed, 4 quit after error 10. A null handle gives 1. */
WZ_API int WZVoluntaryRegistration(WZHandle handle);

#ifdef __cplusplus
}
#endif

#endif /* WZREG_H */
