/*
 * Describes the FONCODIGO grid, in which each funding source gets its court code in FONCODIGOTCE.
 * It colours those cells against the court's list and supplies the lookup's columns, required
 * fields and messages. A null court pointer stands for a list that was not read; only empty codes
 * are then flagged, and no description is shown.
 */
#include "mapping/FundingSources.h"

#include "mapping/CourtTables.h"

namespace sigfis::mapping {

TableDescription fundingSourceTable()
{
    TableDescription d;
    d.table = QStringLiteral("FONCODIGO");
    d.key = QStringList{QStringLiteral("FONCODIGO")};
    d.updateRule = UpdateRule::ByKeyAndChangedValues;
    d.columns = {
        shownColumn(QStringLiteral("FONCODIGO"), FieldType::Text, 4, QStringLiteral(u"Código"),
                    false, ColumnAlign::Center),
        shownColumn(QStringLiteral("FONCODIGODESC"), FieldType::Text, 250,
                    QStringLiteral(u"Descrição")),
        keptColumn(QStringLiteral("TIPO"), FieldType::Text, 1),
        shownColumn(QStringLiteral("FONCODIGOTCE"), FieldType::Text, 4,
                    QStringLiteral(u"Código do TCE"), true, ColumnAlign::Left, true),
    };
    return d;
}

QString fundingSourceSelect()
{
    return QStringLiteral("select * from FONCODIGO");
}

UserMessage fundingSourceSavedMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Information;
    m.text = QStringLiteral(u"Alteração Salva Com Sucesso!");
    return m;
}

CellLook fundingSourceCellLook(const EditableTable& rows, int row, int column, bool selected,
                               const Table* court)
{
    if (rows.description().columns.at(column).name == u"FONCODIGOTCE" &&
        isUnknownCode(rows.text(row, u"FONCODIGOTCE"), court)) {
        return unknownCodeLook(selected);
    }
    // The list look is taken for an unselected row and then replaced when the row is selected, so
    // the selection shows light orange instead of the list's own selection colour.
    CellLook look = listCellLook(ListStyle::List, row, false);
    if (selected)
        look = CellLook{colours::lightOrange, colours::black};
    return look;
}

QString fundingSourceDescription(const QString& code, const Table* court)
{
    if (!court)
        return QString();
    const std::optional<int> found = findCodeByDigits(*court, code);
    if (!found)
        return QString();
    // The description is read from the court table's DESCRICAO at the view position that the digit
    // lookup returned.
    return QString(17, u' ') + court->text(*found, u"DESCRICAO");
}

QList<ColumnDescription> courtSourceColumns()
{
    return {
        shownColumn(QStringLiteral("CODIGO"), FieldType::Text, 20, QStringLiteral(u"CÓDIGO")),
        shownColumn(QStringLiteral("DESCRICAO"), FieldType::Text, 80, QStringLiteral(u"DESCRIÇÃO")),
    };
}

QStringList courtSourceFields()
{
    return {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")};
}

UserMessage missingCourtSourcesMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"ATENÇÃO");
    m.icon = UserMessage::Icon::Information;
    // Lines are separated by a pair of carriage returns, and the text ends with a blank.
    m.text = QStringLiteral(u"Arquivo XML não encontrado, faça o Download do Módulo:\r\r"
                            u"Arquivos Auxiliares (Refbas)\r\rInstale a Atualização ");
    return m;
}

QString recordCountText(int count)
{
    // The wording is the same for any count; for example, 1 gives "1 Registro Encontrados".
    return QString::number(count) + QStringLiteral(" Registro Encontrados");
}

} // namespace sigfis::mapping
