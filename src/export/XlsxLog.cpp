/*
 * Builds the run's error log as an xlsx workbook through libxlsxwriter, and recognises such a
 * workbook again from its bytes. errorLogXlsx writes the title row and then one text row per entry
 * into a file in a temporary folder, and returns that file's bytes. isXlsxErrorLog works the other
 * way: zipMember reads one member of the zip archive straight from memory, inflating it with zlib
 * when it is deflated, and the titles are looked for in the shared strings. Both directions use
 * kTitles, so a workbook written with other titles is no longer recognised.
 */
#include "export/XlsxLog.h"

#include "app/AppError.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <xlsxwriter.h>
#include <zlib.h>

#include <memory>

namespace sigfis {
namespace {

// This order is the column order of every written row and of the text isXlsxErrorLog searches for;
// kWidths is indexed by the same column number, so both must keep six entries.
const QStringList kTitles{QStringLiteral("SEQ"),  QStringLiteral("STATUS"),
                          QStringLiteral("TIPO"), QStringLiteral("ID"),
                          QStringLiteral("ERRO"), QStringLiteral("SOLUCAO")};
// Characters, roughly what each column's texts need before the spreadsheet wraps them.
constexpr double kWidths[] = {6, 8, 30, 24, 60, 80};

AppError xlsxError(lxw_error error)
{
    return AppError(QStringLiteral(u"Não foi possível montar a planilha xlsx: %1")
                        .arg(QString::fromUtf8(lxw_strerror(error))));
}

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// Reads without a bounds check: callers first ensure that at + 2 (at + 4 for u32At) lies within
// bytes.
quint16 u16At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The contents of the member `name` of a zip archive, stored or deflated; nullopt when the
// archive has no such member or is damaged.
std::optional<QByteArray> zipMember(const QByteArray& zip, const QByteArray& name)
{
    // The end of the central directory: the last 22 bytes, or before a comment of the archive.
    const qsizetype end = zip.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    // The end record has 22 fixed bytes; its offset 16 gives where the central directory starts
    // and its offset 10 gives how many entries it has.
    if (end < 0 || end + 22 > zip.size())
        return std::nullopt;
    qsizetype at = u32At(zip, end + 16);
    const int count = u16At(zip, end + 10);
    for (int i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || u32At(zip, at) != 0x02014b50)
            return std::nullopt;
        const quint16 method = u16At(zip, at + 10);
        const quint32 packed = u32At(zip, at + 20);
        const quint32 size = u32At(zip, at + 24);
        const quint16 nameLength = u16At(zip, at + 28);
        // Each central entry is 46 fixed bytes plus its name, extra field and comment; a 20-byte
        // name such as xl/sharedStrings.xml, with neither extra nor comment, gives a step of 66 to
        // the next entry.
        const qsizetype entryLength = 46 + nameLength + u16At(zip, at + 30) + u16At(zip, at + 32);
        const qsizetype local = u32At(zip, at + 42);
        if (zip.mid(at + 46, nameLength) != name) {
            at += entryLength;
            continue;
        }
        // The data start is computed from the local header's own name and extra lengths, at
        // offsets 26 and 28, because they can differ from the central entry's.
        if (local + 30 > zip.size() || u32At(zip, local) != 0x04034b50)
            return std::nullopt;
        const qsizetype data = local + 30 + u16At(zip, local + 26) + u16At(zip, local + 28);
        // Declared sizes above 64 MiB are refused, which bounds the buffer allocated below from
        // the unpacked size.
        if (data + qsizetype(packed) > zip.size() || size > (64u << 20))
            return std::nullopt;
        if (method == 0)
            return zip.mid(data, packed);
        if (method != 8)
            return std::nullopt;
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        z_stream stream{};
        // Zip members hold raw deflate data without a zlib header, hence the negative window bits.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
        stream.avail_in = packed;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = size;
        // The output buffer is exactly the declared size, so a single Z_FINISH call must end the
        // stream; an early end or a different length rejects the member.
        const int status = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        if (status != Z_STREAM_END || stream.total_out != size)
            return std::nullopt;
        return out;
    }
    return std::nullopt;
}

} // namespace

QByteArray errorLogXlsx(const QList<ErrorEntry>& entries)
{
    // The library writes to a file name only: the workbook is built in a folder of its own and
    // its bytes are saved whole where the log goes.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw AppError(QStringLiteral(u"Não foi possível criar a pasta temporária da planilha: %1")
                           .arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("LOG_ERROS.xlsx"));
    {
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new(QFile::encodeName(path).constData()));
        if (!workbook)
            throw xlsxError(LXW_ERROR_CREATING_XLSX_FILE);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), "LOG_ERROS");
        lxw_format* bold = workbook_add_format(workbook.get());
        format_set_bold(bold);
        const auto write = [&](lxw_row_t row, lxw_col_t column, const QString& text,
                               lxw_format* format) {
            // Empty data cells are left blank rather than written; title cells carry the bold
            // format and so are always written.
            if (text.isEmpty() && !format)
                return;
            // A refused cell aborts the whole workbook; the message numbers the row from 1, as the
            // spreadsheet does, and names the column by its title.
            if (const lxw_error error =
                    worksheet_write_string(sheet, row, column, text.toUtf8().constData(), format))
                throw AppError(QStringLiteral(u"Não foi possível gravar a linha %1, coluna %2, "
                                              u"na planilha xlsx: %3")
                                   .arg(row + 1)
                                   .arg(kTitles.value(column))
                                   .arg(QString::fromUtf8(lxw_strerror(error))));
        };
        for (lxw_col_t c = 0; c < lxw_col_t(kTitles.size()); ++c) {
            write(0, c, kTitles[c], bold);
            worksheet_set_column(sheet, c, c, kWidths[c], nullptr);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        lxw_row_t row = 1;
        for (const ErrorEntry& e : entries) {
            const QStringList cells{
                QString::number(e.SEQ), e.STATUS, e.TIPO, e.ID, e.ERRO, e.SOLUCAO};
            for (lxw_col_t c = 0; c < lxw_col_t(cells.size()); ++c)
                write(row, c, cells[c], nullptr);
            ++row;
        }
        // Released before closing so that the deleter does not close the workbook a second time;
        // the close writes the file, and the scope ends before the file is read back.
        if (const lxw_error error = workbook_close(workbook.release()))
            throw xlsxError(error);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral(u"Não foi possível ler a planilha montada: %1").arg(file.errorString()));
    // The folder and the file in it are removed when folder goes out of scope, after the bytes
    // have been read.
    return file.readAll();
}

bool isZipArchive(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayView("PK\x03\x04", 4));
}

bool isXlsxErrorLog(const QByteArray& bytes)
{
    if (!isZipArchive(bytes))
        return false;
    const auto strings = zipMember(bytes, "xl/sharedStrings.xml");
    if (!strings)
        return false;
    // The titles are the workbook's first strings, in the order of the columns.
    QByteArray titles;
    // For example, the search text begins <si><t>SEQ</t></si><si><t>STATUS</t></si>, with the six
    // items run together and nothing between them.
    for (const QString& column : kTitles)
        titles += "<si><t>" + column.toUtf8() + "</t></si>";
    return strings->contains(titles);
}

} // namespace sigfis
