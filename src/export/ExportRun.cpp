#include "export/ExportRun.h"

#include "app/AppError.h"
#include "app/Interruption.h"
#include "app/db/Connection.h"
#include "data/ReferenceTables.h"
#include "export/BackgroundWork.h"
#include "export/ExportWriters.h"
#include "export/RecordFile.h"
#include "export/layouts/Layouts.h"
#include "export/layouts/ReferenceCodes.h"

#include <QDate>
#include <QDir>

namespace sigfis {
namespace {

// How often the per-file progress is reported (rows); the bar need not move on every row.
constexpr qint64 kProgressStep = 2048;
// Rows written before the next ones are fetched on another thread: a file of a few rows is over
// before a thread would pay for its start.
constexpr qint64 kRowsBeforeReaderThread = 64;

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
    {
        QStringList fileNames;
        for (const WriterEntry& entry : writers)
            fileNames << QString::fromLatin1(entry.file);
        if (auto why =
                ErrorLog::unusablePath(settings.errorLogPath, parameters.outputFolder, fileNames)) {
            outcome_.refusal = attention(UserMessage::Icon::Warning, *why);
            outcome_.finalMessage = *outcome_.refusal;
            return outcome_;
        }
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
    // Whatever way the run ends, its preloads end with it (a running one is interrupted).
    struct EndPreloads {
        ExportRun& run;
        ~EndPreloads()
        {
            run.preloads_.clear();
            run.preloadWork_.reset();
        }
    } endPreloads{*this};

    try {
        log_.clear();
        saveLog();
        observer_.titleChanged(QString());
        observer_.overallProgress(0, total_);
        outcome_.result = RunOutcome::Result::Finished;
        for (const WriterEntry& entry : writers) {
            startPreloadsDuring(entry);
            runWriter(entry, layoutOf(entry));
        }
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

bool ExportRun::ESCREVE_ESTATUS(const QString& CONDICAO, FileStatusRow& row, RecordFile* file,
                                WriterState* state)
{
    stopIfRequested();
    if (Parar_ || !values_.parameters.isTicked(row.file))
        return false;

    if (CONDICAO == QLatin1String("0")) {
        row.state = FileState::Filling;
        observer_.fileStarted(row);
        letEventsThrough();
        if (file) {
            writing_ = row.file;
            file->create(); // CRIA_ARQUIVO
            state->StatusArquivo = QStringLiteral("1");
            state->FiltroDestino.clear();
        }
        return true;
    }

    writing_.clear();
    if (CONDICAO == QLatin1String("3")) {
        row.state = FileState::NoData;
    } else {
        row.state =
            CONDICAO == QLatin1String("2") ? FileState::GeneratedWithErrors : FileState::Generated;
        row.hasFinalValues = true;
        row.records = file->recordCount();
        row.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        row.size = sizeText(file->size());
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
    if (!preloadWork_)
        preloadWork_ = std::make_unique<BackgroundWork>(connection_);
    Preload preload;
    preload.result = std::make_shared<std::shared_ptr<void>>();
    preload.ticket = preloadWork_->post([load = layout.preload, run = values_,
                                         result = preload.result](BackgroundWork::Context& c) {
        *result = load(c.connection(), run);
    });
    preloads_.emplace(&layout, std::move(preload));
}

void ExportRun::runWriter(const WriterEntry& entry, const Layout* layout)
{
    if (layout && layout->runs && !layout->runs(values_))
        return;

    FileStatusRow row;
    row.file = QString::fromLatin1(entry.file);
    row.title = QString::fromUtf8(entry.title);
    observer_.titleChanged(row.title);

    if (!layout)
        throw AppError(QStringLiteral(u"Layout não encontrado para ") + row.file);

    RecordFile file(values_.PastaSaida + row.file, RecordFile::kDefaultChunkSize,
                    settings_.checkOnly ? RecordFile::Mode::CountOnly : RecordFile::Mode::Write);
    WriterState state(entry, log_, connection_);
    state.onLogged = [this](const ErrorEntry& e) { observer_.errorLogged(e); };
    if (!ESCREVE_ESTATUS(QStringLiteral("0"), row, &file, &state))
        return;

    // A preload not started earlier in the run starts now, while the writer's statement runs.
    startPreload(*layout);
    if (preloads_.count(layout)) {
        state.setPreloaded([this, layout] {
            const Preload& preload = preloads_.at(layout);
            preloadWork_->wait(preload.ticket);
            return *preload.result;
        });
    }
    const SqlText sql = layout->statement(values_, state);
    // ABRE_CONSULTA: the statement goes to the "SQL dos Arquivos" page first.
    const QString logged =
        QStringLiteral(" \n--############ ") + row.file.toUpper() + QStringLiteral(" (") +
        row.title + QStringLiteral(") ############\n \n") + sql.display() + QLatin1Char('\n');
    sql_ += logged;
    observer_.sqlLogged(logged);

    Cursor cursor = connection_.query(sql.text(), sql.params());
    if (!cursor.next()) {
        file.closeAndDeleteIfEmpty(); // SEM_DADOS
        state.StatusArquivo = QStringLiteral("3");
    } else {
        if (layout->prepare)
            layout->prepare(values_, state);
        // How each field is written, settled on the first row: fixed texts (blanks, literals)
        // encoded once and joined, columns read straight from the cursor, the rest through
        // their functions.
        struct Step {
            enum class How { Fixed, ColumnText, ColumnAmount, ColumnDate, Function } how;
            const LayoutField* field = nullptr;
            int column = -1;
            QString fixed;
        };
        std::vector<Step> steps;
        auto plan = [&]() {
            for (const LayoutField& field : layout->fields) {
                const bool fixed =
                    (field.kind == FieldKind::Blank && !field.value) || field.literal;
                if (fixed) {
                    const FieldValue value =
                        field.literal ? FieldValue(*field.literal) : FieldValue{};
                    if (steps.empty() || steps.back().how != Step::How::Fixed)
                        steps.push_back(Step{Step::How::Fixed, nullptr, -1, {}});
                    appendField(steps.back().fixed, field.kind, field.width, value);
                    continue;
                }
                Step step{Step::How::Function, &field, -1, {}};
                if (field.source) {
                    step.how = field.kind == FieldKind::Amount ? Step::How::ColumnAmount
                               : field.kind == FieldKind::Date ? Step::How::ColumnDate
                                                               : Step::How::ColumnText;
                }
                steps.push_back(std::move(step));
            }
        };
        QString record;
        record.reserve(layout->recordLength + 16);
        QString scratch;
        qint64 rows = 0;
        do {
            const RowContext context(cursor, values_, state);
            if (layout->beforeRow)
                layout->beforeRow(context);
            if (rows == 0)
                plan();
            record.resize(0);
            for (Step& step : steps) {
                // A column is resolved when first read, as a function reading it would be.
                if (step.column < 0 && step.field && step.field->source &&
                    step.how != Step::How::Function)
                    step.column = step.field->source->index(cursor);
                switch (step.how) {
                case Step::How::Fixed:
                    record.append(step.fixed);
                    break;
                case Step::How::ColumnText:
                    appendTextField(record, step.field->kind, step.field->width,
                                    cursor.textInto(step.column, scratch));
                    break;
                case Step::How::ColumnAmount:
                    appendAmountField(record, step.field->width, cursor.decimal(step.column));
                    break;
                case Step::How::ColumnDate:
                    appendDateField(record, step.field->width, cursor.date(step.column));
                    break;
                case Step::How::Function:
                    appendField(record, step.field->kind, step.field->width,
                                step.field->value ? step.field->value(context) : FieldValue{});
                    break;
                }
            }
            stopIfRequested();
            file.append(record);
            if (layout->afterRow)
                layout->afterRow(context);
            if (++rows % kProgressStep == 0)
                observer_.fileProgress(rows);
            // From here the engine fetches the next rows on another core while one is written.
            if (rows == kRowsBeforeReaderThread)
                cursor.readOnThread();
        } while (cursor.next());
        observer_.fileProgress(rows);
        file.close();
    }
    // The file's time includes letting go of its extra work.
    state.endWork();
    ESCREVE_ESTATUS(state.StatusArquivo, row, &file, &state);
    preloads_.erase(layout);
}

} // namespace sigfis
