#pragma once

// What the end-to-end flows share: the surroundings a run meets, the checks
// after every flow, the host's usual product and the data file.

#include "PageDriver.h"
#include "WizardHost.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// The desktop the runs of one test process meet, set up before the
// application object: a home and a temporary folder of their own (so
// leftovers show), shots in the test's output folder, and no GNOME proxy
// settings, so that GIO finds no schema and a run takes its proxy from
// http_proxy as on a machine without GNOME (GIO reads its schemas once).
class FlowSurroundings {
public:
    FlowSurroundings();
    FlowSurroundings(const FlowSurroundings &) = delete;
    FlowSurroundings &operator=(const FlowSurroundings &) = delete;

    bool isValid() const { return mRoot.isValid(); }
    QString tempFolder() const;
    // What is left in the temporary folder.
    QStringList leftovers() const;

private:
    QTemporaryDir mRoot;
};

// The base of the flow suites: before every flow no network setting is in
// force; after it no dialog is open, the temporary folder is empty, no
// process of the run is left and nothing left loopback.
class FlowTest : public QObject {
    Q_OBJECT
public:
    explicit FlowTest(const FlowSurroundings &surroundings) : mSurroundings(surroundings) {}

    // The product every flow registers: "Pellomar", code "PEL", release
    // 9.1.0, a final release, English; the host knows the user's name.
    static void configureHost(WizardHost &host, const QString &dataFolder,
                              const QString &locale = QStringLiteral("en_US"));
    // The data file of that product in a data folder, and its "User Data" group.
    static QString dataFilePath(const QString &dataFolder,
                                const QString &locale = QStringLiteral("en_US"));
    static QMap<QString, QString> readUserData(const QString &dataFolder);
    static void writeUserData(const QString &dataFolder, const QMap<QString, QString> &values);
    // Points the run's proxy at url (empty: none).
    static void useProxy(const QString &url);
    // No network: the proxy of the run refuses every connection, so the
    // connectivity probe fails on loopback and nothing is looked up.
    static void goOffline();
    // Child processes of this test that are still running.
    static QStringList runningChildren();

protected:
    const FlowSurroundings &mSurroundings;

private slots:
    void init();
    void cleanup();
};

// main() of a flow suite: the surroundings come before the application.
#define WZ_FLOW_MAIN(TestClass)                                                                    \
    int main(int argc, char **argv) {                                                              \
        FlowSurroundings surroundings;                                                             \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass test(surroundings);                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
