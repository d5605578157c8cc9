/*
 * Keeps the run's error entries in the order they were reported. A hash maps the case-folded TIPO
 * and ID to the entry's position, so the first report of a key wins. The entries are turned into a
 * six-column table, which is saved as XML.
 */
#include "export/ErrorLog.h"

#include "data/Table.h"

namespace sigfis {
namespace {

QString keyOf(const QString& tipo, const QString& id)
{
    // A NUL cannot appear in either text, so the pair stays unambiguous.
    return tipo.toUpper() + QChar(u'\0') + id.toUpper();
}

Fields logFields()
{
    return Fields{
        Field{QStringLiteral("SEQ"), FieldType::Integer, 0, {}},
        Field{QStringLiteral("STATUS"), FieldType::Text, 1, {}},
        Field{QStringLiteral("TIPO"), FieldType::Text, 60, {}},
        Field{QStringLiteral("ID"), FieldType::Text, 60, {}},
        Field{QStringLiteral("ERRO"), FieldType::Text, 256, {}},
        Field{QStringLiteral("SOLUCAO"), FieldType::Memo, 0, {}},
    };
}

} // namespace

bool ErrorLog::ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID, const QString& Erro,
                            const QString& Solucao)
{
    ErrorEntry entry;
    entry.SEQ = SEQ;
    entry.STATUS = QStringLiteral("E");
    entry.TIPO = TIPO.left(60);
    entry.ID = ID.left(60);
    entry.ERRO = Erro.left(256);
    entry.SOLUCAO = Solucao;
    // The key is built from the truncated texts, so two IDs that differ only after their 60th
    // character count as the same entry and the second is dropped.
    const QString key = keyOf(entry.TIPO, entry.ID);
    if (keys_.contains(key))
        return false;
    // The hash only records presence here; the stored position is the entry's index in entries_.
    keys_.insert(key, int(entries_.size()));
    entries_.append(entry);
    return true;
}

void ErrorLog::clear()
{
    entries_.clear();
    keys_.clear();
}

Table ErrorLog::toTable() const
{
    Table table(logFields());
    for (const ErrorEntry& e : entries_)
        table.append({qint64(e.SEQ), e.STATUS, e.TIPO, e.ID, e.ERRO, e.SOLUCAO});
    return table;
}

void ErrorLog::save(const QString& path) const
{
    toTable().saveXml(path);
}

} // namespace sigfis
