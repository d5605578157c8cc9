/*
 * Runs the batch command. It checks the options, opens each distinct settings file once, and plans
 * one Job per entity and month, or one left-out row for an entity or file that fails its checks.
 * Up to --jobs threads take the runnable jobs from a shared atomic index; each run attaches its
 * own connection from its settings file's and writes to a folder made when the run starts. The
 * threads share the Folders record and the progress output, each guarded by a mutex, and each job
 * is touched only by the thread that took it. After the joins, empty folders are removed, the
 * summary table is printed and the worst status is returned.
 */
#include "CommandLine.h"
#include "Commands.h"

#include "app/AppError.h"
#include "app/Interruption.h"
#include "app/SuiteRecords.h"
#include "app/Tdm.h"
#include "app/db/Connection.h"
#include "export/ExportRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace sigfis::cli {
namespace {

// Exit status of a run that finished with entries in its error log.
constexpr int kGeneratedWithErrors = 3;
// Never returned as such: a job still holding it at the end is counted as Failure.
constexpr int kNotRun = -1;

// How bad an exit status is: a failed run, then a refusal, then errors logged, then none.
int severity(int status)
{
    // Example: worsen with worst = kGeneratedWithErrors (rank 1) and BadUsage (rank 2) makes
    // BadUsage the worst. kNotRun ranks with Failure.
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
        // Rows without final values add to neither count.
        if (!row.hasFinalValues)
            return;
        ++files;
        records += row.records;
    }
    int files = 0;
    qint64 records = 0;
};

struct Job {
    QString settingsFile; // as given
    QString year;
    QString entity;
    QString month;  // "03"; "--" on a row of an entity left out
    QString folder; // under --out: [<settings level>/]<year>/<entity>/<month>
    ExportParameters parameters;
    RunSettings run;
    // Points at the Connection of a Tdm kept in databases until runBatch returns, so it outlives
    // every worker.
    Connection* connection = nullptr; // the settings file's: each job attaches again from it
    bool leftOut = false;             // refused before the batch ran: no folder, no run
    // Filled in by the run; a job left when the batch was interrupted keeps kNotRun.
    int status = kNotRun;
    int files = 0;
    qint64 records = 0;
    qsizetype errors = 0;
    // The reason for a left-out row, or the message of a refused or failed run.
    QString note;
};

// A settings file to run, once even when given twice.
struct SettingsSource {
    QString given;
    QString canonical;
    QString level; // the folder of its runs under --out; empty when it is the only one
};

// The same file given twice, by another name or through a link, is one source.
QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a file that does not exist. The cleaned absolute path still
    // lets two spellings of such a file match.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// With several settings files each gets a folder level the user recognises: the name of the
// folder that holds it (/srv/macae/vesk.ini → macae); when two share that name, the file's own
// name is added (vesk-macae); when still equal, a number.
void nameLevels(QList<SettingsSource>& sources)
{
    // A single source keeps an empty level, so its runs go straight under --out.
    if (sources.size() < 2)
        return;
    auto folderName = [](const SettingsSource& s) {
        const QString name = QFileInfo(s.canonical).dir().dirName();
        // A file at a root gives no usable folder name, so its file name stands in.
        return name.isEmpty() || name == u"." || name == u"/"
                   ? QFileInfo(s.canonical).completeBaseName()
                   : name;
    };
    // Every folder name is counted before any source is named, so the first of two "macae" sources
    // is also suffixed, not just the second.
    QHash<QString, int> uses;
    for (const SettingsSource& s : sources)
        ++uses[folderName(s)];
    QSet<QString> taken;
    for (SettingsSource& s : sources) {
        QString level = folderName(s);
        if (uses.value(level) > 1)
            level += u'-' + QFileInfo(s.canonical).completeBaseName();
        QString unique = level;
        // Names are compared in lower case, so names differing only in case get a number. Two
        // sources both giving "macae-vesk" become "macae-vesk" and "macae-vesk-2".
        for (int n = 2; taken.contains(unique.toLower()); ++n)
            unique = level + u'-' + QString::number(n);
        taken.insert(unique.toLower());
        s.level = unique;
    }
}

// The first paragraph of a message on one line, for the summary table.
QString firstParagraph(const QString& text)
{
    QStringList lines;
    // "A\n  B\n\nC" gives "A B": leading blank lines are skipped, and the first blank line after
    // text ends the paragraph.
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            if (!lines.isEmpty())
                break;
            continue;
        }
        lines << line.trimmed();
    }
    return lines.join(u' ');
}

// --destination COD (every entity) or N=COD (entity N), repeatable.
struct DestinationOptions {
    std::optional<QString> forEvery;
    QHash<qint64, QString> byEntity;

    std::optional<QString> of(const QString& entity) const
    {
        // An N=COD entry wins over a bare COD. The entity is trimmed and read as a number, so "
        // 05" and "5" both find key 5.
        const auto found = byEntity.find(entity.trimmed().toLongLong());
        if (found != byEntity.end())
            return *found;
        return forEvery;
    }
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
        // For a single value, ok2 copies ok1 and last equals first; "05-07" gives 5 to 7.
        const int last = bounds.size() == 2 ? bounds.value(1).toInt(&ok2) : (ok2 = ok1, first);
        // These are rejected: "3-" (second bound not a number), "1-2-3" (three bounds), "0" or
        // "13" (out of range) and "7-5" (reversed).
        if (!ok1 || !ok2 || bounds.size() > 2 || first < 1 || last > 12 || first > last)
            return std::nullopt;
        // Duplicates are skipped, so "01-03,02" gives 1, 2, 3 after the sort.
        for (int m = first; m <= last; ++m)
            if (!months.contains(m))
                months << m;
    }
    // A text of commas only yields no parts and counts as malformed.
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
        // Also covers Failure and any other status.
        return QStringLiteral("FALHOU");
    }
}

void worsen(int& worst, int status)
{
    if (severity(status) > severity(worst))
        worst = status;
}

// Folders the batch made, so that those its runs left empty can go at the end.
class Folders {
public:
    explicit Folders(QString root) : root_(std::move(root)) {}

    // Workers make folders at once and share parents such as year/entity. The lock makes the isDir
    // check and mkdir one step, so no two threads try to create the same folder.
    bool make(const QString& relative)
    {
        std::lock_guard lock(mutex_);
        QString path = root_;
        for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
            path += u'/' + part;
            // Only folders created here are recorded, so folders that existed before the batch are
            // never removed.
            if (QFileInfo(path).isDir())
                continue;
            // On failure, parents already created stay recorded and are removed at the end if
            // empty.
            if (!QDir().mkdir(path))
                return false;
            made_ << path;
        }
        return true;
    }
    // Deepest first; a folder that holds anything stays.
    void removeEmpty()
    {
        std::lock_guard lock(mutex_);
        // Longer paths come first, so a child goes before its parent; all paths share root_, so an
        // ancestor is always shorter. rmdir fails on a folder that holds anything, and that result
        // is ignored, so such folders stay.
        std::sort(made_.begin(), made_.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& path : std::as_const(made_))
            QDir().rmdir(path);
        made_.clear();
    }

private:
    QString root_;
    QStringList made_;
    std::mutex mutex_;
};

void runJob(Job& job)
{
    try {
        // Each job attaches its own connection, so concurrent runs never share one.
        Connection own = job.connection->attachAnother();
        CountingObserver observer;
        ExportRun engine(own, observer);
        const RunOutcome outcome = engine.run(job.parameters, job.run);
        job.files = observer.files;
        job.records = observer.records;
        // errors counts log entries whatever the outcome.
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
            // A finished run with logged errors maps to kGeneratedWithErrors.
            job.status = outcome.HouveErro ? kGeneratedWithErrors : Success;
            break;
        }
        own.close();
    } catch (const AppError& error) {
        job.status = Failure;
        // An AppError from attaching, running or closing ends the job as Failure; counts set
        // before the throw stay.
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
        u"configuração: municípios ou exercícios) num só comando, até N gerações ao mesmo tempo, "
        u"cada uma na sua própria conexão e na sua pasta, com o seu log de erros: "
        u"PASTA/<exercício>/<entidade>/<mês>/ com um só arquivo de configuração; com vários, "
        u"PASTA/<nível>/<exercício>/<entidade>/<mês>/, sendo o nível o nome da pasta do arquivo "
        u"de configuração (mais o nome do arquivo quando duas pastas têm o mesmo nome, e um número "
        u"quando ainda iguais). O mesmo arquivo dado duas vezes gera uma vez. A unidade de destino "
        u"é a de --destination, senão a última escolhida para a entidade na janela Gerar Arquivos "
        u"(TCERJPARAM.INI), senão a única unidade da entidade. Uma entidade que não passa nas "
        u"conferências dos parâmetros é pulada, sem pasta, e aparece na tabela do fim com o "
        u"motivo. A tabela traz uma linha por geração (e por entidade pulada) com o arquivo de "
        u"configuração. Saída: o pior status (1 falhou, 2 recusada ou pulada, 3 com erros no "
        u"log, 0 sem erros)."));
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
    const QCommandLineOption destination(
        QStringLiteral("destination"),
        QStringLiteral(u"Unidade de destino: COD para todas as entidades, ou N=COD para a "
                       u"entidade N (pode repetir)."),
        QStringLiteral("[N=]COD"));
    parser.addOptions({settings, entities, months, out, jobs, destination});
    // A non-negative status from parseArguments ends the command with that status.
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
    // "all" in any case leaves entityCodes empty, which later means every entity in each database.
    if (chosenEntities.compare(u"all", Qt::CaseInsensitive) != 0) {
        for (const QString& code : chosenEntities.split(u',', Qt::SkipEmptyParts)) {
            if (!isWholeNumber(code.trimmed()))
                return usageError(parser, command,
                                  QStringLiteral(u"entidade inválida: %1").arg(code));
            entityCodes << code.trimmed();
        }
        // A text such as "," yields no codes.
        if (entityCodes.isEmpty())
            return usageError(parser, command, QStringLiteral(u"--entities não indica entidade"));
    }
    DestinationOptions destinations;
    for (const QString& value : parser.values(destination)) {
        // Splits at the first '='. "5=0101" gives entity 5 and code "0101"; "0101" alone applies
        // to every entity.
        const qsizetype equals = value.indexOf(u'=');
        if (equals < 0) {
            if (destinations.forEvery)
                return usageError(parser, command,
                                  QStringLiteral(u"--destination sem entidade mais de uma vez"));
            destinations.forEvery = value;
            continue;
        }
        const QString entity = value.left(equals).trimmed();
        if (!isWholeNumber(entity))
            return usageError(parser, command,
                              QStringLiteral(u"--destination: entidade inválida: %1").arg(entity));
        // Entities are keyed by number, so "05=A" and "5=B" conflict.
        if (destinations.byEntity.contains(entity.toLongLong()))
            return usageError(
                parser, command,
                QStringLiteral(u"--destination: entidade %1 mais de uma vez").arg(entity));
        destinations.byEntity.insert(entity.toLongLong(), value.mid(equals + 1));
    }
    // Native separators become '/' and the path is cleaned, so job folders can be joined with '/'.
    const QString outFolder = QDir::cleanPath(QDir::fromNativeSeparators(parser.value(out)));
    if (!QDir(outFolder).exists()) {
        printErr(QStringLiteral(u"Pasta de saída não encontrada: ") + outFolder + u'\n');
        return BadUsage;
    }

    QList<SettingsSource> sources;
    for (const QString& settingsFile : parser.values(settings)) {
        const QString canonical = canonicalPath(settingsFile);
        // Duplicates are compared by canonical path; the first name given is kept, and the message
        // names it.
        const auto same = std::find_if(sources.begin(), sources.end(),
                                       [&](const auto& s) { return s.canonical == canonical; });
        if (same != sources.end()) {
            printErr(
                QStringLiteral(u"%1: o mesmo arquivo de configuração que %2 (gerado uma vez)\n")
                    .arg(settingsFile, same->given));
            continue;
        }
        sources << SettingsSource{settingsFile, canonical, {}};
    }
    nameLevels(sources);

    // Every settings file is opened first (one connection each, kept for the whole batch); the
    // jobs attach again from it. An entity that fails the form's checks is left out whole: one
    // row with its reason, no folder.
    std::vector<std::unique_ptr<Tdm>> databases;
    std::vector<Job> planned;
    int worst = Success;
    // Adds a summary row with month "--" and no folder, and worsens the exit status at once.
    auto leaveOut = [&](const SettingsSource& source, const QString& year, const QString& entity,
                        int status, const QString& reason) {
        printErr(QStringLiteral(u"%1: entidade %2 pulada: %3\n")
                     .arg(source.given, entity.isEmpty() ? QStringLiteral("-") : entity, reason));
        Job row;
        row.settingsFile = source.given;
        row.year = year;
        row.entity = entity;
        row.month = QStringLiteral("--");
        row.leftOut = true;
        row.status = status;
        row.note = reason;
        planned.push_back(std::move(row));
        worsen(worst, status);
    };
    for (const SettingsSource& source : std::as_const(sources)) {
        PathContext context;
        context.settingsFile = source.given;
        auto dm = std::make_unique<Tdm>(context);
        try {
            // When connect returns a message, the whole file is left out as Failure and its Tdm is
            // dropped.
            if (auto ending = dm->connect()) {
                printErr(source.given + QStringLiteral(": ") + messageText(*ending) + u'\n');
                leaveOut(source, {}, {}, Failure, firstParagraph(messageText(*ending)));
                continue;
            }
            Connection& connection = dm->Conexao();
            const InstallationRecord installation = readInstallation(connection);
            const ExportParameters remembered = loadRememberedParameters(
                DEVOLVE_CAMINHO(QStringLiteral("D"), context) + QStringLiteral("TCERJPARAM.INI"));
            const QString refbasFolder = DEVOLVE_CAMINHO(QStringLiteral("RD"), context);
            QList<EntityRow> rows;
            if (entityCodes.isEmpty()) {
                rows = allEntities(connection);
                // Sorted numerically, so entity "10" comes after "9".
                std::sort(rows.begin(), rows.end(), [](const EntityRow& a, const EntityRow& b) {
                    return a.EMPRESA.toLongLong() < b.EMPRESA.toLongLong();
                });
            } else {
                for (const QString& code : entityCodes) {
                    // A code that is not found gets its own row, and the remaining codes still
                    // run.
                    if (auto row = findEntity(connection, code))
                        rows << *row;
                    else
                        leaveOut(source, installation.mexer, code, BadUsage,
                                 QStringLiteral(u"Entidade Contábil não encontrada"));
                }
            }
            for (const EntityRow& row : rows) {
                const EntityChoice choice = chooseEntity(row);
                ExportParameters p;
                // Only the first month is used for the checks; each job sets its own month below.
                p.monthItem = monthItems().at(monthList->first() - 1);
                p.entity = row.EMPRESA;
                p.entityName = choice.name;
                p.responsibleName = choice.responsibleName.value_or(QString());
                p.cpf = choice.cpf.value_or(QString());
                p.managingUnit = choice.managingUnit.value_or(QString());
                // Checked against the batch's folder; each run's own is made when it starts.
                p.outputFolder = outFolder + u'/';
                // Passes the --destination code for this entity, if any, and the entity and
                // destination remembered from TCERJPARAM.INI.
                const DestinationPick pick =
                    pickDestination(connection, row.EMPRESA, destinations.of(row.EMPRESA),
                                    remembered.entity, remembered.destination);
                if (pick.problem) {
                    leaveOut(source, installation.mexer, row.EMPRESA, BadUsage, *pick.problem);
                    continue;
                }
                p.destination = pick.code;
                p.destinationName = pick.name;
                if (auto problem = checkParameters(p)) {
                    leaveOut(source, installation.mexer, row.EMPRESA, BadUsage,
                             firstParagraph(messageText(problem->message)));
                    continue;
                }
                if (const QString note = pick.note(); !note.isEmpty())
                    printErr(QStringLiteral(u"%1: entidade %2: %3\n")
                                 .arg(source.given, row.EMPRESA, note));
                // One job per month; all of them share the checked parameters and this connection.
                for (int month : *monthList) {
                    Job job;
                    job.settingsFile = source.given;
                    job.year = installation.mexer;
                    job.entity = row.EMPRESA;
                    // Zero-padded to two digits: 3 gives "03".
                    job.month = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
                    // With two or more sources a level goes in front, as in
                    // macae/<year>/<entity>/03.
                    job.folder = installation.mexer + u'/' + row.EMPRESA + u'/' + job.month;
                    if (!source.level.isEmpty())
                        job.folder = source.level + u'/' + job.folder;
                    job.connection = &connection;
                    job.parameters = p;
                    job.parameters.monthItem = monthItems().at(month - 1);
                    job.run.Mexer = installation.mexer;
                    job.run.refbasFolder = refbasFolder;
                    planned.push_back(std::move(job));
                }
            }
            // Moving the unique_ptr keeps the Tdm at the same address, so job.connection stays
            // valid.
            databases.push_back(std::move(dm));
        } catch (const AppError& error) {
            printErr(source.given + QStringLiteral(": ") + error.message() + u'\n');
            // An AppError while reading a database leaves out the file with Failure.
            leaveOut(source, {}, {}, Failure, firstParagraph(error.message()));
        }
    }

    // Up to --jobs runs at once, each on its own attachment and in its own folder, made when it
    // starts; a progress line as each ends.
    std::vector<size_t> runnable;
    // Left-out rows never run. runnable holds indexes into planned, so the table keeps the
    // planning order.
    for (size_t i = 0; i < planned.size(); ++i)
        if (!planned[i].leftOut)
            runnable.push_back(i);
    Folders folders(outFolder);
    std::atomic<size_t> next{0};
    std::mutex printing;
    interruption::Work interruptible;
    auto worker = [&] {
        // next++ is an atomic fetch-and-increment, so each index is taken by exactly one thread,
        // and a thread stops once the index passes the end.
        for (size_t i = next++; i < runnable.size(); i = next++) {
            // Checked before each job; jobs not taken keep kNotRun and show as NÃO GERADO.
            if (interruption::requested())
                break;
            Job& job = planned[runnable[i]];
            if (folders.make(job.folder)) {
                // The output folder and error log path are set only once the job's folder exists.
                job.parameters.outputFolder = outFolder + u'/' + job.folder + u'/';
                job.run.errorLogPath =
                    job.parameters.outputFolder + QStringLiteral("LOG_ERROS.XML");
                runJob(job);
            } else {
                job.status = Failure;
                job.note = QStringLiteral(u"Não foi possível criar a pasta ") + outFolder + u'/' +
                           job.folder;
            }
            // The lock keeps a progress line and its note together; it is released at the end of
            // each iteration.
            std::lock_guard lock(printing);
            printOut(QStringLiteral(u"%1: %2 arquivos, %3 registros, %4 erros no log — %5\n")
                         .arg(job.folder)
                         .arg(job.files)
                         .arg(job.records)
                         .arg(job.errors)
                         .arg(statusText(job.status)));
            if (!job.note.isEmpty())
                printErr(QStringLiteral("  ") + job.note + u'\n');
        }
    };
    std::vector<std::thread> threads;
    // t starts at 1 because the calling thread is also a worker, so min(--jobs, runnable) threads
    // work in all. --jobs 4 with 2 jobs starts one extra thread; with no runnable jobs none start.
    for (int t = 1; t < std::min<int>(jobCount, int(runnable.size())); ++t)
        threads.emplace_back(worker);
    worker();
    // Folders are removed only after every join, when nothing is still being made or written.
    for (std::thread& thread : threads)
        thread.join();
    // A run refused or stopped before writing leaves its folder empty.
    folders.removeEmpty();

    // This width pads the settings column only on left-out rows, where the reason follows it.
    qsizetype settingsWidth = QStringLiteral(u"Configuração").size();
    for (const Job& job : planned)
        settingsWidth = std::max(settingsWidth, job.settingsFile.size());
    printOut(QStringLiteral(u"\nExercício Entidade Mês  Arquivos  Registros  Erros  %1 %2\n")
                 .arg(QStringLiteral(u"Situação"), -10)
                 .arg(QStringLiteral(u"Configuração")));
    for (const Job& job : planned) {
        const bool ran = !job.leftOut && job.status != kNotRun;
        // Negative widths left-align in QString::arg and positive ones right-align. Rows that ran
        // get width 0 for the settings file, since nothing follows it.
        QString row = QStringLiteral("%1 %2 %3  %4  %5  %6  %7 %8")
                          .arg(job.year, -9)
                          .arg(job.entity, 8)
                          .arg(job.month, 3)
                          .arg(ran ? QString::number(job.files) : QStringLiteral("-"), 8)
                          .arg(ran ? QString::number(job.records) : QStringLiteral("-"), 9)
                          .arg(ran ? QString::number(job.errors) : QStringLiteral("-"), 5)
                          .arg(job.leftOut ? QStringLiteral("PULADA") : statusText(job.status), -10)
                          .arg(job.settingsFile, job.leftOut ? -int(settingsWidth) : 0);
        if (job.leftOut)
            row += QStringLiteral("  ") + job.note;
        // Padding left at the end of a line is chopped.
        while (row.endsWith(u' '))
            row.chop(1);
        printOut(row + u'\n');
        // Left-out rows were already counted here; a job that never ran counts as Failure.
        worsen(worst, job.status == kNotRun ? int(Failure) : job.status);
    }
    return worst;
}

} // namespace sigfis::cli
