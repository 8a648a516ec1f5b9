#pragma once

#include <sys/stat.h>

// Sets the process's umask for a scope and puts the old one back. 022 is a
// common one: files made with the default mode come out readable by others.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : mOld(::umask(mask)) {}
    ~ScopedUmask() { ::umask(mOld); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t mOld;
};
