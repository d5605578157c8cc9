/*
 * Holds the register window's rules and texts for RESPONSAVEIS: the signature and responsibility
 * type lists, the annex hint of each type, the field checks of the record, the message boxes, and
 * the lookup of an entity's name. responsibleTable describes the full row that CdsResponsavel and
 * the first-use imports read and write, while listTable and listStatement describe the window's
 * list. nextPersonNumber gives a new person its number from the table's highest code.
 */
#include "people/ResponsiblePersons.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"

namespace sigfis::people {

QStringList signatureTypes()
{
    return {QStringLiteral("ELABORADO"), QStringLiteral("CONFERIDO"), QStringLiteral("VISTO")};
}

QStringList responsibilityTypesFor(const QString& signatureType)
{
    // Matching is exact and case-sensitive; any other non-empty text falls through to the empty
    // list at the end.
    if (signatureType == u"ELABORADO")
        return {QStringLiteral("CONTADOR"), QStringLiteral(u"RESPONSÁVEL PELOS BENS"),
                QStringLiteral("RESP. PELOS BENS ALMOXARIFADO")};
    if (signatureType == u"CONFERIDO")
        return {QStringLiteral(u"SECRETÁRIO DE FINANÇAS"),
                QStringLiteral(u"RESPONSÁVEL PELOS CHEQUES"),
                QStringLiteral(u"COORDENADOR GERAL PATRIMÔNIO"),
                QStringLiteral("COORD. GERAL ALMOXARIFADO")};
    if (signatureType == u"VISTO")
        return {QStringLiteral("PREFEITO MUNICIPAL"),
                QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO")};
    // The full list also holds "RESPONSÁVEL PELA CONTABILIDADE" and "TESOUREIRO", which no
    // signature type offers.
    if (signatureType.isEmpty())
        return {QStringLiteral("CONTADOR"),
                QStringLiteral("COORD. GERAL ALMOXARIFADO"),
                QStringLiteral(u"COORDENADOR GERAL PATRIMÔNIO"),
                QStringLiteral("PREFEITO MUNICIPAL"),
                QStringLiteral(u"RESPONSÁVEL PELA CONTABILIDADE"),
                QStringLiteral(u"RESPONSÁVEL PELOS CHEQUES"),
                QStringLiteral(u"RESPONSÁVEL PELOS BENS"),
                QStringLiteral("RESP. PELOS BENS ALMOXARIFADO"),
                QStringLiteral(u"SECRETÁRIO DE ADMINISTRAÇÃO"),
                QStringLiteral(u"SECRETÁRIO DE FINANÇAS"),
                QStringLiteral("TESOUREIRO")};
    return {};
}

QString annexHint(const QString& type)
{
    const QString annexes = QStringLiteral("Aplica-se aos Anexos ");
    // For example, "CONTADOR" gives "Aplica-se aos Anexos 2,5,6 e IX"; the cheques type alone
    // takes the singular wording, and unlisted types such as "TESOUREIRO" get empty text.
    if (type == u"CONTADOR")
        return annexes + QStringLiteral("2,5,6 e IX");
    if (type == u"RESPONSÁVEL PELOS BENS" || type == u"COORDENADOR GERAL PATRIMÔNIO")
        return annexes + QStringLiteral("11,12 e 17");
    if (type == u"RESP. PELOS BENS ALMOXARIFADO" || type == u"COORD. GERAL ALMOXARIFADO")
        return annexes + QStringLiteral("20 e 21");
    if (type == u"SECRETÁRIO DE FINANÇAS" || type == u"PREFEITO MUNICIPAL")
        return annexes + QStringLiteral("2,5 e IX");
    if (type == u"RESPONSÁVEL PELOS CHEQUES")
        return QStringLiteral("Aplica-se ao Anexo 6");
    if (type == u"SECRETÁRIO DE ADMINISTRAÇÃO")
        return annexes + QStringLiteral("11,12,17,20 e 21");
    return QString();
}

TableDescription responsibleTable()
{
    // Every text column of the register is built the same way and differs only in name and width.
    auto text = [](const char* name, int width) {
        return keptColumn(QString::fromLatin1(name), FieldType::Text, width, true);
    };
    TableDescription d;
    d.table = QStringLiteral("RESPONSAVEIS");
    // The key has two parts, but nextPersonNumber numbers across the whole table, so CODIGO is
    // also unique without EMPRESA.
    d.key = QStringList{QStringLiteral("EMPRESA"), QStringLiteral("CODIGO")};
    d.updateRule = UpdateRule::ByKey;
    // CEP has room for 8 characters and FONE for 8, matching what the entity import writes after
    // splitting off the two DDD characters.
    d.columns = {
        keptColumn(QStringLiteral("EMPRESA"), FieldType::Integer, 0, true),
        keptColumn(QStringLiteral("CODIGO"), FieldType::Integer, 0, true),
        text("NOME", 60),
        text("CARGO", 50),
        text("RG", 14),
        text("ORGAO_EXP", 10),
        text("CPF", 14),
        text("ENDERECO", 50),
        text("NUMERO", 4),
        text("COMPLEMENTO", 50),
        text("BAIRRO", 30),
        text("MUNICIPIO", 60),
        text("ESTADO", 2),
        text("CEP", 8),
        text("DDDFONE", 2),
        text("FONE", 8),
        text("FILIACAO", 40),
        keptColumn(QStringLiteral("DATA_INICIO"), FieldType::Date, 0, true),
        keptColumn(QStringLiteral("DATA_FIM"), FieldType::Date, 0, true),
        text("EMAIL", 50),
        text("ATIVO", 1),
        text("MATRICULA", 30),
        text("TIPO_RESP", 30),
        text("TIPO_RELAT", 30),
        text("CRC", 20),
        text("UF_CRC", 2),
    };
    return d;
}

std::optional<ValidationFailure> validateRecord(const QString& entity, const QString& name,
                                                const QString& signatureType,
                                                const QString& position)
{
    // Checked in the order of RecordField, and only the first failure is returned; a blank entity
    // is reported even when the name is blank too.
    if (E_VAZIO(entity))
        return ValidationFailure{
            RecordField::Entity,
            QStringLiteral(u"Código da Empresa do Responsável precisa ser Informado!")};
    if (E_VAZIO(name))
        return ValidationFailure{RecordField::Name,
                                 QStringLiteral(u"O Nome do Responsável precisa ser Informado!")};
    if (E_VAZIO(signatureType))
        return ValidationFailure{RecordField::SignatureType,
                                 QStringLiteral(u"O Tipo de Assinatura precisa ser informado!")};
    if (E_VAZIO(position))
        return ValidationFailure{RecordField::Position,
                                 QStringLiteral(u"O Cargo precisa ser informado!")};
    return std::nullopt;
}

qint64 nextPersonNumber(Connection& connection)
{
    // The highest number, not the last row read: rows come back in no fixed order, and a
    // number already in use would make the save fail on the unique code.
    Cursor c = connection.query(QStringLiteral("SELECT MAX(CODIGO) FROM RESPONSAVEIS"));
    qint64 highest = 0;
    // MAX gives null on an empty table, so the first person gets 1; codes 3 and 7 give 8.
    if (c.next() && !c.isNull(0))
        highest = c.integer(0);
    c.close();
    return highest + 1;
}

BoundCondition listStatement(ListSearch search, const QString& text)
{
    BoundCondition statement{QStringLiteral("SELECT  * FROM RESPONSAVEIS R "), {}};
    switch (search) {
    case ListSearch::None:
        break;
    case ListSearch::Description: {
        const BoundCondition name =
            typedTextCondition(QStringLiteral("NOME"), TextMatch::Contains, text);
        // The condition's parameters are appended after any already bound, keeping placeholders
        // and values in the same order.
        statement.sql += QStringLiteral(" WHERE ") + name.sql;
        statement.params << name.params;
        break;
    }
    case ListSearch::Code:
        // Bound as typed: a text that is not a number is refused by the database, as it was.
        statement.sql += QStringLiteral(" WHERE CODIGO = ?");
        statement.params << SqlParam(text);
        break;
    }
    // Added after any WHERE, so every search returns rows ordered by entity and then number.
    statement.sql += QStringLiteral(" ORDER BY R.EMPRESA, R.CODIGO");
    return statement;
}

TableDescription listTable()
{
    TableDescription d;
    d.table = QStringLiteral("RESPONSAVEIS");
    d.key = QStringList{QStringLiteral("EMPRESA"), QStringLiteral("CODIGO")};
    // MATRICULA and TIPO_RESP are loaded with no heading of their own, beside the five headed
    // columns.
    d.columns = {
        shownColumn(QStringLiteral("EMPRESA"), FieldType::Integer, 0, QStringLiteral("EMP.")),
        shownColumn(QStringLiteral("CODIGO"), FieldType::Integer, 0, QStringLiteral("COD.")),
        shownColumn(QStringLiteral("NOME"), FieldType::Text, 60, QStringLiteral("NOME")),
        keptColumn(QStringLiteral("MATRICULA"), FieldType::Text, 30),
        shownColumn(QStringLiteral("TIPO_RELAT"), FieldType::Text, 30,
                    QStringLiteral("TIPO RELAT.")),
        shownColumn(QStringLiteral("CARGO"), FieldType::Text, 50, QStringLiteral("CARGO")),
        keptColumn(QStringLiteral("TIPO_RESP"), FieldType::Text, 30),
    };
    return d;
}

UserMessage plainMessage(const QString& text)
{
    UserMessage m;
    m.icon = UserMessage::Icon::None;
    m.text = text;
    return m;
}

QString deleteQuestion(const QString& name)
{
    // The name is trimmed first: "SILVA  " gives "Confirma a Exclusão do Responsável SILVA ?".
    return QStringLiteral(u"Confirma a Exclusão do Responsável ") + name.trimmed() +
           QStringLiteral(" ?");
}

UserMessage deletedMessage()
{
    return plainMessage(QStringLiteral(u"Exclusão efetuada com Sucesso!"));
}

UserMessage deleteFailedMessage()
{
    UserMessage m;
    m.title = QStringLiteral("Erro");
    m.icon = UserMessage::Icon::Error;
    m.text = QStringLiteral("Erro ao Excluir o Registro!");
    return m;
}

UserMessage openFailedMessage()
{
    // Shares the "Erro" title and error icon of the deletion failure; only the text differs.
    UserMessage m = deleteFailedMessage();
    m.text = QStringLiteral("Erro ao Abrir o Registro!");
    return m;
}

std::optional<QString> entityName(Connection& connection, const QString& code)
{
    bool ok = false;
    // " 12 " parses as 12; "12a" or empty text returns nothing without querying.
    const qint64 number = code.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    Cursor c = connection.query(
        QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ?"), {number});
    std::optional<QString> name;
    // No matching entity gives nothing; the name comes from the second selected column.
    if (c.next())
        name = c.text(1);
    c.close();
    return name;
}

} // namespace sigfis::people
