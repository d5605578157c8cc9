/*
 * Derives the report context, meaning the year, month and dates as text, from the year and month
 * the user chose, and holds the register lookups that the report models share. Dates are kept as
 * "dd.MM.yyyy" strings for the queries and as "dd/MM/yyyy" strings for printing. The period
 * accessors parse the first form back into QDate. Retorna_Entidade and Retorna_Cargo each run
 * their own queries on the connection passed in, and use the installation's CADCLI row when the
 * entity has no data of its own or is 0.
 */
#include "reports/models/ReportContext.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"

namespace sigfis {

namespace {

QDate fromDotted(const QString& text)
{
    // Empty or malformed text, such as the period fields of a context whose month did not parse,
    // gives an invalid QDate.
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

// Only the letters a-z: an accented letter stays as typed, as the register's lookup has always
// matched them.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return out;
}

} // namespace

QDate ReportContext::periodStart() const
{
    return fromDotted(PeriodoIni);
}
QDate ReportContext::periodEnd() const
{
    return fromDotted(PeriodoFim);
}
QDate ReportContext::yearStart() const
{
    return fromDotted(DataJan);
}
QDate ReportContext::yearEnd() const
{
    return fromDotted(DataDez);
}

int lastDayOfMonth(int year, int month)
{
    // The day before the first of the next month: for February 2011 that is 1 March 2011 less one
    // day, the 28th. December steps to 1 January of the following year.
    const QDate first = month == 12 ? QDate(year + 1, 1, 1) : QDate(year, month + 1, 1);
    return first.addDays(-1).day();
}

ReportContext reportContextFor(const QString& year, const QString& month, int entity)
{
    ReportContext context;
    context.AnoATUAL = year.trimmed();
    context.EntidadeRelatorio = entity;
    // Only the first two characters count, so a list item "03 - Março" and a bare "03" both give
    // month 3.
    context.MesRef = month.left(2);
    context.DataJan = QStringLiteral("01.01.") + context.AnoATUAL;
    context.DataDez = QStringLiteral("31.12.") + context.AnoATUAL;
    bool monthOk = false;
    bool yearOk = false;
    const int m = context.MesRef.toInt(&monthOk);
    const int y = context.AnoATUAL.toInt(&yearOk);
    // If the year or month does not parse, the period fields and DataRef stay empty, but DataJan
    // and DataDez are still built from the year's text.
    if (!monthOk || !yearOk || m < 1 || m > 12)
        return context;
    // For example, year "2011" with month "03" gives PeriodoIni "01.03.2011", PeriodoFim
    // "31.03.2011" and DataRef "31/03/2011".
    const QString last = QStringLiteral("%1").arg(lastDayOfMonth(y, m), 2, 10, QLatin1Char('0'));
    const QString& mm = context.MesRef;
    const QString& yyyy = context.AnoATUAL;
    context.PeriodoIni = QStringLiteral("01.") + mm + u'.' + yyyy;
    context.PeriodoFim = last + u'.' + mm + u'.' + yyyy;
    context.PeriodoIniBr = QStringLiteral("01/") + mm + u'/' + yyyy;
    context.PeriodoFimBr = last + u'/' + mm + u'/' + yyyy;
    context.DataRef = context.PeriodoFimBr;
    return context;
}

QStringList monthListItems()
{
    QStringList items;
    for (int m = 1; m <= 12; ++m)
        items.append(QStringLiteral("%1 - ").arg(m, 2, 10, QLatin1Char('0')) +
                     NOME_MES(QString::number(m)));
    return items;
}

int entityFromListItem(const QString& item)
{
    bool ok = false;
    // The code is read from the first two characters, so "00 - CONSOLIDADO" gives 0, and an item
    // that does not start with a number also gives 0.
    const int entity = item.left(2).trimmed().toInt(&ok);
    return ok ? entity : 0;
}

QStringList entityListItems(Connection& connection)
{
    // The consolidated item always comes first, ahead of the entities read from TabEmpresa.
    QStringList items{QStringLiteral("00 - CONSOLIDADO")};
    Cursor rows = connection.query(QStringLiteral("Select * from TabEmpresa"));
    // Column indexes are looked up once, before the loop.
    const int code = rows.column("EMPRESA");
    const int name = rows.column("NOME");
    while (rows.next())
        items.append(QStringLiteral("%1 - ").arg(rows.integer(code), 2, 10, QLatin1Char('0')) +
                     rows.text(name));
    return items;
}

QString currentYear(Connection& connection)
{
    Cursor row = connection.query(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"));
    // Empty when CADCLI has no row.
    return row.next() ? row.text(0).trimmed() : QString();
}

QString Retorna_Entidade(Connection& connection, const QString& Campo, int Entidade)
{
    QString name;
    QString address;
    QString cnpj;
    bool ownName = false;
    {
        Cursor entity = connection.query(
            QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), {SqlParam(Entidade)});
        // The entity's own name, address and CGC are used only when its MNOME flag is "T".
        // Otherwise the name and address come from the installation row, and the CNPJ stays empty.
        if (entity.next() && entity.text("MNOME").trimmed() == QLatin1String("T")) {
            ownName = true;
            name = entity.text("NOME");
            address = entity.text("ENDERECO");
            cnpj = entity.text("CGC");
        }
    }
    QString city;
    {
        Cursor installation = connection.query(QStringLiteral("SELECT FIRST 1 * FROM CADCLI"));
        if (installation.next()) {
            // The city always comes from the installation row, whichever entity is asked for.
            city = installation.text("CID");
            if (!ownName) {
                name = installation.text("CLNT1");
                address = installation.text("ENDERE");
            }
        }
    }
    if (Campo == QLatin1String("NOME"))
        return name;
    if (Campo == QLatin1String("ENDERECO"))
        return address;
    if (Campo == QLatin1String("CIDADE"))
        return city;
    if (Campo == QLatin1String("CNPJ"))
        return cnpj;
    // Any other field name gives an empty string.
    return QString();
}

QString Retorna_Cargo(Connection& connection, const QString& TipoAssina, const QString& TipoResp,
                      int Entidade, const QString& Retorno)
{
    try {
        qint64 entity = Entidade;
        // Entity 0 stands for the installation's own entity, read from CADCLI. If CADCLI has no
        // row, the search runs with 0.
        if (entity == 0) {
            Cursor installation =
                connection.query(QStringLiteral("SELECT FIRST 1 EMPRESA FROM CADCLI"));
            entity = installation.next() ? installation.integer(0) : 0;
        }
        Cursor person = connection.query(
            QStringLiteral("SELECT * FROM RESPONSAVEIS "
                           "WHERE EMPRESA = ? "
                           "AND TIPO_RELAT = ? "
                           "AND TIPO_RESP = ?"),
            {SqlParam(entity), SqlParam(asciiUpper(TipoAssina)), SqlParam(asciiUpper(TipoResp))});
        // The column is looked up by name before the first row is read. An unknown column and no
        // matching row both give an empty string, and only the first matching row is used.
        const int column = person.indexOf(Retorno);
        if (column < 0 || !person.next())
            return QString();
        return person.text(column);
    } catch (const AppError&) {
        return QString();
    }
}

} // namespace sigfis
