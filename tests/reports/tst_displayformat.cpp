// The display patterns of the printed amounts, with Brazilian separators, exactly.

#include "printing/DisplayFormat.h"

#include <QtTest>

using namespace sigfis;

class TestDisplayFormat : public QObject {
    Q_OBJECT

private slots:
    void formatsAmounts_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        // Sections are split by semicolons: positive, then negative. The pattern uses '.' for the
        // decimal point and ',' for grouping, while the output uses the Brazilian marks: '.'
        // between groups of three and ',' before the cents.
        const QString minus = QStringLiteral("#,0.00;-#,0.00");
        QTest::newRow("thousands") << minus << "1234.56"
                                   << "1.234,56";
        QTest::newRow("negative") << minus << "-1234.56"
                                  << "-1.234,56";
        QTest::newRow("zero") << minus << "0"
                              << "0,00";
        QTest::newRow("cents only") << minus << "0.5"
                                    << "0,50";
        QTest::newRow("negative cents") << minus << "-0.07"
                                        << "-0,07";
        QTest::newRow("exact groups") << minus << "100000"
                                      << "100.000,00";
        // Three decimals under a two-place pattern are rounded: 1234567.891 prints as
        // 1.234.567,89.
        QTest::newRow("millions") << minus << "1234567.891"
                                  << "1.234.567,89";
        QTest::newRow("large") << minus << "999999999999.99"
                               << "999.999.999.999,99";
        // Halves round up. 0.005 becomes 0,01, so the cut is made on the decimal value, without
        // binary error.
        QTest::newRow("half up") << minus << "0.005"
                                 << "0,01";
        // Rounding is half away from zero. -2.675 becomes -2.68, keeping the negative section's
        // minus sign.
        QTest::newRow("half away from zero") << minus << "-2.675"
                                             << "-2,68";
        // -0.004 rounds to zero and prints without a minus. The section is therefore chosen on the
        // rounded value, not on the raw sign.
        QTest::newRow("rounds to zero") << minus << "-0.004"
                                        << "0,00";
        // 999.995 rounds up to 1000,00, and the carry creates a new thousands group with its
        // separator.
        QTest::newRow("carry into thousands") << minus << "999.995"
                                              << "1.000,00";

        // The negative section supplies its own brackets, and no minus sign is added inside them.
        const QString brackets = QStringLiteral("#,0.00;(#,0.00)");
        QTest::newRow("brackets positive") << brackets << "1234.5"
                                           << "1.234,50";
        QTest::newRow("brackets negative") << brackets << "-1234.5"
                                           << "(1.234,50)";

        const QString dollar = QStringLiteral("$#,0.00;-$#,0.00");
        QTest::newRow("dollar") << dollar << "1234.5"
                                << "$1.234,50";
        QTest::newRow("dollar negative") << dollar << "-1234.5"
                                         << "-$1.234,50";
        QTest::newRow("dollar zero") << dollar << "0"
                                     << "$0,00";

        // With one section only, a negative value gets a leading minus in front of the positive
        // pattern.
        QTest::newRow("one section negative") << "#,0.00"
                                              << "-1234.56"
                                              << "-1.234,56";
        QTest::newRow("no grouping") << "0.00"
                                     << "-1234.5"
                                     << "-1234,50";
        // A third section applies to zero. 0.001 rounds to 0,00 under two places, so the quoted
        // '-' is printed instead of the digits.
        QTest::newRow("zero section") << "#,0.00;-#,0.00;'-'"
                                      << "0.001"
                                      << "-";
        QTest::newRow("quoted text") << "'R$ '#,0.00"
                                     << "10"
                                     << "R$ 10,00";
        QTest::newRow("whole number") << "#,0"
                                      << "1234567"
                                      << "1.234.567";
        // With no decimal places, 2.5 rounds half up to 3.
        QTest::newRow("whole rounds") << "#,0"
                                      << "2.5"
                                      << "3";
        // Each 0 is a forced digit, so 7 is padded to three places.
        QTest::newRow("leading zeros") << "000"
                                       << "7"
                                       << "007";
        // 0 after the point is a forced decimal and # an optional one. 1.5 keeps one place, and
        // 1.25 uses both.
        QTest::newRow("optional decimals") << "0.0#"
                                           << "1.5"
                                           << "1,5";
        QTest::newRow("optional decimals used") << "0.0#"
                                                << "1.25"
                                                << "1,25";
        // With # as the only integer place, a value below one prints nothing before the comma.
        QTest::newRow("no integer zero") << "#.##"
                                         << "0.5"
                                         << ",5";
        // A single 0 sets a minimum width, not a maximum, so all six digits print.
        QTest::newRow("more digits than places") << "0"
                                                 << "123456"
                                                 << "123456";
    }

    void formatsAmounts()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const std::optional<Decimal> decimal = Decimal::parse(value);
        QVERIFY(decimal);
        QCOMPARE(formatNumber(*decimal, pattern), expected);
    }

    // Sums of cents that a double gets wrong print exactly.
    void sumsStayExact()
    {
        // The default Decimal starts at zero here, since ten additions of 10 cents are expected to
        // print 1,00.
        Decimal sum;
        double floating = 0;
        for (int i = 0; i < 10; ++i) {
            sum += Decimal::fromCents(10);
            floating += 0.1;
        }
        // Asserts that the double sum drifts away from 1.0. This shows the exact Decimal result
        // below is not a coincidence of the floating-point loop.
        QVERIFY(floating != 1.0);
        QCOMPARE(formatNumber(sum, u"#,0.00;-#,0.00"), QStringLiteral("1,00"));
        // The second argument is the number of decimal places: 100000000000000001 with 2 places is
        // 1 quadrillion and 1 cent. That is eighteen significant digits, more than a double holds.
        QCOMPARE(formatNumber(Decimal(100000000000000001, 2), u"#,0.00"),
                 QStringLiteral("1.000.000.000.000.000,01"));
    }

    void formatsCounts()
    {
        // The qint64 overload takes the same patterns. Zero under #,0 still prints its one forced
        // 0.
        QCOMPARE(formatNumber(qint64(0), u"#,0"), QStringLiteral("0"));
        QCOMPARE(formatNumber(qint64(12345), u"#,0"), QStringLiteral("12.345"));
        QCOMPARE(formatNumber(qint64(42), u"0"), QStringLiteral("42"));
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
