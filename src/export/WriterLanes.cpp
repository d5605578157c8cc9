#include "export/WriterLanes.h"

#include "app/AppError.h"
#include "app/Interruption.h"
#include "app/db/Connection.h"
#include "export/ExportWriters.h"
#include "export/RecordEncoding.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace sigfis {
namespace {

// How often a writer reports its progress (rows); the bar need not move on every row.
constexpr qint64 kProgressStep = 2048;
// Rows written before the next ones are fetched on another thread: a file of a few rows is over
// before a thread would pay for its start.
constexpr qint64 kRowsBeforeReaderThread = 64;

// Thrown on a lane when its turn is abandoned; the run never reports it.
struct Abandoned {};

QString stagingPathOf(const QString& path)
{
    return path + kStagedFileSuffix;
}

} // namespace

WriterTurn::WriterTurn(const WriterEntry& entry, const Layout& layout, const RunValues& values,
                       bool checkOnly, PreloadWait preloaded)
    : entry_(entry), layout_(layout), values_(values), checkOnly_(checkOnly),
      preloaded_(std::move(preloaded))
{
    const QString path = values_.PastaSaida + QString::fromLatin1(entry_.file);
    file_ = checkOnly_ ? std::make_unique<RecordFile>(path, RecordFile::kDefaultChunkSize,
                                                      RecordFile::Mode::CountOnly)
                       : std::make_unique<RecordFile>(path, RecordFile::kDefaultChunkSize,
                                                      RecordFile::Mode::Write, stagingPathOf(path));
}

WriterTurn::~WriterTurn() = default;

WriterTurn::News WriterTurn::takeNews()
{
    News taken = std::move(news_);
    news_ = News{};
    news_.finished = taken.finished;
    return taken;
}

void WriterTurn::run(Connection& connection, const std::atomic<bool>& abandon, WriterLanes& lanes)
{
    try {
        write(connection, abandon, lanes);
    } catch (const Abandoned&) {
        error_ =
            std::make_exception_ptr(AppError(QStringLiteral(u"Geração interrompida a pedido.")));
    } catch (...) {
        error_ = std::current_exception();
    }
    // A file cut short keeps the whole records written so far (the run decides whether they
    // become the final file).
    try {
        file_->close();
    } catch (...) {
        if (!error_)
            error_ = std::current_exception();
    }
    std::lock_guard lock(lanes.mutex_);
    news_.finished = true;
    lanes.changed();
}

void WriterTurn::write(Connection& connection, const std::atomic<bool>& abandon, WriterLanes& lanes)
{
    const auto stopIfRequested = [&abandon] {
        if (abandon.load(std::memory_order_relaxed))
            throw Abandoned{};
        if (interruption::requested())
            throw AppError(QStringLiteral(u"Geração interrompida a pedido."));
    };
    const auto publish = [&lanes](auto&& change) {
        std::lock_guard lock(lanes.mutex_);
        change();
        lanes.changed();
    };

    stopIfRequested();
    file_->create(); // CRIA_ARQUIVO
    WriterState state(layout_, entry_, log_, connection);
    state.onLogged = [&](const ErrorEntry& e) { publish([&] { news_.errors.append(e); }); };
    if (preloaded_)
        state.setPreloaded(preloaded_);

    const Layout* layout = &layout_;
    const SqlText sql = layout->statement(values_, state);
    // ABRE_CONSULTA: the statement goes to the "SQL dos Arquivos" page first.
    const QString file = QString::fromLatin1(entry_.file);
    const QString logged = QStringLiteral(" \n--############ ") + file.toUpper() +
                           QStringLiteral(" (") + QString::fromUtf8(entry_.title) +
                           QStringLiteral(") ############\n \n") + sql.display() +
                           QLatin1Char('\n');
    publish([&] { news_.sql << logged; });

    Cursor cursor = connection.query(sql.text(), sql.params());
    if (!cursor.next()) {
        noData_ = true; // SEM_DADOS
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
            file_->append(record);
            if (layout->afterRow)
                layout->afterRow(context);
            if (++rows % kProgressStep == 0)
                publish([&] { news_.rows = rows; });
            // From here the engine fetches the next rows on another core while one is written.
            if (rows == kRowsBeforeReaderThread)
                cursor.readOnThread();
        } while (cursor.next());
        publish([&] { news_.rows = rows; });
    }
    // The file's time includes letting go of its extra work.
    state.endWork();
    status_ = state.StatusArquivo;
}

void WriterTurn::commit()
{
    if (noData_)
        file_->deleteAll(); // a month without rows leaves no file, not even a former one
    else
        file_->publish();
}

void WriterTurn::discard()
{
    file_->deleteStaged();
}

WriterLanes::WriterLanes(Connection& connection, int lanes) : first_(connection)
{
    for (int i = 0; i < std::max(lanes, 1); ++i) {
        auto lane = std::make_unique<Lane>();
        if (i == 0)
            lane->worker = Worker::onLent(first_);
        lanes_.push_back(std::move(lane));
    }
}

WriterLanes::~WriterLanes()
{
    stop();
}

void WriterLanes::stop()
{
    abandonAll();
    // The turns end at their next row; their statements are not cancelled (see abandonAll), so
    // each lane's worker is let go only once its turn has ended.
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (auto& lane : lanes_) {
        if (lane->written.isValid())
            lane->written.wait(); // a turn keeps its own error
        workers.push_back(std::move(lane->worker));
    }
    // The lanes' own attachments close with their workers.
    workers.clear();
}

bool WriterLanes::isFree(const Lane& lane) const
{
    // A lane whose turn has finished takes the next one even before it has let go of the last.
    return !lane.attachFailed && (!lane.turn || lane.turn->news_.finished);
}

bool WriterLanes::hasFreeLane()
{
    std::lock_guard lock(mutex_);
    for (auto& lane : lanes_) {
        if (isFree(*lane))
            return true;
    }
    return false;
}

bool WriterLanes::start(const std::shared_ptr<WriterTurn>& turn)
{
    std::unique_lock lock(mutex_);
    if (stopping_)
        return false;
    for (auto& lane : lanes_) {
        if (!isFree(*lane))
            continue;
        if (!lane->worker) {
            // Attached only when a second file is to be written at once: a run of one file
            // pays for no other attachment.
            lock.unlock();
            auto worker = std::make_unique<Worker>(first_);
            const bool attached = worker->waitReady();
            lock.lock();
            if (!attached) {
                // A server that refuses another attachment: the files go one after another.
                lane->attachFailed = true;
                continue;
            }
            lane->worker = std::move(worker);
        }
        lane->turn = turn;
        Lane* l = lane.get();
        lane->written = lane->worker->post([this, l, turn](Worker::Context& c) {
            turn->run(c.connection(), abandon_, *this);
            std::lock_guard lock(mutex_);
            if (l->turn == turn)
                l->turn.reset();
            changed_.notify_all();
        });
        return true;
    }
    return false;
}

WriterTurn::News WriterLanes::take(WriterTurn& turn, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    const auto hasNews = [&turn] {
        const WriterTurn::News& n = turn.news_;
        return n.finished || !n.sql.isEmpty() || n.rows >= 0 || !n.errors.isEmpty();
    };
    changed_.wait_for(lock, timeout, hasNews);
    return turn.takeNews();
}

void WriterLanes::abandonAll()
{
    // Seen at the turns' next row. Their statements are not cancelled: a cancel reaching an
    // attachment between two statements would end the next one, on the run's own connection.
    abandon_ = true;
}

void WriterLanes::changed()
{
    changed_.notify_all();
}

} // namespace sigfis
