#pragma once

#include <QString>

// The component's own version, printed on the printable registration page.
struct WZVersionRecord {
    int major;
    int minor;
    int build;
    int revision;
    const char *text;
    const char *tag;
};

const WZVersionRecord &getVersionRecord();
QString getVersionString(); // "1.1.200.0"
QString getVersionTag();    // "1"
