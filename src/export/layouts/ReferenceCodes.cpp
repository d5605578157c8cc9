/*
 * Turns a court reference table into a lookup of CODIGO to TIPO. load reads the file once and
 * keeps the TIPO of each code's first row. ofRun hands out one shared copy per file name through
 * the run's codeTables cache, or a fresh load when the run has no cache. tipo gives nullopt for an
 * unknown code.
 */
#include "export/layouts/ReferenceCodes.h"

#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "export/ExportRun.h"

namespace sigfis {

ReferenceCodes ReferenceCodes::load(const QString& refbasFolder, QLatin1String fileName)
{
    Table table;
    table.load(reference::filePath(refbasFolder, fileName),
               {QStringLiteral("CODIGO"), QStringLiteral("TIPO")});
    const int codigo = table.requireField(u"CODIGO");
    const int tipo = table.requireField(u"TIPO");
    ReferenceCodes codes;
    codes.tipos_.reserve(table.rowCount());
    for (int i = 0; i < table.rowCount(); ++i) {
        const Row& row = table.storedRow(i);
        // The first row of a code wins, as a locate would find it.
        const QString key = row.at(codigo).toString();
        if (!codes.tipos_.contains(key))
            codes.tipos_.insert(key, row.at(tipo).toString());
    }
    return codes;
}

std::shared_ptr<const ReferenceCodes> ReferenceCodes::ofRun(const RunValues& run,
                                                            QLatin1String fileName)
{
    if (!run.codeTables)
        return std::make_shared<const ReferenceCodes>(load(run.refbasFolder, fileName));
    // operator[] inserts an empty pointer for a file name not seen before, so the check below
    // fills that entry in place and later calls for the same name get the stored table.
    std::shared_ptr<const ReferenceCodes>& table = (*run.codeTables)[QString(fileName)];
    if (!table)
        table = std::make_shared<const ReferenceCodes>(load(run.refbasFolder, fileName));
    return table;
}

std::optional<QString> ReferenceCodes::tipo(const QString& codigo) const
{
    const auto it = tipos_.constFind(codigo);
    if (it == tipos_.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace sigfis
