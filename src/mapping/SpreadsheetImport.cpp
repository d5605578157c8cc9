/*
 * Reads a binary .xls workbook through FreeXL and writes its first four worksheets out as the XML
 * tables listed by spreadsheetTables. Workbook owns the FreeXL handle: it opens it in the
 * constructor and closes it in the destructor. A worksheet must be chosen with selectSheet before
 * rowCount, columnCount or cell give anything but empty values. importSpreadsheet walks each
 * worksheet row by row, converts every cell into its field's type through convert, fills a Table,
 * saves it and reports through the optional progress callbacks. Any AppError on the way is
 * rethrown with the files already written.
 */
#include "mapping/SpreadsheetImport.h"

#include "app/AppError.h"
#include "data/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <cmath>

namespace sigfis::mapping {

namespace {

Field text(const char* name, int width)
{
    return Field{QString::fromLatin1(name), FieldType::Text, width, {}};
}

QString columnLetter(int column)
{
    // Column 0 gives "A" and 2 gives "C"; the tables here have at most five columns.
    return QString(QChar(u'A' + column));
}

QString freexlReason(int code)
{
    // Turns a FreeXL result code into the reason put at the end of an error message. Codes of a
    // damaged or non-.xls file share one reason, and unlisted codes show their number.
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral(u"arquivo não encontrado");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral(u"memória insuficiente");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_CRAFTED_FILE:
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return QStringLiteral(u"não é uma pasta de trabalho .xls válida");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral(u"formato de planilha não suportado");
    default:
        return QStringLiteral(u"erro %1 do leitor de planilhas").arg(code);
    }
}

// A cell's value as the field takes it, or the reason it does not fit.
struct Converted {
    QVariant value;
    QString problem;
};

Converted convert(const Field& field, const QVariant& cell)
{
    // Integer fields take a null cell as empty and a qint64 as it is. A double is taken only when
    // it is finite, whole and under 9e15 in size, so 12.0 gives 12 and 12.5 fails. Text is taken
    // only when it parses as a whole number after trimming, and blank text is empty. Anything else
    // returns the problem naming what the field wants.
    if (field.type == FieldType::Integer) {
        if (cell.isNull())
            return {};
        if (cell.typeId() == QMetaType::LongLong)
            return {cell, {}};
        if (cell.typeId() == QMetaType::Double) {
            const double d = cell.toDouble();
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
                return {QVariant::fromValue(qint64(d)), {}};
        } else {
            const QString t = cell.toString().trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            const qint64 n = t.toLongLong(&ok);
            if (ok)
                return {QVariant::fromValue(n), {}};
        }
        return {{}, QStringLiteral(u"número inteiro")};
    }
    // Other fields take the cell's text. A width above zero caps its length, so "20245" fails ANO,
    // whose width is 4. Empty text is stored as null.
    const QString t = cellText(cell);
    if (field.width > 0 && t.size() > field.width)
        return {{}, QStringLiteral(u"texto de até %1 caracteres").arg(field.width)};
    return {t.isEmpty() ? QVariant() : QVariant(t), {}};
}

QString joinedPath(const QString& folder, QLatin1String fileName)
{
    // The folder is meant to end with a separator; one is put in when it does not.
    if (folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder + fileName;
    return folder + QDir::separator() + fileName;
}

} // namespace

// ---------------------------------------------------------------------------------------------

Workbook::Workbook(const QString& path) : path_(path)
{
    // The path is put in the local 8-bit file name encoding before it reaches FreeXL.
    const QByteArray native = QFile::encodeName(path);
    const int rc = freexl_open(native.constData(), &handle_);
    if (rc != FREEXL_OK) {
        // A failed open may still have set the handle. It is closed before the handle is cleared
        // and the error thrown, so the destructor later finds it null.
        if (handle_)
            freexl_close(handle_);
        handle_ = nullptr;
        throw AppError(QStringLiteral(u"Não foi possível ler a pasta de trabalho \"%1\": %2.")
                           .arg(path, freexlReason(rc)));
    }
    unsigned int count = 0;
    // When the count cannot be read, sheets_ stays 0, so every selectSheet call throws and
    // sheetName returns empty.
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK)
        sheets_ = int(count);
}

Workbook::~Workbook()
{
    if (handle_)
        freexl_close(handle_);
}

QString Workbook::sheetName(int sheet) const
{
    const char* name = nullptr;
    if (sheet < 0 || sheet >= sheets_ ||
        freexl_get_worksheet_name(handle_, static_cast<unsigned short>(sheet), &name) !=
            FREEXL_OK ||
        !name)
        return QString();
    return QString::fromUtf8(name);
}

void Workbook::selectSheet(int sheet)
{
    if (sheet < 0 || sheet >= sheets_) {
        // The message counts worksheets from 1, so index 0 shows as worksheet 1.
        throw AppError(QStringLiteral(u"A planilha %1 não existe na pasta de trabalho \"%2\", "
                                      u"que tem %3 planilha(s).")
                           .arg(sheet + 1)
                           .arg(path_)
                           .arg(sheets_));
    }
    int rc = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(sheet));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle_, &rows, &columns);
    if (rc != FREEXL_OK) {
        throw AppError(QStringLiteral(u"Não foi possível ler a planilha %1 de \"%2\": %3.")
                           .arg(sheet + 1)
                           .arg(path_, freexlReason(rc)));
    }
    // The dimensions are stored only once both calls succeed; a failure keeps those of the
    // worksheet selected before.
    rows_ = int(rows);
    columns_ = int(columns);
}

QVariant Workbook::cell(int row, int column) const
{
    // Out-of-range cells come back null without calling FreeXL. This includes every cell before
    // any worksheet has been selected.
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return QVariant();
    FreeXL_CellValue value;
    if (freexl_get_cell_value(handle_, unsigned(row), static_cast<unsigned short>(column),
                              &value) != FREEXL_OK)
        return QVariant();
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QVariant::fromValue(qint64(value.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return value.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // Dates and times come back as the text FreeXL gives, not as numbers.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    default:
        return QVariant();
    }
}

QString cellText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // A whole double below 9e15 is written without decimals, so 3.0 gives "3". Other doubles
        // get up to 15 significant digits, as in "3.25".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return value.toString();
}

QList<SpreadsheetTable> spreadsheetTables()
{
    const Field ano = text("ANO", 4);
    const Field codigo = text("CODIGO", 30);
    const Field descricao = text("DESCRICAO", 255);
    // The list order is the worksheet order: entry t is read from worksheet index t. DESCRICAO is
    // the third field of every table, which importSpreadsheet relies on for the progress text.
    return {
        {QLatin1String("ESP_RECEITA_BA.XML"), {ano, codigo, descricao, text("TIPO", 1)}},
        {QLatin1String("ESP_DESPESA_BA.XML"), {ano, codigo, descricao}},
        {QLatin1String("FONTE_RECURSO_BA.XML"), {ano, codigo, descricao}},
        {QLatin1String("PLANO_CONTAS_BA.XML"),
         {ano, codigo, descricao, Field{QStringLiteral("SEQ"), FieldType::Integer, 0, {}},
          text("TIPO", 1)}},
    };
}

QStringList importSpreadsheet(const QString& workbookPath, const QString& outputFolder,
                              const SpreadsheetProgress& progress)
{
    // The output folder is checked before the workbook is opened, so a bad folder is reported even
    // when the workbook cannot be read either.
    if (outputFolder.trimmed().isEmpty() || !QFileInfo(outputFolder).isDir()) {
        throw AppError(QStringLiteral(u"A pasta \"%1\" não existe. Nenhum arquivo foi gravado.")
                           .arg(outputFolder));
    }
    // Opening is outside the try below, so a workbook that cannot be read throws its own message
    // without the list of written files.
    Workbook workbook(workbookPath);
    const QList<SpreadsheetTable> tables = spreadsheetTables();
    QStringList written;
    try {
        for (int t = 0; t < tables.size(); ++t) {
            const int sheet = t + 1;
            const SpreadsheetTable& target = tables.at(t);
            workbook.selectSheet(t);
            const int used = workbook.rowCount();
            if (progress.sheetStarted)
                progress.sheetStarted(sheet, used + 1);

            Table table(target.fields);
            const int columns = int(target.fields.size());
            // Row 0 is read as data. The pass at r == used lies past the used range, where cell
            // returns null. Every worksheet that reaches that pass therefore ends through the
            // empty-column-A branch, and sheetEnded is called.
            for (int r = 0; r <= used; ++r) {
                if (cellText(workbook.cell(r, 0)).trimmed().isEmpty()) {
                    if (progress.sheetEnded)
                        progress.sheetEnded(sheet);
                    break;
                }
                Row row;
                row.reserve(columns);
                for (int c = 0; c < columns; ++c) {
                    const Field& field = target.fields.at(c);
                    QVariant cell = workbook.cell(r, c);
                    // The revenue worksheet's kind is the first letter of what is written, in
                    // capitals ("sim" gives "S").
                    if (sheet == 1 && field.name == u"TIPO") {
                        const QString kind = cellText(cell);
                        cell = kind.isEmpty() ? QVariant() : QVariant(kind.left(1).toUpper());
                    }
                    const Converted converted = convert(field, cell);
                    if (!converted.problem.isEmpty()) {
                        throw AppError(
                            QStringLiteral(u"Planilha %1, linha %2, coluna %3: o valor \"%4\" "
                                           u"não cabe no campo %5 (%6) do arquivo %7.")
                                .arg(sheet)
                                .arg(r + 1)
                                .arg(columnLetter(c), cellText(cell), field.name, converted.problem,
                                     target.fileName));
                    }
                    row.append(converted.value);
                }
                // Taken before the row is moved into the table; index 2 is DESCRICAO in every
                // table.
                const QString description = row.at(2).toString();
                table.appendLoaded(std::move(row));
                if (progress.rowRead)
                    progress.rowRead(sheet, r + 1, description);
            }
            table.finishLoading();
            // A file is written only after its whole worksheet has converted. A bad cell leaves
            // that worksheet's file untouched, while the files of earlier worksheets stay written.
            const QString path = joinedPath(outputFolder, target.fileName);
            table.saveXml(path);
            written << path;
        }
    } catch (const AppError& error) {
        // The message is rebuilt after two \r breaks, with either the files already saved or a
        // note that none were.
        QString message = error.message();
        message += written.isEmpty() ? QStringLiteral(u"\r\rNenhum arquivo foi gravado.")
                                     : QStringLiteral(u"\r\rArquivos já gravados: ") +
                                           written.join(QStringLiteral(", "));
        throw AppError(message);
    }
    return written;
}

UserMessage workbookNotFoundMessage()
{
    UserMessage m;
    m.icon = UserMessage::Icon::None;
    m.text = QStringLiteral(u"Arquivo Não Localizado, Importação Cancelada!!!");
    return m;
}

UserMessage filesGeneratedMessage()
{
    UserMessage m;
    m.icon = UserMessage::Icon::None;
    m.text = QStringLiteral(u"Arquivos Gerados Com Sucesso!");
    return m;
}

} // namespace sigfis::mapping
