/*
 * Checks Decimal, held as an integer plus a count of decimal places (Decimal(123456, 2) is
 * 1234.56), covering rounding to two places, parsing and mixed-scale arithmetic.
 */
#include "app/text/Decimal.h"

#include <QtTest>

using sigfis::Decimal;

class TestDecimal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rounding_data()
    {
        QTest::addColumn<qint64>("unscaled");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("fixed2");
        QTest::newRow("cents as stored") << qint64(123456) << 2 << "1234.56";
        QTest::newRow("negative below one") << qint64(-50) << 2 << "-0.50";
        QTest::newRow("four places, half up") << qint64(12345) << 4 << "1.23";
        // -1.2350 sits exactly halfway and goes to -1.24, away from zero; 1.2345 above is below
        // half and drops to 1.23.
        QTest::newRow("four places, half away from zero") << qint64(-12350) << 4 << "-1.24";
        QTest::newRow("whole number") << qint64(7) << 0 << "7.00";
        QTest::newRow("zero") << qint64(0) << 2 << "0.00";
    }
    void rounding()
    {
        QFETCH(qint64, unscaled);
        QFETCH(int, scale);
        QFETCH(QString, fixed2);
        QCOMPARE(Decimal(unscaled, scale).toFixed(2), fixed2);
    }

    void parseAndArithmetic()
    {
        // Both comma and dot work as the decimal mark; 0.005 rounds up to one cent.
        QCOMPARE(Decimal::parse(u"-1234,5")->roundedCents(), qint64(-123450));
        QCOMPARE(Decimal::parse(u"0.005")->roundedCents(), qint64(1));
        QVERIFY(!Decimal::parse(u"1.2.3"));
        QVERIFY(!Decimal::parse(u"abc"));
        QVERIFY(!Decimal::parse(u"-"));
        QCOMPARE((Decimal(150, 2) + Decimal(25, 1)).toFixed(2), QStringLiteral("4.00"));
        QVERIFY(Decimal(100, 2) == Decimal(1, 0));
        QVERIFY(Decimal(-1, 2) < Decimal(0, 0));
    }
};

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
