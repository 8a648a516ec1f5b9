// Checks the leak judging itself (tests/lsan-check with tests/lsan.supp):
// QtWebKit's own never-freed blocks pass, and a block our code leaks while
// QtWebKit calls it still fails the run. The program leaks on purpose when
// WZ_LEAK_OURS is set; CTest reads lsan-check's verdict from the output.
#include <QtTest>
#include <QWebFrame>
#include <QWebPage>

namespace {
void *volatile gSink = nullptr;

// Not inlined, so the report names it.
__attribute__((noinline)) void leakDuringNavigation() {
    gSink = new int[8];
    gSink = nullptr;
}

class LeakingPage : public QWebPage {
public:
    bool leak = false;

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request,
                                 NavigationType type) override {
        if (leak)
            leakDuringNavigation();
        return QWebPage::acceptNavigationRequest(frame, request, type);
    }
};
} // namespace

class TstLeakCheck : public QObject {
    Q_OBJECT

private slots:
    void loadPageWithFormControls() {
        LeakingPage page;
        page.leak = qEnvironmentVariableIsSet("WZ_LEAK_OURS");
        QSignalSpy finished(&page, &QWebPage::loadFinished);
        // A text field and a radio button: their first use in a process
        // makes QtWebKit allocate data it never frees.
        page.mainFrame()->setHtml("<html><body><form><input type='text' name='a'>"
                                  "<input type='radio' name='b'></form></body></html>",
                                  QUrl("file:///leakcheck.html"));
        // Local content may finish inside setHtml.
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
    }
};

QTEST_MAIN(TstLeakCheck)
#include "tst_leakcheck.moc"
