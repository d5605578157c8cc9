#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "app/Interruption.h"
#include "app/Tdm.h"
#include "app/db/Connection.h"
#include "export/ExportRun.h"
#include "export/SuiteRecords.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace sigfis::cli {
namespace {

constexpr int kGeneratedWithErrors = 3;
constexpr int kNotRun = -1;

// How bad an exit status is: a failed run, then a refusal, then errors logged, then none.
int severity(int status)
{
    switch (status) {
    case Failure:
    case kNotRun:
        return 3;
    case BadUsage:
        return 2;
    case kGeneratedWithErrors:
        return 1;
    default:
        return 0;
    }
}

// Counts what the run wrote, for the summary.
class CountingObserver : public ExportObserver {
public:
    void fileFinished(const FileStatusRow& row) override
    {
        if (!row.hasFinalValues)
            return;
        ++files;
        records += row.records;
    }
    int files = 0;
    qint64 records = 0;
};

struct Job {
    QString settingsFile;
    QString year;
    ExportParameters parameters;
    RunSettings run;
    Connection* connection = nullptr; // the settings file's: each job attaches again from it
    // Filled in by the run; a job left when the batch was interrupted keeps kNotRun.
    int status = kNotRun;
    int files = 0;
    qint64 records = 0;
    qsizetype errors = 0;
    QString note;
};

// "01-12", "03", "01,03,05-07" → month numbers 1..12, or nothing when malformed.
std::optional<QList<int>> monthsOf(const QString& text)
{
    QList<int> months;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList bounds = part.trimmed().split(u'-');
        bool ok1 = false;
        bool ok2 = false;
        const int first = bounds.value(0).toInt(&ok1);
        const int last = bounds.size() == 2 ? bounds.value(1).toInt(&ok2) : (ok2 = ok1, first);
        if (!ok1 || !ok2 || bounds.size() > 2 || first < 1 || last > 12 || first > last)
            return std::nullopt;
        for (int m = first; m <= last; ++m)
            if (!months.contains(m))
                months << m;
    }
    if (months.isEmpty())
        return std::nullopt;
    std::sort(months.begin(), months.end());
    return months;
}

QString statusText(int status)
{
    switch (status) {
    case Success:
        return QStringLiteral("OK");
    case kGeneratedWithErrors:
        return QStringLiteral("COM ERROS");
    case BadUsage:
        return QStringLiteral("RECUSADO");
    case kNotRun:
        return QStringLiteral(u"NÃO GERADO");
    default:
        return QStringLiteral("FALHOU");
    }
}

void worsen(int& worst, int status)
{
    if (severity(status) > severity(worst))
        worst = status;
}

void runJob(Job& job)
{
    try {
        Connection own = job.connection->attachAnother();
        CountingObserver observer;
        ExportRun engine(own, observer);
        const RunOutcome outcome = engine.run(job.parameters, job.run);
        job.files = observer.files;
        job.records = observer.records;
        job.errors = engine.log().entries().size();
        switch (outcome.result) {
        case RunOutcome::Result::Refused:
            job.status = BadUsage;
            job.note = messageText(outcome.finalMessage);
            break;
        case RunOutcome::Result::Failed:
            job.status = Failure;
            job.note = messageText(outcome.finalMessage);
            break;
        case RunOutcome::Result::Finished:
            job.status = outcome.HouveErro ? kGeneratedWithErrors : Success;
            break;
        }
        own.close();
    } catch (const AppError& error) {
        job.status = Failure;
        job.note = error.message();
    }
}

} // namespace

int runBatch(const QStringList& arguments)
{
    const QString command = QStringLiteral("batch");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        u"Gera os arquivos do SIGFIS de várias entidades e meses (e de vários arquivos de "
        u"configuração: municípios ou exercícios) num só comando, cada geração em "
        u"PASTA/<exercício>/<entidade>/<mês>/ com o seu log de erros, até N ao mesmo tempo, cada "
        u"uma na sua própria conexão. Uma entidade que não passa nas conferências dos parâmetros "
        u"é informada e pulada. Saída: o pior status das gerações (1 falhou, 2 recusada, 3 com "
        u"erros no log, 0 sem erros)."));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral(u"Um arquivo de configuração (pode repetir)."),
                                      QStringLiteral("ARQUIVO"));
    const QCommandLineOption entities(
        QStringLiteral("entities"),
        QStringLiteral(u"all, ou códigos separados por vírgula (1,2,5)."), QStringLiteral("LISTA"));
    const QCommandLineOption months(QStringLiteral("months"),
                                    QStringLiteral(u"Meses: 01-12, 03 ou 01,03,05-07."),
                                    QStringLiteral("MESES"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral(u"Pasta de saída."),
                                 QStringLiteral("PASTA"));
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  QStringLiteral(u"Gerações ao mesmo tempo (padrão: 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({settings, entities, months, out, jobs});
    if (const int status = parseArguments(parser, command, arguments); status >= 0)
        return status;
    for (const QCommandLineOption* required : {&settings, &entities, &months, &out}) {
        if (!parser.isSet(*required))
            return usageError(parser, command,
                              QStringLiteral(u"--%1 é obrigatório").arg(required->names().first()));
    }
    const auto monthList = monthsOf(parser.value(months));
    if (!monthList)
        return usageError(parser, command,
                          QStringLiteral(u"--months deve ser como 01-12, 03 ou 01,03"));
    bool jobsOk = false;
    const int jobCount = parser.value(jobs).toInt(&jobsOk);
    if (!jobsOk || jobCount < 1 || jobCount > 64)
        return usageError(parser, command, QStringLiteral(u"--jobs deve ser de 1 a 64"));
    const QString chosenEntities = parser.value(entities).trimmed();
    QStringList entityCodes;
    if (chosenEntities.compare(u"all", Qt::CaseInsensitive) != 0) {
        for (const QString& code : chosenEntities.split(u',', Qt::SkipEmptyParts)) {
            if (!isWholeNumber(code.trimmed()))
                return usageError(parser, command,
                                  QStringLiteral(u"entidade inválida: %1").arg(code));
            entityCodes << code.trimmed();
        }
        if (entityCodes.isEmpty())
            return usageError(parser, command, QStringLiteral(u"--entities não indica entidade"));
    }
    const QString outFolder = QDir::fromNativeSeparators(parser.value(out));
    if (!QDir(outFolder).exists()) {
        printErr(QStringLiteral(u"Pasta de saída não encontrada: ") + outFolder + u'\n');
        return BadUsage;
    }

    // Every settings file is opened first (one connection each, kept for the whole batch); the
    // jobs attach again from it.
    std::vector<std::unique_ptr<Tdm>> databases;
    std::vector<Job> planned;
    int worst = Success;
    for (const QString& settingsFile : parser.values(settings)) {
        PathContext context;
        context.settingsFile = settingsFile;
        auto dm = std::make_unique<Tdm>(context);
        try {
            if (auto ending = dm->connect()) {
                printErr(settingsFile + QStringLiteral(": ") + messageText(*ending) + u'\n');
                worst = Failure;
                continue;
            }
            Connection& connection = dm->Conexao();
            const InstallationRecord installation = readInstallation(connection);
            QList<EntityRow> rows;
            if (entityCodes.isEmpty()) {
                rows = allEntities(connection);
                std::sort(rows.begin(), rows.end(), [](const EntityRow& a, const EntityRow& b) {
                    return a.EMPRESA.toLongLong() < b.EMPRESA.toLongLong();
                });
            } else {
                for (const QString& code : entityCodes) {
                    if (auto row = findEntity(connection, code)) {
                        rows << *row;
                    } else {
                        printErr(
                            QStringLiteral(u"%1: Entidade Contábil não encontrada: %2 (pulada)\n")
                                .arg(settingsFile, code));
                        worsen(worst, BadUsage);
                    }
                }
            }
            for (const EntityRow& row : rows) {
                const EntityChoice choice = chooseEntity(row);
                for (int month : *monthList) {
                    Job job;
                    job.settingsFile = settingsFile;
                    job.year = installation.mexer;
                    job.connection = &connection;
                    ExportParameters& p = job.parameters;
                    p.monthItem = monthItems().at(month - 1);
                    p.entity = row.EMPRESA;
                    p.entityName = choice.name;
                    p.responsibleName = choice.responsibleName.value_or(QString());
                    p.cpf = choice.cpf.value_or(QString());
                    p.managingUnit = choice.managingUnit.value_or(QString());
                    const QString folder = QStringLiteral("%1/%2/%3/%4/")
                                               .arg(outFolder, installation.mexer, row.EMPRESA)
                                               .arg(month, 2, 10, QLatin1Char('0'));
                    QDir().mkpath(folder);
                    p.outputFolder = folder;
                    job.run.Mexer = installation.mexer;
                    job.run.refbasFolder = DEVOLVE_CAMINHO(QStringLiteral("RD"), context);
                    job.run.errorLogPath = folder + QStringLiteral("LOG_ERROS.XML");
                    if (auto problem = checkParameters(p)) {
                        // The entity is reported once and left out.
                        printErr(
                            QStringLiteral(u"%1: entidade %2 pulada: %3\n")
                                .arg(settingsFile, row.EMPRESA, messageText(problem->message)));
                        QDir().rmdir(folder);
                        worsen(worst, BadUsage);
                        break;
                    }
                    planned.push_back(std::move(job));
                }
            }
            databases.push_back(std::move(dm));
        } catch (const AppError& error) {
            printErr(settingsFile + QStringLiteral(": ") + error.message() + u'\n');
            worst = Failure;
        }
    }

    // Up to --jobs runs at once, each on its own attachment; a progress line as each ends.
    std::atomic<size_t> next{0};
    std::mutex printing;
    interruption::Work interruptible;
    auto worker = [&] {
        for (size_t i = next++; i < planned.size(); i = next++) {
            if (interruption::requested())
                break;
            Job& job = planned[i];
            runJob(job);
            std::lock_guard lock(printing);
            printOut(QStringLiteral(u"%1/%2/%3: %4 arquivos, %5 registros, %6 erros no log — %7\n")
                         .arg(job.year, job.parameters.entity, job.parameters.monthItem.left(2))
                         .arg(job.files)
                         .arg(job.records)
                         .arg(job.errors)
                         .arg(statusText(job.status)));
            if (!job.note.isEmpty())
                printErr(QStringLiteral("  ") + job.note + u'\n');
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::min<int>(jobCount, int(planned.size())); ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads)
        thread.join();

    printOut(QStringLiteral(u"\nExercício Entidade Mês  Arquivos  Registros  Erros  Situação\n"));
    for (const Job& job : planned) {
        printOut(QStringLiteral("%1 %2 %3  %4  %5  %6  %7\n")
                     .arg(job.year, -9)
                     .arg(job.parameters.entity, 8)
                     .arg(job.parameters.monthItem.left(2), 3)
                     .arg(job.files, 8)
                     .arg(job.records, 9)
                     .arg(job.errors, 5)
                     .arg(statusText(job.status)));
        worsen(worst, job.status == kNotRun ? int(Failure) : job.status);
    }
    return worst;
}

} // namespace sigfis::cli
