/*
 * Describes the revenue-mapping window's data: the RECDIS table and its columns, the statements
 * that list regular revenue records for all entities or for one, and the entity list used to
 * choose between them. revenueSelectFor turns the chosen entity-list item into either a statement
 * or a message. revenueCellLook colours the rows that statement loads, revenueDescription
 * describes them against the court's table, and markAll marks them in bulk. The remaining
 * functions build the window's fixed messages and its count text.
 */
#include "mapping/RevenueMapping.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "mapping/CourtTables.h"

namespace sigfis::mapping {

TableDescription revenueTable()
{
    // The shown columns carry their grid titles and widths. BALCO and EXP_TCE are kept in the rows
    // without a title. Updates find their row by FICHA alone, so FICHA is the only key column.
    TableDescription d;
    d.table = QStringLiteral("RECDIS");
    d.key = QStringList{QStringLiteral("FICHA")};
    d.updateRule = UpdateRule::ByKey;
    d.columns = {
        shownColumn(QStringLiteral("CODRE"), FieldType::Text, 13, QStringLiteral("COD RECEITA")),
        shownColumn(QStringLiteral("COD_TCE"), FieldType::Text, 18, QStringLiteral("TCE - SIGFIS"),
                    true),
        shownColumn(QStringLiteral("FICHA"), FieldType::Integer, 0, QStringLiteral("FICHA")),
        shownColumn(QStringLiteral("NOMRE"), FieldType::Text, 60, QStringLiteral("NOME RECEITA")),
        keptColumn(QStringLiteral("BALCO"), FieldType::Text, 6),
        keptColumn(QStringLiteral("EXP_TCE"), FieldType::Text, 1, true),
    };
    return d;
}

QString revenueSelect()
{
    // Only records with EXTRA='N' are listed, each joined with its name from RECTAB, in FICHA
    // order. revenueSelectFor builds the same statement with an entity condition between the WHERE
    // and the ORDER BY.
    return QStringLiteral("SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, "
                          "RECDIS.BALCO, RECDIS.EXP_TCE FROM RECDIS INNER JOIN RECTAB ON "
                          "RECTAB.CODRE=RECDIS.CODRE WHERE RECDIS.EXTRA='N' ORDER BY RECDIS.FICHA");
}

QString entityListSelect()
{
    // Each item reads "code - name", which is the form revenueSelectFor splits at " - " to get the
    // code back.
    return QStringLiteral("SELECT (CAST(TABEMPRESA.EMPRESA AS VARCHAR(2))||CAST(' - ' AS "
                          "VARCHAR(5))||CAST(TABEMPRESA.NOME AS VARCHAR(80)))  ENTIDADE FROM "
                          "TABEMPRESA ORDER BY NOME");
}

QStringList entityList(Connection& connection)
{
    // The consolidated item comes first, ahead of the entities in name order.
    QStringList items{QString::fromUtf16(kConsolidated)};
    Cursor c = connection.query(entityListSelect());
    while (c.next())
        items << c.text(0);
    return items;
}

EntitySelection revenueSelectFor(const std::optional<QString>& chosen)
{
    EntitySelection selection;
    if (!chosen) {
        UserMessage m;
        m.title = QStringLiteral(u"ATENÇÃO");
        m.icon = UserMessage::Icon::Information;
        m.text = QStringLiteral("Selecione uma Entidade ...");
        selection.message = m;
        return selection;
    }
    QString condition;
    // Consolidated adds no condition. Otherwise the code is the text before the first " - ", so
    // "12 - NAME" gives " AND RECDIS.EMPRESA =12 ". A code that parses as 0 also adds none,
    // listing every entity just as consolidated does.
    if (*chosen != QString::fromUtf16(kConsolidated)) {
        // The entity's code goes into the statement as a whole number, checked here.
        bool ok = false;
        const qint64 code = chosen->section(QStringLiteral(" - "), 0, 0).trimmed().toLongLong(&ok);
        if (!ok)
            throw AppError(QStringLiteral(u"'%1' não é um valor inteiro válido.")
                               .arg(chosen->section(QStringLiteral(" - "), 0, 0)));
        if (code != 0)
            condition =
                QStringLiteral(" AND RECDIS.EMPRESA =") + QString::number(code) + QLatin1Char(' ');
    }
    selection.select = QStringLiteral("SELECT RECDIS.COD_TCE, RECDIS.FICHA,RECDIS.CODRE,"
                                      "RECTAB.NOMRE, RECDIS.BALCO, RECDIS.EXP_TCE FROM RECDIS "
                                      "INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE WHERE "
                                      "RECDIS.EXTRA='N' ") +
                       condition + QStringLiteral(" ORDER BY RECDIS.FICHA");
    return selection;
}

CellLook revenueCellLook(const EditableTable& rows, int row, int column, bool selected,
                         const Table* court)
{
    // Only the COD_TCE column can get the unknown-code look. isUnknownCode decides it from the
    // row's code and the court table, which may be null.
    if (rows.description().columns.at(column).name == u"COD_TCE" &&
        isUnknownCode(rows.text(row, u"COD_TCE"), court)) {
        return unknownCodeLook(selected);
    }
    return listCellLook(ListStyle::List, row, selected);
}

QString revenueDescription(const QString& code, const Table* court)
{
    // Without the court's table, or when the whole code is not a CODIGO there, the description is
    // empty. For code "1.2" it is 17 blanks, "1.2", two blanks and the item's DESCRICAO.
    if (!court)
        return QString();
    const std::optional<int> found = court->locate(QStringLiteral("CODIGO"), code);
    if (!found)
        return QString();
    return QString(17, u' ') + code + QStringLiteral("  ") + court->text(*found, u"DESCRICAO");
}

void markAll(EditableTable& rows, bool mark)
{
    // Every loaded row is set, not only the selected one.
    const QString value = mark ? QStringLiteral("S") : QStringLiteral("N");
    for (int row = 0; row < rows.rowCount(); ++row)
        rows.setValue(row, u"EXP_TCE", value);
}

UserMessage revenueSavedMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Information;
    m.text = QStringLiteral(u"Informações Salvas Com Sucesso!");
    return m;
}

UserMessage missingRevenueItemsMessage()
{
    UserMessage m;
    m.icon = UserMessage::Icon::None;
    m.text = QStringLiteral(u"Refbas está desatualizado! Atualize o Modulo \"Definição das "
                            u"Tabelas\"!\rO seguinte erro ocorreu: Arquivo XML não Encontrado");
    return m;
}

QString revenueCountText(int count)
{
    // For 5 this gives "5 Registro Encontrados...".
    return QString::number(count) + QStringLiteral(" Registro Encontrados...");
}

} // namespace sigfis::mapping
