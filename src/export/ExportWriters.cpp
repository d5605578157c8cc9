#include "export/ExportWriters.h"

#include "export/layouts/Layouts.h"

#include <QByteArray>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sigfis {
namespace {

// The choice list has always offered the court's works files, which the court vetoed: they
// keep their places in the list but have no layout and can never be ticked.
struct VetoedItem {
    int position;
    const char* item;
};
constexpr VetoedItem kVetoedItems[] = {
    {26, "OBRACONTRATO.TXT (VETADO)"},
    {27, "OBRAFIS.TXT (VETADO)"},
    {28, "OBRAMED.TXT (VETADO)"},
    {29, "OBRA.TXT (VETADO)"},
};

struct FileTable {
    std::vector<WriterEntry> writers;
    QStringList choiceItems;
};

// Places counted from 1, each taken once: a layout added without its place, or two on one
// place, stops the program at its first use rather than writing the files out of order.
template <class T> std::vector<T> inPlaces(std::vector<std::pair<int, T>> placed, const char* what)
{
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> result;
    for (auto& [position, value] : placed) {
        if (position != int(result.size()) + 1)
            throw std::logic_error(QByteArray("SIGFIS files: no single layout at place ")
                                       .append(QByteArray::number(int(result.size()) + 1))
                                       .append(" of the ")
                                       .append(what)
                                       .constData());
        result.push_back(std::move(value));
    }
    return result;
}

FileTable makeFileTable()
{
    std::vector<std::pair<int, WriterEntry>> writers;
    std::vector<std::pair<int, QString>> items;
    for (const Layout& layout : allLayouts()) {
        writers.push_back(
            {layout.runPosition, WriterEntry{layout.writer, layout.file, layout.title}});
        items.push_back({layout.choicePosition, QString::fromLatin1(layout.file).toUpper()});
    }
    for (const VetoedItem& vetoed : kVetoedItems)
        items.push_back({vetoed.position, QString::fromLatin1(vetoed.item)});
    FileTable table;
    table.writers = inPlaces(std::move(writers), "run");
    for (QString& item : inPlaces(std::move(items), "file choice list"))
        table.choiceItems << item;
    return table;
}

const FileTable& fileTable()
{
    static const FileTable table = makeFileTable();
    return table;
}

} // namespace

std::span<const WriterEntry> exportWriters()
{
    return fileTable().writers;
}

const WriterEntry* findWriter(QStringView fileName)
{
    for (const WriterEntry& entry : exportWriters()) {
        if (fileName.compare(QLatin1String(entry.file), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

const WriterEntry* writerNamed(const char* writer)
{
    for (const WriterEntry& entry : exportWriters()) {
        if (qstrcmp(entry.writer, writer) == 0)
            return &entry;
    }
    return nullptr;
}

int sequenceOfTitle(const char* title)
{
    int value = 0;
    for (const char* p = title; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (*p - '0');
    return value;
}

const QStringList& fileChoiceItems()
{
    return fileTable().choiceItems;
}

bool isVetoedItem(const QString& item)
{
    return item.right(8).toUpper() == QLatin1String("(VETADO)");
}

} // namespace sigfis
