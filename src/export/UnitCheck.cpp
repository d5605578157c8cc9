/*
 * Runs the budget unit check. It validates the year read from mexer, then selects the commitments
 * from CALCULA_APAGAR whose CODLO_ANT is missing from TABUNIDADE. The year is bound as the first
 * day of that year. Each row becomes a UnitProblem of six texts in the statement's order, and the
 * readable form of the statement, with the year written in, is kept alongside the rows.
 */
#include "export/UnitCheck.h"

#include "app/AppError.h"
#include "app/db/Connection.h"
#include "export/SqlText.h"

#include <QDate>

namespace sigfis {

UnitCheckResult checkBudgetUnits(Connection& connection, const QString& mexer)
{
    bool ok = false;
    const int year = mexer.trimmed().toInt(&ok);
    // Surrounding spaces are allowed; a non-number or a year outside 1 to 9999 throws before any
    // query is run.
    if (!ok || year < 1 || year > 9999)
        throw AppError(QStringLiteral(u"Exercício inválido no cadastro do cliente: ") + mexer);

    SqlText sql;
    // clang-format off
    sql
        << QStringLiteral(u"SELECT DISTINCT   D.EMPRESA,   CAST('EMPENHO' AS VARCHAR(60)) AS \"TIPO\",   CAST(P.NEMPG AS VARCHAR(30)) AS \"CHAVE\",   CAST(P.CODLO_ANT AS VARCHAR(30)) AS \"VALOR\",   CAST('CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL' AS VARCHAR(250)) AS \"ERRO\",   CAST('ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE' AS VARCHAR(250)) AS \"SOLUCAO\" FROM   CALCULA_APAGAR(");
    // The year comes from the database: bound, written in only on the page people read.
    sql.bind(QDate(year, 1, 1));
    sql
        << u") C "
        << u"  INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
        << u"  INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
        << u"WHERE "
        << u"  P.CODLO_ANT NOT IN(SELECT T.CODLO FROM TABUNIDADE T) "
        << u"ORDER BY 1, 2";
    // clang-format on

    UnitCheckResult result;
    result.statement = sql.display();
    // Runs the placeholder text with its bound year; the display form is used only in the result.
    Cursor c = connection.query(sql.text(), sql.params());
    // Columns 0 to 5 follow the select list: EMPRESA, TIPO, CHAVE, VALOR, ERRO, SOLUCAO.
    while (c.next())
        result.problems << UnitProblem{c.text(0), c.text(1), c.text(2),
                                       c.text(3), c.text(4), c.text(5)};
    return result;
}

UserMessage noUnitProblemsMessage()
{
    UserMessage m;
    // Shown with no icon, since finding nothing is not a problem.
    m.icon = UserMessage::Icon::None;
    m.text =
        QStringLiteral(u"Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!");
    return m;
}

} // namespace sigfis
