#pragma once

#include <QObject>
#include <QVector>

#include <chrono>

class CPortalWnd;

// Times the wizard window's three browser-event slots from outside the
// product: the window's own connections are made again between two of the
// clock's, so the clock runs exactly while the window's slot does (signals
// call their slots in the order they were connected). A navigation started
// inside a slot can raise the next event before the slot returns; such a
// nested event counts in the outermost slot only.
class SlotClock : public QObject {
public:
    enum Slot { BeforeNavigate, DocumentComplete, NavigateError, SlotCount };
    using Clock = std::chrono::steady_clock;

    // Wraps the window's slots; the window must have its browser widget.
    void attach(CPortalWnd *window);

    // Milliseconds of each outermost call, by slot.
    QVector<double> calls[SlotCount];
    // Milliseconds of slot time between each begin and end: one per navigation.
    QVector<double> navigations;
    // Milliseconds from each begin to its end: the whole navigation, the
    // engine's loading included.
    QVector<double> navigationsWall;

    void beginNavigation();
    void endNavigation();

private:
    void enter();
    void leave(Slot slot);

    int mDepth = 0;
    Clock::time_point mStart;
    Clock::time_point mNavigationStart;
    double mOpen = 0;
    bool mInNavigation = false;
};

// Counts the dialogs other than the wizard window (message boxes, the
// probe's wait dialog) that show while it lives.
class DialogCounter : public QObject {
public:
    DialogCounter();
    ~DialogCounter() override;
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
