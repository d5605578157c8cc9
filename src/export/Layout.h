#pragma once

#include "export/RecordEncoding.h"
#include "export/SqlText.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace sigfis {

class Connection;
class Cursor;
class ErrorLog;
struct Layout;
struct RunValues;
struct WriterEntry;

// Base of what a layout keeps while one file is written (the row's values worked out once, a
// code table, a lookup's statements). The writer frame makes one when the file begins and drops
// it when the file ends; the layout reaches it through RowContext::state<S>() or
// WriterState::state<S>().
struct LayoutState {
    virtual ~LayoutState() = default;
};

// Base of what a layout's preload returns; the writer reaches it through
// WriterState::preloaded<T>().
struct Preloaded {
    virtual ~Preloaded() = default;
};

// What a layout's functions see of the row being written: the current row of its query, the
// run's values, and the writer's own state (status, error log).
class RowContext {
public:
    RowContext(Cursor& cursor, const RunValues& run, class WriterState& writer)
        : cursor_(cursor), run_(run), writer_(writer)
    {
    }

    const Cursor& cursor() const { return cursor_; }
    const RunValues& run() const { return run_; }
    WriterState& writer() const { return writer_; }
    // The layout's state for the file being written (see Layout::keepsState).
    template <class S> S& state() const;

    // Column values of the current row. Names are resolved once per query, not per row.
    QString text(class ColumnRef& column) const;
    Decimal decimal(ColumnRef& column) const;
    QDate date(ColumnRef& column) const;
    bool isNull(ColumnRef& column) const;

private:
    Cursor& cursor_;
    const RunValues& run_;
    WriterState& writer_;
};

// A column of the writer's query by name; the index is looked up the first time it is read
// from a given cursor.
class ColumnRef {
public:
    explicit ColumnRef(QString name) : name_(std::move(name)) {}
    int index(const Cursor& cursor);
    const QString& name() const { return name_; }

private:
    QString name_;
    const Cursor* resolvedFor_ = nullptr;
    int index_ = -1;
};
using Column = std::shared_ptr<ColumnRef>;
inline Column column(const char* name)
{
    return std::make_shared<ColumnRef>(QString::fromLatin1(name));
}

using ValueFunction = std::function<FieldValue(const RowContext&)>;

// One field of a record: width, kind and where its value comes from.
struct LayoutField {
    int width = 0;
    FieldKind kind = FieldKind::Blank;
    ValueFunction value; // empty for Blank
    const char* label = "";
    // Set when the value is a column read as the kind needs it, or a literal: the writer frame
    // then reads or encodes it directly instead of calling `value` for every row.
    Column source;
    std::optional<QString> literal;
};

// Field builders, so a layout reads like its table: f(4, Num, col("UNIDADE"), "Budget unit").
// A column is read as the kind needs it: an amount as a decimal, a date as a date, else text.
LayoutField f(int width, FieldKind kind, Column source, const char* label = "");
LayoutField f(int width, FieldKind kind, ValueFunction value, const char* label = "");
LayoutField constant(int width, FieldKind kind, const QString& literal, const char* label = "");
LayoutField blank(int width, const char* label = "");

// What the writer frame keeps for the file being written.
class WriterState {
public:
    // Makes the layout's per-file state, when it keeps one.
    WriterState(const Layout& layout, const WriterEntry& entry, ErrorLog& log,
                Connection& connection);
    ~WriterState();
    WriterState(const WriterState&) = delete;
    WriterState& operator=(const WriterState&) = delete;

    const WriterEntry& entry() const { return entry_; }
    Connection& connection() const { return connection_; }
    ErrorLog& log() const { return log_; }
    // What the layout's preload returned, once it has finished; throws the preload's error.
    // Null when the layout has none.
    template <class T> std::shared_ptr<const T> preloaded() const
    {
        const std::shared_ptr<const Preloaded> result = preloaded_ ? preloaded_() : nullptr;
        auto typed = std::dynamic_pointer_cast<const T>(result);
        if (result && !typed)
            throw std::logic_error("a preload read as another type");
        return typed;
    }
    using PreloadWait = std::function<std::shared_ptr<const Preloaded>()>;
    void setPreloaded(PreloadWait wait) { preloaded_ = std::move(wait); }
    // The layout's state for this file, as the type the layout made it.
    template <class S> S& state() const
    {
        if (!layoutState_ || *layoutStateType_ != typeid(S))
            throw std::logic_error("a layout's state read as another type");
        return static_cast<S&>(*layoutState_);
    }
    // A second attachment for the statements the writer runs between its rows, while its own
    // connection fetches the rows on another thread (there they would wait for each fetch).
    // Opened on first use; the writer's own connection when no second one can be opened.
    Connection& lookupConnection();
    // Ends the writer's extra work now (the rows are all written): the layout's state is
    // released (it may hold statements of the lookup connection), then the lookup connection
    // closed.
    void endWork();

    QString StatusArquivo = QStringLiteral("1");
    std::function<void(const struct ErrorEntry&)> onLogged;

    // Logs an entry with the writer's SEQ and sets the file's status to "2" (what every check of
    // the layouts does on failure).
    void fail(const QString& TIPO, const QString& ID, const QString& ERRO, const QString& SOLUCAO);

private:
    const WriterEntry& entry_;
    ErrorLog& log_;
    Connection& connection_;
    PreloadWait preloaded_;
    std::unique_ptr<LayoutState> layoutState_;
    const std::type_info* layoutStateType_ = nullptr;
    std::unique_ptr<Connection> lookup_;
    bool noLookupAttachment_ = false;
};

// The description of one SIGFIS file. The writer frame runs it: statement, then for each row
// `beforeRow`, the fields in order, `afterRow` (checks), and nothing else.
struct Layout {
    // The file's identity, the one place that names it: the run, the status list, the error
    // log's SEQ (the title's leading number), the file choice list and the listings read it
    // from here (ExportWriters). Places are counted from 1: the writer's turn in the run, and
    // the file's item in the choice list, which also keeps the vetoed files' items.
    const char* writer = ""; // GERA_...
    const char* file = "";   // exact mixed-case file name
    const char* title = "";  // status-list title (UTF-8), "15. CONTA CONTÁBIL"
    int runPosition = 0;
    int choicePosition = 0;
    int recordLength = 0; // the sum of the widths, stated so a self-check can hold it
    std::function<SqlText(const RunValues&, WriterState&)> statement;
    std::vector<LayoutField> fields;
    // Work that needs only the run's values (a lookup loaded from whole tables), done on a
    // second attachment ahead of the writer's turn: started when the run reaches the writer
    // named `preloadDuring` (one whose long statement leaves a core idle), else when this
    // writer's statement opens. The writer gets its result from WriterState::preloaded<T>().
    std::function<std::shared_ptr<const Preloaded>(Connection&, const RunValues&)> preload;
    const char* preloadDuring = nullptr;
    // Runs once the query has returned rows (load reference tables or lookups).
    std::function<void(const RunValues&, WriterState&)> prepare;
    std::function<void(const RowContext&)> beforeRow;
    std::function<void(const RowContext&)> afterRow;
    // A writer that does nothing at all in some runs (returns false to skip it entirely).
    std::function<bool(const RunValues&)> runs;
    // The court's code tables the checks read (through ReferenceCodes::ofRun): the run reads
    // them before the first file is touched, so a damaged one refuses the run.
    std::vector<QLatin1String> courtTables;

    // The layout keeps an S (a LayoutState) for each file: made before the statement is built,
    // dropped when the file ends.
    template <class S> void keepsState()
    {
        static_assert(std::is_base_of_v<LayoutState, S>);
        newState = [] { return std::make_unique<S>(); };
    }
    std::function<std::unique_ptr<LayoutState>()> newState;
};

template <class S> S& RowContext::state() const
{
    return writer_.state<S>();
}

using LayoutFactory = std::function<Layout()>;

} // namespace sigfis
