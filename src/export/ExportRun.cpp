#include "export/ExportRun.h"

#include "app/AppError.h"
#include "app/Interruption.h"
#include "app/db/Connection.h"
#include "data/ReferenceTables.h"
#include "export/ExportWriters.h"
#include "export/OutputFolderLock.h"
#include "export/RecordFile.h"
#include "export/WriterLanes.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/ReferenceCodes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace sigfis {
namespace {

UserMessage attention(UserMessage::Icon icon, const QString& text)
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = icon;
    m.text = text;
    return m;
}

} // namespace

QString sizeText(qint64 bytes)
{
    // Hundredths of a KiB, rounded half up, then written without trailing zeros.
    const qint64 hundredths = (bytes * 200 + 1024) / 2048;
    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        QString decimals = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char(',') + decimals;
    }
    return text + QStringLiteral(" Kb");
}

ExportRun::ExportRun(Connection& connection, ExportObserver& observer)
    : ExportRun(connection, observer, layouts())
{
}

ExportRun::ExportRun(Connection& connection, ExportObserver& observer, std::vector<Layout> layouts)
    : connection_(connection), observer_(observer), layouts_(std::move(layouts))
{
}

ExportRun::~ExportRun() = default;

std::vector<Layout> ExportRun::layouts()
{
    return allLayouts();
}

void ExportRun::saveLog() const
{
    if (settings_.errorLogFormat == LogFormat::Xml)
        log_.save(settings_.errorLogPath);
    else
        saveErrorLog(log_.entries(), settings_.errorLogPath, settings_.errorLogFormat);
}

bool ExportRun::letEventsThrough()
{
    observer_.processEvents();
    stopIfRequested();
    return Parar_;
}

void ExportRun::stopIfRequested() const
{
    if (interruption::requested())
        throw AppError(QStringLiteral(u"Geração interrompida a pedido."));
}

QString ExportRun::incompleteMonthNote() const
{
    if (writing_.isEmpty() && done_ == 0)
        return {};
    QString note = QStringLiteral("\r\r");
    if (!writing_.isEmpty())
        note += QStringLiteral(u"A geração parou no arquivo ") + writing_ +
                QStringLiteral(u", que ficou incompleto. ");
    return note + QStringLiteral(u"A pasta ") + QDir::toNativeSeparators(values_.PastaSaida) +
           QStringLiteral(u" contém um mês incompleto: gere os arquivos novamente.");
}

RunOutcome ExportRun::run(const ExportParameters& parameters, const RunSettings& settings)
{
    outcome_ = RunOutcome{};

    // The form's checks, in the form's order; nothing is written or reset when one fails.
    if (auto problem = checkParameters(parameters)) {
        outcome_.parameterProblem = problem;
        outcome_.finalMessage = problem->message;
        return outcome_;
    }
    try {
        values_.period = periodOf(parameters.monthItem, settings.Mexer);
    } catch (const AppError& error) {
        outcome_.refusal = attention(UserMessage::Icon::Information, error.message());
        outcome_.finalMessage = *outcome_.refusal;
        return outcome_;
    }
    if (auto missing = reference::missingPublishedTable(settings.refbasFolder)) {
        outcome_.refusal = missing;
        outcome_.finalMessage = *missing;
        return outcome_;
    }
    const auto writers = exportWriters();
    if (auto why = unusableLogPath(
            {settings.errorLogPath, settings.errorLogFormat, parameters.outputFolder, {}})) {
        outcome_.refusal = attention(UserMessage::Icon::Warning, *why);
        outcome_.finalMessage = *outcome_.refusal;
        return outcome_;
    }

    settings_ = settings;
    values_.parameters = parameters;
    values_.Mexer = settings.Mexer;
    values_.refbasFolder = settings.refbasFolder;
    values_.codeTables =
        std::make_shared<std::map<QString, std::shared_ptr<const ReferenceCodes>>>();
    values_.CodUnidade = parameters.managingUnit;
    values_.PastaSaida = parameters.outputFolder;
    if (!values_.PastaSaida.endsWith(QLatin1Char('/')) &&
        !values_.PastaSaida.endsWith(QDir::separator()))
        values_.PastaSaida += QDir::separator();

    // The court tables the writers of this run check against, read before any file is
    // touched: a damaged one refuses the run as a missing one does.
    try {
        for (const WriterEntry& entry : writers) {
            const Layout* layout = layoutOf(entry);
            if (!layout || layout->courtTables.empty() ||
                !parameters.isTicked(QString::fromLatin1(entry.file)) ||
                (layout->runs && !layout->runs(values_)))
                continue;
            for (QLatin1String table : layout->courtTables)
                ReferenceCodes::ofRun(values_, table);
        }
    } catch (const AppError& error) {
        outcome_.refusal = attention(UserMessage::Icon::Warning, error.message());
        outcome_.finalMessage = *outcome_.refusal;
        return outcome_;
    }

    sql_.clear();
    Parar_ = false;
    done_ = 0;
    writing_.clear();
    total_ = int(writers.size());
    // Until the run ends, SIGINT or SIGTERM interrupt it instead of ending the program.
    interruption::Work interruptible;
    // The folder is this run's until the run ends, whichever way: a second run into it is
    // refused here, before it writes anything, instead of mixing its files with this one's.
    // Taken once a signal only interrupts the run, so that a stop always lets it go. A check of
    // the month writes nothing into the folder: it neither takes it nor keeps a real run out.
    std::optional<OutputFolderLock> folderLock;
    if (!settings.checkOnly) {
        folderLock.emplace(parameters.outputFolder);
        if (auto why = folderLock->take()) {
            outcome_.refusal = attention(UserMessage::Icon::Warning, *why);
            outcome_.finalMessage = *outcome_.refusal;
            return outcome_;
        }
    }

    // Whatever way the run ends, its preloads end with it (a running one is interrupted).
    struct EndPreloads {
        ExportRun& run;
        ~EndPreloads()
        {
            run.preloads_.clear();
            run.preloadWork_.reset();
        }
    } endPreloads{*this};

    // When the run cannot leave its log (a full disk), the empty one it wrote first would say
    // nothing was wrong: it is removed, unless a log was there before the run.
    const bool logExisted = QFileInfo::exists(settings_.errorLogPath);
    try {
        log_.clear();
        saveLog();
        observer_.titleChanged(QString());
        observer_.overallProgress(0, total_);
        outcome_.result = RunOutcome::Result::Finished;
        writeFiles(writers);
        // The log is kept on disk as well as in memory (the old program wrote it when the log
        // was closed; nothing reads it back, so writing it now loses nothing).
        saveLog();
    } catch (const AppError& error) {
        // A database or file error (or a request to stop) ends the run here; finished files
        // stay as they are, the one being written holds its whole records.
        try {
            saveLog();
        } catch (const AppError&) {
            // The run's own error is the one to report.
            if (!logExisted)
                QFile::remove(settings_.errorLogPath);
        }
        outcome_.result = RunOutcome::Result::Failed;
        outcome_.HouveErro = !log_.isEmpty();
        outcome_.interrupted = interruption::requested();
        outcome_.finalMessage.title = QStringLiteral("Erro");
        outcome_.finalMessage.icon = UserMessage::Icon::Error;
        outcome_.finalMessage.text =
            (outcome_.interrupted ? QStringLiteral(u"Geração interrompida a pedido.")
                                  : error.message()) +
            incompleteMonthNote();
        return outcome_;
    }

    outcome_.HouveErro = !log_.isEmpty();
    outcome_.cancelled = Parar_;
    if (settings_.checkOnly) {
        // A check of the month: the same log as a real run, and no file to point to.
        outcome_.finalMessage =
            outcome_.HouveErro
                ? attention(UserMessage::Icon::Warning,
                            QStringLiteral(u"Conferência Concluída Com Erro, Clique em Visualizar "
                                           u"Erros para Conferir!\r\rNenhum arquivo foi gravado."))
                : attention(UserMessage::Icon::Information,
                            QStringLiteral(u"Conferência Concluída Sem Erros!\r\r"
                                           u"Nenhum arquivo foi gravado."));
    } else if (outcome_.HouveErro) {
        outcome_.finalMessage = attention(
            UserMessage::Icon::Warning,
            QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    } else {
        outcome_.finalMessage = attention(UserMessage::Icon::Information,
                                          QStringLiteral(u"Operação Concluida com Sucesso!\r\r"
                                                         u"Arquivos Gerados em: ") +
                                              parameters.outputFolder);
    }
    observer_.overallProgress(total_, total_);
    return outcome_;
}

bool ExportRun::ESCREVE_ESTATUS(const QString& CONDICAO, FileStatusRow& row, WriterTurn* turn)
{
    // A file already begun on its lane is the one a request to stop interrupts: it is shown as
    // begun, and its end tells how far it got.
    if (CONDICAO != QLatin1String("0") || !turn)
        stopIfRequested();
    if (Parar_ || !values_.parameters.isTicked(row.file))
        return false;

    if (CONDICAO == QLatin1String("0")) {
        row.state = FileState::Filling;
        observer_.fileStarted(row);
        letEventsThrough();
        // The file itself was created on its lane.
        if (turn)
            writing_ = row.file;
        return true;
    }

    writing_.clear();
    if (CONDICAO == QLatin1String("3")) {
        row.state = FileState::NoData;
    } else {
        row.state =
            CONDICAO == QLatin1String("2") ? FileState::GeneratedWithErrors : FileState::Generated;
        row.hasFinalValues = true;
        row.records = turn->file().recordCount();
        row.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        row.size = sizeText(turn->file().size());
        row.note = CONDICAO == QLatin1String("2") ? QStringLiteral("COM ERROS!") : QString();
        ++outcome_.filesGenerated;
    }
    ++done_;
    observer_.fileFinished(row);
    observer_.overallProgress(done_, total_);
    if (letEventsThrough()) {
        observer_.message(
            attention(UserMessage::Icon::Information, QStringLiteral(u"Operação Cancelada!!")));
        return false;
    }
    return true;
}

const Layout* ExportRun::layoutOf(const WriterEntry& entry) const
{
    for (const Layout& layout : layouts_) {
        if (qstrcmp(layout.writer, entry.writer) == 0)
            return &layout;
    }
    return nullptr;
}

void ExportRun::startPreloadsDuring(const WriterEntry& entry)
{
    for (const Layout& layout : layouts_) {
        if (layout.preloadDuring && qstrcmp(layout.preloadDuring, entry.writer) == 0)
            startPreload(layout);
    }
}

void ExportRun::startPreload(const Layout& layout)
{
    if (!layout.preload || Parar_ || preloads_.count(&layout))
        return;
    // Only for a writer that will run: its file ticked, and the writer not skipped.
    const WriterEntry* entry = writerNamed(layout.writer);
    if (!entry || !values_.parameters.isTicked(QString::fromLatin1(entry->file)) ||
        (layout.runs && !layout.runs(values_)))
        return;
    // On a second attachment, so that it overlaps the run's statements on another core; where
    // none can be opened, a preload runs on the run's connection when its writer waits for it.
    if (!preloadWork_)
        preloadWork_ = std::make_unique<Worker>(connection_, Worker::Fallback::RunInWait);
    preloads_.emplace(
        &layout, preloadWork_->post([load = layout.preload, run = values_](Worker::Context& c) {
            return load(c.connection(), run);
        }));
}

void ExportRun::writeFiles(std::span<const WriterEntry> writers)
{
    // The writers that write a file in this run; the others only show their title.
    const auto writes = [this](const WriterEntry& entry, const Layout* layout) {
        return layout && (!layout->runs || layout->runs(values_)) &&
               values_.parameters.isTicked(QString::fromLatin1(entry.file));
    };
    WriterLanes lanes(connection_, settings_.lanes);
    std::map<size_t, std::shared_ptr<WriterTurn>> turns; // by the writer's place, until reported
    // Whatever way this ends, no lane writes any more and the files never reported are gone.
    struct Cleanup {
        WriterLanes& lanes;
        std::map<size_t, std::shared_ptr<WriterTurn>>& turns;
        ~Cleanup()
        {
            lanes.stop();
            for (auto& [place, turn] : turns)
                turn->discard();
        }
    } cleanup{lanes, turns};

    // Writers go to the lanes in their order, as far ahead as a lane is free.
    size_t dispatched = 0;
    const auto dispatch = [&] {
        while (dispatched < writers.size() && !Parar_ && !interruption::requested()) {
            const WriterEntry& entry = writers[dispatched];
            const Layout* layout = layoutOf(entry);
            if (writes(entry, layout)) {
                if (!lanes.hasFreeLane())
                    return;
                startPreloadsDuring(entry);
                // A preload not started earlier in the run starts now, with the writer.
                startPreload(*layout);
                WriterTurn::PreloadWait preloaded;
                if (const auto it = preloads_.find(layout); it != preloads_.end()) {
                    preloaded = [preload = it->second] { return preload.get(); };
                }
                auto turn = std::make_shared<WriterTurn>(entry, *layout, values_,
                                                         settings_.checkOnly, preloaded);
                if (!lanes.start(turn))
                    return;
                turns.emplace(dispatched, std::move(turn));
            } else {
                startPreloadsDuring(entry);
            }
            ++dispatched;
        }
    };

    // The files are reported one after another, in the writers' order.
    for (size_t place = 0; place < writers.size(); ++place) {
        const WriterEntry& entry = writers[place];
        const Layout* layout = layoutOf(entry);
        // Every file before this one is reported, so a lane is free for it (a finished turn
        // frees its lane).
        dispatch();
        if (layout && layout->runs && !layout->runs(values_))
            continue;

        FileStatusRow row;
        row.file = QString::fromLatin1(entry.file);
        row.title = QString::fromUtf8(entry.title);
        observer_.titleChanged(row.title);
        if (!layout)
            throw AppError(QStringLiteral(u"Layout não encontrado para ") + row.file);

        const auto found = turns.find(place);
        std::shared_ptr<WriterTurn> turn = found == turns.end() ? nullptr : found->second;
        if (!ESCREVE_ESTATUS(QStringLiteral("0"), row, turn.get()))
            continue;
        if (!turn) // not reached: the first lane, on the run's own attachment, is always there
            throw AppError(QStringLiteral(u"Nenhuma conexão livre para gerar ") + row.file);

        // What the writer shows, as it comes; the lanes take the next files meanwhile.
        for (;;) {
            WriterTurn::News news = lanes.take(*turn, std::chrono::milliseconds(50));
            for (const QString& logged : std::as_const(news.sql)) {
                sql_ += logged;
                observer_.sqlLogged(logged);
            }
            for (const ErrorEntry& e : std::as_const(news.errors)) {
                if (log_.ESCREVE_ERRO(e.SEQ, e.TIPO, e.ID, e.ERRO, e.SOLUCAO))
                    observer_.errorLogged(log_.entries().back());
            }
            if (news.rows >= 0)
                observer_.fileProgress(news.rows);
            if (news.finished)
                break;
            dispatch();
        }
        turns.erase(place);
        if (const std::exception_ptr error = turn->error()) {
            // The file stopped half-way keeps its whole records under its name.
            lanes.stop();
            try {
                turn->file().publish();
            } catch (const AppError&) {
                // The writer's own error is the one to report.
            }
            std::rethrow_exception(error);
        }
        turn->commit();
        ESCREVE_ESTATUS(turn->status(), row, turn.get());
        preloads_.erase(layout);
    }
}

} // namespace sigfis
