#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "tools/demo/DemoWorkspace.h"

#include <QElapsedTimer>

namespace sigfis::cli {

int runDemo(const QStringList& arguments)
{
    const QString command = QStringLiteral("demo");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds a demo workspace: DIR/vesk.ini (local mode), the 2011 database "
                       "DIR/VESK_8/ARQ2011/VESK2011.FDB filled with a municipal year, and "
                       "DIR/VESK_8/REFBAS/ with the court's reference tables and the annex "
                       "templates. Nothing is left behind when it fails."));
    const QCommandLineOption dir(QStringLiteral("dir"),
                                 QStringLiteral("The workspace folder to create."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Volume of the busiest month (March), 1 or more: about 1 250 commitments "
                       "and 10 000 journal lines per unit (default 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the pseudo-random data."),
                                  QStringLiteral("N"), QStringLiteral("20110301"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace a workspace that is already there."));
    parser.addOptions({dir, scale, seed, force});

    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    if (!parser.isSet(dir))
        return usageError(parser, command, QStringLiteral("--dir is needed"));

    demo::DemoOptions options;
    options.dir = parser.value(dir);
    bool ok = false;
    options.scale = parser.value(scale).toInt(&ok);
    if (!ok)
        return usageError(parser, command,
                          QStringLiteral("--scale must be a whole number of 1 or more"));
    options.seed = parser.value(seed).toLongLong(&ok);
    if (!ok || options.seed < 1 || options.seed > 2147483646)
        return usageError(parser, command,
                          QStringLiteral("--seed must be a whole number from 1 to 2147483646"));
    options.force = parser.isSet(force);

    try {
        demo::checkDemoOptions(options);
    } catch (const AppError& error) {
        printErr(QStringLiteral("sigfis demo: ") + error.message() + u'\n');
        return BadUsage;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        const demo::DemoResult result = demo::buildDemoWorkspace(options);
        printOut(QStringLiteral("%1\n%2\n%3\nbuilt in %4 s\n")
                     .arg(result.settingsFile, result.databaseFile, result.refbasFolder)
                     .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    } catch (const std::exception& error) {
        printErr(QStringLiteral("sigfis demo: ") + QString::fromUtf8(error.what()) + u'\n');
        return Failure;
    }
    return Success;
}

} // namespace sigfis::cli
