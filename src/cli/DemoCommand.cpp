/*
 * Implements the demo command, which checks its options and then builds a demonstration workspace
 * through demo::buildDemoWorkspace. Each option is checked in turn after parseArguments, and a bad
 * value returns BadUsage with the usage line. demo::checkDemoOptions runs before the timer starts,
 * and an AppError from it is also reported as bad usage. Any std::exception from the build itself
 * gives Failure. On success the result's paths and the elapsed seconds are printed on stdout.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "demo/DemoWorkspace.h"

#include <QElapsedTimer>

namespace sigfis::cli {

int runDemo(const QStringList& arguments)
{
    const QString command = QStringLiteral("demo");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(u"Cria uma área de demonstração: PASTA/vesk.ini (modo local), a base de "
                       u"2011 PASTA/VESK_8/ARQ2011/VESK2011.FDB com um exercício municipal, e "
                       u"PASTA/VESK_8/REFBAS/ com as tabelas do tribunal e os modelos dos "
                       u"anexos. Nada fica para trás quando falha."));
    // --dir has no default value, so its presence is tested explicitly after parsing.
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral(u"A pasta a criar."),
                                 QStringLiteral("PASTA"));
    // Because a default is given, parser.value(scale) yields "1" when --scale is absent, so the
    // integer check below always has text to parse.
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral(u"Volume do mês mais movimentado (março), 1 ou mais: cerca de 1 250 "
                       u"empenhos e 10 000 lançamentos por unidade (padrão 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral(u"Semente dos dados pseudoaleatórios."),
                                  QStringLiteral("N"), QStringLiteral("20110301"));
    const QCommandLineOption shape(
        QStringLiteral("shape"),
        QStringLiteral(u"Forma do exercício: standard (o de sempre, padrão) ou varied (feito "
                       u"para ser diferente: dezenas de milhares de credores na escala 100, "
                       u"alguns com CPF/CNPJ inválido, muito mais contratos, processos e "
                       u"dotações, liquidações em 2 a 5 partes pagas de muitas contas, textos "
                       u"longos com acentos e quebras de linha, milhares de erros no log)."),
        QStringLiteral("FORMA"), QStringLiteral("standard"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral(u"Substitui uma área de demonstração que já "
                                                  u"existe (com o arquivo .sigfis-demo); "
                                                  u"nenhuma outra pasta é substituída."));
    parser.addOptions({dir, scale, seed, shape, force});

    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    if (!parser.isSet(dir))
        return usageError(parser, command, QStringLiteral(u"--dir é obrigatório"));

    demo::DemoOptions options;
    options.dir = parser.value(dir);
    bool ok = false;
    // Only whether the text parses as an int is tested here; "--scale 2.5" or "--scale x" is
    // refused as bad usage.
    options.scale = parser.value(scale).toInt(&ok);
    if (!ok)
        return usageError(parser, command,
                          QStringLiteral(u"--scale deve ser um número inteiro de 1 ou mais"));
    options.seed = parser.value(seed).toLongLong(&ok);
    // ok is reused from the scale check. The seed must lie from 1 to 2147483646 inclusive, so 0 or
    // 2147483647 is refused.
    if (!ok || options.seed < 1 || options.seed > 2147483646)
        return usageError(parser, command,
                          QStringLiteral(u"--seed deve ser um número inteiro de 1 a 2147483646"));
    // An unknown name gives nullopt, and the message echoes back the text received.
    const std::optional<demo::DemoShape> chosenShape = demo::demoShapeFromName(parser.value(shape));
    if (!chosenShape)
        return usageError(parser, command,
                          QStringLiteral(u"--shape deve ser standard ou varied (recebido: %1)")
                              .arg(parser.value(shape)));
    options.shape = *chosenShape;
    options.force = parser.isSet(force);

    // Errors from checkDemoOptions count as usage errors (status 2) and are reported before any
    // timing or building starts.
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
        // arg() fills the lowest remaining placeholders. The first call fills %1 to %3 with the
        // three paths. The second fills %4 with seconds to one decimal (12345 ms prints 12.3). The
        // last fills %5 with the scripts folder.
        printOut(QStringLiteral("%1\n%2\n%3\nbuilt in %4 s from %5\n")
                     .arg(result.settingsFile, result.databaseFile, result.refbasFolder)
                     .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
                     .arg(result.scriptsFolder));
    } catch (const std::exception& error) {
        // Any std::exception escaping the build is reported with its what() text as Failure.
        printErr(QStringLiteral("sigfis demo: ") + QString::fromUtf8(error.what()) + u'\n');
        return Failure;
    }
    return Success;
}

} // namespace sigfis::cli
