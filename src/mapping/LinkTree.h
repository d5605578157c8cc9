#pragma once

#include "app/UserMessage.h"
#include "mapping/SearchCondition.h"

#include <QList>
#include <QString>

#include <optional>

namespace sigfis {
class Connection;
}

namespace sigfis::mapping {

// A link (vínculo) of VINCODIGO with the name of its group (VINGRUPO).
struct LinkRow {
    QString VINGRUPO;
    QString VINCODIGO;
    QString VINCODIGONOME;
    QString VINGRUPONOME;

    bool operator==(const LinkRow&) const = default;
};

// The statement of the tree: a text search on the link's name when text is typed; otherwise
// only the links used by a revenue record, an appropriation or a bank account (box ticked), or
// every link.
BoundCondition linkSearchStatement(const QString& text, bool onlyUsed);

// The rows of the statement, in the tree's order (group, then link) whatever the statement's.
QList<LinkRow> searchLinks(Connection& connection, const QString& text, bool onlyUsed);
void sortLinks(QList<LinkRow>& rows);

// The two levels of the tree: a group node whenever the group's text changes from the row
// before ("GGG   group name"), and under it one node per link ("GGG CCC   link name").
struct LinkGroupNode {
    QString text;
    QStringList links; // the texts of its link nodes
    QList<int> rows;   // the row of each link node
};
QList<LinkGroupNode> buildLinkTree(const QList<LinkRow>& sortedRows);

// PEGA: the group and link of a link node, from the texts shown (the group's code is the first
// three characters of the node above it, the link's the three from the fifth on of its own).
struct LinkChoice {
    QString VINGRUPO;
    QString VINCODIGO;
};
std::optional<LinkChoice> PEGA(const QString& nodeAbove, const QString& linkNode);
// The row of the link among the rows, or -1.
int locateLink(const QList<LinkRow>& rows, const LinkChoice& choice);

// "Clique duas vezes sobre o grupo e escolha o vínculo!" titled "Atenção".
UserMessage chooseLinkMessage();

} // namespace sigfis::mapping
