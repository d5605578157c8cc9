#pragma once

#include "data/Table.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

namespace sigfis {

// The court's tables as last read from their files. The lookups load their file again on
// every change of their search text, so that a table the REFBAS module has just replaced is
// the one shown; a file is parsed again only when its size or its times changed since it was
// read, so a keystroke costs a look at the file's attributes, not a parse of tens of thousands
// of rows.
class CourtTableCache {
public:
    // The table in the file, ordered by `orderField` (empty: as read); nullptr when the file
    // does not exist. Throws AppError, naming the file, when it cannot be read as a data packet
    // or lacks one of `requiredFields`. The table is shared and never changes: a caller that
    // filters it works on its own copy (rows are shared, not copied).
    std::shared_ptr<const Table> load(const QString& path, const QString& orderField,
                                      const QStringList& requiredFields = {});

    // How many times a file has been parsed.
    int parseCount() const;

    // The program's cache (the windows run on one thread; the lock is for safety only).
    static CourtTableCache& shared();

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        QDateTime changed;
        QString orderField;
        std::shared_ptr<const Table> table;
    };

    mutable QMutex mutex_;
    QHash<QString, Entry> entries_;
    int parseCount_ = 0;
};

// A stored code looked up in a court table ordered by its code by the code's digits alone
// (0.1-00 is looked up as 0100). The position in the table's view, or nothing.
std::optional<int> findCodeByDigits(const Table& court, const QString& storedCode);

// Whether a code cell is marked as unknown: an empty code always is; any other code only when
// the court's table was read (`court` not null) and does not hold the code's digits.
bool isUnknownCode(const QString& storedCode, const Table* court);

} // namespace sigfis
