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

unsigned baseType(unsigned type)
{
    return type & ~1u;
}

bool isTextType(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

} // namespace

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
    if (statement) {
        statement->free(&att->status);
        if (att->status.failed())
            statement->release();
    }
}

void StatementData::prepareInput()
{
    const size_t n = params.size();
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
            unsigned len = unsigned(qMax<qsizetype>(texts[i].size(), 1));
            if (isTextType(p.type))
                len = qMax(len, p.length);
            w.length = len;
        } else if (std::holds_alternative<qint64>(v)) {
            w.type = SQL_INT64;
            w.length = 8;
        } else if (const auto* d = std::get_if<Decimal>(&v)) {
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
            builder->setType(&status, i, w.type + 1); // + 1: may be NULL
            builder->setSubType(&status, i, 0);
            builder->setLength(&status, i, w.length);
            builder->setCharSet(&status, i, w.charset);
            builder->setScale(&status, i, w.scale);
        }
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
            const auto len = static_cast<unsigned short>(texts[i].size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, texts[i].constData(), len);
        } else if (const auto* n64 = std::get_if<qint64>(&v)) {
            std::memcpy(data, n64, sizeof *n64);
        } else if (const auto* d = std::get_if<Decimal>(&v)) {
            const qint64 u = d->unscaled();
            std::memcpy(data, &u, sizeof u);
        } else if (const auto* date = std::get_if<QDate>(&v)) {
            const ISC_DATE days = ISC_DATE(date->toJulianDay() - kJulianDayOfIscZero);
            std::memcpy(data, &days, sizeof days);
        } else if (const auto* real = std::get_if<double>(&v)) {
            std::memcpy(data, real, sizeof *real);
        }
    }
}

CursorData::~CursorData()
{
    close();
}

void CursorData::close() noexcept
{
    reader.reset();
    onRow = false;
    singleRowPending = false;
    if (!st)
        return;
    fb::Status& status = st->att->status;
    if (resultSet) {
        resultSet->close(&status);
        if (status.failed())
            resultSet->release();
        resultSet = nullptr;
    }
    if (ownsTransaction && tra && tra->transaction) {
        // Only reads ran in it; a commit that fails leaves the rollback to the destructor.
        tra->transaction->commit(&status);
        if (!status.failed())
            tra->transaction = nullptr;
    }
    tra.reset();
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
    if (!d_ || index < 0 || size_t(index) >= d_->values.size())
        throw AppError(QStringLiteral("Parameter %1 out of range").arg(index));
    d_->values[size_t(index)] = value;
}

void Statement::bindAll(const SqlParams& values)
{
    if (!d_ || size_t(values.size()) != d_->values.size())
        throw AppError(QStringLiteral("The statement takes %1 parameters, %2 given")
                           .arg(parameterCount())
                           .arg(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        d_->values[size_t(i)] = values[i];
}

void Statement::clearBindings()
{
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
    if (status.failed())
        return 0;
    return affected;
}

quint64 Statement::execute()
{
    if (!d_)
        throw AppError(QStringLiteral("The statement is not prepared"));
    Transaction transaction(detail::startTransaction(d_->att, false));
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
    auto c = std::make_unique<detail::CursorData>();
    c->st = d_;
    c->tra = transaction.d_;
    c->buffer.assign(d_->outLength, 0);
    fb::Status& status = d_->att->status;
    IMessageMetadata* inMeta = d_->params.empty() ? nullptr : d_->boundMeta;
    void* inBuf = d_->params.empty() ? nullptr : d_->inBuffer.data();
    if (d_->hasCursor) {
        c->resultSet =
            d_->statement->openCursor(&status, c->tra->transaction, inMeta, inBuf, d_->outMeta, 0);
        if (status.failed()) {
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
    c.ownTransaction();
    return c;
}

} // namespace sigfis
// --- Cursor ------------------------------------------------------------------------------

namespace sigfis {

namespace {

QString conversionError(const QString& value, const char* kind)
{
    return QStringLiteral("'%1' is not a valid %2 value").arg(value, QLatin1String(kind));
}

} // namespace

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::Cursor(std::unique_ptr<detail::CursorData> data) : d_(std::move(data)) {}

bool Cursor::next()
{
    if (!d_)
        return false;
    if (d_->singleRow) {
        d_->onRow = d_->singleRowPending;
        d_->singleRowPending = false;
        if (!d_->onRow)
            d_->close();
        return d_->onRow;
    }
    if (d_->reader) {
        bool more = false;
        try {
            more = d_->reader->take(d_->buffer);
        } catch (...) {
            d_->close();
            throw;
        }
        d_->onRow = more;
        if (!more)
            d_->close();
        return more;
    }
    if (!d_->resultSet)
        return false;
    fb::Status& status = d_->st->att->status;
    const int result = d_->resultSet->fetchNext(&status, d_->buffer.data());
    // The status first: an interrupted client may answer "OK" with a failed status.
    if (status.failed()) {
        DbError e = status.error();
        d_->close();
        throw e;
    }
    if (result == IStatus::RESULT_OK) {
        d_->onRow = true;
        return true;
    }
    d_->close();
    return false;
}

void Cursor::readOnThread()
{
    if (!d_ || d_->singleRow || !d_->resultSet || d_->reader)
        return;
    d_->reader = std::make_unique<detail::RowReader>(d_->resultSet, d_->buffer.size());
}

void Cursor::ownTransaction()
{
    if (d_)
        d_->ownsTransaction = true;
}

void Cursor::close()
{
    if (d_)
        d_->close();
}

int Cursor::columnCount() const
{
    return d_ ? int(d_->st->columns.size()) : 0;
}

QString Cursor::columnName(int index) const
{
    if (!d_ || index < 0 || index >= d_->st->names.size())
        return QString();
    return d_->st->names[index];
}

int Cursor::indexOf(QAnyStringView name) const
{
    if (!d_)
        return -1;
    return d_->st->byName.value(name.toString().toUpper(), -1);
}

int Cursor::column(QAnyStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw AppError(QStringLiteral("Field '%1' not found").arg(name.toString()));
    return i;
}

namespace {

using detail::FieldInfo;

const FieldInfo& field(const std::unique_ptr<detail::CursorData>& d, int index)
{
    if (!d || !d->onRow)
        throw AppError(QStringLiteral("The cursor is not on a row"));
    if (index < 0 || size_t(index) >= d->st->columns.size())
        throw AppError(QStringLiteral("Column %1 out of range").arg(index));
    return d->st->columns[size_t(index)];
}

template <typename T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Integer kinds of any scale, as unscaled value.
bool loadScaled(const FieldInfo& f, const unsigned char* p, qint64& out)
{
    switch (f.type) {
    case SQL_SHORT:
        out = load<qint16>(p);
        return true;
    case SQL_LONG:
        out = load<qint32>(p);
        return true;
    case SQL_INT64:
        out = load<qint64>(p);
        return true;
    case SQL_BOOLEAN:
        out = *p ? 1 : 0;
        return true;
    default:
        return false;
    }
}

QByteArray readBlob(detail::CursorData& d, const unsigned char* p)
{
    ISC_QUAD id = load<ISC_QUAD>(p);
    fb::Status& status = d.st->att->status;
    if (!d.tra || !d.tra->transaction)
        throw AppError(QStringLiteral("The cursor's transaction has ended"));
    IBlob* blob = d.st->att->attachment->openBlob(&status, d.tra->transaction, &id, 0, nullptr);
    status.check();
    QByteArray out;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&status, sizeof chunk, chunk, &got);
        if (!status.failed() && (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)) {
            out.append(chunk, got);
            continue;
        }
        break;
    }
    if (status.failed()) {
        DbError e = status.error();
        blob->close(&status);
        if (status.failed())
            blob->release();
        throw e;
    }
    blob->close(&status);
    if (status.failed())
        blob->release();
    return out;
}

QDateTime fromTimestamp(ISC_DATE date, ISC_TIME time)
{
    const QDate d = QDate::fromJulianDay(qint64(date) + detail::kJulianDayOfIscZero);
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(time / 10));
    return QDateTime(d, t);
}

} // namespace

bool Cursor::isNull(int index) const
{
    const FieldInfo& f = field(d_, index);
    return f.type == SQL_NULL || load<short>(d_->buffer.data() + f.nullOffset) != 0;
}

QByteArray Cursor::bytes(int index) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index))
        return QByteArray();
    const unsigned char* p = d_->buffer.data() + f.offset;
    switch (f.type) {
    case SQL_TEXT:
        return QByteArray(reinterpret_cast<const char*>(p), f.length);
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char*>(p) + 2, load<unsigned short>(p));
    case SQL_BLOB:
        return readBlob(*d_, p);
    default:
        return text(index).toUtf8();
    }
}

QString Cursor::text(int index) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index))
        return QString();
    const unsigned char* p = d_->buffer.data() + f.offset;
    switch (f.type) {
    case SQL_TEXT: {
        QString s = charsets::decode(reinterpret_cast<const char*>(p), f.length, f.page);
        if (f.charLength > 0 && s.size() > f.charLength)
            s.truncate(f.charLength); // padding of a multi-byte CHAR beyond its characters
        return s;
    }
    case SQL_VARYING:
        return charsets::decode(reinterpret_cast<const char*>(p) + 2, load<unsigned short>(p),
                                f.page);
    case SQL_BLOB: {
        const QByteArray b = readBlob(*d_, p);
        return charsets::decode(b.constData(), b.size(), f.page);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(real(index), 'g', 15);
    case SQL_TYPE_DATE:
        return date(index).toString(QStringLiteral("dd/MM/yyyy"));
    case SQL_TYPE_TIME:
        return dateTime(index).time().toString(QStringLiteral("hh:mm:ss"));
    case SQL_TIMESTAMP:
        return dateTime(index).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        break;
    }
    qint64 v = 0;
    if (loadScaled(f, p, v))
        return f.scale < 0 ? Decimal(v, -f.scale).toFixed(-f.scale) : QString::number(v);
    return QString();
}

QStringView Cursor::textInto(int index, QString& buffer) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index)) {
        buffer.resize(0);
        return {};
    }
    const unsigned char* p = d_->buffer.data() + f.offset;
    const char* bytes = nullptr;
    qsizetype size = 0;
    if (f.type == SQL_TEXT) {
        bytes = reinterpret_cast<const char*>(p);
        size = f.length;
    } else if (f.type == SQL_VARYING) {
        bytes = reinterpret_cast<const char*>(p) + 2;
        size = load<unsigned short>(p);
    } else if (f.scale == 0 && (f.type == SQL_SHORT || f.type == SQL_LONG || f.type == SQL_INT64)) {
        // QString::number of the value, without a text of its own.
        qint64 v = 0;
        loadScaled(f, p, v);
        quint64 magnitude = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
        char16_t digits[24];
        char16_t* q = digits + 24;
        do {
            *--q = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (v < 0)
            *--q = u'-';
        buffer.resize(0);
        buffer.append(QStringView(q, digits + 24));
        return buffer;
    }
    if (bytes && f.page == charsets::CodePage::Cp1252 && f.charLength == 0) {
        buffer.resize(size);
        cp1252::decodeInto(buffer.data(), QByteArrayView(bytes, size));
        return buffer;
    }
    buffer = text(index);
    return buffer;
}

qint64 Cursor::integer(int index) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index))
        return 0;
    const unsigned char* p = d_->buffer.data() + f.offset;
    qint64 v = 0;
    if (loadScaled(f, p, v)) {
        if (f.scale < 0)
            return Decimal(v, -f.scale).roundedTo(0);
        return f.scale > 0 ? v * detail::pow10(f.scale) : v;
    }
    switch (f.type) {
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return qRound64(real(index));
    default:
        break;
    }
    const QString s = text(index).trimmed();
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (!ok)
        throw AppError(conversionError(s, "integer"));
    return n;
}

Decimal Cursor::decimal(int index) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index))
        return Decimal();
    const unsigned char* p = d_->buffer.data() + f.offset;
    qint64 v = 0;
    if (loadScaled(f, p, v))
        return f.scale <= 0 ? Decimal(v, -f.scale) : Decimal(v * detail::pow10(f.scale), 0);
    switch (f.type) {
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Only a column declared with decimals says how many; money has two.
        return Decimal::fromDouble(real(index), f.scale < 0 ? -f.scale : 2);
    default:
        break;
    }
    const QString s = text(index).trimmed();
    const std::optional<Decimal> parsed = Decimal::parse(s);
    if (!parsed)
        throw AppError(conversionError(s, "decimal"));
    return *parsed;
}

double Cursor::real(int index) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index))
        return 0.0;
    const unsigned char* p = d_->buffer.data() + f.offset;
    switch (f.type) {
    case SQL_FLOAT:
        return load<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    default:
        break;
    }
    qint64 v = 0;
    if (loadScaled(f, p, v))
        return f.scale < 0 ? Decimal(v, -f.scale).toDouble() : double(integer(index));
    const QString s = text(index).trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        throw AppError(conversionError(s, "floating point"));
    return d;
}

QDate Cursor::date(int index) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index))
        return zeroDate();
    const unsigned char* p = d_->buffer.data() + f.offset;
    switch (f.type) {
    case SQL_TYPE_DATE:
        return QDate::fromJulianDay(qint64(load<ISC_DATE>(p)) + detail::kJulianDayOfIscZero);
    case SQL_TIMESTAMP:
        return QDate::fromJulianDay(qint64(load<ISC_DATE>(p)) + detail::kJulianDayOfIscZero);
    default:
        break;
    }
    const QString s = text(index).trimmed();
    for (const char* format : {"dd.MM.yyyy", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    throw AppError(conversionError(s, "date"));
}

QDateTime Cursor::dateTime(int index) const
{
    const FieldInfo& f = field(d_, index);
    if (isNull(index))
        return QDateTime(zeroDate(), QTime(0, 0));
    const unsigned char* p = d_->buffer.data() + f.offset;
    switch (f.type) {
    case SQL_TIMESTAMP:
        return fromTimestamp(load<ISC_DATE>(p), load<ISC_TIME>(p + sizeof(ISC_DATE)));
    case SQL_TYPE_TIME:
        return fromTimestamp(ISC_DATE(zeroDate().toJulianDay() - detail::kJulianDayOfIscZero),
                             load<ISC_TIME>(p));
    default:
        return QDateTime(date(index), QTime(0, 0));
    }
}

} // namespace sigfis
