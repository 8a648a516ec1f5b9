#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class PageDriver;

// A host application of the registration wizard, as a customer's product is
// one: it loads libwzreg.so with dlopen, fills an instance through the
// exported setters and starts a voluntary registration. The library holds
// its own copy of the component, so nothing of the test's reaches inside it:
// a run is steered only as a real one is, through the host's calls, the
// environment, the data file and the pages.
//
//   WizardHost host;
//   host.setResourceLocation(WizardHost::languageFolder("en-US"));
//   host.setRegDataPath(data.path());
//   PageDriver d;
//   const int result = host.run(d, [&] {
//       d.step("start page");
//       WZ_DRIVE(d, d.waitForPage("WZRegVol.html"));
//       ...                       // the steps a person takes, ending the run
//   });
//   QCOMPARE(result, 0);
//   QVERIFY(!host.hadToClose());
class WizardHost : public QObject {
    Q_OBJECT
public:
    WizardHost();
    ~WizardHost() override;
    WizardHost(const WizardHost &) = delete;
    WizardHost &operator=(const WizardHost &) = delete;

    // The library as built (WZ_LIBRARY_PATH) and an assembled language folder.
    static QString libraryPath();
    static QString languageFolder(const QString &name);

    bool isLoaded() const { return mInstance != nullptr; }
    QString loadError() const { return mLoadError; }

    void setUserInfo(const QString &firstName, const QString &lastName, const QString &company);
    void setProductInfo(const QString &name, const QString &code, const QString &locale,
                        const QString &rel1, const QString &rel2, const QString &rel3,
                        QChar relType);
    void setResourceLocation(const QString &folder);
    void setRegDataPath(const QString &folder);
    void setNoDynamic(bool noDynamic);

    // Runs one registration and returns its result code. Once the wizard's
    // window shows, driver is attached to it and flow runs inside the
    // wizard's modal loop; flow ends the run as a person would. A window
    // still open when flow returns (a failed step), or after deadlineMs, is
    // closed by the host, open dialogs first.
    int run(PageDriver &driver, const std::function<void()> &flow, int deadlineMs = 60000);
    // The wizard's window during a run, else null.
    QWidget *window() const { return mWindow.data(); }
    // Waits until the wizard's window has gone (the run is over).
    bool waitForEnd(int timeoutMs = 10000);
    // Whether the last run had to be ended by the host rather than the flow.
    bool hadToClose() const { return mHadToClose; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Exports;
    void endRun();

    void *mLibrary = nullptr;
    Exports *mExports = nullptr;
    void *mInstance = nullptr;
    QString mLoadError;

    PageDriver *mDriver = nullptr;
    std::function<void()> mFlow;
    QPointer<QWidget> mWindow;
    bool mRunning = false;
    bool mHadToClose = false;
};
