// The amount of a declaration in Portuguese words, on the cases the language makes hard.

#include "reports/models/AmountInWords.h"

#include <QtTest>

using namespace sigfis;

// Qt data-driven test. words_data lists pairs of amount and expected words, and words runs once
// for each row under that row's name.
class AmountInWordsTest : public QObject {
    Q_OBJECT
private slots:
    void words_data()
    {
        // Amounts are in Brazilian notation, with a comma before the cents. words turns them into
        // a Decimal through Decimal::parse before converting.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << "0,00"
                              << "ZERO REAIS";
        QTest::newRow("one real") << "1,00"
                                  << "UM REAL";
        QTest::newRow("one cent") << "0,01"
                                  << "UM CENTAVO";
        QTest::newRow("cents only") << "0,56"
                                    << "CINQUENTA E SEIS CENTAVOS";
        QTest::newRow("one real and one cent") << "1,01"
                                               << "UM REAL E UM CENTAVO";
        QTest::newRow("teens") << "17,15"
                               << "DEZESSETE REAIS E QUINZE CENTAVOS";
        // The CEM row and the CENTO row together pin the switch: 100 alone reads CEM, while 101
        // must read CENTO E UM.
        QTest::newRow("cem") << "100,00"
                             << "CEM REAIS";
        QTest::newRow("cento") << "101,00"
                               << "CENTO E UM REAIS";
        QTest::newRow("hundreds, tens and units") << "345,00"
                                                  << "TREZENTOS E QUARENTA E CINCO REAIS";
        // A thousand keeps its UM (UM MIL). A following round hundred or tens group is joined with
        // E, as the next two rows expect.
        QTest::newRow("exactly a thousand") << "1000,00"
                                            << "UM MIL REAIS";
        QTest::newRow("thousand and a round hundred") << "1100,00"
                                                      << "UM MIL E CEM REAIS";
        QTest::newRow("thousand and tens") << "2050,00"
                                           << "DOIS MIL E CINQUENTA REAIS";
        // When a full hundreds-tens-units group follows the thousands, the thousands are closed
        // with a comma instead of E: UM MIL, DUZENTOS E TRINTA E QUATRO.
        QTest::newRow("the declaration's example")
            << "1234,56"
            << "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS";
        QTest::newRow("hundred thousand") << "100000,00"
                                          << "CEM MIL REAIS";
        // A round million or billion takes DE REAIS. The a-million-and-one rows below show that
        // any lower group drops the DE.
        QTest::newRow("a million") << "1000000,00"
                                   << "UM MILHÃO DE REAIS";
        QTest::newRow("millions") << "3000000,00"
                                  << "TRÊS MILHÕES DE REAIS";
        QTest::newRow("a million and one") << "1000001,00"
                                           << "UM MILHÃO E UM REAIS";
        QTest::newRow("a million and round thousands") << "1200000,00"
                                                       << "UM MILHÃO E DUZENTOS MIL REAIS";
        QTest::newRow("a million, thousands and units")
            << "1001001,10"
            << "UM MILHÃO, UM MIL E UM REAIS E DEZ CENTAVOS";
        QTest::newRow("a billion") << "1000000000,00"
                                   << "UM BILHÃO DE REAIS";
        QTest::newRow("the largest an amount box takes")
            << "999999999999,99"
            << "NOVECENTOS E NOVENTA E NOVE BILHÕES, NOVECENTOS E NOVENTA E NOVE MILHÕES, "
               "NOVECENTOS E NOVENTA E NOVE MIL, NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E "
               "NOVE CENTAVOS";
        QTest::newRow("the largest written")
            << "999999999999999,99"
            << "NOVECENTOS E NOVENTA E NOVE TRILHÕES, NOVECENTOS E NOVENTA E NOVE BILHÕES, "
               "NOVECENTOS E NOVENTA E NOVE MILHÕES, NOVECENTOS E NOVENTA E NOVE MIL, "
               "NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS";
        // One past 999 trillion is out of range, and the expected text is empty rather than a
        // partial reading.
        QTest::newRow("beyond the largest") << "1000000000000000,00"
                                            << "";
        // A negative amount is read as its absolute value with MENOS in front.
        QTest::newRow("negative") << "-2,50"
                                  << "MENOS DOIS REAIS E CINQUENTA CENTAVOS";
        // Three decimals are rounded to cents first. 0,995 becomes 1,00, so only UM REAL is
        // written and no centavos part appears.
        QTest::newRow("rounded to cents") << "0,995"
                                          << "UM REAL";
    }
    void words()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        const auto value = Decimal::parse(amount);
        // Checked before the dereference below, so a row whose amount fails to parse fails the
        // test instead of reading an empty optional.
        QVERIFY(value);
        QCOMPARE(amountInWords(*value), words);
    }
};

QTEST_MAIN(AmountInWordsTest)
#include "tst_amountinwords.moc"
