/*
 * Decodes the current row's column values out of the cursor's fetch buffer. Each accessor first
 * goes through field(), which requires the cursor to be on a row and the index to be in range,
 * then checks the null indicator at the column's nullOffset and reads the raw value at its offset.
 * Native storage types are read directly, integer kinds are loaded unscaled and adjusted by the
 * column's scale, and blobs are read through the cursor's transaction. Anything else falls back to
 * parsing text(), and an AppError is thrown when that text does not convert.
 */
#include "app/db/Cursor.h"

#include "app/db/DbInternal.h"
#include "app/text/Cp1252.h"

#include <ibase.h>

#include <cstring>
#include <utility>

using namespace Firebird;

// Decoding of the current row's values, column by column.

namespace sigfis {

namespace {

QString conversionError(const QString& value, const char* kind)
{
    return QStringLiteral("'%1' is not a valid %2 value").arg(value, QLatin1String(kind));
}

} // namespace

namespace {

using detail::FieldInfo;

// Every accessor starts here, so reading before next() or after the end throws instead of reading
// a stale buffer.
const FieldInfo& field(const std::unique_ptr<detail::CursorData>& d, int index)
{
    if (!d || !d->onRow)
        throw AppError(QStringLiteral("The cursor is not on a row"));
    if (index < 0 || size_t(index) >= d->st->columns.size())
        throw AppError(QStringLiteral("Column %1 out of range").arg(index));
    return d->st->columns[size_t(index)];
}

// memcpy reads the value without assuming the offset in the buffer is aligned for T.
template <typename T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Integer kinds of any scale, as unscaled value.
bool loadScaled(const FieldInfo& f, const unsigned char* p, qint64& out)
{
    // Booleans count as 0 or 1 so the callers treat them as integers; floats, text and dates
    // return false and are left to the caller.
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
    // The buffer holds only the blob id; its contents are read by opening the blob in the cursor's
    // transaction, which must still be live.
    ISC_QUAD id = load<ISC_QUAD>(p);
    fb::Status& status = d.st->att->status;
    if (!d.tra || !d.tra->transaction)
        throw AppError(QStringLiteral("The cursor's transaction has ended"));
    IBlob* blob = d.st->att->attachment->openBlob(&status, d.tra->transaction, &id, 0, nullptr);
    status.check();
    QByteArray out;
    char chunk[32768];
    // Reads up to 32 KB per call; RESULT_SEGMENT means a segment longer than the chunk continues,
    // so both codes append and loop, while end of blob or a failure breaks out.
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
        // The error is copied before closing the blob, since close reuses the same status.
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
    // ISC_DATE 0 plus 2400001 is Julian day 2400001, the ISC zero day.
    const QDate d = QDate::fromJulianDay(qint64(date) + detail::kJulianDayOfIscZero);
    // ISC_TIME counts tenths of a millisecond: 360000000 divided by 10 gives 36000000 ms, which is
    // 10:00:00.
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(time / 10));
    return QDateTime(d, t);
}

} // namespace

bool Cursor::isNull(int index) const
{
    const FieldInfo& f = field(d_, index);
    // SQL_NULL columns are always null; otherwise the two-byte indicator is nonzero for NULL.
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
        // CHAR keeps its blank padding: all of the declared bytes are returned.
        return QByteArray(reinterpret_cast<const char*>(p), f.length);
    case SQL_VARYING:
        // VARCHAR data begins with a two-byte length, followed by that many bytes.
        return QByteArray(reinterpret_cast<const char*>(p) + 2, load<unsigned short>(p));
    case SQL_BLOB:
        return readBlob(*d_, p);
    default:
        // Numbers and dates come out as the UTF-8 of their text form.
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
        // In a multi-byte set the field is sized for the widest characters, so a CHAR(3) of 12
        // bytes decodes to 3 characters plus 9 padding spaces, which charLength cuts back to 3.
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
        // Fifteen significant digits, so a DOUBLE holding 0.1 prints as 0.1 rather than with its
        // binary tail.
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
    // Only text columns and scale-0 integers take the fast paths below; everything else falls
    // through to text().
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
        // The magnitude is taken in unsigned arithmetic so the most negative qint64 negates
        // without overflow.
        quint64 magnitude = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
        // 24 slots hold the 19 digits of any qint64 magnitude plus a sign.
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
    // CP1252 maps one byte to one character, so the bytes decode straight into the reused buffer;
    // a multi-byte CHAR (charLength set) or another code page needs text()'s decoding and
    // trimming.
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
        // A negative scale is rounded to a whole number through Decimal; a positive scale is
        // multiplied back, so 5 at scale 2 gives 500.
        if (f.scale < 0)
            return Decimal(v, -f.scale).roundedTo(0);
        return f.scale > 0 ? v * detail::pow10(f.scale) : v;
    }
    switch (f.type) {
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Floating columns are rounded to the nearest whole number.
        return qRound64(real(index));
    default:
        break;
    }
    // Text, blob and date columns are parsed after trimming padding; anything that is not an
    // integer throws.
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
    // Whole-number columns go through integer(), which multiplies a positive scale back.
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
        // The date half of a timestamp comes first in its layout, so both types read the same
        // ISC_DATE.
        return QDate::fromJulianDay(qint64(load<ISC_DATE>(p)) + detail::kJulianDayOfIscZero);
    case SQL_TIMESTAMP:
        return QDate::fromJulianDay(qint64(load<ISC_DATE>(p)) + detail::kJulianDayOfIscZero);
    default:
        break;
    }
    const QString s = text(index).trimmed();
    // The formats are tried in order, dotted day-first, then ISO, then slashed day-first, and the
    // first that parses wins.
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
        // A bare time is placed on zeroDate(), converted back into an ISC day number.
        return fromTimestamp(ISC_DATE(zeroDate().toJulianDay() - detail::kJulianDayOfIscZero),
                             load<ISC_TIME>(p));
    default:
        // Dates and text get midnight; text that is not a date throws from date().
        return QDateTime(date(index), QTime(0, 0));
    }
}

} // namespace sigfis
