#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace sigfis {

class Connection;

// What the annex list hands to every report: the year of the database, the chosen month and
// entity, and the period of that month in the forms the statements and the printed texts use.
struct ReportContext {
    QString AnoATUAL;          // "2011"
    int EntidadeRelatorio = 0; // 0: every entity (consolidated)
    QString MesRef;            // "03"
    QString PeriodoIni;        // "01.03.2011"
    QString PeriodoFim;        // "31.03.2011"
    QString PeriodoIniBr;      // "01/03/2011"
    QString PeriodoFimBr;      // "31/03/2011"
    QString DataJan;           // "01.01.2011"
    QString DataDez;           // "31.12.2011"
    QString DataRef;           // "31/03/2011", the date the signers sign on

    // The same values as dates, for binding.
    QDate periodStart() const;
    QDate periodEnd() const;
    QDate yearStart() const;
    QDate yearEnd() const;
};

// The day before the first day of the next month (December rolls into January).
int lastDayOfMonth(int year, int month);

// The period values of `month` ("01".."12", or a list item "03 - Março") of `year`. A month
// outside 1..12 leaves the period empty.
ReportContext reportContextFor(const QString& year, const QString& month, int entity);

// "01 - Janeiro" … "12 - Dezembro".
QStringList monthListItems();
// The entity of an item of the entity list: its first two characters read as a number, so
// "00 - CONSOLIDADO" gives 0; anything else that is not a number gives 0 too.
int entityFromListItem(const QString& item);
// "00 - CONSOLIDADO" then, per entity of TABEMPRESA, its code in two digits, " - " and its name.
QStringList entityListItems(Connection& connection);
// `mexer` of the installation record.
QString currentYear(Connection& connection);

// A field of an entity as the reports print it: "NOME", "ENDERECO", "CIDADE" or "CNPJ" (any
// other field gives an empty text). The entity's own name, address and CNPJ when its MNOME is
// "T"; otherwise the installation's name and address and no CNPJ. The city is always the
// installation's.
QString Retorna_Entidade(Connection& connection, const QString& Campo, int Entidade);

// The column `Retorno` (NOME, MATRICULA, CARGO …) of the first person of the register with this
// signature type and responsibility type in the entity (0: the installation's own entity). The
// two types are matched with their letters a-z in capitals. Empty when there is none, when the
// column does not exist or when the query fails.
QString Retorna_Cargo(Connection& connection, const QString& TipoAssina, const QString& TipoResp,
                      int Entidade, const QString& Retorno);

} // namespace sigfis
