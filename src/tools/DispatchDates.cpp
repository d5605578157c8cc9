/*
 * Supplies the parts of the dispatch dates form: the query over the non-extra DESDIS rows, the
 * description that maps them to an editable table keyed by FICHA, the messages, the change of
 * every row's date, and the colour of each cell.
 */
#include "tools/DispatchDates.h"

namespace sigfis::tools {

// Groups by every selected column so that duplicate rows collapse to one. ORGAO is PODER joined to
// ORGAO; for example PODER '1' and ORGAO '02' give '102'.
QString dispatchDatesSelect()
{
    return QStringLiteral(
        "SELECT\r\n A.FICHA, A.DT_INSERIR, A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV, "
        "A.FONCODIGO,\r\n"
        " A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, (A.PODER||A.ORGAO) AS ORGAO\r\nFROM DESDIS A\r\n"
        " WHERE A.EXTRA = 'N'\r\nGROUP BY\r\n A.FICHA, A.DT_INSERIR, A.EMPRESA, A.CATEC, A.CODLO, "
        "A.PROJATIV,\r\n A.FONCODIGO, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, A.PODER, A.ORGAO");
}

TableDescription dispatchDatesTable()
{
    // Codes are shown whole: the suite's columns are wider than the form's fields once were,
    // and a cut code would show another appropriation's.
    TableDescription d;
    // Rows are written back by FICHA, the one key column.
    d.table = QStringLiteral("DESDIS");
    d.key = QStringList{QStringLiteral("FICHA")};
    d.updateRule = UpdateRule::ByKey;
    d.columns = {
        keptColumn(QStringLiteral("FICHA"), FieldType::Integer, 0),
        shownColumn(QStringLiteral("DT_INSERIR"), FieldType::Date, 0, QStringLiteral("DATA"), true),
        shownColumn(QStringLiteral("EMPRESA"), FieldType::Integer, 0, QStringLiteral("EMP.")),
        shownColumn(QStringLiteral("CATEC"), FieldType::Text, 0, QStringLiteral("CATEC")),
        shownColumn(QStringLiteral("CODLO"), FieldType::Text, 0, QStringLiteral("CODLO")),
        shownColumn(QStringLiteral("PROJATIV"), FieldType::Text, 0, QStringLiteral("PROJATIV")),
        shownColumn(QStringLiteral("FONCODIGO"), FieldType::Text, 0, QStringLiteral("FONCODIGO")),
        shownColumn(QStringLiteral("SUBFUNCAO"), FieldType::Text, 0, QStringLiteral("SUBFUNCAO")),
        shownColumn(QStringLiteral("FUNCAO"), FieldType::Text, 0, QStringLiteral("FUNCAO")),
        shownColumn(QStringLiteral("PROGRAMA"), FieldType::Text, 0, QStringLiteral("PROGRAMA")),
        shownColumn(QStringLiteral("ORGAO"), FieldType::Text, 0, QStringLiteral("ORGAO")),
    };
    return d;
}

UserMessage invalidDateMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Warning;
    m.text = QStringLiteral(u"Data Inválida!");
    return m;
}

std::optional<UserMessage> changeAllDates(EditableTable& rows, const QDate& date)
{
    // Invalid dates and 1899-12-30 give a warning and change no row.
    if (!date.isValid() || date == QDate(1899, 12, 30))
        return invalidDateMessage();
    // The column is looked up by name, so a change in column order does not affect it.
    const int column = rows.description().columnIndex(u"DT_INSERIR");
    // Every row gets the same date; with no rows nothing changes and no message is returned.
    for (int row = 0; row < rows.rowCount(); ++row)
        rows.setValue(row, column, date);
    return std::nullopt;
}

UserMessage datesSavedMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Information;
    m.text = QStringLiteral(u"Informações Salvas Com Sucesso!");
    return m;
}

CellLook dispatchDateCellLook(const EditableTable& rows, int row, int column, bool focusedCell)
{
    // The focused cell is orange whatever it holds. Otherwise an empty DT_INSERIR cell is red, and
    // all other cells take the register list's look for their row.
    if (focusedCell)
        return CellLook{colours::lightOrange, colours::black};
    if (rows.description().columns.at(column).name == u"DT_INSERIR" &&
        rows.value(row, column).isNull())
        return CellLook{colours::lightRed, colours::black};
    return listCellLook(ListStyle::Register, row, false);
}

} // namespace sigfis::tools
