#pragma once

#include "app/UserMessage.h"
#include "app/db/Worker.h"
#include "export/ErrorLog.h"
#include "export/ErrorLogFormats.h"
#include "export/ExportParameters.h"
#include "export/Layout.h"

#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sigfis {

class Connection;
class ReferenceCodes;
struct WriterEntry;

// The values every writer reads during a run.
struct RunValues {
    ExportParameters parameters;
    Period period;
    QString Mexer;        // fiscal year of the installation record
    QString PastaSaida;   // output folder, ends with a separator
    QString CodUnidade;   // managing unit
    QString refbasFolder; // where the court's reference tables are
    // The court's code tables read for the writers' checks, each once per run (by
    // ReferenceCodes::ofRun, on the run's thread).
    std::shared_ptr<std::map<QString, std::shared_ptr<const ReferenceCodes>>> codeTables;

    // The entity code, checked to be a whole number before the run starts.
    const QString& entity() const { return parameters.entity; }
    // Characters 8 to 11 and 5 to 6 of SDtFim.
    QString year() const { return period.SDtFim.mid(7, 4); }
    QString month() const { return period.SDtFim.mid(4, 2); }
};

// The state icons of the status list; the legend also shows "Não Gerado", which no row gets.
enum class FileState {
    Filling = 0,
    Generated = 1,
    GeneratedWithErrors = 2,
    NoData = 3,
    NotGenerated = 4
};

// One row of the status list.
struct FileStatusRow {
    QString file;
    QString title;
    FileState state = FileState::Filling;
    bool hasFinalValues = false; // records, date, size and note filled in
    qint64 records = 0;
    QString date; // dd/mm/yyyy
    QString size; // "1,5 Kb"
    QString note; // "COM ERROS!" or empty
};

// What the run tells whoever shows it (the export form, the command line, a test).
class ExportObserver {
public:
    virtual ~ExportObserver() = default;
    virtual void titleChanged(const QString& /*title*/) {}
    virtual void fileStarted(const FileStatusRow& /*row*/) {}
    virtual void fileFinished(const FileStatusRow& /*row*/) {}
    virtual void fileProgress(qint64 /*rowsWritten*/) {}
    virtual void overallProgress(int /*done*/, int /*total*/) {}
    virtual void errorLogged(const ErrorEntry& /*entry*/) {}
    virtual void sqlLogged(const QString& /*lines*/) {}
    // The points where the window lets pending events through: a click on "Cancelar" takes
    // effect only here.
    virtual void processEvents() {}
    virtual void message(const UserMessage& /*message*/) {}
};

// Where the run finds what it needs besides the form's parameters.
struct RunSettings {
    QString Mexer;        // from the installation record
    QString refbasFolder; // folder of kind "RD"
    QString errorLogPath; // LOG_ERROS.XML
    LogFormat errorLogFormat = LogFormat::Xml;
    // Every writer runs and checks its rows, the error log is written, but no file is.
    bool checkOnly = false;
    // Files written at once, each on an attachment of its own: the second core works on the
    // next file while one file's rows are fetched. 1 writes them one after another.
    int lanes = 2;
};

struct RunOutcome {
    enum class Result { Refused, Finished, Failed };
    Result result = Result::Refused;
    std::optional<ParameterProblem> parameterProblem; // a form check failed
    std::optional<UserMessage> refusal;               // a reference table is missing
    UserMessage finalMessage;                         // success, errors logged, or the failure
    bool HouveErro = false;
    bool cancelled = false;
    bool interrupted = false; // ended by a request to stop (SIGINT, SIGTERM)
    int filesGenerated = 0;
};

// The monthly run: the checks, the reset of the error log, the writers in their order, the
// final message. One engine for the export form and the command line.
class ExportRun {
public:
    ExportRun(Connection& connection, ExportObserver& observer);
    // With other layouts than the program's (a test's).
    ExportRun(Connection& connection, ExportObserver& observer, std::vector<Layout> layouts);
    ~ExportRun();

    RunOutcome run(const ExportParameters& parameters, const RunSettings& settings);

    // "Cancelar": takes effect at the next point where the run lets events through.
    void cancel() { Parar_ = true; }
    bool isCancelled() const { return Parar_; }

    const ErrorLog& log() const { return log_; }
    const QString& sqlText() const { return sql_; }
    const RunValues& values() const { return values_; }

    // The layouts of the writers, one per GERA_ name.
    static std::vector<Layout> layouts();

private:
    // Writes the ticked files on the lanes and reports them in the writers' order.
    void writeFiles(std::span<const WriterEntry> writers);
    void saveLog() const;
    bool ESCREVE_ESTATUS(const QString& CONDICAO, FileStatusRow& row, class WriterTurn* turn);
    bool letEventsThrough();
    // Throws when the program was asked to stop (a signal): the run ends where it is.
    void stopIfRequested() const;
    // For a run that ends half-way: which file stopped and that the folder holds part of a
    // month.
    QString incompleteMonthNote() const;
    const Layout* layoutOf(const WriterEntry& entry) const;
    // Starts the preloads of the writers that ask for theirs when the run reaches `entry`.
    void startPreloadsDuring(const WriterEntry& entry);
    // Starts the preload of `layout` if it has one, it is wanted in this run and it has not
    // started yet.
    void startPreload(const Layout& layout);

    Connection& connection_;
    ExportObserver& observer_;
    std::vector<Layout> layouts_;
    ErrorLog log_;
    RunValues values_;
    RunSettings settings_;
    QString sql_;
    std::atomic<bool> Parar_{false};
    int done_ = 0;
    QString writing_; // the file being written, until its status is written
    int total_ = 0;
    // The preloads of the run, on a second attachment of their own, and what each has loaded.
    std::unique_ptr<Worker> preloadWork_;
    std::map<const Layout*, Worker::Ticket<std::shared_ptr<const Preloaded>>> preloads_;
    RunOutcome outcome_;
};

// "1,5 Kb": the size in KiB, two decimals at most, comma as decimal separator.
QString sizeText(qint64 bytes);

} // namespace sigfis
