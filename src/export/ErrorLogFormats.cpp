/*
 * Converts the error log between four forms: the XML data packet written through ErrorLog, a
 * semicolon-separated CSV with a UTF-8 byte order mark, an indented JSON array of objects, and an
 * xlsx sheet. Reading works out the form from the bytes alone. It tries, in turn, a zip,
 * BOM-prefixed CSV, JSON and finally the data packet, and it refuses xlsx, which is written but
 * never read back. unusableLogPath checks a destination before saveErrorLog overwrites it, so that
 * only a missing file, an empty file or a log of the same form is replaced.
 */
#include "export/ErrorLogFormats.h"

#include "app/AppError.h"
#include "app/text/FileHelpers.h"
#include "app/text/TextHelpers.h"
#include "data/DataPacket.h"
#include "data/Table.h"
#include "export/ExportWriters.h"
#include "export/XlsxLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace sigfis {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// One column order serves every form: cellsOf, the CSV header that parseLog requires exactly, the
// JSON keys and the fields the packet must have.
const QStringList kColumns{QStringLiteral("SEQ"),  QStringLiteral("STATUS"),
                           QStringLiteral("TIPO"), QStringLiteral("ID"),
                           QStringLiteral("ERRO"), QStringLiteral("SOLUCAO")};

QStringList cellsOf(const ErrorEntry& e)
{
    return {QString::number(e.SEQ), e.STATUS, e.TIPO, e.ID, e.ERRO, e.SOLUCAO};
}

// A spreadsheet takes a cell that begins with one of these as a formula (TAB and CR are
// stripped first): such a cell gets an apostrophe in front, as spreadsheet tools expect, and so
// does one that already begins with an apostrophe, so reading the file back takes exactly one
// off.
bool needsApostrophe(const QString& cell)
{
    // Example: "-5" is written as "'-5" and read back as "-5"; "'x" is written as "''x" and read
    // back as "'x".
    return !cell.isEmpty() && QStringView(u"=+-@\t\r'").contains(cell.front());
}

QString csvCell(const QString& cell)
{
    if (!needsApostrophe(cell))
        return csvField(cell);
    // A cell with the apostrophe is always quoted, with each inner quote doubled, in the way
    // parseCsv reads quoted cells.
    QString quoted = u'\'' + cell;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString cellOfCsv(const QString& cell)
{
    // Takes off one apostrophe only, undoing exactly what csvCell added.
    return cell.startsWith(u'\'') ? cell.mid(1) : cell;
}

ErrorEntry entryOf(const QStringList& cells)
{
    ErrorEntry e;
    // A missing cell gives empty text, and a SEQ that is not a number gives 0, so a short row
    // still yields an entry.
    e.SEQ = cells.value(0).toInt();
    e.STATUS = cells.value(1);
    e.TIPO = cells.value(2);
    e.ID = cells.value(3);
    e.ERRO = cells.value(4);
    e.SOLUCAO = cells.value(5);
    return e;
}

// Rows of a semicolon-separated text with quoted cells (a quote doubled inside), as written
// above; nullopt when the text is not of that shape.
std::optional<QList<QStringList>> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote; a single quote closes the
            // quoted part, and later characters of the cell are added unquoted.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"' && cell.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == u';') {
            row << cell;
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            wasQuoted = false;
            ++i;
        } else {
            cell += c;
        }
    }
    // A quote left open means the text is not a log in this form.
    if (quoted)
        return std::nullopt;
    // A last row with no CR LF after it is still kept. After a final CR LF both cell and row are
    // empty, so no empty row is added.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

} // namespace

std::optional<LogFormat> logFormatNamed(QStringView name)
{
    // Names are matched without regard to case, so "XML" and "Csv" are accepted too.
    if (name.compare(u"xml", Qt::CaseInsensitive) == 0)
        return LogFormat::Xml;
    if (name.compare(u"csv", Qt::CaseInsensitive) == 0)
        return LogFormat::Csv;
    if (name.compare(u"json", Qt::CaseInsensitive) == 0)
        return LogFormat::Json;
    if (name.compare(u"xlsx", Qt::CaseInsensitive) == 0)
        return LogFormat::Xlsx;
    return std::nullopt;
}

QString logFormatName(LogFormat format)
{
    switch (format) {
    case LogFormat::Xml:
        return QStringLiteral("xml");
    case LogFormat::Csv:
        return QStringLiteral("csv");
    case LogFormat::Json:
        return QStringLiteral("json");
    case LogFormat::Xlsx:
        return QStringLiteral("xlsx");
    }
    // Reached only for a value outside the enum, which gives empty text.
    return {};
}

QByteArray errorLogCsv(const QList<ErrorEntry>& entries)
{
    // The header and every row end with CR LF, the only row break that parseCsv accepts.
    QString text = kColumns.join(u';') + QStringLiteral("\r\n");
    for (const ErrorEntry& e : entries) {
        QStringList cells;
        for (const QString& cell : cellsOf(e))
            cells << csvCell(cell);
        text += cells.join(u';') + QStringLiteral("\r\n");
    }
    return kBom + text.toUtf8();
}

QByteArray errorLogJson(const QList<ErrorEntry>& entries)
{
    QJsonArray array;
    for (const ErrorEntry& e : entries) {
        QJsonObject object;
        object.insert(QStringLiteral("SEQ"), e.SEQ);
        const QStringList cells = cellsOf(e);
        // SEQ stays a JSON number; the other five columns, from index 1 on, go in as strings under
        // their column names.
        for (qsizetype i = 1; i < kColumns.size(); ++i)
            object.insert(kColumns[i], cells[i]);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

namespace {

struct ReadLog {
    LogFormat format;
    QList<ErrorEntry> entries;
};

AppError notALog(const QString& path)
{
    return AppError(QStringLiteral(u"O arquivo \"%1\" não é um log de erros").arg(path));
}

// The log in `bytes` and its form. Throws AppError naming the file when it is none of them.
ReadLog parseLog(const QByteArray& bytes, const QString& path)
{
    // Checked first: a zip is either an xlsx log, refused with a message of its own, or no log at
    // all.
    if (isZipArchive(bytes)) {
        if (!isXlsxErrorLog(bytes))
            throw notALog(path);
        throw AppError(QStringLiteral(u"O arquivo \"%1\" é um log de erros em planilha xlsx, "
                                      u"que não é lida de volta: converta o log original "
                                      u"(xml, csv ou json).")
                           .arg(path));
    }
    // BOM-prefixed text counts as CSV only when its first row is exactly the six column names;
    // anything else falls through to the JSON and packet attempts.
    if (bytes.startsWith(kBom)) {
        const auto rows = parseCsv(QString::fromUtf8(bytes.mid(kBom.size())));
        if (rows && !rows->isEmpty() && rows->first() == kColumns) {
            QList<ErrorEntry> entries;
            for (qsizetype i = 1; i < rows->size(); ++i) {
                QStringList cells;
                for (const QString& cell : rows->at(i))
                    cells << cellOfCsv(cell);
                entries << entryOf(cells);
            }
            return {LogFormat::Csv, entries};
        }
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    // Any JSON array is taken as a log, an empty one included. Each element must be an object
    // holding SEQ, and text keys it lacks become empty.
    if (error.error == QJsonParseError::NoError && json.isArray()) {
        QList<ErrorEntry> entries;
        for (const QJsonValue& value : json.array()) {
            const QJsonObject object = value.toObject();
            if (!object.contains(QStringLiteral("SEQ")))
                throw notALog(path);
            QStringList cells{QString::number(object.value(QStringLiteral("SEQ")).toInt())};
            for (qsizetype i = 1; i < kColumns.size(); ++i)
                cells << object.value(kColumns[i]).toString();
            entries << entryOf(cells);
        }
        return {LogFormat::Json, entries};
    }
    // Whatever is neither CSV nor JSON is read as a data packet, and readDataPacket and
    // requireFields decide whether it is one.
    const Table table = readDataPacket(bytes, path);
    table.requireFields(kColumns, path);
    QList<ErrorEntry> entries;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (const QString& column : kColumns)
            cells << table.text(r, column);
        entries << entryOf(cells);
    }
    return {LogFormat::Xml, entries};
}

// Whether the first bytes of a file can begin a log in any form: spares reading a large file of
// another kind (the year's database) whole.
bool mayBeALog(const QByteArray& head)
{
    // The BOM test looks at the raw head, while the '<' and '[' tests allow leading whitespace
    // before XML or JSON text.
    const QByteArray start = head.trimmed();
    return head.startsWith(kBom) || isZipArchive(head) || isBinaryDataPacket(head) ||
           start.startsWith('<') || start.startsWith('[');
}

} // namespace

QList<ErrorEntry> readErrorLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral(u"Não foi possível abrir o arquivo \"%1\": %2")
                           .arg(path, file.errorString()));
    return parseLog(file.readAll(), path).entries;
}

std::optional<LogFormat> errorLogFormatOf(const QString& path)
{
    QFile file(path);
    // Only 64 bytes are peeked first, so a file that cannot begin a log is turned away without
    // being read whole.
    if (!file.open(QIODevice::ReadOnly) || !mayBeALog(file.peek(64)))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Xlsx is recognised here, before parseLog, which throws for it, so an xlsx log is reported as
    // a log in that form.
    if (isXlsxErrorLog(bytes))
        return LogFormat::Xlsx;
    try {
        return parseLog(bytes, path).format;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

std::optional<QString> unusableLogPath(const LogTarget& target)
{
    const QString& path = target.path;
    if (path.trimmed().isEmpty())
        return QStringLiteral(u"O log de erros não tem caminho.");
    const QFileInfo info(path);
    const QString why = QStringLiteral(u"O log de erros não pode ser gravado em \"%1\": ")
                            .arg(QDir::toNativeSeparators(path));
    if (!info.absoluteDir().exists())
        return why + QStringLiteral(u"a pasta não existe.");
    // Writing a converted log over its own source is refused. Canonical paths are compared, which
    // resolve links, and only when the target exists.
    if (!target.source.isEmpty() && info.exists() &&
        info.canonicalFilePath() == QFileInfo(target.source).canonicalFilePath())
        return why + QStringLiteral(u"é o próprio log que está sendo convertido.");
    // A name equal to any export file, case ignored, is refused. The message is sharper when the
    // file sits in this generation's output folder.
    for (const WriterEntry& writer : exportWriters()) {
        if (info.fileName().compare(QLatin1String(writer.file), Qt::CaseInsensitive) != 0)
            continue;
        const QString output = QDir(target.outputFolder).canonicalPath();
        if (!output.isEmpty() && info.absoluteDir().canonicalPath() == output)
            return why + QStringLiteral(u"é um dos arquivos desta geração.");
        return why + QStringLiteral(u"tem o nome de um dos arquivos do SIGFIS.");
    }
    // exists() follows the link, so a link whose target is gone shows up here as a link that does
    // not exist.
    if (info.isSymLink() && !info.exists())
        return why + QStringLiteral(u"é um atalho para um arquivo que não existe.");
    if (!info.exists())
        return std::nullopt;
    if (info.isDir())
        return why + QStringLiteral(u"é uma pasta.");
    if (!info.isFile())
        return why + QStringLiteral(u"não é um arquivo comum.");
    // An empty file holds nothing that would be lost, so it may be overwritten.
    if (info.size() == 0)
        return std::nullopt;
    const auto found = errorLogFormatOf(path);
    if (!found)
        return why + QStringLiteral(u"o arquivo existente não é um log de erros e seria perdido.");
    // A log in another form is never overwritten: for example, an existing csv log with a json
    // target is refused, naming both forms.
    if (*found != target.format)
        return why + QStringLiteral(u"o arquivo existente é um log de erros em %1, não em %2, e "
                                    u"seria perdido.")
                         .arg(logFormatName(*found), logFormatName(target.format));
    return std::nullopt;
}

void saveErrorLog(const QList<ErrorEntry>& entries, const QString& path, LogFormat format)
{
    // XML goes through ErrorLog, whose ESCREVE_ERRO drops entries repeating a TIPO and ID already
    // seen (case ignored) and cuts texts to 60, 60 and 256 characters. The other forms keep every
    // entry as given.
    if (format == LogFormat::Xml) {
        ErrorLog log;
        for (const ErrorEntry& e : entries)
            log.ESCREVE_ERRO(e.SEQ, e.TIPO, e.ID, e.ERRO, e.SOLUCAO);
        log.save(path);
        return;
    }
    // Any form other than Csv and Json, that is Xlsx, takes the spreadsheet writer.
    const QByteArray bytes = format == LogFormat::Csv    ? errorLogCsv(entries)
                             : format == LogFormat::Json ? errorLogJson(entries)
                                                         : errorLogXlsx(entries);
    QString reason;
    if (!saveWholeFile(path, bytes, &reason))
        throw AppError(
            QStringLiteral(u"Não foi possível gravar o arquivo \"%1\": %2").arg(path, reason));
}

} // namespace sigfis
