// Feeds arbitrary bytes to the data-packet readers and to the filter-expression parser.
// Besides "no crash, no sanitizer report", it checks that whatever a reader accepts is written
// back and read again unchanged, in both forms.

#include "app/AppError.h"
#include "data/DataPacket.h"
#include "data/Table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace sigfis;

namespace {

void expectSame(const Table& a, const Table& b, const char* what)
{
    bool same = a.fields() == b.fields() && a.rowCount() == b.rowCount();
    for (int r = 0; same && r < a.rowCount(); ++r) {
        for (int f = 0; same && f < a.fieldCount(); ++f) {
            const QVariant& x = a.storedRow(r).at(f);
            const QVariant& y = b.storedRow(r).at(f);
            same = x.isNull() == y.isNull() && x.toString() == y.toString();
        }
    }
    if (!same) {
        std::fprintf(stderr, "%s round trip changed the table\n", what);
        std::abort();
    }
}

Table sample()
{
    Table table({{QStringLiteral("CONTA"), FieldType::Text, 20, {}},
                 {QStringLiteral("DESCRICAO"), FieldType::Memo, 0, {}},
                 {QStringLiteral("EMPRESA"), FieldType::Integer, 0, {}}});
    table.append({QStringLiteral("1"), QStringLiteral("ATIVO"), 0});
    table.append({QStringLiteral("11"), QString::fromUtf8("Ativo circulante d'água"), 1});
    table.append({QStringLiteral("21"), QVariant(), QVariant()});
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.xml");

    try {
        Table table = readDataPacket(bytes, name);
        const bool fromXml = !isBinaryDataPacket(bytes);
        expectSame(readDataPacket(toBinaryDataPacket(table), name), table, "binary");
        // Our binary form may carry characters XML 1.0 cannot; text read from XML cannot.
        if (fromXml)
            expectSame(readDataPacket(toXmlDataPacket(table), name), table, "XML");

        if (table.fieldCount() > 0) {
            const QString first = table.fields().at(0).name;
            table.setOrder(first);
            for (int i = 0; i < table.recordCount() && i < 8; ++i) {
                const QVariant key = table.value(i, 0);
                const auto found = table.findKey(key);
                const auto located = table.locate(first, key);
                if (!found || !located) {
                    std::fprintf(stderr, "a stored key was not found\n");
                    std::abort();
                }
            }
        }
    } catch (const AppError&) {
        // Refusing bad input is the expected outcome.
    }

    try {
        Table table = sample();
        table.setOrder(QStringLiteral("CONTA"));
        table.setFilter(QString::fromUtf8(bytes));
        // Rows added and removed under a filter sit where a fresh ordering puts them.
        table.append({QStringLiteral("11"), QStringLiteral("ATIVO"), 2});
        table.append({QStringLiteral("1"), QVariant(), 0});
        if (table.recordCount() > 0)
            table.remove(0);
        Table fresh = table;
        fresh.setOrder(QStringLiteral("CONTA"));
        for (int i = 0; i < table.recordCount(); ++i) {
            if (fresh.recordCount() != table.recordCount() || fresh.record(i) != table.record(i)) {
                std::fprintf(stderr, "the view differs from a fresh ordering\n");
                std::abort();
            }
        }
    } catch (const AppError&) {
    }
    return 0;
}
