#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class CPortalWnd;

// Steps into a wizard run from inside its modal loop: once the wizard window
// is shown and has loaded a page, onLoaded runs once with the window (to look
// at it, then end it with done() or close() as a person would). A window
// still open after the deadline is ended with result 77, so a test fails
// instead of hanging.
//
//   WizardDriver driver;
//   driver.onLoaded = [](CPortalWnd *w) { w->done(1); };
//   QCOMPARE(RunAuthorizationWizard(&host), 0);
//   QVERIFY(driver.ran);
class WizardDriver : public QObject {
public:
    explicit WizardDriver(int deadlineMs = 20000);

    // The visible wizard window, or null.
    static CPortalWnd *wizardWindow();

    std::function<void(CPortalWnd *)> onLoaded;
    bool ran = false;
    bool timedOut = false;

private:
    void poll();
    QTimer mTimer;
    QTimer mDeadline;
};
