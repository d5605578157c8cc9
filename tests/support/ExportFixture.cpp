/*
 * Builds a test environment for one export run. The constructor fills in the export parameters and
 * seeds a CADCLI row. run() writes the reference tables as XML, creates an ExportRun on the
 * fixture database and keeps a pointer to its log. lines() and exists() inspect the files left in
 * the output folder. tickOnly() must be called before run() to narrow which writers are ticked,
 * because it rewrites parameters.untickedFiles.
 */
#include "ExportFixture.h"

#include "app/text/Cp1252.h"
#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "export/ExportWriters.h"

#include <QFile>
#include <QtTest>

namespace sigfis::test {
namespace {

// Each row is one '|'-separated string, and all fields are text of width 120. Short rows are
// padded with empty strings up to the field count, so "1|A" under three fields becomes "1", "A",
// "".
void writeTable(const QString& path, const QStringList& fieldNames, const QStringList& rows)
{
    Fields fields;
    for (const QString& name : fieldNames)
        fields << Field{name, FieldType::Text, 120, {}};
    Table table(fields);
    for (const QString& row : rows) {
        QVariantList values;
        for (const QString& value : row.split(QLatin1Char('|')))
            values << value;
        while (values.size() < fieldNames.size())
            values << QString();
        table.append(values);
    }
    table.saveXml(path);
}

} // namespace

// The pointer refers into finished and goes stale when the observer is reassigned, which the
// no-argument run() does. With duplicate file names, the first match wins.
const FileStatusRow* RecordingObserver::finishedRow(const QString& file) const
{
    for (const FileStatusRow& row : finished) {
        if (row.file == file)
            return &row;
    }
    return nullptr;
}

ExportFixture::ExportFixture()
{
    parameters.monthItem = QStringLiteral(u"03 - Março");
    parameters.responsibleName = QStringLiteral("JOSE DA SILVA");
    parameters.cpf = QStringLiteral("123.456.789-09");
    parameters.mandateStart = QStringLiteral("15/03/2009");
    parameters.outputFolder = outputFolder();
    parameters.entity = QStringLiteral("2");
    parameters.destination = QStringLiteral("01");
    parameters.managingUnit = QStringLiteral("1234");
    // The MEXER value '2011' is the same one run() puts in settings.Mexer.
    db_.run({QStringLiteral(
        "INSERT INTO CADCLI (MEXER, CLNT1) VALUES ('2011', 'MUNICIPIO DE TESTE')")});
}

void ExportFixture::writeReferenceTables() const
{
    const QString folder = refbasFolder();
    writeTable(reference::filePath(folder, reference::FONTE_RECURSO),
               {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")}, sources);
    writeTable(reference::filePath(folder, reference::ESP_DESPESA),
               {QStringLiteral("CODIGO"), QStringLiteral("TIPO"), QStringLiteral("DESCRICAO")},
               expenseItems);
    writeTable(reference::filePath(folder, reference::ESP_RECEITA),
               {QStringLiteral("CODIGO"), QStringLiteral("TIPO"), QStringLiteral("ANO"),
                QStringLiteral("DESCRICAO")},
               revenueItems);
    writeTable(reference::filePath(folder, reference::PLANO_CONTAS),
               {QStringLiteral("CONTA"), QStringLiteral("TIPO"), QStringLiteral("SEQ"),
                QStringLiteral("DESCRICAO")},
               accounts);
}

// Names are matched case-insensitively by upper-casing both sides. Names unknown to
// exportWriters() have no effect, and an empty list unticks every writer.
void ExportFixture::tickOnly(const QStringList& files)
{
    parameters.untickedFiles.clear();
    QStringList wanted;
    for (const QString& f : files)
        wanted << f.toUpper();
    for (const WriterEntry& entry : exportWriters()) {
        const QString name = QString::fromLatin1(entry.file).toUpper();
        if (!wanted.contains(name))
            parameters.untickedFiles.insert(name);
    }
}

RunOutcome ExportFixture::run(ExportObserver& o)
{
    // The tables are rewritten on every run, so rows a test changes after construction are picked
    // up.
    writeReferenceTables();
    run_ = std::make_unique<ExportRun>(db_.connection(), o);
    RunSettings settings;
    settings.Mexer = QStringLiteral("2011");
    settings.refbasFolder = refbasFolder();
    settings.errorLogPath = work_.filePath(QStringLiteral("LOG_ERROS.XML"));
    const RunOutcome outcome = run_->run(parameters, settings);
    // log points into run_ and is only valid until the next run() replaces run_.
    log = &run_->log();
    return outcome;
}

RunOutcome ExportFixture::run()
{
    // Resetting the observer keeps rows from an earlier run out of finished.
    observer = RecordingObserver{};
    return run(observer);
}

// A file that can't be opened gives an empty list. "A\r\nB\r\n" yields ["A","B"] and sets the flag
// to true, while "A\nB" yields ["A\nB"] and sets it to false.
QStringList ExportFixture::lines(const QString& file, bool* crlfEverywhere) const
{
    QFile f(outputFolder() + file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringList result = cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    const bool endsWithCrlf = bytes.endsWith("\r\n");
    if (endsWithCrlf)
        result.removeLast();
    if (crlfEverywhere) {
        bool ok = endsWithCrlf;
        for (const QString& line : result)
            ok = ok && !line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r'));
        *crlfEverywhere = ok;
    }
    return result;
}

bool ExportFixture::exists(const QString& file) const
{
    // The name is appended directly to outputFolder() with no separator added, the same way
    // lines() builds its path.
    return QFile::exists(outputFolder() + file);
}

} // namespace sigfis::test
