// The court's tables as the lookups and mapping windows read them: read again only when the
// file changed, codes looked up by their digits, the item windows' filters (typed text taken
// as it is written), the grid order of a title click, and the printed item table.

#include "app/AppError.h"
#include "app/GridRules.h"
#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "frames/ReportEngine.h"
#include "mapping/CourtItems.h"
#include "mapping/CourtTables.h"
#include "mapping/FundingSources.h"
#include "mapping/RevenueMapping.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace sigfis;

Q_DECLARE_METATYPE(std::optional<sigfis::GridOrder>)

namespace {

// Builds an in-memory item table with four text columns: ANO of width 4, CODIGO of 20, DESCRICAO
// of 120 and TIPO of 1. Each row is read with at(0) to at(3), so every row passed in needs at
// least four entries.
Table itemTable(const QList<QStringList>& rows)
{
    const auto text = [](const char* name, int width) {
        return Field{QString::fromLatin1(name), FieldType::Text, width, {}};
    };
    Table table({text("ANO", 4), text("CODIGO", 20), text("DESCRICAO", 120), text("TIPO", 1)});
    for (const QStringList& row : rows)
        table.append({row.at(0), row.at(1), row.at(2), row.at(3)});
    return table;
}

// Builds a two-column source table, ordered by CODIGO, in which each code's description is "FONTE
// " followed by the code. For example, "0100" gets "FONTE 0100", the text the description lookups
// are expected to return.
Table sourceTable(const QStringList& codes)
{
    Table table({Field{QStringLiteral("CODIGO"), FieldType::Text, 20, {}},
                 Field{QStringLiteral("DESCRICAO"), FieldType::Text, 80, {}}});
    for (const QString& code : codes)
        table.append({code, QStringLiteral("FONTE ") + code});
    table.setOrder(QStringLiteral("CODIGO"));
    return table;
}

// Reads CODIGO for each record the table reports. The tests below use it to check which rows a
// filter leaves and in what order they come.
QStringList codesShown(const Table& table)
{
    QStringList codes;
    for (int i = 0; i < table.recordCount(); ++i)
        codes << table.text(i, u"CODIGO");
    return codes;
}

} // namespace

class TestCourtTables : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // A missing file loads as empty. Five loads of an unchanged file hand back the same table and
    // parse it only once, as repeated keystrokes in a lookup would.
    void aFileIsParsedAgainOnlyWhenItChanged()
    {
        CourtTableCache cache;
        const QString path = dir_.filePath(QStringLiteral("FONTE.XML"));
        QVERIFY(!cache.load(path, QStringLiteral("CODIGO")));

        sourceTable({"100", "101"}).saveXml(path);
        const auto first = cache.load(path, QStringLiteral("CODIGO"));
        QVERIFY(first);
        QCOMPARE(first->recordCount(), 2);
        for (int keystroke = 0; keystroke < 5; ++keystroke)
            QCOMPARE(cache.load(path, QStringLiteral("CODIGO")), first);
        QCOMPARE(cache.parseCount(), 1);

        // The REFBAS module replaces the file, with the same size: the new one is read.
        sourceTable({"100", "102"}).saveXml(path);
        // The new table has the same byte size as the old one, and a save within the same clock
        // tick could keep the old time, so the modification time is moved a minute ahead to make
        // the rewrite visible to the cache.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
        file.close();
        const auto second = cache.load(path, QStringLiteral("CODIGO"));
        QVERIFY(second != first);
        QCOMPARE(codesShown(*second), (QStringList{"100", "102"}));
        QCOMPARE(cache.parseCount(), 2);
        QCOMPARE(codesShown(*first), (QStringList{"100", "101"})); // held copies stay whole

        // Once the file is gone, the cache gives nothing again rather than the table it parsed
        // before.
        QVERIFY(QFile::remove(path));
        QVERIFY(!cache.load(path, QStringLiteral("CODIGO")));

        // A truncated XML packet makes the load throw AppError instead of returning an empty
        // result.
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<DATAPACKET><METADATA>");
        broken.close();
        QVERIFY_THROWS_EXCEPTION(AppError, cache.load(path, QStringLiteral("CODIGO")));
        // The table written here has no TIPO column, so asking for TIPO in the third argument also
        // throws AppError.
        sourceTable({"100"}).saveXml(path);
        QVERIFY_THROWS_EXCEPTION(
            AppError, cache.load(path, QStringLiteral("CODIGO"), {QStringLiteral("TIPO")}));
    }

    // The court table holds 0100, 0101 and 0122. "0.1-00" is reduced to its digits 0100 and found,
    // while "100" has fewer digits than the stored code and is not found. Without a table, only
    // the empty code counts as unknown, and "9999" does not.
    void codesAreLookedUpByTheirDigits_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("unknown");

        QTest::newRow("punctuated") << "0.1-00" << true << true << false;
        QTest::newRow("as stored") << "0100" << true << true << false;
        QTest::newRow("fewer digits") << "100" << true << false << true;
        QTest::newRow("no digits") << "abc" << true << false << true;
        QTest::newRow("empty") << "" << true << false << true;
        QTest::newRow("empty, no table") << "" << false << false << true;
        QTest::newRow("unknown, no table") << "9999" << false << false << false;
    }

    // findCodeByDigits needs a table, so it is checked only in the rows that have one. The
    // description is 17 spaces and then the found row's description, or empty when nothing is
    // found.
    void codesAreLookedUpByTheirDigits()
    {
        QFETCH(QString, code);
        QFETCH(bool, withTable);
        QFETCH(bool, found);
        QFETCH(bool, unknown);
        const Table court = sourceTable({"0100", "0101", "0122"});
        if (withTable)
            QCOMPARE(findCodeByDigits(court, code).has_value(), found);
        QCOMPARE(isUnknownCode(code, withTable ? &court : nullptr), unknown);
        QCOMPARE(mapping::fundingSourceDescription(code, withTable ? &court : nullptr),
                 found ? QString(17, u' ') + QStringLiteral("FONTE 0100") : QString());
    }

    // The revenue description needs the code exactly as stored: "11120200" gives 17 spaces, the
    // code, two spaces and IPTU, while "1112.02.00" gives nothing. isUnknownCode still finds
    // "1112.02.00" by its digits, 11120200, so the cell is not painted as unknown.
    void revenueDescriptionTakesTheWholeCode()
    {
        Table items = itemTable({{"2008", "11120200", "IPTU", "1"}});
        items.setOrder(QStringLiteral("CODIGO"));
        QCOMPARE(mapping::revenueDescription(QStringLiteral("11120200"), &items),
                 QString(17, u' ') + QStringLiteral("11120200  IPTU"));
        QCOMPARE(mapping::revenueDescription(QStringLiteral("1112.02.00"), &items), QString());
        QVERIFY(!isUnknownCode(QStringLiteral("1112.02.00"), &items)); // painted by its digits
    }

    // A revenue filter always ends with the ANO = '2008' clause and its trailing space, and a
    // search adds a CODIGO prefix clause with one asterisk. A typed apostrophe is doubled, and a
    // typed percent sign or asterisk is kept as written. "1*" becomes '1**', which matches no code
    // because no stored code starts with 1 and an asterisk. An expense filter has no year clause,
    // and an empty search gives an empty filter.
    void itemFiltersTakeTheTextAsTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("codes");

        const int revenue = int(mapping::ItemKind::Revenue);
        const int expense = int(mapping::ItemKind::Expense);
        QTest::newRow("revenue, empty")
            << revenue << ""
            << " ANO = '2008' " << QStringList{"1%00", "11000000", "1112'900", "11120200"};
        QTest::newRow("revenue, prefix")
            << revenue << "1112"
            << "CODIGO = '1112*' AND ANO = '2008' " << QStringList{"1112'900", "11120200"};
        QTest::newRow("an apostrophe")
            << revenue << "1112'"
            << "CODIGO = '1112''*' AND ANO = '2008' " << QStringList{"1112'900"};
        QTest::newRow("a percent sign is no wildcard")
            << revenue << "1%"
            << "CODIGO = '1%*' AND ANO = '2008' " << QStringList{"1%00"};
        QTest::newRow("an asterisk is no wildcard")
            << revenue << "1*"
            << "CODIGO = '1**' AND ANO = '2008' " << QStringList{};
        QTest::newRow("expense, empty") << expense << ""
                                        << "" << QStringList{"3190", "3390"};
        QTest::newRow("expense, prefix") << expense << "33"
                                         << "CODIGO = '33*'" << QStringList{"3390"};
    }

    // The 2007 row, 11120300, is always dropped by the year clause. The rest come in CODIGO
    // character order, '%' before '1' and an apostrophe before '0', so "1%00", "11000000",
    // "1112'900", "11120200".
    void itemFiltersTakeTheTextAsTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, search);
        QFETCH(QString, filter);
        QFETCH(QStringList, codes);
        const auto itemKind = mapping::ItemKind(kind);
        QCOMPARE(mapping::itemFilter(itemKind, search), filter);

        Table items = itemKind == mapping::ItemKind::Revenue
                          ? itemTable({{"2008", "11000000", "RECEITA TRIBUTARIA", "0"},
                                       {"2008", "11120200", "IPTU", "1"},
                                       {"2007", "11120300", "ANTIGO", "1"},
                                       {"2008", "1112'900", "COM APOSTROFO", "1"},
                                       {"2008", "1%00", "COM PERCENTUAL", "1"}})
                          : itemTable({{"", "3390", "OUTRAS", "1"}, {"", "3190", "PESSOAL", "1"}});
        items.setOrder(QStringLiteral("CODIGO"));
        items.setFilter(filter);
        QCOMPARE(codesShown(items), codes);
    }

    // Both consult windows open with lookup off. The lookup window's heading is code, "  -  " and
    // description, and its search text is preset to "1112" for the code "1112.02.00".
    void itemWindowsSetUp()
    {
        const mapping::ItemWindowSetup revenue = mapping::revenueItemConsult();
        QCOMPARE(revenue.caption, QStringLiteral(u"SIGFIS - Especificação Receita"));
        QCOMPARE(revenue.heading, QStringLiteral("ITENS DE RECEITA TCE - RJ"));
        QVERIFY(!revenue.lookup);
        const mapping::ItemWindowSetup expense = mapping::expenseItemConsult();
        QCOMPARE(expense.caption, QStringLiteral(u"SIGFIS - Especificação Despesa"));
        QCOMPARE(expense.heading, QStringLiteral("ITENS DE DESPESA TCE - RJ"));
        QCOMPARE(mapping::itemFileName(mapping::ItemKind::Expense), reference::ESP_DESPESA);
        const mapping::ItemWindowSetup lookup =
            mapping::revenueItemLookup(QStringLiteral("1112.02.00"), QStringLiteral("IPTU"));
        QCOMPARE(lookup.heading, QStringLiteral("1112.02.00  -  IPTU"));
        QCOMPARE(lookup.searchText, QStringLiteral("1112"));
        QVERIFY(lookup.lookup);
    }

    // Items of type "1" alternate listOdd and listEven by row number and turn lightYellow when
    // selected. Items of type "0" stay teal whatever the row, and selection changes only their
    // text, from white to lightYellow. The register style follows the same pattern with its own
    // colours.
    void itemLook()
    {
        using namespace colours;
        QCOMPARE(mapping::itemCellLook("1", 0, false), (CellLook{listOdd, black}));
        QCOMPARE(mapping::itemCellLook("1", 1, false), (CellLook{listEven, black}));
        QCOMPARE(mapping::itemCellLook("1", 1, true), (CellLook{lightYellow, black}));
        QCOMPARE(mapping::itemCellLook("0", 0, false), (CellLook{teal, white}));
        QCOMPARE(mapping::itemCellLook("0", 0, true), (CellLook{teal, lightYellow}));
        QCOMPARE(listCellLook(ListStyle::Register, 0, false), (CellLook{registerOdd, black}));
        QCOMPARE(listCellLook(ListStyle::Register, 3, true), (CellLook{lightOrange, black}));
    }

    // On a first click the order is ascending, unless the clicked column is the one the window was
    // opened by, since the grid already shows that ascending; then it is descending. A click on
    // the current column reverses it, and a click on another column starts ascending.
    void titleClicks_data()
    {
        QTest::addColumn<std::optional<GridOrder>>("current");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("openedBy");
        QTest::addColumn<bool>("descending");

        QTest::newRow("first click") << std::optional<GridOrder>() << "NOME"
                                     << "" << false;
        QTest::newRow("first click on the opening order") << std::optional<GridOrder>() << "CODIGO"
                                                          << "CODIGO" << true;
        QTest::newRow("again on the same column")
            << std::optional<GridOrder>(GridOrder{"NOME", false}) << "NOME"
            << "" << true;
        QTest::newRow("and once more")
            << std::optional<GridOrder>(GridOrder{"NOME", true}) << "NOME"
            << "" << false;
        QTest::newRow("another column")
            << std::optional<GridOrder>(GridOrder{"NOME", true}) << "CODIGO"
            << "CODIGO" << false;
    }

    // The returned order always names the clicked column; only the direction depends on the case.
    void titleClicks()
    {
        QFETCH(std::optional<GridOrder>, current);
        QFETCH(QString, clicked);
        QFETCH(QString, openedBy);
        QFETCH(bool, descending);
        QCOMPARE(ORDENA_GRADE(current, clicked, openedBy), (GridOrder{clicked, descending}));
    }

    void aNewFilterKeepsTheOrderOfChangedRows()
    {
        // The table keeps its order between filters; a change of rows must not leave it stale.
        Table items = itemTable({{"2008", "30", "C", "1"}, {"2008", "10", "A", "1"}});
        // The order is set before any filter, and each later filter must show the rows sorted by
        // it.
        items.setOrder(QStringLiteral("CODIGO"));
        items.setFilter(QStringLiteral("ANO = '2008'"));
        QCOMPARE(codesShown(items), (QStringList{"10", "30"}));
        items.append({"2008", "20", "B", "1"});
        // The trailing space makes this filter text differ from the previous one while selecting
        // the same rows. The row appended above must still come out in its sorted place.
        items.setFilter(QStringLiteral("ANO = '2008' "));
        QCOMPARE(codesShown(items), (QStringList{"10", "20", "30"}));
        // The row index counts in the shown order, so row 0 here is "10". It becomes "40" and
        // moves to the end once the empty filter shows every row again.
        items.setValue(0, u"CODIGO", "40");
        items.setFilter(QString());
        QCOMPARE(codesShown(items), (QStringList{"20", "30", "40"}));
        // Row 0 is now "20". After it is removed, the prefix filter leaves only "40".
        items.remove(0);
        items.setFilter(QStringLiteral("CODIGO = '4*'"));
        QCOMPARE(codesShown(items), (QStringList{"40"}));
    }

    void printedItemTable()
    {
        // The printed text is read back through pdftotext, so the test is skipped where that tool
        // is not installed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is needed");
        Table items = itemTable({{"2008", "11000000", "RECEITA TRIBUTARIA", "0"},
                                 {"2008", "11120200", "IMPOSTO PREDIAL", "1"}});
        items.setOrder(QStringLiteral("CODIGO"));
        // Both kinds print the same two rows to the same file, which is overwritten on each pass;
        // only the title differs.
        for (const auto kind : {mapping::ItemKind::Revenue, mapping::ItemKind::Expense}) {
            const QString path = dir_.filePath(QStringLiteral("itens.pdf"));
            QCOMPARE(saveReportPdf(mapping::itemTableReport(items, kind), path), 1);
            QProcess pdftotext;
            // The -layout option keeps each item's code, description and type on one text line,
            // which the regular expression below depends on.
            pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
            QVERIFY(pdftotext.waitForFinished());
            const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
            const ReportDescription report = mapping::itemTableReport(items, kind);
            const QString title = kind == mapping::ItemKind::Revenue
                                      ? QStringLiteral(u"TABELA DA ESPECIFICAÇÃO DA RECEITA  -  "
                                                       u"TCE - RJ")
                                      : QStringLiteral(u"TABELA DA ESPECIFICAÇÃO DA DESPESA  -  "
                                                       u"TCE - RJ");
            QCOMPARE(report.title, title);
            // The PDF's text shows runs of spaces as one.
            QVERIFY(text.simplified().contains(title.simplified()));
            QVERIFY(text.contains(QStringLiteral(u"CÓDIGO")));
            QVERIFY(text.contains(QStringLiteral(u"LANÇ.")));
            QVERIFY(QRegularExpression(QStringLiteral("11120200\\s+IMPOSTO PREDIAL\\s+1"))
                        .match(text)
                        .hasMatch());
            // 11000000 must be printed before 11120200, the table's CODIGO order.
            QVERIFY(text.indexOf(QStringLiteral("11000000")) < text.indexOf("11120200"));
        }
        const ReportDescription report =
            mapping::itemTableReport(items, mapping::ItemKind::Revenue);
        // The first text of the page header repeats the report title, and the page is A4 with 6.35
        // mm left and top margins.
        QCOMPARE(report.pageHeader.rows.first().texts.first().text, report.title);
        QCOMPARE(report.pageSize, ReportPageSize::A4);
        QCOMPARE(report.marginLeftMm, 6.35);
        QCOMPARE(report.marginTopMm, 6.35);
    }
};

QTEST_MAIN(TestCourtTables)
#include "tst_courttables.moc"
