/*
 * Implements the log command, which reads one error log and writes it in another form. Arguments
 * are checked in order: the parse status, exactly one source, a known --format, then either a
 * usable --out target or, without --out, a format that can go to standard output. The source is
 * read only after these checks. An AppError from reading or saving becomes Failure with its
 * message.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "export/ErrorLogFormats.h"

#include <cstdio>

namespace sigfis::cli {

int runLog(const QStringList& arguments)
{
    const QString command = QStringLiteral("log");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        u"Converte um log de erros (LOG_ERROS.XML, ou um já convertido para csv ou json) para CSV "
        u"(separado por ponto e vírgula, UTF-8 com BOM, para planilhas), JSON, XML ou uma "
        u"planilha xlsx, na saída padrão ou em --out. --out substitui só um arquivo vazio ou um "
        u"log do mesmo formato."));
    parser.addPositionalArgument(QStringLiteral("ARQUIVO"), QStringLiteral("O log de erros."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("csv, json, xml ou xlsx."),
                                    QStringLiteral("FORMATO"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral(u"Onde gravar (padrão: a saída padrão)."),
                                 QStringLiteral("ARQUIVO"));
    parser.addOptions({format, out});
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    if (parser.positionalArguments().size() != 1)
        return usageError(parser, command, QStringLiteral(u"informe um arquivo de log"));
    // --format has no default value, so the name must be one that logFormatNamed accepts; an empty
    // result is a usage error.
    const auto chosen = logFormatNamed(parser.value(format));
    if (!chosen)
        return usageError(parser, command,
                          QStringLiteral(u"--format deve ser csv, json, xml ou xlsx"));
    const QString source = parser.positionalArguments().first();
    if (parser.isSet(out)) {
        // The same rule as the run's own log: nothing but an empty file or a former log of this
        // form is replaced.
        if (auto why = unusableLogPath({parser.value(out), *chosen, {}, source})) {
            printErr(*why + u'\n');
            return BadUsage;
        }
    } else if (*chosen == LogFormat::Xml || *chosen == LogFormat::Xlsx) {
        // Without --out only csv and json can be printed, so xml and xlsx stop here as a usage
        // error.
        return usageError(parser, command,
                          QStringLiteral(u"o formato %1 pede --out").arg(logFormatName(*chosen)));
    }
    try {
        // The source is read whole before anything is written, so a read failure leaves the --out
        // file untouched.
        const QList<ErrorEntry> entries = readErrorLog(source);
        if (parser.isSet(out)) {
            saveErrorLog(entries, parser.value(out), *chosen);
            return Success;
        }
        const QByteArray bytes =
            *chosen == LogFormat::Csv ? errorLogCsv(entries) : errorLogJson(entries);
        // Written as raw bytes with fwrite, so the output is exactly the bytes that errorLogCsv or
        // errorLogJson returned.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return Success;
    } catch (const AppError& error) {
        printErr(error.message() + u'\n');
        return Failure;
    }
}

} // namespace sigfis::cli
