/*
 * Binds parameter values into Firebird messages and runs prepared statements. describe reads one
 * field's metadata into a FieldInfo. StatementData::prepareInput builds an input message layout
 * from the types of the bound values, not from the parameters, and reuses it while it still fits.
 * execute and open both call prepareInput first, then hand that message to the engine: execute for
 * statements whose output rows are discarded, open for a result set or a single output row. The
 * overloads without a transaction start one of their own; execute commits it at once, and open
 * hands it over to the cursor.
 */
#include "app/db/Statement.h"

#include "app/db/DbInternal.h"
#include "app/text/Cp1252.h"

#include <ibase.h>

#include <cstring>
#include <utility>

using namespace Firebird;

namespace sigfis {
namespace detail {
namespace {

// The low bit of a type code is the nullable flag; clearing it turns SQL_VARYING + 1 into
// SQL_VARYING.
unsigned baseType(unsigned type)
{
    return type & ~1u;
}

bool isTextType(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

} // namespace

// All attributes are read through the same status and checked once, at the end. charLength is set
// only for CHAR in a multi-byte character set: a CHAR(10) in a four-byte set reports a length of
// 40 bytes, giving 10.
FieldInfo describe(fb::Status& status, IMessageMetadata* meta, unsigned i)
{
    FieldInfo f;
    f.type = baseType(meta->getType(&status, i));
    f.subType = meta->getSubType(&status, i);
    f.scale = meta->getScale(&status, i);
    f.length = meta->getLength(&status, i);
    f.charset = meta->getCharSet(&status, i) & 0xFF; // the high byte is the collation
    f.offset = meta->getOffset(&status, i);
    f.nullOffset = meta->getNullOffset(&status, i);
    f.page = charsets::codePageOf(f.charset);
    const int perChar = charsets::maxBytesPerChar(f.charset);
    if (f.type == SQL_TEXT && perChar > 1)
        f.charLength = int(f.length) / perChar;
    status.check();
    return f;
}

StatementData::~StatementData()
{
    if (boundMeta)
        boundMeta->release();
    if (outMeta)
        outMeta->release();
    // free ends the statement on the server; when it fails, release is called instead, so the
    // interface is still dropped.
    if (statement) {
        statement->free(&att->status);
        if (att->status.failed())
            statement->release();
    }
}

void StatementData::prepareInput()
{
    const size_t n = params.size();
    // Without parameters, execute and open pass no input metadata or buffer.
    if (n == 0)
        return;
    // What each value needs: a text is sent as VARCHAR in the parameter's own character set
    // (or as NONE when the parameter is not text: the server converts "123" to a number).
    std::vector<FieldInfo> want(n);
    std::vector<QByteArray> texts(n);
    for (size_t i = 0; i < n; ++i) {
        const FieldInfo& p = params[i];
        FieldInfo& w = want[i];
        const SqlParam::Value& v = values[i].value();
        if (const auto* s = std::get_if<QString>(&v)) {
            const bool textual = isTextType(p.type) || (p.type == SQL_BLOB && p.subType == 1);
            w.type = SQL_VARYING;
            w.charset = textual ? p.charset : charsets::kNone;
            w.page = charsets::codePageOf(w.charset);
            texts[i] = charsets::encode(*s, w.page);
            // At least one byte, so an empty text still gets a VARCHAR(1); for a CHAR or VARCHAR
            // parameter at least the column's length, so later, shorter values fit the same
            // layout.
            unsigned len = unsigned(qMax<qsizetype>(texts[i].size(), 1));
            if (isTextType(p.type))
                len = qMax(len, p.length);
            w.length = len;
        } else if (std::holds_alternative<qint64>(v)) {
            w.type = SQL_INT64;
            w.length = 8;
        } else if (const auto* d = std::get_if<Decimal>(&v)) {
            // The unscaled integer goes out with scale -scale(), so the server reads it as
            // unscaled × 10^-scale().
            w.type = SQL_INT64;
            w.length = 8;
            w.scale = -d->scale();
        } else if (std::holds_alternative<QDate>(v)) {
            w.type = SQL_TYPE_DATE;
            w.length = 4;
        } else if (std::holds_alternative<double>(v)) {
            w.type = SQL_DOUBLE;
            w.length = 8;
        } else { // NULL: any type will do
            w.type = SQL_VARYING;
            w.length = 1;
        }
    }

    // The layout is rebuilt when a type, scale or character set changes, or when a text needs more
    // room than was built: binding "abcdef" and then "ab" reuses the layout (6 ≥ 2), the reverse
    // rebuilds it.
    bool rebuild = boundMeta == nullptr || boundFields.size() != n;
    for (size_t i = 0; !rebuild && i < n; ++i) {
        const FieldInfo& b = boundFields[i];
        const FieldInfo& w = want[i];
        rebuild =
            b.type != w.type || b.scale != w.scale || b.charset != w.charset || b.length < w.length;
    }
    fb::Status& status = att->status;
    if (rebuild) {
        IMetadataBuilder* builder = fb::master()->getMetadataBuilder(&status, unsigned(n));
        status.check();
        for (unsigned i = 0; i < n; ++i) {
            const FieldInfo& w = want[i];
            // Marked nullable so that the engine reads each field's null flag.
            builder->setType(&status, i, w.type + 1); // + 1: may be NULL
            builder->setSubType(&status, i, 0);
            builder->setLength(&status, i, w.length);
            builder->setCharSet(&status, i, w.charset);
            builder->setScale(&status, i, w.scale);
        }
        // The builder is released before the check throws, so a failed build leaks nothing; the
        // old metadata is replaced only once the new one exists.
        IMessageMetadata* meta = status.failed() ? nullptr : builder->getMetadata(&status);
        builder->release();
        status.check();
        if (boundMeta)
            boundMeta->release();
        boundMeta = meta;
        boundFields.assign(n, FieldInfo());
        for (unsigned i = 0; i < n; ++i) {
            boundFields[i] = want[i];
            boundFields[i].offset = meta->getOffset(&status, i);
            boundFields[i].nullOffset = meta->getNullOffset(&status, i);
        }
        const unsigned length = meta->getMessageLength(&status);
        status.check();
        // The buffer is zeroed to the new message length; offsets must come from the new metadata,
        // because they change with the field lengths.
        inBuffer.assign(length, 0);
    }

    unsigned char* buf = inBuffer.data();
    for (size_t i = 0; i < n; ++i) {
        const FieldInfo& b = boundFields[i];
        const SqlParam::Value& v = values[i].value();
        auto* nullFlag = reinterpret_cast<short*>(buf + b.nullOffset);
        *nullFlag = values[i].isNull() ? -1 : 0;
        unsigned char* data = buf + b.offset;
        if (std::holds_alternative<QString>(v)) {
            // A VARCHAR field holds a 2-byte length and then the bytes; the field length is at
            // least the text size, so the copy fits.
            const auto len = static_cast<unsigned short>(texts[i].size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, texts[i].constData(), len);
        } else if (const auto* n64 = std::get_if<qint64>(&v)) {
            std::memcpy(data, n64, sizeof *n64);
        } else if (const auto* d = std::get_if<Decimal>(&v)) {
            const qint64 u = d->unscaled();
            std::memcpy(data, &u, sizeof u);
        } else if (const auto* date = std::get_if<QDate>(&v)) {
            // ISC_DATE counts days from the engine's zero day, hence the Julian day minus that
            // day's Julian number.
            const ISC_DATE days = ISC_DATE(date->toJulianDay() - kJulianDayOfIscZero);
            std::memcpy(data, &days, sizeof days);
        } else if (const auto* real = std::get_if<double>(&v)) {
            std::memcpy(data, real, sizeof *real);
        }
    }
}

} // namespace detail

// --- Statement ---------------------------------------------------------------------------

Statement::Statement() = default;
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::Statement(std::shared_ptr<detail::StatementData> data) : d_(std::move(data)) {}

int Statement::parameterCount() const
{
    return d_ ? int(d_->params.size()) : 0;
}

int Statement::columnCount() const
{
    return d_ ? int(d_->columns.size()) : 0;
}

bool Statement::isDdl() const
{
    return d_ && d_->type == isc_info_sql_stmt_ddl;
}

void Statement::bind(int index, const SqlParam& value)
{
    // bind only stores the value; it is converted when execute or open calls prepareInput.
    if (!d_ || index < 0 || size_t(index) >= d_->values.size())
        throw AppError(QStringLiteral("Parameter %1 out of range").arg(index));
    d_->values[size_t(index)] = value;
}

void Statement::bindAll(const SqlParams& values)
{
    // Exactly one value per parameter, or nothing is bound.
    if (!d_ || size_t(values.size()) != d_->values.size())
        throw AppError(QStringLiteral("The statement takes %1 parameters, %2 given")
                           .arg(parameterCount())
                           .arg(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        d_->values[size_t(i)] = values[i];
}

void Statement::clearBindings()
{
    // Keeps the parameter count; every value becomes NULL.
    if (d_)
        d_->values.assign(d_->values.size(), SqlParam());
}

quint64 Statement::execute(Transaction& transaction)
{
    if (!d_)
        throw AppError(QStringLiteral("The statement is not prepared"));
    if (!transaction.isActive())
        throw AppError(QStringLiteral("Transaction is not active"));
    d_->prepareInput();
    fb::Status& status = d_->att->status;
    std::vector<unsigned char> out;
    IMessageMetadata* outMeta = nullptr;
    // Output columns, such as those of EXECUTE PROCEDURE, are fetched into this local buffer and
    // then discarded.
    if (!d_->columns.empty()) {
        out.assign(d_->outLength, 0);
        outMeta = d_->outMeta;
    }
    ITransaction* tra = transaction.d_->transaction;
    d_->statement->execute(&status, tra, d_->params.empty() ? nullptr : d_->boundMeta,
                           d_->params.empty() ? nullptr : d_->inBuffer.data(), outMeta,
                           out.empty() ? nullptr : out.data());
    status.check();
    const ISC_UINT64 affected = d_->statement->getAffectedRecords(&status);
    // The statement has already run, so a failure reading the count returns 0 instead of throwing.
    if (status.failed())
        return 0;
    return affected;
}

quint64 Statement::execute()
{
    if (!d_)
        throw AppError(QStringLiteral("The statement is not prepared"));
    Transaction transaction(detail::startTransaction(d_->att, false));
    // When execute throws, commit is never reached and the transaction is destroyed while still
    // active.
    const quint64 affected = execute(transaction); // an error rolls back (destructor)
    transaction.commit();
    return affected;
}

Cursor Statement::open(Transaction& transaction)
{
    if (!d_)
        throw AppError(QStringLiteral("The statement is not prepared"));
    if (!transaction.isActive())
        throw AppError(QStringLiteral("Transaction is not active"));
    if (d_->columns.empty())
        throw AppError(QStringLiteral("The statement returns no rows"));
    d_->prepareInput();
    // The cursor shares both the statement and the transaction data, so both stay alive as long as
    // the cursor does.
    auto c = std::make_unique<detail::CursorData>();
    c->st = d_;
    c->tra = transaction.d_;
    c->buffer.assign(d_->outLength, 0);
    fb::Status& status = d_->att->status;
    IMessageMetadata* inMeta = d_->params.empty() ? nullptr : d_->boundMeta;
    void* inBuf = d_->params.empty() ? nullptr : d_->inBuffer.data();
    // With a cursor the rows come from the result set. Otherwise the statement runs once, filling
    // the cursor's buffer, and that row waits as pending for the first fetch.
    if (d_->hasCursor) {
        c->resultSet =
            d_->statement->openCursor(&status, c->tra->transaction, inMeta, inBuf, d_->outMeta, 0);
        if (status.failed()) {
            // Cleared before throwing, so the discarded CursorData holds no result set.
            c->resultSet = nullptr;
            status.raise();
        }
    } else {
        d_->statement->execute(&status, c->tra->transaction, inMeta, inBuf, d_->outMeta,
                               c->buffer.data());
        status.check();
        c->singleRow = true;
        c->singleRowPending = true;
    }
    return Cursor(std::move(c));
}

Cursor Statement::open()
{
    if (!d_)
        throw AppError(QStringLiteral("The statement is not prepared"));
    Transaction transaction(detail::startTransaction(d_->att, false));
    Cursor c = open(transaction);
    // The cursor takes over this transaction and commits it when it is closed.
    c.ownTransaction();
    return c;
}

} // namespace sigfis
