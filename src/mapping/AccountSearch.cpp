/*
 * Builds a search of the DESCON bank accounts from up to three optional filters, runs it on a
 * Connection, reads each row into an AccountRow and sorts the list by RECUR on the client.
 * accountColumns and accountValue give the grid its columns and each column's typed value.
 * sortAccounts compares through accountValue, so a field accountValue does not handle leaves the
 * order unchanged. formatMoney renders the money cells, and rememberedAccount holds one optional
 * text for the whole run.
 */
#include "mapping/AccountSearch.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"

#include <QLocale>

#include <algorithm>

namespace sigfis::mapping {

BoundCondition accountSearchStatement(const AccountSearchInput& input)
{
    QList<BoundCondition> conditions;
    if (!E_VAZIO(input.entity))
        conditions << textSearchCondition(QStringLiteral("DESCON.EMPRESA"), input.entity);
    if (!E_VAZIO(input.account))
        conditions << textSearchCondition(QStringLiteral("DESCON.CONTA"), input.account);
    if (!E_VAZIO(input.bank))
        conditions << typedTextCondition(QStringLiteral("DESCON.BANCO"), TextMatch::Equals,
                                         input.bank);

    // Conditions are joined in the order they were gathered. For example, an entity and a bank but
    // no account give "SELECT * FROM DESCON  WHERE <entity sql> AND <bank sql>", with the entity's
    // parameters followed by the bank's.
    BoundCondition statement{QStringLiteral("SELECT * FROM DESCON "), {}};
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        statement.sql +=
            (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + conditions.at(i).sql;
        // Parameters are appended in the same order as their SQL pieces, so positional
        // placeholders stay matched to their values; reordering one without the other would bind
        // values to the wrong condition.
        statement.params << conditions.at(i).params;
    }
    return statement;
}

QList<AccountColumn> accountColumns()
{
    // DEBIT, CREDI and SALDO are the only columns flagged as money, and they are the ones
    // accountValue returns as doubles. AGENCIA, CONTAC and the other AccountRow fields after
    // VINCODIGO are read but have no grid column.
    return {
        {QStringLiteral("BANCO"), QStringLiteral("BANCO")},
        {QStringLiteral("CONTA"), QStringLiteral("CONTA")},
        {QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA")},
        {QStringLiteral("RECUR"), QStringLiteral("RECUR")},
        {QStringLiteral("DEBIT"), QStringLiteral("DEBIT"), true},
        {QStringLiteral("CREDI"), QStringLiteral("CREDI"), true},
        {QStringLiteral("SALDO"), QStringLiteral("SALDO"), true},
        {QStringLiteral("BALCO"), QStringLiteral("BALCO")},
        {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
        {QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPO")},
        {QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGO")},
    };
}

QList<AccountRow> searchAccounts(Connection& connection, const AccountSearchInput& input)
{
    const BoundCondition statement = accountSearchStatement(input);
    Cursor c = connection.query(statement.sql, statement.params);
    QList<AccountRow> rows;
    while (c.next()) {
        AccountRow r;
        r.BANCO = c.text("BANCO");
        r.CONTA = c.text("CONTA");
        // A null EMPRESA stays a null QVariant, so sortAccounts places such rows first.
        if (!c.isNull("EMPRESA"))
            r.EMPRESA = QVariant::fromValue(c.integer("EMPRESA"));
        r.RECUR = c.text("RECUR");
        r.DEBIT = c.real("DEBIT");
        r.CREDI = c.real("CREDI");
        r.SALDO = c.real("SALDO");
        r.BALCO = c.text("BALCO");
        r.TIPO = c.text("TIPO");
        r.VINGRUPO = c.text("VINGRUPO");
        r.VINCODIGO = c.text("VINCODIGO");
        r.AGENCIA = c.text("AGENCIA");
        r.CONTAC = c.text("CONTAC");
        r.BALCO_TCE = c.text("BALCO_TCE");
        r.FONGRUPO = c.text("FONGRUPO");
        r.FONCODIGO = c.text("FONCODIGO");
        r.CONVENIO = c.text("CONVENIO");
        rows << r;
    }
    // The statement has no ORDER BY, so this is the only ordering the caller gets.
    sortAccounts(rows, QStringLiteral("RECUR"));
    return rows;
}

QVariant accountValue(const AccountRow& row, const QString& field)
{
    // Money fields come back as doubles, EMPRESA as its stored QVariant, and the rest as text. Any
    // other name, including AGENCIA, gives an invalid QVariant.
    if (field == u"BANCO")
        return row.BANCO;
    if (field == u"CONTA")
        return row.CONTA;
    if (field == u"EMPRESA")
        return row.EMPRESA;
    if (field == u"RECUR")
        return row.RECUR;
    if (field == u"DEBIT")
        return row.DEBIT;
    if (field == u"CREDI")
        return row.CREDI;
    if (field == u"SALDO")
        return row.SALDO;
    if (field == u"BALCO")
        return row.BALCO;
    if (field == u"TIPO")
        return row.TIPO;
    if (field == u"VINGRUPO")
        return row.VINGRUPO;
    if (field == u"VINCODIGO")
        return row.VINCODIGO;
    return QVariant();
}

QString formatMoney(double value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 2);
}

void sortAccounts(QList<AccountRow>& rows, const QString& field)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const AccountRow& a, const AccountRow& b) {
        const QVariant x = accountValue(a, field);
        const QVariant y = accountValue(b, field);
        // Nulls sort before values, and two nulls compare equal. Because of this, sorting by a
        // field accountValue does not know keeps the original order under the stable sort.
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        // The comparison type is taken from the left value only. Text compares by code units, so a
        // RECUR of "10" sorts before "9".
        if (x.typeId() == QMetaType::Double)
            return x.toDouble() < y.toDouble();
        if (x.typeId() == QMetaType::LongLong)
            return x.toLongLong() < y.toLongLong();
        return QString::compare(x.toString(), y.toString(), Qt::CaseSensitive) < 0;
    });
}

std::optional<QString>& rememberedAccount()
{
    // A function-local static, created empty on the first call and returned by reference, so
    // callers read and assign it in place.
    static std::optional<QString> account;
    return account;
}

} // namespace sigfis::mapping
