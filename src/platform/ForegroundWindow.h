#pragma once

class QWidget;

// The desktop's window management as the bring-to-front timer needs it: the
// process that owns the window in front, and bringing a window forward.
// Tests replace the instance to play any foreground window:
//
//   struct FakeForeground : CPlatformForeground {
//       int pid = -1;                    // -1: no foreground window
//       mutable QList<QWidget *> raised;
//       bool foregroundWindowProcess(int &p) const override {
//           p = pid;
//           return pid >= 0;
//       }
//       void bringToFront(QWidget *w) const override { raised.append(w); }
//   } fake;
//   CPlatformForeground::setInstance(&fake);   // setInstance(nullptr) after
class CPlatformForeground {
public:
    virtual ~CPlatformForeground() = default;

    // The id of the process that owns the foreground window, in pid; false
    // when there is no foreground window or its owner is unknown. On X11 the
    // window is the root window's _NET_ACTIVE_WINDOW and its owner that
    // window's _NET_WM_PID; without X11 (offscreen, Wayland) there is none.
    virtual bool foregroundWindowProcess(int &pid) const;
    // Makes the window the foreground window and puts it on top.
    virtual void bringToFront(QWidget *window) const;

    static const CPlatformForeground &instance();
    // Null restores the real one. The caller keeps ownership.
    static void setInstance(const CPlatformForeground *replacement);
};
