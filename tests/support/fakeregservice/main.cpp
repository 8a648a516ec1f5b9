// The fake registration service by hand: serves a scenario file on loopback
// and prints every exchange and fault until it is stopped (Ctrl+C) or the
// scenario is used up. Point the wizard at it with
//   http_proxy=http://127.0.0.1:<port> https_proxy=http://127.0.0.1:<port>
// Only processes that trust the test authority accept its HTTPS; a data file
// whose "EregURL" names the registration host over http works anywhere.

#include "FakeRegService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fake registration service: an HTTP proxy on 127.0.0.1 that answers "
                       "for the registration host from a scenario file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("scenario"),
                                 QStringLiteral("scenario file (JSON)"));
    const QCommandLineOption identity(
        QStringLiteral("identity"),
        QStringLiteral("certificate shown over HTTPS: service, wrong-name or expired"),
        QStringLiteral("name"), QStringLiteral("service"));
    const QCommandLineOption credentials(
        QStringLiteral("proxy-credentials"),
        QStringLiteral("ask for these Basic proxy credentials (407)"),
        QStringLiteral("user:password"));
    parser.addOption(identity);
    parser.addOption(credentials);
    parser.process(app);

    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    QString error;
    const QList<FakeRegStep> scenario =
        FakeRegStep::loadScenario(parser.positionalArguments().first(), &error);
    if (scenario.isEmpty()) {
        err << error << Qt::endl;
        return 2;
    }

    FakeRegService service;
    const QString shown = parser.value(identity);
    if (shown == QLatin1String("wrong-name"))
        service.setIdentity(FakeRegService::Identity::WrongName);
    else if (shown == QLatin1String("expired"))
        service.setIdentity(FakeRegService::Identity::Expired);
    else if (shown != QLatin1String("service")) {
        err << "unknown identity " << shown << Qt::endl;
        return 2;
    }
    if (parser.isSet(credentials)) {
        const QString pair = parser.value(credentials);
        const int colon = pair.indexOf(QLatin1Char(':'));
        service.requireProxyCredentials(pair.left(colon),
                                        colon < 0 ? QString() : pair.mid(colon + 1));
    }
    service.setLog([](const QString &line) {
        std::fprintf(stdout, "%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    service.setScenario(scenario);

    QTextStream out(stdout);
    out << "registration host " << FakeRegService::registrationHost() << ", start address "
        << FakeRegService::startUrl() << Qt::endl
        << "proxy " << service.proxyUrl() << Qt::endl;

    // Ends a moment after the last step, so its answer still leaves.
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &app, [&] {
        if (service.stepsLeft() == 0)
            QTimer::singleShot(1000, &app, &QCoreApplication::quit);
    });
    done.start(200);
    const int result = app.exec();
    return service.faults().isEmpty() ? result : 1;
}
