/*
 * Implements the export command, which turns command-line options into ExportParameters and
 * RunSettings and drives an ExportRun against the year's database. Options that need no database
 * (month, entity, file list, mandate date, log format) are checked first and return BadUsage
 * before anything is opened. The rest are filled inside the withYearDatabase callback from the
 * entity's record, the remembered form parameters and the destination pick. PrintingObserver
 * prints one status line each time the run reports a finished file. The outcome maps to status 2
 * (refused), 1 (failed), 3 (finished with log entries) or 0.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "app/SuiteRecords.h"
#include "app/Tdm.h"
#include "app/text/TextHelpers.h"
#include "export/ErrorLogFormats.h"
#include "export/ExportRun.h"
#include "export/ExportWriters.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace sigfis::cli {
namespace {

// Status 3: the files were written and the error log has entries.
constexpr int kGeneratedWithErrors = 3;

// One line per file as the status list shows it.
class PrintingObserver : public ExportObserver {
public:
    // The columns are: file left-aligned in 16, title left-aligned in 48, records right-aligned in
    // 9, size right-aligned in 12, then the status text. A negative width in arg() pads on the
    // right.
    void fileFinished(const FileStatusRow& row) override
    {
        QString status;
        switch (row.state) {
        case FileState::Generated:
            status = QStringLiteral("Gerado com Sucesso");
            break;
        case FileState::GeneratedWithErrors:
            status = QStringLiteral("COM ERROS!");
            break;
        case FileState::NoData:
            status = QStringLiteral(u"Nenhuma Informação Encontrada");
            break;
        case FileState::NotGenerated:
            status = QStringLiteral(u"Não Gerado");
            break;
        case FileState::Filling:
            status = QStringLiteral("Sendo Preenchido");
            break;
        }
        // Records and size stay blank until the row has final values; the blank cells are still
        // padded, so the columns keep their alignment.
        const QString records = row.hasFinalValues ? QString::number(row.records) : QString();
        printOut(QStringLiteral("%1 %2 %3 %4 %5\n")
                     .arg(row.file, -16)
                     .arg(row.title, -48)
                     .arg(records, 9)
                     .arg(row.hasFinalValues ? row.size : QString(), 12)
                     .arg(status));
    }
};

// Accepts at most two characters that parse as 1 to 12 and returns the matching monthItems()
// entry. "3" and "03" both give index 2, while "003", "0" or "13" give an empty string, which the
// caller reports as a usage error.
QString monthItem(const QString& month)
{
    bool ok = false;
    const int m = month.toInt(&ok);
    if (!ok || month.size() > 2 || m < 1 || m > 12)
        return {};
    return monthItems().at(m - 1);
}

// dd/mm/yyyy with two-digit day and month and a date that exists.
bool isMandateDate(const QString& text)
{
    // The regex fixes the exact dd/mm/yyyy shape. QDate::fromString then gives an invalid date for
    // a day that does not exist, such as 31/02/2011.
    static const QRegularExpression shape(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    return shape.match(text).hasMatch() &&
           QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid();
}

} // namespace

int runExport(const QStringList& arguments)
{
    const QString command = QStringLiteral("export");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        u"Gera os arquivos do SIGFIS de um mês de uma entidade contábil, como \"Gerar Arquivos\". "
        u"Saída: 0 arquivos gerados sem erros; 3 arquivos gerados com erros no log; 2 um "
        u"parâmetro ou uma tabela do tribunal foi recusada (nada gravado); 1 a geração falhou "
        u"(erro de base de dados ou de arquivo; também quando interrompida por SIGINT/SIGTERM)."));
    // The lambda registers the option on the parser and returns a copy for the later isSet and
    // value calls. An option given no value name is a flag.
    auto option = [&](const char* name, const char* help, const char* value = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromUtf8(help));
        if (value)
            o.setValueName(QString::fromLatin1(value));
        parser.addOption(o);
        return o;
    };
    const auto settings = option(
        "settings", "O arquivo de configuração do sistema (padrão: vesk.ini ao lado do sigfis).",
        "ARQUIVO");
    const auto month = option("month", "Mês de referência, 01 a 12.", "MM");
    const auto entity = option("entity", "Código da entidade contábil (EMPRESA).", "N");
    const auto destination =
        option("destination",
               "Código da unidade de destino (padrão: a última escolhida para a entidade na janela "
               "Gerar Arquivos, senão a única unidade da entidade; entidades diferentes de 1 "
               "precisam de uma).",
               "COD");
    const auto unit = option("unit", "Unidade gestora (padrão: o CODAUDESP da entidade).", "COD");
    const auto responsible =
        option("responsible", "Responsável (padrão: o NOME_AUTORID da entidade).", "NOME");
    const auto cpf =
        option("cpf", "CPF do responsável (padrão: o CPF_AUTORID da entidade).", "DIGITOS");
    const auto mandate =
        option("mandate-start", "Início do mandato, dd/mm/aaaa (padrão: vazio).", "DATA");
    const auto out = option("out", "Pasta de saída (deve existir).", "PASTA");
    const auto files = option(
        "files", "Só estes arquivos, separados por vírgula (ex.: Orgao.txt,Empenho.txt).", "LISTA");
    const auto skipUnlinked =
        option("skip-unlinked-accounts", "\"Não Exportar Contas sem Relacionamento\".");
    const auto noProcurement =
        option("no-procurement-number", "\"Não Exportar Nº de Licitação nos Empenhos\".");
    const auto log = option(
        "log", "Onde gravar o log de erros (padrão: LOG_ERROS.XML na pasta atual).", "ARQUIVO");
    const auto logFormat = option(
        "log-format", "Formato do log de erros: xml (o padrão), csv, json ou xlsx.", "FORMATO");
    const auto checkOnly = option(
        "check-only", "Faz todas as conferências e grava o log de erros, mas nenhum arquivo TXT.");

    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    // These three have no default. The message names the option by its first name, for example
    // "--entity é obrigatório".
    for (const QCommandLineOption* required : {&month, &entity, &out}) {
        if (!parser.isSet(*required))
            return usageError(parser, command,
                              QStringLiteral(u"--%1 é obrigatório").arg(required->names().first()));
    }

    ExportParameters p;
    p.monthItem = monthItem(parser.value(month));
    if (p.monthItem.isEmpty())
        return usageError(parser, command, QStringLiteral(u"--month deve ser de 01 a 12"));
    p.entity = parser.value(entity);
    // Unlike the other checks, this error is printed without the usage line, but it still returns
    // status 2.
    if (!isWholeNumber(p.entity)) {
        printErr(QStringLiteral(u"A Entidade Contábil deve ser um número inteiro!\n"));
        return BadUsage;
    }
    // Native separators become '/' and a trailing '/' is added, so a file name can be appended
    // directly. An empty value stays empty.
    p.outputFolder = QDir::fromNativeSeparators(parser.value(out));
    if (!p.outputFolder.isEmpty() && !p.outputFolder.endsWith(u'/'))
        p.outputFolder += u'/';
    p.ChRelaciona = parser.isSet(skipUnlinked);
    p.chLicitacao = parser.isSet(noProcurement);
    if (parser.isSet(files)) {
        QStringList wanted;
        // SkipEmptyParts drops empty pieces such as the middle of "a,,b". Pieces made only of
        // spaces survive the split and are skipped in the loop below.
        const QStringList names = parser.value(files).split(u',', Qt::SkipEmptyParts);
        // An empty list would run nothing and still report success.
        if (std::none_of(names.begin(), names.end(),
                         [](const QString& name) { return !name.trimmed().isEmpty(); }))
            return usageError(parser, command, QStringLiteral(u"--files não indica arquivo"));
        for (const QString& name : names) {
            if (name.trimmed().isEmpty())
                continue;
            if (!findWriter(name.trimmed()))
                return usageError(parser, command,
                                  QStringLiteral(u"arquivo desconhecido: %1").arg(name));
            // Names are kept trimmed and upper-cased, and writer names are upper-cased before
            // comparing, so "empenho.txt" matches a writer file "Empenho.txt".
            wanted << name.trimmed().toUpper();
        }
        // Every writer not named goes into untickedFiles; without --files the set stays empty.
        for (const WriterEntry& w : exportWriters()) {
            const QString name = QString::fromLatin1(w.file).toUpper();
            if (!wanted.contains(name))
                p.untickedFiles.insert(name);
        }
    }

    // The form's date box takes only real dates; the field is written as typed.
    p.mandateStart = parser.value(mandate);
    if (!p.mandateStart.isEmpty() && !isMandateDate(p.mandateStart))
        return usageError(parser, command,
                          QStringLiteral(u"--mandate-start deve ser uma data válida dd/mm/aaaa"));

    // Without --log-format the name "xml" goes through the same lookup as a given value.
    const auto chosenLogFormat =
        logFormatNamed(parser.isSet(logFormat) ? parser.value(logFormat) : QStringLiteral("xml"));
    if (!chosenLogFormat)
        return usageError(parser, command,
                          QStringLiteral(u"--log-format deve ser xml, csv, json ou xlsx"));

    const QString settingsFile =
        parser.isSet(settings) ? parser.value(settings) : defaultSettingsFile();
    // The lambda captures p and the options by reference and runs only once the database is open.
    return withYearDatabase(settingsFile, [&](Connection& connection, const PathContext& context) {
        const InstallationRecord installation = readInstallation(connection);

        // What the form fills in when the user leaves the entity box.
        const auto found = findEntity(connection, p.entity);
        // An entity code with no record returns status 2 before any destination or file work.
        if (!found) {
            printErr(QStringLiteral(u"Entidade Contábil não encontrada: ") + p.entity + u'\n');
            return int(BadUsage);
        }
        const EntityChoice choice = chooseEntity(*found);
        p.entityName = choice.name;
        // Responsible, CPF and managing unit each come from their option when given, else from the
        // entity's record, else an empty string.
        p.responsibleName = parser.isSet(responsible) ? parser.value(responsible)
                                                      : choice.responsibleName.value_or(QString());
        p.cpf = parser.isSet(cpf) ? parser.value(cpf) : choice.cpf.value_or(QString());
        p.managingUnit =
            parser.isSet(unit) ? parser.value(unit) : choice.managingUnit.value_or(QString());
        // The form refuses a code the entity does not have (it opens the lookup); here it is
        // refused before any file is touched. Without a code: the one the form remembers for this
        // entity, else the entity's only destination unit.
        const ExportParameters remembered =
            parser.isSet(destination)
                ? ExportParameters()
                : loadRememberedParameters(DEVOLVE_CAMINHO(QStringLiteral("D"), context) +
                                           QStringLiteral("TCERJPARAM.INI"));
        // pickDestination gets the explicit code or nullopt, plus the remembered entity and
        // destination. A problem text aborts with status 2 before any file is written, while a
        // non-empty note is only printed on stderr.
        const DestinationPick pick = pickDestination(
            connection, p.entity,
            parser.isSet(destination) ? std::optional(parser.value(destination)) : std::nullopt,
            remembered.entity, remembered.destination);
        if (pick.problem) {
            printErr(*pick.problem + u'\n');
            return int(BadUsage);
        }
        p.destination = pick.code;
        p.destinationName = pick.name;
        if (const QString note = pick.note(); !note.isEmpty())
            printErr(note + u'\n');

        RunSettings run;
        run.Mexer = installation.mexer;
        run.refbasFolder = DEVOLVE_CAMINHO(QStringLiteral("RD"), context);
        // Without --log the log path is LOG_ERROS.XML in the current directory; the chosen format
        // does not change this name.
        run.errorLogPath = parser.isSet(log)
                               ? parser.value(log)
                               : QDir::current().filePath(QStringLiteral("LOG_ERROS.XML"));
        run.errorLogFormat = *chosenLogFormat;
        run.checkOnly = parser.isSet(checkOnly);

        PrintingObserver observer;
        // exportRun calls the observer during run(), and both are locals that outlive that call.
        ExportRun exportRun(connection, observer);
        const RunOutcome outcome = exportRun.run(p, run);
        // Refused and Failed print the final message on stderr. Only Finished goes on to the
        // output and log report below.
        switch (outcome.result) {
        case RunOutcome::Result::Refused:
            printErr(messageText(outcome.finalMessage) + u'\n');
            return int(BadUsage);
        case RunOutcome::Result::Failed:
            printErr(messageText(outcome.finalMessage) + u'\n');
            return int(Failure);
        case RunOutcome::Result::Finished:
            break;
        }
        // In check-only mode the run's final message is replaced by a note that no file was
        // written.
        if (run.checkOnly)
            printOut(QStringLiteral(u"Conferência concluída: nenhum arquivo foi gravado.\n"));
        else
            printOut(messageText(outcome.finalMessage) + u'\n');
        // Log entries make the status 3 even though the run finished. The log's absolute path and
        // its entry count from exportRun.log() are printed first.
        if (outcome.HouveErro) {
            printOut(QStringLiteral("Log de erros: %1 (%2 registros)\n")
                         .arg(QFileInfo(run.errorLogPath).absoluteFilePath())
                         .arg(exportRun.log().entries().size()));
            return kGeneratedWithErrors;
        }
        return int(Success);
    });
}

} // namespace sigfis::cli
