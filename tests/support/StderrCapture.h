#pragma once

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Collects what is written to standard error (file descriptor 2) until
// take(), also what a library writes past Qt. Needs no application object.
class StderrCapture {
public:
    StderrCapture() {
        if (!mFile.open())
            qFatal("no temporary file");
        std::fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        dup2(mFile.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    QByteArray take() {
        restore();
        mFile.seek(0);
        return mFile.readAll();
    }

private:
    void restore() {
        if (mSaved < 0)
            return;
        std::fflush(stderr);
        dup2(mSaved, STDERR_FILENO);
        close(mSaved);
        mSaved = -1;
    }
    QTemporaryFile mFile;
    int mSaved = -1;
};
