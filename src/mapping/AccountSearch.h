#pragma once

#include "mapping/SearchCondition.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace sigfis {
class Connection;
}

namespace sigfis::mapping {

// What the account search is given: the entity filter of the caller (the current entity; empty
// for none), the account text ("N Conta") and the bank ("N Banco").
struct AccountSearchInput {
    QString entity;
    QString account;
    QString bank;
};

// "SELECT * FROM DESCON " and the conditions, each only when its input is not blank, in this
// order: the entity as a text search on DESCON.EMPRESA (a starts-with match on the code's text,
// so entity 1 also finds 10 to 19), the account as a text search on DESCON.CONTA, the bank
// equal to DESCON.BANCO; the first preceded by " WHERE ", the others by " AND ".
BoundCondition accountSearchStatement(const AccountSearchInput& input);

// A bank account of DESCON as the search lists it.
struct AccountRow {
    QString BANCO;
    QString CONTA;
    QVariant EMPRESA; // whole number, null when empty
    QString RECUR;
    double DEBIT = 0;
    double CREDI = 0;
    double SALDO = 0;
    QString BALCO;
    QString TIPO;
    QString VINGRUPO;
    QString VINCODIGO;
    QString AGENCIA;
    QString CONTAC;
    QString BALCO_TCE;
    QString FONGRUPO;
    QString FONCODIGO;
    QString CONVENIO;
};

// The columns of the grid, in order: field name and title.
struct AccountColumn {
    QString field;
    QString title;
    bool money = false;
};
QList<AccountColumn> accountColumns();

// The rows of the search, ordered by RECUR.
QList<AccountRow> searchAccounts(Connection& connection, const AccountSearchInput& input);

// The value of a column of the grid (money as a number).
QVariant accountValue(const AccountRow& row, const QString& field);
// "#,0.00;-#,0.00" in the Brazilian way: 1.234,50 and -12,00.
QString formatMoney(double value);
// A stable ascending order of the rows by a column of the grid.
void sortAccounts(QList<AccountRow>& rows, const QString& field);

// The CONTA of the last account chosen with OK, kept for the whole run of the program.
std::optional<QString>& rememberedAccount();

} // namespace sigfis::mapping
