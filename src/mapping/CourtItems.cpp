/*
 * Describes the court's item window in its three setups and supplies what it reads and shows: the
 * reference file and fields, the grid columns, the list filter, cell colours and a printable
 * table. Revenue and expense differ in their file and in their report title. Revenue also adds ANO
 * to its fields and always restricts the filter to kRevenueTableYear.
 */
#include "mapping/CourtItems.h"

#include "data/FilterExpression.h"
#include "data/ReferenceTables.h"

namespace sigfis::mapping {

ItemWindowSetup revenueItemConsult()
{
    // A consult starts with no search text, so the revenue list opens filtered by year alone and
    // the expense list unfiltered.
    return ItemWindowSetup{ItemKind::Revenue, QStringLiteral(u"SIGFIS - Especificação Receita"),
                           QStringLiteral("ITENS DE RECEITA TCE - RJ"), false, QString()};
}

ItemWindowSetup expenseItemConsult()
{
    return ItemWindowSetup{ItemKind::Expense, QStringLiteral(u"SIGFIS - Especificação Despesa"),
                           QStringLiteral("ITENS DE DESPESA TCE - RJ"), false, QString()};
}

ItemWindowSetup revenueItemLookup(const QString& CODRE, const QString& NOMRE)
{
    // Only the first four characters of the classification seed the search; for example, CODRE
    // "11120100" gives the search text "1112".
    return ItemWindowSetup{ItemKind::Revenue, QStringLiteral(u"SIGFIS - Especificação Receita"),
                           CODRE + QStringLiteral("  -  ") + NOMRE, true, CODRE.left(4)};
}

QLatin1String itemFileName(ItemKind kind)
{
    // Any kind other than Revenue reads the expense file.
    return kind == ItemKind::Revenue ? reference::ESP_RECEITA : reference::ESP_DESPESA;
}

QStringList itemFields(ItemKind kind)
{
    QStringList fields{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("TIPO")};
    // The prepend makes the revenue field list ANO, CODIGO, DESCRICAO, TIPO.
    if (kind == ItemKind::Revenue)
        fields.prepend(QStringLiteral("ANO"));
    return fields;
}

QList<ColumnDescription> itemColumns()
{
    return {
        shownColumn(QStringLiteral("CODIGO"), FieldType::Text, 20, QStringLiteral(u"CÓDIGO")),
        shownColumn(QStringLiteral("DESCRICAO"), FieldType::Text, 120,
                    QStringLiteral(u"DESCRIÇÃO")),
        shownColumn(QStringLiteral("TIPO"), FieldType::Text, 1, QStringLiteral(u"LANÇ."), false,
                    ColumnAlign::Center),
    };
}

QString itemFilter(ItemKind kind, const QString& searchText)
{
    // The typed text gets a trailing '*' before it is quoted; for example, "1112" becomes CODIGO =
    // followed by the quoted text "1112*".
    const QString prefix =
        QStringLiteral("CODIGO = ") + FilterExpression::quoted(searchText + QLatin1Char('*'));
    const QString year = QStringLiteral("ANO = '") + kRevenueTableYear + QStringLiteral("' ");
    if (kind == ItemKind::Expense)
        return searchText.isEmpty() ? QString() : prefix;
    // Revenue with no text still filters by year, as " ANO = '2008' " with leading and trailing
    // blanks. Text "11" gives the prefix condition, then " AND ", then the year clause.
    if (searchText.isEmpty())
        return QLatin1Char(' ') + year;
    return prefix + QStringLiteral(" AND ") + year;
}

CellLook itemCellLook(const QString& TIPO, int row, bool selected)
{
    // Only a TIPO of exactly "0" gets the heading colours; any other value, including empty, uses
    // the ordinary list look.
    if (TIPO == u"0")
        return CellLook{colours::teal, selected ? colours::lightYellow : colours::white};
    return listCellLook(ListStyle::List, row, selected);
}

ReportDescription itemTableReport(const Table& items, ItemKind kind)
{
    ReportDescription report;
    report.title = kind == ItemKind::Revenue
                       ? QStringLiteral(u"TABELA DA ESPECIFICAÇÃO DA RECEITA  -  TCE - RJ")
                       : QStringLiteral(u"TABELA DA ESPECIFICAÇÃO DA DESPESA  -  TCE - RJ");
    // The three columns below run from 0 to 197 with a one-unit gap after CÓDIGO (ending at 32,
    // next at 33) and after DESCRIÇÃO (ending at 183, next at 184).
    report.pageSize = ReportPageSize::A4;
    // Margins 6.35 mm, the description's own.
    const ReportColumns columns({
        ReportColumn::text(QStringLiteral(u"CÓDIGO"), 0, 32),
        ReportColumn::text(QStringLiteral(u"DESCRIÇÃO"), 33, 150, ReportAlign::Left, true),
        ReportColumn::text(QStringLiteral(u"LANÇ."), 184, 13, ReportAlign::Center),
    });

    ReportText title;
    title.text = report.title;
    title.align = ReportAlign::Center;
    title.bold = true;
    title.pointSize = 12;
    ReportText page;
    page.text = QStringLiteral(u"Página {page} de {pages}");
    page.align = ReportAlign::Right;
    page.pointSize = 8;
    // The page header is built as the title line, then the page-number line, then the column
    // header rows.
    report.pageHeader.rows << ReportRow::line({title}) << ReportRow::line({page});
    report.pageHeader.rows << columns.header().rows;

    ReportGroup body;
    body.keepTogether = false;
    // One detail row per record of the table's current view, in its order, so the print follows
    // whatever filter and order the caller's table has.
    for (int position = 0; position < items.recordCount(); ++position) {
        body.details << columns.row({items.text(position, u"CODIGO"),
                                     items.text(position, u"DESCRICAO"),
                                     items.text(position, u"TIPO")});
    }
    report.groups << body;
    return report;
}

} // namespace sigfis::mapping
