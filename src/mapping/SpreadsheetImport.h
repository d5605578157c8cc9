#pragma once

#include "app/UserMessage.h"
#include "data/Field.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace sigfis::mapping {

// A workbook in the binary .xls form, read with FreeXL: the cell values of one worksheet at a
// time. Rows and columns count from 0 here.
class Workbook {
public:
    // Throws AppError naming the file when it cannot be read as a workbook.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int sheetCount() const { return sheets_; }
    QString sheetName(int sheet) const;
    // Throws AppError when the workbook has no such worksheet.
    void selectSheet(int sheet);
    // The used range of the selected worksheet.
    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // A null value for an empty cell (or one outside the used range), a whole number as qint64,
    // any other number as double, text (dates and times too) as QString.
    QVariant cell(int row, int column) const;

private:
    QString path_;
    const void* handle_ = nullptr;
    int sheets_ = 0;
    int rows_ = 0;
    int columns_ = 0;
};

// A cell's value as text: whole numbers without decimals, other numbers with a point.
QString cellText(const QVariant& value);

// The four tables the spreadsheet tool writes, in the order of the worksheets.
struct SpreadsheetTable {
    QLatin1String fileName;
    Fields fields;
};
QList<SpreadsheetTable> spreadsheetTables();

// What the window shows while a workbook is read; called on the thread that reads it.
struct SpreadsheetProgress {
    // A worksheet (1 to 4) starts: the bar gets `parts` parts and goes back to 0.
    std::function<void(int sheet, int parts)> sheetStarted;
    // One row taken: the bar moves on by one and the status shows its description.
    std::function<void(int sheet, int row, const QString& DESCRICAO)> rowRead;
    // The worksheet ended at an empty column A: the status is cleared.
    std::function<void(int sheet)> sheetEnded;
};

// "Gerar Arquivos XML": worksheets 1 to 4 of the workbook into ESP_RECEITA_BA.XML,
// ESP_DESPESA_BA.XML, FONTE_RECURSO_BA.XML and PLANO_CONTAS_BA.XML in `outputFolder`. Each
// worksheet is read from its first row until the first row whose column A is empty; each file
// is written whole once its worksheet is read, so a failure leaves it as it was. Throws
// AppError on a missing output folder (before anything is written), a missing worksheet or a
// cell that does not fit its field (naming worksheet, row and column, and the files already
// written). Returns the paths written.
QStringList importSpreadsheet(const QString& workbookPath, const QString& outputFolder,
                              const SpreadsheetProgress& progress = {});

// The messages of the window.
UserMessage workbookNotFoundMessage(); // "Arquivo Não Localizado, Importação Cancelada!!!"
UserMessage filesGeneratedMessage();   // "Arquivos Gerados Com Sucesso!"

} // namespace sigfis::mapping
