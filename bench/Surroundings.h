#pragma once

#include <QString>

// What every measured run needs around it, so that nothing leaves loopback
// and no setting of the user's changes a figure.
namespace Surroundings {
// Sets the environment this process and its children run in: temporary,
// home and runtime folders below base, GIO settings from memory (GNOME's proxy mode
// "none", read through the real code path), no proxy variables.
void isolate(const QString &base);
} // namespace Surroundings

// A TCP port on 127.0.0.1 that takes connections (the kernel completes them
// into its backlog, so no event loop is needed): the maker's web host as the
// connectivity probe sees it.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener &) = delete;
    LoopbackListener &operator=(const LoopbackListener &) = delete;

    bool isValid() const { return mPort != 0; }
    quint16 port() const { return mPort; }

    // Points the probe's direct connection here. With fixedTable the probe
    // sees one made-up interface up and running; otherwise the machine's own
    // interface table.
    void aimProbe(bool fixedTable) const;

private:
    int mFd = -1;
    quint16 mPort = 0;
};
