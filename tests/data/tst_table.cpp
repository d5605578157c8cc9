/*
 * Tests Table's ordering, key search, lookup, filtering, editing and field rules against the small
 * chart built below. Every test starts from a fresh chart(), so no test sees another's changes.
 * Positions are positions in the current view, which reflects the order and the filter in force.
 * So the tests that search or filter by key first call setOrder, and they compare what visible()
 * reads back in view order.
 */
#include "app/AppError.h"
#include "data/FilterExpression.h"
#include "data/Table.h"

#include <QtTest>

using namespace sigfis;

namespace {

// A small chart of accounts with the cases the lookups meet: prefixes that are and are not
// prefixes (1, 11, 111 against 21), two years, mixed case, accents, a duplicate key.
Table chart()
{
    // Three text fields with widths 20, 80 and 4 and one integer field; the editing test shows
    // text longer than its width being cut.
    Table table({{QStringLiteral("CONTA"), FieldType::Text, 20, {}},
                 {QStringLiteral("DESCRICAO"), FieldType::Text, 80, {}},
                 {QStringLiteral("ANO"), FieldType::Text, 4, {}},
                 {QStringLiteral("EMPRESA"), FieldType::Integer, 0, {}}});
    // Captures the table by reference and appends the four values in field order; fromUtf8 keeps
    // the accented descriptions intact.
    const auto add = [&](const char* conta, const char* descricao, const char* ano, int empresa) {
        table.append({QString::fromUtf8(conta), QString::fromUtf8(descricao),
                      QString::fromUtf8(ano), empresa});
    };
    // Insertion order matters: the unordered view lists rows this way, and ties under an order
    // keep it, so the 2009 "11" stays ahead of the 2010 one.
    add("21", "Passivo circulante", "2008", 0);
    add("111", "Caixa e equivalentes", "2008", 0);
    add("3", "Variações patrimoniais diminutivas", "2009", 1);
    add("1", "ATIVO", "2008", 0);
    add("11", "Ativo circulante d'água", "2009", 0);
    add("31", "Pessoal e encargos", "2008", 1);
    add("11", "Ativo circulante (segunda)", "2010", 2);
    // A trailing blank makes "1 " a key of its own, distinct from "1" and sorted between "1" and
    // "11".
    add("1 ", "Conta com espaço", "2008", 0);
    return table;
}

// Reads one field at each view position from 0 to recordCount()-1, so the list follows the current
// order and filter rather than storage.
QStringList visible(const Table& table, QStringView field = u"CONTA")
{
    QStringList values;
    for (int position = 0; position < table.recordCount(); ++position)
        values.append(table.text(position, field));
    return values;
}

} // namespace

class TestTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orderIsStable()
    {
        Table table = chart();
        // With no order set, the view is insertion order.
        QCOMPARE(visible(table), (QStringList{"21", "111", "3", "1", "11", "31", "11", "1 "}));
        // The field name is matched without regard to case, and order() reports the declared name.
        table.setOrder(QStringLiteral("conta"));
        QCOMPARE(table.order(), QStringLiteral("CONTA"));
        // Keys compare as text: a blank sorts below digits, so "1" < "1 " < "11" < "111" < "21".
        QCOMPARE(visible(table), (QStringList{"1", "1 ", "11", "11", "111", "21", "3", "31"}));
        // Equal keys keep the order in which they were added.
        QCOMPARE(table.text(2, u"ANO"), QStringLiteral("2009"));
        // Positions 2 and 3 hold the two "11" rows; the 2009 row was added first and stays first.
        QCOMPARE(table.text(3, u"ANO"), QStringLiteral("2010"));

        // A row added later goes after the equal keys, where a fresh sort would put it.
        QCOMPARE(table.append({QStringLiteral("11"), QStringLiteral("terceira")}), 4);
        const QStringList appended = visible(table, u"DESCRICAO");
        table.setOrder(QStringLiteral("CONTA"));
        // Sorting again leaves the descriptions unchanged, so the append placed the row where a
        // stable sort would.
        QCOMPARE(visible(table, u"DESCRICAO"), appended);
        // Removes the row appended above, at view position 4, restoring the original chart.
        table.remove(4);

        // Integers order by value, not by their text.
        table.append({QStringLiteral("9"), QString(), QString(), 10});
        table.setOrder(QStringLiteral("EMPRESA"));
        QCOMPARE(table.value(table.recordCount() - 1, u"EMPRESA").toLongLong(), 10);

        // An empty order brings back insertion order, where "21" comes first.
        table.setOrder(QString());
        QCOMPARE(table.text(0, u"CONTA"), QStringLiteral("21"));
    }

    void findKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position"); // -1: not found
        // Expected positions refer to the CONTA order 1, 1 , 11, 11, 111, 21, 3, 31.
        QTest::newRow("exact") << "111" << 4;
        QTest::newRow("first of two equal keys") << "11" << 2;
        // "2" begins "21" but is not a whole key, so findKey finds nothing.
        QTest::newRow("a prefix is not a match") << "2" << -1;
        QTest::newRow("length counts") << "1 " << 1;
        QTest::newRow("shortest") << "1" << 0;
        // "4" sorts after "31" and "0" before "1", so both searches fall off an end.
        QTest::newRow("past the last") << "4" << -1;
        QTest::newRow("before the first") << "0" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void findKey()
    {
        QFETCH(QString, key);
        QFETCH(int, position);
        Table table = chart();
        table.setOrder(QStringLiteral("CONTA"));
        const auto found = table.findKey(key);
        QCOMPARE(found.value_or(-1), position);
        // When a row is found, its key must equal the search text exactly.
        if (found)
            QCOMPARE(table.text(*found, u"CONTA"), key);
    }

    void absentValuesComeFirstAndCanBeFound()
    {
        Table table = chart();
        // Only two values are given, so CONTA is an absent (null) value.
        table.append({QVariant(), QStringLiteral("sem conta")});
        table.setOrder(QStringLiteral("CONTA"));
        // Under the order, the absent key sorts before every text.
        QCOMPARE(table.text(0, u"DESCRICAO"), QStringLiteral("sem conta"));
        QCOMPARE(table.findKey(QVariant()).value_or(-1), 0);
        QCOMPARE(table.locate(QStringLiteral("CONTA"), QVariant()).value_or(-1), 0);
        // An empty text is a value, not an absent one.
        QVERIFY(!table.findKey(QString()));
        // LIKE '%' shows 8 of the 9 stored rows, so the row with an absent CONTA does not match
        // even the widest pattern.
        table.setFilter(QStringLiteral("CONTA LIKE '%'"));
        QCOMPARE(table.recordCount(), 8);
    }

    void findKeyNeedsAnOrder()
    {
        const Table table = chart();
        // findKey without an order throws AppError rather than returning nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, table.findKey(QStringLiteral("1")));
    }

    void locate()
    {
        Table table = chart();
        // With no order set, locate returns the first match in insertion order: the 2009 "11" at
        // position 4.
        QCOMPARE(table.locate(QStringLiteral("CONTA"), QStringLiteral("11")).value_or(-1), 4);
        QCOMPARE(table.locate(QStringLiteral("CONTA"), QStringLiteral("1")).value_or(-1), 3);
        QCOMPARE(table.locate(QStringLiteral("CONTA"), QStringLiteral("1 ")).value_or(-1), 7);
        // Values compare as text, so "01" does not match "1".
        QVERIFY(!table.locate(QStringLiteral("CONTA"), QStringLiteral("01")));
        // The comparison is case significant: "ativo" misses, while "ATIVO" finds position 3.
        QVERIFY(!table.locate(QStringLiteral("DESCRICAO"), QStringLiteral("ativo")));
        QCOMPARE(table.locate(QStringLiteral("DESCRICAO"), QStringLiteral("ATIVO")).value_or(-1),
                 3);

        // Two fields together, the second an integer given as text or number.
        const QStringList key{QStringLiteral("CONTA"), QStringLiteral("EMPRESA")};
        QCOMPARE(table.locate(key, {QStringLiteral("11"), 2}).value_or(-1), 6);
        // The text "0" is read as the integer 0 for EMPRESA, matching the 2009 "11" row.
        QCOMPARE(table.locate(key, {QStringLiteral("11"), QStringLiteral("0")}).value_or(-1), 4);
        QVERIFY(!table.locate(key, {QStringLiteral("11"), 1}));
        // A text that is not a number finds nothing instead of throwing.
        QVERIFY(!table.locate(key, {QStringLiteral("11"), QStringLiteral("x")}));

        // Positions are positions in the view.
        table.setOrder(QStringLiteral("CONTA"));
        // After ordering by CONTA, the 2010 "11" row sits at view position 3.
        QCOMPARE(table.locate(key, {QStringLiteral("11"), 2}).value_or(-1), 3);
        // An unknown field name throws.
        QVERIFY_THROWS_EXCEPTION(AppError, table.locate(QStringLiteral("XPTO"), 1));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("contas");
        // A literal ending in '*' is a prefix match on the text.
        QTest::newRow("prefix 1 keeps 1, 11, 111, drops 21")
            << "CONTA = '1*'" << QStringList{"1", "1 ", "11", "11", "111"};
        QTest::newRow("prefix with a trailing blank") << "CONTA = '3*' " << QStringList{"3", "31"};
        QTest::newRow("prefix without blanks") << "CONTA='3*'" << QStringList{"3", "31"};
        QTest::newRow("equality") << "ANO = '2009'" << QStringList{"11", "3"};
        // Without '*' the match is whole, so "1 " and "11" are left out.
        QTest::newRow("equality is exact") << "CONTA = '1'" << QStringList{"1"};
        QTest::newRow("upper like")
            << "UPPER(DESCRICAO) LIKE '%CIRCULANTE%'" << QStringList{"11", "11", "21"};
        QTest::newRow("upper like with accents")
            << QString::fromUtf8("UPPER(DESCRICAO) LIKE '%VARIAÇÕES%'") << QStringList{"3"};
        QTest::newRow("plain like is case significant")
            << "DESCRICAO LIKE '%ATIVO%'" << QStringList{"1"};
        QTest::newRow("like anchored at the start")
            << "DESCRICAO LIKE 'Ativo%'" << QStringList{"11", "11"};
        // '_' stands for exactly one character, so "111" with three characters is left out.
        QTest::newRow("like with one-character wildcard")
            << "CONTA LIKE '1_'" << QStringList{"1 ", "11", "11"};
        // A doubled apostrophe inside a literal stands for one apostrophe.
        QTest::newRow("apostrophe written twice")
            << "DESCRICAO LIKE '%d''água%'" << QStringList{"11"};
        QTest::newRow("parts joined by AND")
            << "CONTA = '1*' AND ANO = '2008'" << QStringList{"1", "1 ", "111"};
        QTest::newRow("three parts, keywords in lower case")
            << "conta = '1*' and ano = '2008' and upper(descricao) like '%CAIXA%'"
            << QStringList{"111"};
        QTest::newRow("integer field") << "EMPRESA = 1" << QStringList{"3", "31"};
        QTest::newRow("integer field, quoted") << "EMPRESA = '2'" << QStringList{"11"};
        // A blank inside the literal is significant, so "2008 " matches no year.
        QTest::newRow("nothing matches") << "ANO = '2008 '" << QStringList{};
        // An expression of only blanks removes the filter.
        QTest::newRow("empty expression shows all")
            << "  " << QStringList{"1", "1 ", "11", "11", "111", "21", "3", "31"};
    }
    void filter()
    {
        QFETCH(QString, expression);
        QFETCH(QStringList, contas);
        Table table = chart();
        table.setOrder(QStringLiteral("CONTA"));
        table.setFilter(expression);
        QCOMPARE(table.recordCount(), contas.size());
        QCOMPARE(visible(table), contas);
        // rowCount counts stored rows whatever the filter hides.
        QCOMPARE(table.rowCount(), 8);
    }

    void unreadableFilter_data()
    {
        QTest::addColumn<QString>("expression");
        // Only = and LIKE are read; other comparisons are rejected.
        QTest::newRow("other comparison") << "CONTA > '1'";
        QTest::newRow("OR") << "CONTA = '1' OR CONTA = '2'";
        QTest::newRow("unknown field") << "CODIGO = '1'";
        QTest::newRow("open literal") << "CONTA = '1";
        QTest::newRow("LIKE with a number") << "CONTA LIKE 1";
        QTest::newRow("dangling AND") << "CONTA = '1*' AND";
        QTest::newRow("text on an integer field") << "EMPRESA = 'um'";
        QTest::newRow("double quotes") << "CONTA = \"1\"";
        QTest::newRow("two literals") << "CONTA = '1' '2'";
        QTest::newRow("function other than UPPER") << "LOWER(CONTA) = '1'";
        QTest::newRow("parenthesis not closed") << "UPPER(DESCRICAO LIKE '%A%'";
        QTest::newRow("bare field") << "CONTA";
    }
    void unreadableFilter()
    {
        QFETCH(QString, expression);
        Table table = chart();
        table.setFilter(QStringLiteral("ANO = '2009'"));
        try {
            // Each expression must throw AppError; reaching the next line fails the test.
            table.setFilter(expression);
            QFAIL("an expression outside the language was accepted");
        } catch (const AppError& error) {
            // The message names the whole expression or, for an unknown field, the field itself.
            QVERIFY2(error.message().contains(expression) ||
                         error.message().contains(QStringLiteral("CODIGO")),
                     qPrintable(error.message()));
        }
        // The filter in force stays.
        QCOMPARE(table.filter(), QStringLiteral("ANO = '2009'"));
        // A rejected expression leaves the earlier filter and its two 2009 rows in force.
        QCOMPARE(table.recordCount(), 2);
    }

    void quotedLiteralReadsBack()
    {
        Table table = chart();
        const QString text = QString::fromUtf8("d'água");
        table.setFilter(QStringLiteral("DESCRICAO LIKE ") +
                        FilterExpression::quoted(u'%' + text + u'%'));
        QCOMPARE(visible(table), QStringList{"11"});
    }

    void editing()
    {
        Table table = chart();
        table.setOrder(QStringLiteral("CONTA"));
        table.setFilter(QStringLiteral("CONTA = '1*'"));
        // Five keys begin with "1": 1, 1 , 11, 11 and 111.
        QCOMPARE(table.recordCount(), 5);

        // A new row takes its place in the order; one the filter hides has no position.
        QCOMPARE(
            table.append({QStringLiteral("10"), QStringLiteral("novo"), QStringLiteral("2008"), 0}),
            2);
        // "5" fails the prefix filter, so the row is stored but has no view position, and -1 is
        // returned.
        QCOMPARE(table.append({QStringLiteral("5")}), -1);
        QCOMPARE(table.recordCount(), 6);
        QCOMPARE(table.rowCount(), 10);
        // Stored row 9 is the "5" row; EMPRESA was not given and stays null.
        QVERIFY(table.storedRow(9).at(3).isNull());

        // An edit moves the row and may take it out of the filter.
        const int position = *table.locate(QStringLiteral("CONTA"), QStringLiteral("10"));
        // The new key "199" moves the row to the end of the "1" prefix group.
        table.setValue(position, u"CONTA", QStringLiteral("199"));
        QCOMPARE(visible(table), (QStringList{"1", "1 ", "11", "11", "111", "199"}));
        // Position 5 now holds "199"; changing it to "299" takes it out of the filter.
        table.setValue(5, u"CONTA", QStringLiteral("299"));
        QCOMPARE(table.recordCount(), 5);

        // remove deletes the row from storage as well, so rowCount drops to 9.
        table.remove(0);
        QCOMPARE(visible(table), (QStringList{"1 ", "11", "11", "111"}));
        QCOMPARE(table.rowCount(), 9);
        table.setFilter(QString());
        QVERIFY(!table.locate(QStringLiteral("CONTA"), QStringLiteral("1")));
        QVERIFY(table.locate(QStringLiteral("CONTA"), QStringLiteral("299")));

        // Values take the field's type: text is cut to the width, integers must be numbers.
        const int last = table.append({QStringLiteral("123456789012345678901234"), QString(),
                                       QStringLiteral("20081"), QStringLiteral(" 7 ")});
        // 24 digits are cut to the field's width of 20, "20081" to 4, and " 7 " is read as the
        // integer 7.
        QCOMPARE(table.text(last, u"CONTA"), QStringLiteral("12345678901234567890"));
        QCOMPARE(table.text(last, u"ANO"), QStringLiteral("2008"));
        QCOMPARE(table.value(last, u"EMPRESA"), QVariant::fromValue(qint64(7)));
        // A failed conversion throws, and the check two lines below shows the old value kept.
        QVERIFY_THROWS_EXCEPTION(AppError, table.setValue(last, u"EMPRESA", QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(AppError, table.setValue(last, u"NADA", 1));
        QCOMPARE(table.value(last, u"EMPRESA"), QVariant::fromValue(qint64(7)));
        // An empty text stores null in an integer field.
        table.setValue(last, u"EMPRESA", QString());
        QVERIFY(table.value(last, u"EMPRESA").isNull());

        // clearRows drops every row but keeps the four fields.
        table.clearRows();
        QCOMPARE(table.recordCount(), 0);
        QCOMPARE(table.fieldCount(), 4);
    }

    void fieldNames()
    {
        Table table = chart();
        // Duplicate names are compared without regard to case; names with a blank and empty names
        // are rejected too.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 table.addField({QStringLiteral("conta"), FieldType::Text, 0, {}}));
        QVERIFY_THROWS_EXCEPTION(
            AppError, table.addField({QStringLiteral("DUAS PALAVRAS"), FieldType::Text, 0, {}}));
        QVERIFY_THROWS_EXCEPTION(AppError, table.addField({QString(), FieldType::Text, 0, {}}));
        table.addField({QStringLiteral("SEQ_TCE"), FieldType::Text, 10, {}});
        // fieldIndex ignores case, and the new field comes after the four existing ones.
        QCOMPARE(table.fieldIndex(u"seq_tce"), 4);
        // Existing rows get a null value for a field added later.
        QVERIFY(table.value(0, u"SEQ_TCE").isNull());
        try {
            // requireFields reports the missing field and the file named by the caller.
            table.requireFields({QStringLiteral("CONTA"), QStringLiteral("TIPO")},
                                QStringLiteral("/r/PLANO_CONTAS_RJ.XML"));
            QFAIL("missing field not reported");
        } catch (const AppError& error) {
            QCOMPARE(error.message(), QString::fromUtf8("Campo \"TIPO\" não encontrado no arquivo "
                                                        "\"/r/PLANO_CONTAS_RJ.XML\"."));
        }
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
