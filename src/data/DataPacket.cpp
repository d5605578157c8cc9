/*
 * Reads and writes a Table as a data packet in two forms: XML with DATAPACKET, METADATA/FIELDS and
 * ROWDATA/ROW elements, and a binary form starting with an 8-byte magic. readDataPacket picks the
 * form from the magic. The XML path decodes the bytes to text, reads the fields into the table,
 * then passes each ROW attribute through fromVisibleForm and converted. Both writers emit fields,
 * then rows in orderedRows order, and the XML writer turns characters XML cannot hold into a
 * visible form. Both readers append rows with appendLoaded and call finishLoading once at the end.
 */
#include "data/DataPacket.h"

#include "app/AppError.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

namespace sigfis {

namespace {

// Builds the AppError for a refused packet without throwing it: the quoted file name, then the
// detail.
AppError badPacket(const QString& fileName, const QString& detail)
{
    return AppError(QStringLiteral(u"O arquivo \"%1\" não é um pacote de dados válido: %2")
                        .arg(fileName, detail));
}

// ---------------------------------------------------------------------------------------------
// Text decoding

constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes without carrying state between calls. An invalid sequence yields an empty optional,
// which lets decodeXml fall back to code page 1252.
std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The encoding named in the XML declaration, lower case; empty when there is none.
QString declaredEncoding(const QByteArray& bytes)
{
    // Only a document that begins exactly with "<?xml" is examined, and only the text before the
    // first "?>". That text is read as Latin-1 because its encoding is not known yet.
    if (!bytes.startsWith("<?xml"))
        return QString();
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    static const QRegularExpression pattern(
        QStringLiteral(R"(encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const auto match = pattern.match(QString::fromLatin1(bytes.left(end)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Turns packet bytes into text. A byte order mark wins and ends the search. After that the
// declared name decides: Latin-1 and 1252 names get their own decoders, while UTF-8, ASCII or no
// declaration try strict UTF-8 first. Any other name must be known to QStringDecoder and decode
// without error.
QString decodeXml(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));

    const QString encoding = declaredEncoding(bytes);
    static const QStringList latin1{QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"),
                                    QStringLiteral("latin1"), QStringLiteral("latin-1"),
                                    QStringLiteral("l1")};
    static const QStringList cp1252{QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                    QStringLiteral("win1252")};
    if (latin1.contains(encoding))
        return QString::fromLatin1(bytes);
    if (cp1252.contains(encoding))
        return fromWindows1252(bytes);
    if (encoding.isEmpty() || encoding == u"utf-8" || encoding == u"utf8" ||
        encoding == u"us-ascii" || encoding == u"ascii") {
        // The suite's 8-bit tools write code page 1252 whatever they declare.
        if (auto text = strictUtf8(bytes))
            return *text;
        // Reached when the bytes are not valid UTF-8, for example a single byte 0xE9 with no
        // continuation byte. Each byte then becomes one character.
        return fromWindows1252(bytes);
    }
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid()) {
        throw badPacket(fileName,
                        QStringLiteral(u"codificação \"%1\" não suportada").arg(encoding));
    }
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw badPacket(fileName, QStringLiteral(u"texto inválido em %1").arg(encoding));
    return text;
}

// XML 1.0 cannot carry these at all, not even as character references.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters XML cannot carry are written in a visible form the reader turns back, so a control
// character in a creditor's name neither fails the save nor disappears: a C0 control becomes its
// picture (U+0001 → U+2401 "␁"), and U+FFFE, U+FFFF and a lone surrogate become "␦U" and four
// hex digits. A picture or a "␦" that was already in the text is written after a "␦" so that it
// reads back as itself.
constexpr char16_t kFirstPicture = 0x2400;
constexpr char16_t kLastPicture = 0x241F;
constexpr char16_t kEscape = 0x2426;

bool isPicture(char16_t c)
{
    return c >= kFirstPicture && c <= kLastPicture;
}

// A character the visible form gives a meaning to.
bool isMarked(char16_t c)
{
    return isPicture(c) || c == kEscape;
}

// Scans once and returns the text itself when nothing needs a mark. Otherwise it rebuilds the text
// unit by unit. Tab, LF and CR pass through because XML allows them, so only the other C0 controls
// become pictures.
QString visibleForm(const QString& text)
{
    bool clean = true;
    for (QChar c : text) {
        if (c.isSurrogate() || !isXmlChar(c.unicode()) || isMarked(c.unicode())) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A high surrogate followed by a low one is a valid pair and is copied as is. Only an
        // unpaired surrogate reaches the escape branch below.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.append(text[i]).append(text[i + 1]);
            ++i;
        } else if (c < 0x20 && !isXmlChar(c)) {
            result.append(QChar(char16_t(kFirstPicture + c)));
        } else if (isMarked(c)) {
            result.append(QChar(kEscape)).append(QChar(c));
        } else if (QChar::isSurrogate(c) || !isXmlChar(c)) {
            // For example, U+FFFE becomes ␦ followed by "UFFFE". toUpper raises both the letter
            // and the hex digits, which is the form fromVisibleForm looks for.
            result.append(QChar(kEscape))
                .append(QStringLiteral("u%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
        } else {
            result.append(QChar(c));
        }
    }
    return result;
}

// Reverses visibleForm. An escape before a marked character yields that character, and an escape
// before "U" and four hex digits yields that unit. A bare picture yields its control, so U+2401
// becomes U+0001 again. Text with no picture or escape is returned untouched.
QString fromVisibleForm(const QString& text)
{
    bool plain = true;
    for (QChar c : text) {
        if (isMarked(c.unicode())) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // This is checked before the U form, so "␦␦" reads back as one ␦ and "␦␁" as a literal ␁.
        if (c == kEscape && i + 1 < text.size() && isMarked(text[i + 1].unicode())) {
            result.append(text[++i]);
        } else if (c == kEscape && i + 5 < text.size() && text[i + 1] == u'U') {
            bool ok = false;
            const uint unit = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (!ok) {
                result.append(QChar(c));
                continue;
            }
            result.append(QChar(char16_t(unit)));
            i += 5;
        } else if (isPicture(c)) {
            result.append(QChar(char16_t(c - kFirstPicture)));
        } else {
            result.append(QChar(c));
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// XML form

Field fieldFromXml(const QXmlStreamAttributes& attributes)
{
    // Maps a FIELD element's attributes to a Field. packetType keeps the packet's own type name
    // wherever it differs from the default the writer would pick, so toXmlDataPacket writes the
    // same fieldtype back. A WIDTH that is missing, non-numeric or negative counts as 0.
    Field field;
    field.name = attributes.value(QLatin1String("attrname")).toString();
    const QString type = attributes.value(QLatin1String("fieldtype")).toString().toLower();
    const QString subtype = attributes.value(QLatin1String("SUBTYPE")).toString();
    bool ok = false;
    int width = attributes.value(QLatin1String("WIDTH")).toInt(&ok);
    if (!ok || width < 0)
        width = 0;

    if (type == u"string" || type.isEmpty()) {
        field.type = FieldType::Text;
        field.width = width;
    } else if (type == u"string.uni") {
        field.type = FieldType::Text; // width in bytes, two per character
        // For example, WIDTH 40 gives 20 characters, and the writer doubles it back to 40.
        field.width = width / 2;
        field.packetType = type;
    } else if (type == u"i4" || type == u"i2" || type == u"i8" || type == u"i1" || type == u"ui1" ||
               type == u"ui2" || type == u"ui4") {
        field.type = FieldType::Integer;
        if (type != u"i4")
            field.packetType = type;
    } else if (type == u"bin.hex") {
        field.type = FieldType::Memo;
        field.width = width;
        if (!subtype.isEmpty() && subtype != u"Text")
            field.packetType = subtype;
    } else {
        // Any other type, "date" included, is read as Text with its name kept in packetType.
        field.type = FieldType::Text;
        field.width = width;
        field.packetType = type;
    }
    return field;
}

// Reads the FIELD children in order and skips other children. Calling skipCurrentElement after
// every start element keeps the reader aligned whether or not the element was used. A refusal from
// addField becomes a packet error for this file.
void readFields(QXmlStreamReader& xml, Table& table, const QString& fileName)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == u"FIELD") {
            const Field field = fieldFromXml(xml.attributes());
            try {
                table.addField(field);
            } catch (const AppError& error) {
                throw badPacket(fileName, error.message());
            }
        }
        xml.skipCurrentElement();
    }
}

// Only the first FIELDS element defines the columns; a second one is skipped so fields are not
// added twice.
void readMetadata(QXmlStreamReader& xml, Table& table, const QString& fileName)
{
    bool haveFields = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"FIELDS" && !haveFields) {
            haveFields = true;
            readFields(xml, table, fileName);
        } else {
            xml.skipCurrentElement(); // PARAMS and anything else we do not use
        }
    }
}

// Reads every ROW. Each attribute whose name matches a field is taken out of the visible form,
// converted by the table and stored. A field with no attribute keeps the value the new Row was
// built with, which matches the writer omitting nulls.
void readRows(QXmlStreamReader& xml, Table& table, const QString& fileName)
{
    QHash<QString, int> byName; // exact names first; other spellings as fieldIndex reads them
    for (int i = 0; i < table.fieldCount(); ++i)
        byName.insert(table.fields().at(i).name, i);

    while (xml.readNextStartElement()) {
        if (xml.name() == u"ROW") {
            Row row(table.fieldCount());
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QString name = attribute.name().toString();
                // The exact-name hash is tried first, and fieldIndex only on a miss. An attribute
                // that matches neither is ignored.
                const int field =
                    byName.value(name, -1) >= 0 ? byName.value(name) : table.fieldIndex(name);
                if (field < 0)
                    continue; // row state and other attributes of the packet
                try {
                    row[field] =
                        table.converted(field, fromVisibleForm(attribute.value().toString()));
                } catch (const AppError& error) {
                    throw badPacket(fileName, error.message());
                }
            }
            table.appendLoaded(std::move(row));
        }
        xml.skipCurrentElement();
    }
}

// ---------------------------------------------------------------------------------------------
// Binary form: magic, version, then fields and rows, every length stated before its bytes.
// Integers are little-endian.

constexpr char kMagic[] = "SIGFISDP";
constexpr qsizetype kMagicSize = 8;
constexpr quint16 kVersion = 1;

// Appends values in the packet's order. Numbers are little-endian, and a text is its UTF-8 byte
// count as a u32 followed by those bytes, so "é" costs 4 + 2 bytes.
class BinaryWriter {
public:
    void u8(quint8 v) { bytes_.append(char(v)); }
    void u16(quint16 v) { put(v); }
    void u32(quint32 v) { put(v); }
    void i32(qint32 v) { put(v); }
    void i64(qint64 v) { put(v); }
    void text(const QString& v)
    {
        const QByteArray utf8 = v.toUtf8();
        u32(quint32(utf8.size()));
        bytes_.append(utf8);
    }
    void raw(const char* data, qsizetype size) { bytes_.append(data, size); }
    QByteArray take() { return std::move(bytes_); }

private:
    template <typename T> void put(T v)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(v, buffer);
        bytes_.append(buffer, sizeof(T));
    }
    QByteArray bytes_;
};

// Reads the same layout back through the cursor pos_. Each read goes through need, which fails
// with "arquivo truncado" before the cursor could pass the end. The reader holds references to the
// bytes and the file name, so both must outlive it.
class BinaryReader {
public:
    BinaryReader(const QByteArray& bytes, const QString& fileName)
        : bytes_(bytes), fileName_(fileName)
    {
    }
    qsizetype remaining() const { return bytes_.size() - pos_; }
    quint8 u8() { return quint8(*need(1)); }
    quint16 u16() { return qFromLittleEndian<quint16>(need(2)); }
    quint32 u32() { return qFromLittleEndian<quint32>(need(4)); }
    qint32 i32() { return qFromLittleEndian<qint32>(need(4)); }
    qint64 i64() { return qFromLittleEndian<qint64>(need(8)); }
    QString text()
    {
        // A corrupt length is checked by need rather than trusted. For example, 0xFFFFFFFF with 10
        // bytes left fails at once.
        const quint32 size = u32();
        const char* data = need(size);
        // A text may start with U+FEFF like any other character: it is not a mark to skip.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(data, qsizetype(size)));
    }
    void skip(qsizetype size) { need(size); }
    [[noreturn]] void fail(const QString& detail) const { throw badPacket(fileName_, detail); }

private:
    // The comparison is done in quint64 so a 32-bit length from the file cannot wrap against
    // remaining(). The returned pointer stays valid only while bytes_ does.
    const char* need(quint64 size)
    {
        if (size > quint64(remaining()))
            fail(QStringLiteral(u"arquivo truncado"));
        const char* data = bytes_.constData() + pos_;
        pos_ += qsizetype(size);
        return data;
    }
    const QByteArray& bytes_;
    const QString& fileName_;
    qsizetype pos_ = 0;
};

} // namespace

// Each byte gives exactly one UTF-16 unit, so the string is sized to the input up front. Bytes
// 0x80 to 0x9F are looked up in kWindows1252High at b - 0x80; every other byte keeps its value as
// the code point.
QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes) {
        const auto b = quint8(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kWindows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

bool isBinaryDataPacket(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayView(kMagic, kMagicSize));
}

Table readDataPacket(const QByteArray& bytes, const QString& fileName)
{
    if (isBinaryDataPacket(bytes))
        return readBinaryDataPacket(bytes, fileName);
    return readXmlDataPacket(bytes, fileName);
}

// An empty or whitespace-only file is refused before decoding. The document element must be
// DATAPACKET. Only its first METADATA is read, each later ROWDATA adds rows, and other children
// are skipped.
Table readXmlDataPacket(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.trimmed().isEmpty())
        throw badPacket(fileName, QStringLiteral(u"arquivo vazio"));
    QXmlStreamReader xml(decodeXml(bytes, fileName));
    // The reader is captured by reference, so the line, column and message are those at the moment
    // the error is built.
    const auto xmlError = [&] {
        return badPacket(fileName, QStringLiteral(u"XML malformado na linha %1, coluna %2: %3")
                                       .arg(xml.lineNumber())
                                       .arg(xml.columnNumber())
                                       .arg(xml.errorString()));
    };

    // With no start element, the reader either hit an XML error or found an empty document, and
    // the two get different messages.
    if (!xml.readNextStartElement()) {
        if (xml.hasError())
            throw xmlError();
        throw badPacket(fileName, QStringLiteral(u"elemento DATAPACKET ausente"));
    }
    if (xml.name() != u"DATAPACKET")
        throw badPacket(fileName, QStringLiteral(u"elemento DATAPACKET ausente"));

    Table table;
    bool haveMetadata = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"METADATA" && !haveMetadata) {
            haveMetadata = true;
            readMetadata(xml, table, fileName);
        } else if (xml.name() == u"ROWDATA") {
            if (!haveMetadata)
                throw badPacket(fileName, QStringLiteral(u"ROWDATA antes de METADATA"));
            readRows(xml, table, fileName);
        } else {
            xml.skipCurrentElement();
        }
    }
    // Read to the end so that a truncated or trailing-garbage file is refused.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError())
        throw xmlError();
    if (!haveMetadata)
        throw badPacket(fileName, QStringLiteral(u"elemento METADATA ausente"));
    // Runs once, after every row has been appended and the whole document has parsed.
    table.finishLoading();
    return table;
}

// Writes the fields with the type names that fieldFromXml reads back, then an empty PARAMS, then
// one empty ROW per row in orderedRows order. Only non-null values become attributes, each in
// visible form.
QByteArray toXmlDataPacket(const Table& table)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const Field& field : table.fields()) {
        xml.writeStartElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), field.name);
        switch (field.type) {
        case FieldType::Text:
            // Width is kept in characters and written in bytes: 20 characters become WIDTH="40",
            // the reverse of the halving in fieldFromXml.
            if (field.packetType == u"string.uni") {
                xml.writeAttribute(QStringLiteral("fieldtype"), field.packetType);
                xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(field.width * 2));
                break;
            }
            xml.writeAttribute(QStringLiteral("fieldtype"), field.packetType.isEmpty()
                                                                ? QStringLiteral("string")
                                                                : field.packetType);
            if (field.width > 0)
                xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(field.width));
            break;
        case FieldType::Integer:
            xml.writeAttribute(QStringLiteral("fieldtype"), field.packetType.isEmpty()
                                                                ? QStringLiteral("i4")
                                                                : field.packetType);
            break;
        case FieldType::Memo:
            xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("bin.hex"));
            xml.writeAttribute(QStringLiteral("SUBTYPE"), field.packetType.isEmpty()
                                                              ? QStringLiteral("Text")
                                                              : field.packetType);
            if (field.width > 0)
                xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(field.width));
            break;
        case FieldType::Date:
            xml.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("date"));
            break;
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    const QList<int> rows = table.orderedRows();
    for (int index : rows) {
        const Row& row = table.storedRow(index);
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (int f = 0; f < table.fieldCount(); ++f) {
            const QVariant& value = row.at(f);
            if (!value.isNull())
                xml.writeAttribute(table.fields().at(f).name, visibleForm(value.toString()));
        }
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    return bytes;
}

// Writes the magic, a u16 version and a u32 field count. Each field follows as name text, u8 type,
// i32 width and packetType text. Then come a u32 row count and, per row and field, a u8 mark
// followed when 1 by an i64 for Integer or a text otherwise. Example: one Integer field "ID" with
// one row holding 7 takes 8 + 2 + 4 + (6 + 1 + 4 + 4) + 4 + (1 + 8) = 42 bytes.
QByteArray toBinaryDataPacket(const Table& table)
{
    BinaryWriter out;
    out.raw(kMagic, kMagicSize);
    out.u16(kVersion);
    out.u32(quint32(table.fieldCount()));
    for (const Field& field : table.fields()) {
        out.text(field.name);
        out.u8(quint8(field.type));
        out.i32(field.width);
        out.text(field.packetType);
    }
    const QList<int> rows = table.orderedRows();
    out.u32(quint32(rows.size()));
    for (int index : rows) {
        const Row& row = table.storedRow(index);
        for (int f = 0; f < table.fieldCount(); ++f) {
            const QVariant& value = row.at(f);
            if (value.isNull()) {
                out.u8(0);
                continue;
            }
            out.u8(1);
            if (table.fields().at(f).type == FieldType::Integer)
                out.i64(value.toLongLong());
            else
                out.text(value.toString());
        }
    }
    return out.take();
}

// Reads what toBinaryDataPacket writes. It refuses an unknown version, a field type above
// FieldType::Date, a mark other than 0 or 1, and bytes left at the end. The magic is skipped
// unchecked; readDataPacket tests it with isBinaryDataPacket before calling.
Table readBinaryDataPacket(const QByteArray& bytes, const QString& fileName)
{
    BinaryReader in(bytes, fileName);
    in.skip(kMagicSize);
    const quint16 version = in.u16();
    if (version != kVersion)
        in.fail(QStringLiteral(u"versão %1 desconhecida").arg(version));

    Table table;
    const quint32 fieldCount = in.u32();
    for (quint32 i = 0; i < fieldCount; ++i) {
        Field field;
        field.name = in.text();
        const quint8 type = in.u8();
        if (type > quint8(FieldType::Date))
            in.fail(QStringLiteral(u"tipo de campo %1 desconhecido").arg(type));
        field.type = FieldType(type);
        field.width = in.i32();
        field.packetType = in.text();
        try {
            table.addField(field);
        } catch (const AppError& error) {
            in.fail(error.message());
        }
    }

    const quint32 rowCount = in.u32();
    // Without fields a row consumes no bytes, so a large row count would loop without ever
    // reaching the truncation check. Such a packet is refused here.
    if (fieldCount == 0 && rowCount != 0)
        in.fail(QStringLiteral(u"linhas sem campos"));
    for (quint32 r = 0; r < rowCount; ++r) {
        Row row(table.fieldCount());
        for (int f = 0; f < table.fieldCount(); ++f) {
            const quint8 present = in.u8();
            if (present == 0)
                continue;
            if (present != 1)
                in.fail(QStringLiteral(u"marca de valor inválida"));
            if (table.fields().at(f).type == FieldType::Integer)
                row[f] = QVariant::fromValue(in.i64());
            else
                row[f] = table.converted(f, in.text());
        }
        table.appendLoaded(std::move(row));
    }
    // Leftover bytes mean the counts do not describe the file, so the whole file is refused.
    if (in.remaining() != 0)
        in.fail(QStringLiteral(u"dados além do fim da tabela"));
    table.finishLoading();
    return table;
}

} // namespace sigfis
