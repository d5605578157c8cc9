/*
 * Holds the runtime side of a layout: column references that find their index once per cursor, the
 * row context's typed reads through them, the field builders layouts are written with, and the
 * writer's per-file state. WriterState makes the layout's state in its constructor. It tears that
 * state down, and the lookup connection after it, in endWork, which the destructor calls again. A
 * second call finds both already released and does nothing.
 */
#include "export/Layout.h"

#include "app/db/Connection.h"
#include "app/db/Statement.h"
#include "export/ErrorLog.h"
#include "export/ExportWriters.h"

namespace sigfis {

int ColumnRef::index(const Cursor& cursor)
{
    // The index is cached against the cursor's address, so a new query's cursor resolves the name
    // again and later rows of the same cursor skip the lookup.
    if (resolvedFor_ != &cursor) {
        index_ = cursor.column(name_);
        resolvedFor_ = &cursor;
    }
    return index_;
}

QString RowContext::text(ColumnRef& column) const
{
    return cursor_.text(column.index(cursor_));
}

Decimal RowContext::decimal(ColumnRef& column) const
{
    return cursor_.decimal(column.index(cursor_));
}

QDate RowContext::date(ColumnRef& column) const
{
    return cursor_.date(column.index(cursor_));
}

bool RowContext::isNull(ColumnRef& column) const
{
    return cursor_.isNull(column.index(cursor_));
}

WriterState::WriterState(const Layout& layout, const WriterEntry& entry, ErrorLog& log,
                         Connection& connection)
    : entry_(entry), log_(log), connection_(connection)
{
    if (layout.newState) {
        layoutState_ = layout.newState();
        // The dynamic type is recorded so that state<S>() accepts only the exact type that
        // newState made, not a base of it.
        layoutStateType_ = &typeid(*layoutState_);
    }
}

WriterState::~WriterState()
{
    endWork();
}

Connection& WriterState::lookupConnection()
{
    // Only one attempt is made to open the second attachment. After a failure the flag stops any
    // retry, and every later call returns the writer's own connection.
    if (!lookup_ && !noLookupAttachment_) {
        try {
            lookup_ = std::make_unique<Connection>(connection_.attachAnother());
        } catch (const std::exception&) {
            // A server that refuses another attachment: the lookups wait for the fetches.
            noLookupAttachment_ = true;
        }
    }
    return lookup_ ? *lookup_ : connection_;
}

void WriterState::endWork()
{
    // The layout's state may hold statements of the lookup connection: it goes first.
    layoutState_.reset();
    if (lookup_) {
        try {
            lookup_->close();
        } catch (const std::exception&) {
            // Detaching an attachment that only read: nothing is lost if it fails.
        }
        lookup_.reset();
    }
}

LayoutField f(int width, FieldKind kind, Column source, const char* label)
{
    ValueFunction read;
    // The read function is chosen once here, by kind, instead of on every row. Each lambda keeps
    // its own copy of the shared pointer, so it resolves the same ColumnRef (and the same cached
    // index) as the field's source.
    switch (kind) {
    case FieldKind::Amount:
        read = [source](const RowContext& row) -> FieldValue { return row.decimal(*source); };
        break;
    case FieldKind::Date:
        read = [source](const RowContext& row) -> FieldValue { return row.date(*source); };
        break;
    default:
        read = [source](const RowContext& row) -> FieldValue { return row.text(*source); };
        break;
    }
    // The source is kept alongside the function so that the frame and the listing can see which
    // column the field reads.
    return LayoutField{width, kind, std::move(read), label, std::move(source), std::nullopt};
}

LayoutField f(int width, FieldKind kind, ValueFunction value, const char* label)
{
    return LayoutField{width, kind, std::move(value), label, nullptr, std::nullopt};
}

LayoutField constant(int width, FieldKind kind, const QString& literal, const char* label)
{
    // The literal is stored twice: as the value function's result, and as `literal` for code that
    // encodes it directly or lists it.
    return LayoutField{
        width, kind,    [literal](const RowContext&) -> FieldValue { return literal; },
        label, nullptr, literal};
}

LayoutField blank(int width, const char* label)
{
    // A blank has no value function and no source, so listings show it as "brancos".
    return LayoutField{width, FieldKind::Blank, {}, label, nullptr, std::nullopt};
}

void WriterState::fail(const QString& TIPO, const QString& ID, const QString& ERRO,
                       const QString& SOLUCAO)
{
    StatusArquivo = QStringLiteral("2");
    // onLogged is called only when ESCREVE_ERRO returns true, and it is given the log's last
    // entry.
    if (log_.ESCREVE_ERRO(sequenceOfTitle(entry_.title), TIPO, ID, ERRO, SOLUCAO) && onLogged)
        onLogged(log_.entries().back());
}

} // namespace sigfis
