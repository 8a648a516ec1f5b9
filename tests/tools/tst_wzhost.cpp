// The sample host's command line: a mistake in it ends the run before the
// library is loaded, with the usage and exit code 2. And the host started
// where no display can be opened, as over SSH: the run ends with result 1
// and one line saying why, and the host lives on.
#include <QLocalServer>
#include <QProcess>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The WM_CLASS of the first mapped top-level window of the display, once it
// has one: instance and class name, each ended by a null.
QByteArray mappedWindowClass(xcb_connection_t *connection, xcb_window_t *window) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    QByteArray found;
    if (!tree)
        return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found.isEmpty(); ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!mapped)
            continue;
        xcb_get_property_reply_t *property =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_CLASS,
                                                    XCB_ATOM_STRING, 0, 256),
                                   nullptr);
        if (property && xcb_get_property_value_length(property) > 0) {
            found = QByteArray(static_cast<const char *>(xcb_get_property_value(property)),
                               xcb_get_property_value_length(property));
            *window = children[i];
        }
        std::free(property);
    }
    std::free(tree);
    return found;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Asks a window to close, as a window manager's close button does.
void requestClose(xcb_connection_t *connection, xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

const char Usage[] = "usage: wzhost [--lib PATH] [--resources DIR] [--data DIR] [--locale ll_CC]\n"
                     "              [--product NAME] [--code CODE] [--release R1]\n";
} // namespace

class TestWzHost : public QObject {
    Q_OBJECT
private slots:
    void commandLineMistakes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        // A library that cannot be loaded: should the host run on, it stops
        // there with another message instead of opening the wizard.
        const QString lib = QStringLiteral("/nonexistent/libwzreg.so");
        QTest::newRow("option without value")
            << QStringList{"--lib", lib, "--data"} << QByteArray("wzhost: --data needs a value\n");
        QTest::newRow("only option, without value")
            << QStringList{"--lib"} << QByteArray("wzhost: --lib needs a value\n");
        QTest::newRow("value missing between options")
            << QStringList{"--lib", lib, "--locale", "de_DE", "--release"}
            << QByteArray("wzhost: --release needs a value\n");
        QTest::newRow("unknown option") << QStringList{"--lib", lib, "--colour", "red"}
                                        << QByteArray("wzhost: unknown option --colour\n");
    }
    void commandLineMistakes() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        QProcess host;
        host.start(QStringLiteral(WZ_HOST_FILE), arguments);
        QVERIFY(host.waitForFinished(30000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 2);
        QCOMPARE(host.readAllStandardError(), message + Usage);
        QCOMPARE(host.readAllStandardOutput(), QByteArray());
    }

    void noDisplay_data() {
        QTest::addColumn<QStringList>("variables"); // set after the display ones are removed
        QTest::newRow("nothing names a display") << QStringList();
        QTest::newRow("empty platform name") << QStringList{"QT_QPA_PLATFORM="};
        QTest::newRow("X display without a server") << QStringList{"DISPLAY=:99"};
        QTest::newRow("X display that is not a name") << QStringList{"DISPLAY=no display"};
        QTest::newRow("Wayland session without its socket")
            << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-wz"};
        // Qt would still take xcb there: a Wayland socket alone does not count.
        QTest::newRow("Wayland socket outside a Wayland session")
            << QStringList{"WAYLAND_DISPLAY={SOCKET}"};
        // Without Qt's Wayland plugin Qt takes xcb too.
        QTest::newRow("Wayland session without the Wayland plugin")
            << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY={SOCKET}"};
    }
    void noDisplay() {
        QFETCH(QStringList, variables);
        if (QString(QTest::currentDataTag()).contains("plugin") &&
            !QDir(QLibraryInfo::location(QLibraryInfo::PluginsPath) + "/platforms")
                 .entryList({"libqwayland-*.so"})
                 .isEmpty())
            QSKIP("Qt's Wayland plugin is installed here");
        QTemporaryDir runtime;
        QLocalServer wayland;
        QVERIFY(wayland.listen(runtime.filePath("wayland-live")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR", "QT_PLUGIN_PATH"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("HOME", runtime.path());
        for (QString variable : variables) {
            variable.replace("{SOCKET}", wayland.fullServerName());
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        }
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(WZ_HOST_FILE),
                   {"--lib", WZ_LIBRARY_PATH, "--resources",
                    WZ_TEST_FIXTURES_DIR "/runner/quit/en-US", "--data", runtime.path()});
        QVERIFY(host.waitForFinished(30000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        QCOMPARE(host.readAllStandardError(),
                 QByteArray("wzreg: no display to show the wizard on (DISPLAY and "
                            "WAYLAND_DISPLAY name none that opens, and QT_QPA_PLATFORM is not "
                            "set); the registration wizard did not run\n"));
        QCOMPARE(host.readAllStandardOutput(), QByteArray("wzhost: registration result 1\n"));
    }

    // On a display that opens the wizard runs, and its window carries the
    // host's program name for the window manager to name and group it by.
    void displayThatOpens() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed (scripts/setup installs it)");
        QProcess server;
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x700x24"});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
        const QByteArray display = ":" + server.readLine().trimmed();
        xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
        QCOMPARE(xcb_connection_has_error(connection), 0);

        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("DISPLAY", QString::fromLatin1(display));
        environment.insert("HOME", home.path());
        // On a real display QtWebKit and the desktop bus leave allocations at
        // exit that only the suites' own leak judge knows to pass over; our
        // code's leaks are judged there, in the offscreen runs.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(WZ_HOST_FILE),
                   {"--lib", WZ_QUIET_LIBRARY_PATH, "--resources",
                    WZ_TEST_FIXTURES_DIR "/runner/stay/en-US", "--data", home.path()});
        // A window without a WM_CLASS is never found: the host is ended then.
        xcb_window_t window = XCB_WINDOW_NONE;
        QByteArray windowClass;
        QElapsedTimer waited;
        waited.start();
        while ((windowClass = mappedWindowClass(connection, &window)).isEmpty() &&
               waited.elapsed() < 20000 && host.state() != QProcess::NotRunning)
            QTest::qWait(50);
        if (!windowClass.isEmpty())
            requestClose(connection, window);
        const bool ended = host.waitForFinished(windowClass.isEmpty() ? 0 : 20000);
        if (!ended) {
            host.kill();
            host.waitForFinished();
        }
        xcb_disconnect(connection);
        server.terminate();
        server.waitForFinished(5000);

        const QByteArray errors = host.readAllStandardError();
        QVERIFY2(!windowClass.isEmpty(), errors.constData());
        QCOMPARE(windowClass, QByteArray("wzhost\0wzhost\0", 14));
        QVERIFY(ended);
        QVERIFY2(host.exitCode() == 0, errors.constData());
        // Closed by its window's close request: cancelled or closed.
        QCOMPARE(host.readAllStandardOutput(), QByteArray("wzhost: registration result 3\n"));
    }
};

QTEST_GUILESS_MAIN(TestWzHost)
#include "tst_wzhost.moc"
