/*
 * Keeps one parsed Table per file path behind a mutex, together with the file's size, both times
 * and the requested order field. A file is parsed again only when one of these differs from the
 * cached entry. shared() returns the single program-wide instance. The free functions look codes
 * up by their digits and decide which code cells are marked unknown.
 */
#include "mapping/CourtTables.h"

#include "app/text/TextHelpers.h"

#include <QFileInfo>

namespace sigfis {

std::shared_ptr<const Table> CourtTableCache::load(const QString& path, const QString& orderField,
                                                   const QStringList& requiredFields)
{
    const QFileInfo info(path);
    QMutexLocker lock(&mutex_);
    // Dropping the entry means a file that reappears is always parsed fresh.
    if (!info.isFile()) {
        entries_.remove(path);
        return nullptr;
    }
    Entry& entry = entries_[path];
    const QDateTime modified = info.lastModified();
    const QDateTime changed = info.metadataChangeTime();
    if (entry.table && entry.size == info.size() && entry.modified == modified &&
        entry.changed == changed && entry.orderField == orderField) {
        // A hit still checks the required fields, because this caller may need fields that the
        // caller that triggered the parse did not.
        entry.table->requireFields(requiredFields, path);
        return entry.table;
    }
    auto table = std::make_shared<Table>();
    // The count is raised before parsing, so a failed parse is counted too.
    ++parseCount_;
    try {
        table->load(path, requiredFields);
    } catch (...) {
        // The entry that operator[] created is removed before rethrowing, so no empty entry is
        // left behind.
        entries_.remove(path);
        throw;
    }
    if (!orderField.isEmpty())
        table->setOrder(orderField);
    entry = Entry{info.size(), modified, changed, orderField, std::move(table)};
    return entry.table;
}

int CourtTableCache::parseCount() const
{
    QMutexLocker lock(&mutex_);
    return parseCount_;
}

CourtTableCache& CourtTableCache::shared()
{
    static CourtTableCache cache;
    return cache;
}

std::optional<int> findCodeByDigits(const Table& court, const QString& storedCode)
{
    return court.findKey(SO_NUMEROS(storedCode));
}

bool isUnknownCode(const QString& storedCode, const Table* court)
{
    if (storedCode.isEmpty())
        return true;
    if (!court)
        return false;
    return !findCodeByDigits(*court, storedCode);
}

} // namespace sigfis
