/*
 * Loads the wizard library at run time, passes host data through its exported functions and steers
 * one modal registration at a time. The constructor resolves the exports and creates the instance;
 * without an instance the setters do nothing and run() returns -1. During run() an
 * application-wide event filter waits for the wizard's window, attaches the page driver and queues
 * the flow, which then executes inside the library's modal loop. The flow, the deadline timer and
 * waitForEnd() all judge the end of the run by the tracked window's visibility.
 */
#include "WizardHost.h"

#include "PageDriver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWebView>

#include <dlfcn.h>

#include <wzreg.h>

// The pointer types are taken from the declarations in wzreg.h, so a changed signature there shows
// up as a compile error at the calls below.
struct WizardHost::Exports {
    __typeof__(WZCreateInstance) *createInstance = nullptr;
    __typeof__(WZReleaseInstance) *releaseInstance = nullptr;
    __typeof__(WZSetUserInfo) *setUserInfo = nullptr;
    __typeof__(WZSetProductInfo) *setProductInfo = nullptr;
    __typeof__(WZSetResourceLocation) *setResourceLocation = nullptr;
    __typeof__(WZSetNoDynamic) *setNoDynamic = nullptr;
    __typeof__(WZSetRegDataPath) *setRegDataPath = nullptr;
    __typeof__(WZVoluntaryRegistration) *voluntaryRegistration = nullptr;
};

namespace {

template <typename F> bool resolve(void *library, const char *name, F **target) {
    void *symbol = dlsym(library, name);
    *target = reinterpret_cast<F *>(symbol);
    return symbol != nullptr;
}

// A text as the host's UTF-16 buffer; a null QString stays a null pointer.
const char16_t *wide(const QString &text) {
    // The pointer refers to the QString's own buffer, so it is good only while that string lives
    // unchanged; the setters use it within a single call.
    return text.isNull() ? nullptr : reinterpret_cast<const char16_t *>(text.utf16());
}

} // namespace

WizardHost::WizardHost() : mExports(new Exports) {
    // RTLD_NOW makes an unresolved function symbol fail here rather than in the middle of a run;
    // RTLD_LOCAL keeps the library's symbols from serving later loads.
    mLibrary = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!mLibrary) {
        mLoadError = QString::fromLocal8Bit(dlerror());
        return;
    }
    Exports &e = *mExports;
    // Stops at the first name not found, leaving the later pointers null; no instance is created
    // then, so none of them gets called.
    const bool all = resolve(mLibrary, "WZCreateInstance", &e.createInstance) &&
                     resolve(mLibrary, "WZReleaseInstance", &e.releaseInstance) &&
                     resolve(mLibrary, "WZSetUserInfo", &e.setUserInfo) &&
                     resolve(mLibrary, "WZSetProductInfo", &e.setProductInfo) &&
                     resolve(mLibrary, "WZSetResourceLocation", &e.setResourceLocation) &&
                     resolve(mLibrary, "WZSetNoDynamic", &e.setNoDynamic) &&
                     resolve(mLibrary, "WZSetRegDataPath", &e.setRegDataPath) &&
                     resolve(mLibrary, "WZVoluntaryRegistration", &e.voluntaryRegistration);
    if (!all) {
        mLoadError = QStringLiteral("an export is missing from ") + libraryPath();
        return;
    }
    mInstance = e.createInstance();
    if (!mInstance)
        mLoadError = QStringLiteral("WZCreateInstance returned no instance");
}

WizardHost::~WizardHost() {
    // The instance has to be released before dlclose(), while the library's code is certain to be
    // mapped.
    if (mInstance)
        mExports->releaseInstance(static_cast<WZHandle>(mInstance));
    // After a run the library keeps itself loaded; this only drops our reference.
    if (mLibrary)
        dlclose(mLibrary);
    delete mExports;
}

QString WizardHost::libraryPath() {
    return QStringLiteral(WZ_LIBRARY_PATH);
}

QString WizardHost::languageFolder(const QString &name) {
    return QDir(QStringLiteral(WZ_RESOURCES_DIR)).absoluteFilePath(name);
}

void WizardHost::setUserInfo(const QString &firstName, const QString &lastName,
                             const QString &company) {
    if (mInstance)
        mExports->setUserInfo(static_cast<WZHandle>(mInstance), wide(firstName), wide(lastName),
                              wide(company), nullptr, nullptr);
}

void WizardHost::setProductInfo(const QString &name, const QString &code, const QString &locale,
                                const QString &rel1, const QString &rel2, const QString &rel3,
                                QChar relType) {
    if (mInstance)
        mExports->setProductInfo(static_cast<WZHandle>(mInstance), wide(name), wide(code),
                                 wide(locale), wide(rel1), wide(rel2), wide(rel3),
                                 char16_t(relType.unicode()));
}

void WizardHost::setResourceLocation(const QString &folder) {
    if (mInstance)
        mExports->setResourceLocation(static_cast<WZHandle>(mInstance), wide(folder), -1);
}

void WizardHost::setRegDataPath(const QString &folder) {
    if (mInstance)
        mExports->setRegDataPath(static_cast<WZHandle>(mInstance), wide(folder));
}

void WizardHost::setNoDynamic(bool noDynamic) {
    if (mInstance)
        mExports->setNoDynamic(static_cast<WZHandle>(mInstance), noDynamic);
}

int WizardHost::run(PageDriver &driver, const std::function<void()> &flow, int deadlineMs) {
    if (!mInstance)
        return -1;
    mDriver = &driver;
    mFlow = flow;
    // State of an earlier run is cleared first: eventFilter() ignores new windows while mWindow is
    // set, and hadToClose() should speak of this run alone.
    mWindow.clear();
    mHadToClose = false;
    mRunning = true;
    // The window shows inside the run; from then on the flow drives it.
    qApp->installEventFilter(this);
    // A local timer, so it cannot fire after run() has returned. It is served by the modal loop,
    // or by a loop the flow waits in, and closes the window only if that is still visible.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] {
        if (mWindow && mWindow->isVisible()) {
            qWarning("the wizard was still open after the deadline");
            endRun();
        }
    });
    deadline.start(deadlineMs);
    // Blocks until the wizard ends; the filter, the flow and the deadline all do their work during
    // this call.
    const int result = mExports->voluntaryRegistration(static_cast<WZHandle>(mInstance));
    qApp->removeEventFilter(this);
    mRunning = false;
    mDriver = nullptr;
    mFlow = nullptr;
    return result;
}

bool WizardHost::eventFilter(QObject *watched, QEvent *event) {
    // Only the first matching window of a run is taken. Each path hands the event on to the base
    // class, so the window still receives its show event.
    if (event->type() != QEvent::Show || !mRunning || mWindow)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Child widgets are shown too and pass through here; only a top-level window that is no
    // message box and holds a web view counts as the wizard.
    if (!widget || !widget->isWindow() || qobject_cast<QMessageBox *>(widget))
        return QObject::eventFilter(watched, event);
    QWebView *view = PageDriver::findWebView(widget);
    if (!view)
        return QObject::eventFilter(watched, event);
    // Shown by the modal run before its first page has loaded: the driver
    // sees that load, and the flow starts inside the run's own loop.
    mWindow = widget;
    mDriver->attach(view, widget);
    // Queued rather than called directly, so that the show event is finished before the flow
    // starts. If the run has ended by then, run() has emptied mFlow and nothing is called.
    QTimer::singleShot(0, this, [this] {
        if (mFlow)
            mFlow();
        // A flow that returns early, for example after a failed step, leaves the window open, and
        // the blocked call in run() would not come back by itself.
        if (mWindow && mWindow->isVisible())
            endRun();
    });
    return QObject::eventFilter(watched, event);
}

void WizardHost::endRun() {
    mHadToClose = true;
    // Dialogs go first, since a modal one runs a loop nested inside the wizard's, which has to
    // return before the wizard's can.
    PageDriver::closeLeftoverDialogs();
    if (mWindow)
        mWindow->close();
}

bool WizardHost::waitForEnd(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // qWait() keeps events running, so the window can actually close meanwhile. A deleted window
    // empties the QPointer and counts as gone.
    while (mWindow && mWindow->isVisible() && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    // Checked afresh, so a window that went away just as the time ran out still gives true.
    return !(mWindow && mWindow->isVisible());
}
