/*
 * Lists the VINCODIGO links with their group names in one of three modes, reads them into LinkRows
 * and sorts them by group and code. buildLinkTree then folds the sorted rows into group nodes
 * whose texts carry the codes. PEGA reads the codes back out of a group node and a link node, and
 * locateLink maps them to a row index. buildLinkTree needs rows already sorted by group, as
 * sortLinks leaves them, so that each group is contiguous.
 */
#include "mapping/LinkTree.h"

#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"

#include <algorithm>

namespace sigfis::mapping {

BoundCondition linkSearchStatement(const QString& text, bool onlyUsed)
{
    // A search text takes precedence: onlyUsed is ignored whenever text is given.
    if (!E_VAZIO(text)) {
        BoundCondition condition =
            textSearchCondition(QStringLiteral("VINCODIGO.VINCODIGONOME"), text);
        condition.sql = QStringLiteral("SELECT VINCODIGO.*,VINGRUPO.VINGRUPONOME FROM VINCODIGO "
                                       "LEFT JOIN VINGRUPO ON VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO "
                                       "WHERE ") +
                        condition.sql +
                        QStringLiteral(" ORDER BY VINGRUPO.VINGRUPONOME,VINCODIGO.VINCODIGONOME");
        return condition;
    }
    if (onlyUsed) {
        // An INNER JOIN here, so links without a group are dropped. A link is kept only when
        // RECDIS, DESDIS or DESCON references the same group and code.
        return {QStringLiteral(
                    "SELECT VINCODIGO.* , VINGRUPO.VINGRUPONOME FROM VINCODIGO INNER JOIN VINGRUPO "
                    "ON VINGRUPO.VINGRUPO = VINCODIGO.VINGRUPO WHERE EXISTS (SELECT 1 FROM RECDIS "
                    "WHERE RECDIS.VINGRUPO = VINCODIGO.VINGRUPO AND RECDIS.VINCODIGO = "
                    "VINCODIGO.VINCODIGO) OR EXISTS (SELECT 1 FROM DESDIS WHERE DESDIS.VINGRUPO = "
                    "VINCODIGO.VINGRUPO AND DESDIS.VINCODIGO = VINCODIGO.VINCODIGO) OR EXISTS "
                    "(SELECT 1 FROM DESCON WHERE DESCON.VINGRUPO = VINCODIGO.VINGRUPO AND "
                    "DESCON.VINCODIGO = VINCODIGO.VINCODIGO) ORDER BY VINCODIGO.VINGRUPO, "
                    "VINCODIGO.VINCODIGO"),
                {}};
    }
    return {QStringLiteral("SELECT VINCODIGO.*,VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN "
                           "VINGRUPO ON VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO ORDER BY "
                           "VINCODIGO.VINGRUPO,VINCODIGO.VINCODIGO"),
            {}};
}

void sortLinks(QList<LinkRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const LinkRow& a, const LinkRow& b) {
        // The same ordinal, case-sensitive order is applied in every mode, so the name ordering of
        // the text search is replaced by group and code.
        const int group = QString::compare(a.VINGRUPO, b.VINGRUPO, Qt::CaseSensitive);
        if (group != 0)
            return group < 0;
        return QString::compare(a.VINCODIGO, b.VINCODIGO, Qt::CaseSensitive) < 0;
    });
}

QList<LinkRow> searchLinks(Connection& connection, const QString& text, bool onlyUsed)
{
    const BoundCondition statement = linkSearchStatement(text, onlyUsed);
    Cursor c = connection.query(statement.sql, statement.params);
    QList<LinkRow> rows;
    while (c.next()) {
        rows << LinkRow{c.text("VINGRUPO"), c.text("VINCODIGO"), c.text("VINCODIGONOME"),
                        c.text("VINGRUPONOME")};
    }
    sortLinks(rows);
    return rows;
}

QList<LinkGroupNode> buildLinkTree(const QList<LinkRow>& sortedRows)
{
    QList<LinkGroupNode> groups;
    QString previous;
    for (int i = 0; i < sortedRows.size(); ++i) {
        const LinkRow& row = sortedRows.at(i);
        // A new node starts whenever this text differs from the previous row's text.
        const QString groupText = row.VINGRUPO + QStringLiteral("   ") + row.VINGRUPONOME;
        if (groups.isEmpty() || groupText != previous) {
            groups << LinkGroupNode{groupText, {}, {}};
            previous = groupText;
        }
        // The link text is group, one blank, code, three blanks and name; for example, group
        // "001", code "002" and name N give "001 002   N".
        groups.last().links << row.VINGRUPO + QLatin1Char(' ') + row.VINCODIGO +
                                   QStringLiteral("   ") + row.VINCODIGONOME;
        // Each node's rows holds indexes into sortedRows, kept parallel to its links.
        groups.last().rows << i;
    }
    return groups;
}

std::optional<LinkChoice> PEGA(const QString& nodeAbove, const QString& linkNode)
{
    // The codes are taken by fixed position: the first three characters of the group node and
    // three characters from position 4 of the link node. For "001   G" and "001 002   N" this
    // gives "001" and "002". A link text of four characters or fewer yields an empty code and so
    // nothing.
    LinkChoice choice{nodeAbove.left(3), linkNode.mid(4, 3)};
    if (choice.VINGRUPO.isEmpty() || choice.VINCODIGO.isEmpty())
        return std::nullopt;
    return choice;
}

int locateLink(const QList<LinkRow>& rows, const LinkChoice& choice)
{
    // A linear scan that returns the first row matching both codes, or -1 when none does.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).VINGRUPO == choice.VINGRUPO && rows.at(i).VINCODIGO == choice.VINCODIGO)
            return i;
    }
    return -1;
}

UserMessage chooseLinkMessage()
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = UserMessage::Icon::Information;
    // Shown to tell the user to expand a group and pick a link.
    m.text = QStringLiteral(u"Clique duas vezes sobre o grupo e escolha o vínculo!");
    return m;
}

} // namespace sigfis::mapping
