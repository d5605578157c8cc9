/*
 * Describes the two editable grids that hold SIGFIS numbers in CODAUDESP: the entities of
 * TABEMPRESA and the budget units of TABUNIDADE, with their select texts, saved messages and cell
 * colours. Units load in two steps. usedUnitCodes runs usedUnitsSelect for 1 January of the year
 * to collect unit codes. loadUnits then binds those codes into the IN list built by unitsSelect.
 */
#include "mapping/EntityMapping.h"

#include "app/SuiteRecords.h"
#include "app/db/Connection.h"

namespace sigfis::mapping {

TableDescription entityTable()
{
    TableDescription d;
    d.table = QStringLiteral("TABEMPRESA");
    d.key = QStringList{QStringLiteral("EMPRESA")};
    d.updateRule = UpdateRule::ByKeyAndChangedValues;
    d.columns = {
        shownColumn(QStringLiteral("EMPRESA"), FieldType::Integer, 0, QStringLiteral("Empresa")),
        shownColumn(QStringLiteral("NOME"), FieldType::Text, 80,
                    QStringLiteral(u"Descrição da Unidade")),
        shownColumn(QStringLiteral("CODAUDESP"), FieldType::Integer, 0,
                    QStringLiteral(u"Código SIGIFS"), true, ColumnAlign::Left, true),
    };
    return d;
}

QString entitySelect()
{
    return QStringLiteral("select * from TABEMPRESA");
}

UserMessage entitySavedMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Information;
    m.text = QStringLiteral(u"Alteração Salva Com Sucesso!");
    return m;
}

CellLook entityCellLook(const EditableTable& rows, int row, int column, bool selected)
{
    // The column is identified by its name in the description, not by its position. An empty
    // CODAUDESP is light red with black text even on the selected row, so selection does not show
    // on that cell.
    if (rows.description().columns.at(column).name == u"CODAUDESP" &&
        rows.value(row, column).toString().isEmpty()) {
        return CellLook{colours::lightRed, colours::black};
    }
    return listCellLook(ListStyle::List, row, selected);
}

TableDescription unitTable()
{
    TableDescription d;
    d.table = QStringLiteral("TABUNIDADE");
    // The three key fields are the kept columns below; they are part of the description even
    // though the grid does not show them.
    d.key =
        QStringList{QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE")};
    d.updateRule = UpdateRule::ByKey;
    d.columns = {
        keptColumn(QStringLiteral("PODER"), FieldType::Text, 2),
        keptColumn(QStringLiteral("ORGAO"), FieldType::Text, 3),
        keptColumn(QStringLiteral("UNIDADE"), FieldType::Text, 2),
        shownColumn(QStringLiteral("CODLO"), FieldType::Text, 8, QStringLiteral("Unidade")),
        shownColumn(QStringLiteral("NOME"), FieldType::Text, 60,
                    QStringLiteral(u"Descrição da Unidade Orçamentária")),
        shownColumn(QStringLiteral("CODAUDESP"), FieldType::Integer, 0,
                    QStringLiteral("Env. SIGFIS"), true),
    };
    return d;
}

QString usedUnitsSelect()
{
    // Three SELECT DISTINCT parts joined by UNION, which also removes duplicates across the parts,
    // so each CODLO comes back once. Every part excludes null and empty codes. The second part
    // requires a matching TABEMPRESA row. The third keeps only appropriations whose BALCO starts
    // with 3211 and whose VADEM is above zero. Its ? is the only parameter.
    return QStringLiteral(
        "SELECT DISTINCT\r\n"
        "   T.CODLO AS \"CODLO\"\r\n"
        " FROM TABUNIDADE T\r\n"
        "   INNER JOIN DESDIS D               ON D.CODLO   = T.CODLO\r\n"
        "   INNER JOIN TABEMPRESA E           ON E.EMPRESA = D.EMPRESA\r\n"
        "   LEFT  JOIN TCEPI_GESTOR G         ON G.UNIDADE = SUBSTRING(COALESCE(T.CODLO,'') "
        "FROM 2 FOR 5)\r\n"
        "   LEFT  JOIN TCEPI_AGENTEPOLITICO A ON A.CODIGO  = G.CODIGO_AG\r\n"
        "WHERE (D.EXTRA = 'N') AND ((NOT T.CODLO IS NULL) AND (T.CODLO <> '')) \r\n"
        "UNION\r\n"
        "SELECT DISTINCT\r\n"
        "   P.CODLO_ANT AS \"CODLO\"\r\n"
        " FROM DESPES P\r\n"
        "   INNER JOIN TABUNIDADE T          ON T.CODLO = P.CODLO_ANT\r\n"
        "   LEFT JOIN DESDIS D               ON D.FICHA   = P.FICHA\r\n"
        "   LEFT JOIN TABEMPRESA E           ON E.EMPRESA = D.EMPRESA\r\n"
        "   LEFT JOIN TCEPI_GESTOR G         ON G.UNIDADE = SUBSTRING(COALESCE(P.CODLO_ANT,'') "
        "FROM 2 FOR 5)\r\n"
        "   LEFT JOIN TCEPI_AGENTEPOLITICO A ON A.CODIGO  = G.CODIGO_AG\r\n"
        "WHERE (NOT E.EMPRESA IS NULL) AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> ''))\r\n"
        "UNION\r\n"
        "SELECT DISTINCT\r\n"
        "   P.CODLO_ANT AS \"CODLO\"\r\n"
        " FROM CALCULA_APAGAR(?) C\r\n"
        "   INNER JOIN DESDIS D              ON D.FICHA = C.FICHA\r\n"
        "   INNER JOIN DESPES P              ON P.PKEMP = C.PKEMP\r\n"
        "   LEFT  JOIN TABUNIDADE T          ON T.CODLO = P.CODLO_ANT\r\n"
        "   LEFT  JOIN TABEMPRESA E           ON E.EMPRESA = D.EMPRESA\r\n"
        "   LEFT  JOIN TCEPI_GESTOR G         ON G.UNIDADE = SUBSTRING(COALESCE(P.CODLO_ANT,'') "
        "FROM 2 FOR 5)\r\n"
        "   LEFT  JOIN TCEPI_AGENTEPOLITICO A ON A.CODIGO  = G.CODIGO_AG\r\n"
        "WHERE\r\n"
        "    (D.BALCO LIKE '3211%')\r\n"
        "AND (C.VADEM > 0)\r\n"
        "AND ((NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> ''))");
}

QStringList usedUnitCodes(Connection& connection, int year)
{
    SqlParams params;
    // The single parameter is 1 January of the given year, passed to CALCULA_APAGAR.
    params.append(SqlParam(QDate(year, 1, 1)));
    Cursor c = connection.query(usedUnitsSelect(), params);
    QStringList codes;
    while (c.next())
        codes << c.text(0);
    return codes;
}

QString unitsSelect(int codeCount)
{
    QStringList marks;
    // One mark per code; for example, 3 codes give "IN (?,?,?)", and 0 codes give "IN ()".
    for (int i = 0; i < codeCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("SELECT * FROM TABUNIDADE WHERE TABUNIDADE.CODLO IN (") +
           marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

void loadUnits(EditableTable& rows, Connection& connection, const QStringList& codes)
{
    SqlParams params;
    for (const QString& code : codes)
        params << SqlParam(code);
    // The marks and the parameters both come from the same list, so their count and order match.
    rows.load(connection, unitsSelect(int(codes.size())), params);
}

UserMessage noUnitsMessage()
{
    UserMessage m;
    // No title is set, unlike entitySavedMessage.
    m.icon = UserMessage::Icon::None;
    m.text = QStringLiteral(u"Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!");
    return m;
}

UserMessage unitSavedMessage()
{
    UserMessage m;
    m.icon = UserMessage::Icon::None;
    m.text = QStringLiteral(u"Alteração Salva Com Sucesso!");
    return m;
}

CellLook unitCellLook(int row, bool selected)
{
    // The register style is used for every column, with no per-cell rule.
    return listCellLook(ListStyle::Register, row, selected);
}

} // namespace sigfis::mapping
