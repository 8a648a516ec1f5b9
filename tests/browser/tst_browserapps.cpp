// Applications in a row in one process, each showing a page in its own
// browser widget, as a host does that runs the wizard several times. A
// window deleted with deleteLater may never get its deferred delete when its
// application goes first; the next application must still run cleanly.
#include "BrowserRecorder.h"

#include <QApplication>
#include <cstdio>

// Widgets whose application went before their deferred delete; they stay
// reachable to the end, so that a leak checker does not count them.
static QList<CBrowserWidget *> *const gAbandoned = new QList<CBrowserWidget *>;

enum class End { Deleted, DeletedLater, AbandonedWithApplication };

static bool runOnce(int round, End end) {
    int argc = 1;
    char name[] = "tst_browserapps";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CBrowserWidget *browser = createBrowserWidget(nullptr);
    browser->resize(640, 480);
    browser->show();
    auto *recorder = new CBrowserRecorder(browser);
    recorder->setParent(browser);
    browser->navigate(fixtureUrl("plain.html", "p=" + QString::number(round)));
    const bool loaded = recorder->waitComplete("plain.html");
    // Draw the page, so fonts of this application are in use.
    browser->grab();
    switch (end) {
    case End::Deleted:
        delete browser;
        break;
    case End::DeletedLater:
        browser->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        break;
    case End::AbandonedWithApplication:
        browser->deleteLater();
        gAbandoned->append(browser);
        break;
    }
    std::printf("round %d: %s\n", round, loaded ? "loaded" : "not loaded");
    return loaded;
}

int main() {
    const End ends[] = {End::Deleted, End::AbandonedWithApplication, End::DeletedLater,
                        End::AbandonedWithApplication, End::Deleted};
    int round = 0;
    for (End end : ends) {
        if (!runOnce(++round, end))
            return 1;
    }
    return 0;
}
