// Three applications in a row in one process, each showing a page in its own
// browser widget, as a host does that runs the wizard several times.
#include "BrowserRecorder.h"

#include <QApplication>
#include <cstdio>

static bool runOnce(int round) {
    int argc = 1;
    char name[] = "tst_browserapps";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CBrowserWidget *browser = createBrowserWidget(nullptr);
    browser->resize(640, 480);
    browser->show();
    CBrowserRecorder recorder(browser);
    browser->navigate(fixtureUrl("plain.html", "p=" + QString::number(round)));
    const bool loaded = recorder.waitComplete("plain.html");
    // Draw the page, so fonts of this application are in use.
    browser->grab();
    delete browser;
    std::printf("round %d: %s\n", round, loaded ? "loaded" : "not loaded");
    return loaded;
}

int main() {
    for (int round = 1; round <= 3; ++round) {
        if (!runOnce(round))
            return 1;
    }
    return 0;
}
