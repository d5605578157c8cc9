#pragma once

#include <QString>
#include <QStringList>

namespace sigfis {

// The condition of a free-text search over one column. The typed text never enters the
// statement: the condition holds one "?" per piece and `values` the patterns to bind, in order.
struct LikeFilter {
    QString field;
    // " (Upper(NOME) like ?) AND  (Upper(NOME) like ?)"
    QString condition;
    // "CASA%", "%RIO%"
    QStringList values;

    // The condition with the patterns written in as quoted literals, for showing only
    // (apostrophes doubled): " (Upper(NOME) like 'CASA%') AND  (Upper(NOME) like '%RIO%')".
    QString display() const;
};

// `field` is the caller's own column name, never typed text. The text is split at ";": each
// piece that a ";" ends is trimmed, the last is used as typed; the first piece becomes
// "PIECE%", every further one "%PIECE%" (a-z upper-cased); the pieces are joined by " AND ".
LikeFilter FILTRO_LIKE(const QString& field, const QString& text);

} // namespace sigfis
