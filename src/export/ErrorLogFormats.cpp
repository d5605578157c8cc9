#include "export/ErrorLogFormats.h"

#include "app/AppError.h"
#include "app/text/FileHelpers.h"
#include "data/Table.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace sigfis {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QStringList kColumns{QStringLiteral("SEQ"),  QStringLiteral("STATUS"),
                           QStringLiteral("TIPO"), QStringLiteral("ID"),
                           QStringLiteral("ERRO"), QStringLiteral("SOLUCAO")};

QStringList cellsOf(const ErrorEntry& e)
{
    return {QString::number(e.SEQ), e.STATUS, e.TIPO, e.ID, e.ERRO, e.SOLUCAO};
}

ErrorEntry entryOf(const QStringList& cells)
{
    ErrorEntry e;
    e.SEQ = cells.value(0).toInt();
    e.STATUS = cells.value(1);
    e.TIPO = cells.value(2);
    e.ID = cells.value(3);
    e.ERRO = cells.value(4);
    e.SOLUCAO = cells.value(5);
    return e;
}

QString csvCell(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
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
    if (quoted)
        return std::nullopt;
    if (!cell.isEmpty() || !row.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

} // namespace

std::optional<LogFormat> logFormatNamed(QStringView name)
{
    if (name.compare(u"xml", Qt::CaseInsensitive) == 0)
        return LogFormat::Xml;
    if (name.compare(u"csv", Qt::CaseInsensitive) == 0)
        return LogFormat::Csv;
    if (name.compare(u"json", Qt::CaseInsensitive) == 0)
        return LogFormat::Json;
    return std::nullopt;
}

QByteArray errorLogCsv(const QList<ErrorEntry>& entries)
{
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
        for (qsizetype i = 1; i < kColumns.size(); ++i)
            object.insert(kColumns[i], cells[i]);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QList<ErrorEntry> readErrorLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral(u"Não foi possível abrir o arquivo \"%1\": %2")
                           .arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith(kBom)) {
        const auto rows = parseCsv(QString::fromUtf8(bytes.mid(kBom.size())));
        if (rows && !rows->isEmpty() && rows->first() == kColumns) {
            QList<ErrorEntry> entries;
            for (qsizetype i = 1; i < rows->size(); ++i)
                entries << entryOf(rows->at(i));
            return entries;
        }
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && json.isArray()) {
        QList<ErrorEntry> entries;
        for (const QJsonValue& value : json.array()) {
            const QJsonObject object = value.toObject();
            if (!object.contains(QStringLiteral("SEQ")))
                throw AppError(QStringLiteral(u"O arquivo \"%1\" não é um log de erros").arg(path));
            QStringList cells{QString::number(object.value(QStringLiteral("SEQ")).toInt())};
            for (qsizetype i = 1; i < kColumns.size(); ++i)
                cells << object.value(kColumns[i]).toString();
            entries << entryOf(cells);
        }
        return entries;
    }
    Table table;
    table.load(path, kColumns);
    QList<ErrorEntry> entries;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (const QString& column : kColumns)
            cells << table.text(r, column);
        entries << entryOf(cells);
    }
    return entries;
}

void saveErrorLog(const QList<ErrorEntry>& entries, const QString& path, LogFormat format)
{
    if (format == LogFormat::Xml) {
        ErrorLog log;
        for (const ErrorEntry& e : entries)
            log.ESCREVE_ERRO(e.SEQ, e.TIPO, e.ID, e.ERRO, e.SOLUCAO);
        log.save(path);
        return;
    }
    QString reason;
    if (!saveWholeFile(
            path, format == LogFormat::Csv ? errorLogCsv(entries) : errorLogJson(entries), &reason))
        throw AppError(
            QStringLiteral(u"Não foi possível gravar o arquivo \"%1\": %2").arg(path, reason));
}

} // namespace sigfis
