/*
 * Checks the program's text, number, date, document, filter and file helpers against fixed
 * expectations with Qt Test. Each slot named with a `_data` suffix fills a table of rows, and
 * QtTest runs the slot of the same name without the suffix once per row. That slot fetches the
 * columns and, where a table mixes helpers, picks the helper by the name in its "function" column.
 * Other slots check single cases directly, including helpers that throw AppError. File and process
 * helpers work inside a QTemporaryDir that is removed when the slot ends, so no state is shared
 * between slots.
 */
#include "app/AppError.h"
#include "app/text/FileHelpers.h"
#include "app/text/LikeFilter.h"
#include "app/text/TextHelpers.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace sigfis;

namespace {

// Turns a UTF-8 literal into a QString so accented letters arrive intact; rows with only ASCII
// text pass plain literals instead.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// QVERIFY and QCOMPARE can only return from a void function, so a failure here leaves the helper
// early and marks the test failed, while the calling slot carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Every private slot is a test function; QtTest calls each `_data` slot before its partner to
// build the rows.
class TestTextHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleaning_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Each accented vowel, ç, ñ and ý maps to its base letter and keeps its case: á becomes a,
        // Á becomes A.
        QTest::newRow("accents, all groups")
            << "TIRA_ACENTOS" << u("áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ")
            << "aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY";
        // Only the groups above are mapped: ÿ became y in the row above, but Ÿ, Æ, ß and the euro
        // sign stay as they are.
        QTest::newRow("accents, letters outside the groups stay")
            << "TIRA_ACENTOS" << u("ÆæØøßÐðÞþŸ€ x") << u("ÆæØøßÐðÞþŸ€ x");
        // Trace: accents go and letters are raised, giving "ACAO - SAO/JOAO'S"; dropping "-"
        // leaves two spaces, which become one, and "/" and "'" vanish, so the result is "ACAO
        // SAOJOAOS" once the ends are trimmed.
        QTest::newRow("clean, hyphen, slash, apostrophe, pairs of spaces")
            << "LIMPA_TEXTO" << u("  Ação - São/João's  ") << "ACAO SAOJOAOS";
        // Each pair of spaces becomes one in a single pass, so four spaces end as two rather than
        // one.
        QTest::newRow("clean, four spaces become two") << "LIMPA_TEXTO"
                                                       << "a    b"
                                                       << "A  B";
        // With three spaces, one pair collapses and the leftover space stays, which again gives
        // two.
        QTest::newRow("clean, three spaces become two") << "LIMPA_TEXTO"
                                                        << "a   b"
                                                        << "A  B";
        QTest::newRow("clean, quotes and backslash") << "LIMPA_TEXTO"
                                                     << "a\"b\\c'd"
                                                     << "ABCD";
        // Only "\r" is removed, so a Windows line end leaves a plain "\n" behind.
        QTest::newRow("clean, carriage return goes, line feed stays") << "LIMPA_TEXTO"
                                                                      << "linha 1\r\nlinha 2"
                                                                      << "LINHA 1\nLINHA 2";
        // Trimming at the ends takes tabs and line feeds as well as spaces.
        QTest::newRow("clean, trims control characters at the ends") << "LIMPA_TEXTO"
                                                                     << "\n\t rua x \n"
                                                                     << "RUA X";
        // Case changes only for a to z, so æ and ß pass through lower case.
        QTest::newRow("clean, only a to z change case")
            << "LIMPA_TEXTO" << u("æß rua") << u("æß RUA");
        // Both "\r" and "\n" go wherever they stand, while the space between c and d is kept.
        QTest::newRow("enter") << "TIRA_ENTER"
                               << "a\r\nb\nc\r d"
                               << "abc d";
        // Only the space character is removed; a tab counts as text.
        QTest::newRow("spaces") << "TIRA_ESPACOS"
                                << " a b\tc "
                                << "ab\tc";
        // A string made only of spaces keeps a single one instead of becoming empty.
        QTest::newRow("right spaces, three spaces give one") << "TIRA_ESPACOS_DIREITA"
                                                             << "   "
                                                             << " ";
        // Only trailing spaces go; the leading space stays.
        QTest::newRow("right spaces, trailing") << "TIRA_ESPACOS_DIREITA"
                                                << " ab  "
                                                << " ab";
        QTest::newRow("right spaces, empty") << "TIRA_ESPACOS_DIREITA"
                                             << ""
                                             << "";
        // ç, ã and ñ stay lower case because only a to z are raised.
        QTest::newRow("upper, only a to z") << "MAIUSCULAS" << u("ação ñ z") << u("AçãO ñ Z");
        // Every character other than 0 to 9 is dropped and the digits keep their order.
        QTest::newRow("digits only") << "SO_NUMEROS"
                                     << "12.345-6 a7"
                                     << "1234567";
    }
    // An unknown name in the table stops the row with QFAIL before the comparison, so a mistyped
    // row fails instead of comparing an empty string.
    void cleaning()
    {
        QFETCH(QString, function);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString actual;
        if (function == "TIRA_ACENTOS")
            actual = TIRA_ACENTOS(input);
        else if (function == "LIMPA_TEXTO")
            actual = LIMPA_TEXTO(input);
        else if (function == "TIRA_ENTER")
            actual = TIRA_ENTER(input);
        else if (function == "TIRA_ESPACOS")
            actual = TIRA_ESPACOS(input);
        else if (function == "TIRA_ESPACOS_DIREITA")
            actual = TIRA_ESPACOS_DIREITA(input);
        else if (function == "MAIUSCULAS")
            actual = MAIUSCULAS(input);
        else if (function == "SO_NUMEROS")
            actual = SO_NUMEROS(input);
        else
            QFAIL("unknown function");
        QCOMPARE(actual, expected);
    }

    // E_VAZIO counts spaces as empty but not a tab; E_DIGITO accepts exactly one character from 0
    // to 9, so empty text and "12" fail.
    void predicates()
    {
        QVERIFY(E_VAZIO(u""));
        QVERIFY(E_VAZIO(u"   "));
        QVERIFY(!E_VAZIO(u"\t"));
        QVERIFY(!E_VAZIO(u"  a"));
        QVERIFY(E_DIGITO(u"0"));
        QVERIFY(E_DIGITO(u"9"));
        QVERIFY(!E_DIGITO(u"a"));
        QVERIFY(!E_DIGITO(u""));
        QVERIFY(!E_DIGITO(u"12"));
        QVERIFY(!E_DIGITO(QChar(0x0663))); // an Arabic-Indic three is not one of 0-9
    }

    // Column n is a width for most helpers and a repeat count for REPETE_CARACTER.
    void widths_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // The digits of "12.345-6" are "123456"; a width of 4 keeps the first four, "1234", while
        // a width of 8 pads two spaces on the left.
        QTest::newRow("aligned, first 4 digits") << "NUMERO_ALINHADO"
                                                 << "12.345-6" << 4 << "1234";
        QTest::newRow("aligned, width 8") << "NUMERO_ALINHADO"
                                          << "12.345-6" << 8 << "  123456";
        // No digits at all still yields n spaces, the same as empty input.
        QTest::newRow("aligned, no digits") << "NUMERO_ALINHADO"
                                            << "abc" << 3 << "   ";
        QTest::newRow("aligned, empty") << "NUMERO_ALINHADO"
                                        << "" << 3 << "   ";
        // Unlike NUMERO_ALINHADO, a width below the digit count keeps the rightmost digits:
        // "123456" at width 4 gives "3456".
        QTest::newRow("zeros, rightmost 4") << "ZEROS_ESQUERDA"
                                            << "12.345-6" << 4 << "3456";
        QTest::newRow("zeros, width 8") << "ZEROS_ESQUERDA"
                                        << "12.345-6" << 8 << "00123456";
        QTest::newRow("zeros, empty") << "ZEROS_ESQUERDA"
                                      << "" << 3 << "000";
        // Width 0 yields empty text even when there are digits.
        QTest::newRow("zeros, width 0") << "ZEROS_ESQUERDA"
                                        << "12" << 0 << "";
        QTest::newRow("right, last 3") << "DIREITA"
                                       << "abcdef" << 3 << "def";
        // Asking for more characters than the text has returns the whole text without padding.
        QTest::newRow("right, shorter text") << "DIREITA"
                                             << "ab" << 5 << "ab";
        QTest::newRow("right, zero") << "DIREITA"
                                     << "ab" << 0 << "";
        // COMPLETA_ESPACOS pads with spaces on the right up to n and cuts longer text to its first
        // n characters.
        QTest::newRow("fill, pads") << "COMPLETA_ESPACOS"
                                    << "ab" << 5 << "ab   ";
        QTest::newRow("fill, cuts") << "COMPLETA_ESPACOS"
                                    << "abcd" << 2 << "ab";
        QTest::newRow("fill, zero width") << "COMPLETA_ESPACOS"
                                          << "ab" << 0 << "";
        // ALINHA_DIREITA pads on the left, yet cutting keeps the first characters, not the last.
        QTest::newRow("align, pads left") << "ALINHA_DIREITA"
                                          << "ab" << 5 << "   ab";
        QTest::newRow("align, keeps the first") << "ALINHA_DIREITA"
                                                << "abcd" << 2 << "ab";
        QTest::newRow("repeat") << "REPETE_CARACTER"
                                << "x" << 3 << "xxx";
        QTest::newRow("repeat, zero") << "REPETE_CARACTER"
                                      << "x" << 0 << "";
        // A negative count gives empty text, the same as zero.
        QTest::newRow("repeat, negative") << "REPETE_CARACTER"
                                          << "x" << -2 << "";
        // Counts above 255 work in full: nothing wraps or truncates at 256.
        QTest::newRow("right, long text") << "DIREITA" << QString(200, 'a') + QString(100, 'b')
                                          << 280 << QString(180, 'a') + QString(100, 'b');
        // 300 minus the 3 digits of "123" gives 297 leading zeros.
        QTest::newRow("zeros, long width") << "ZEROS_ESQUERDA"
                                           << "123" << 300 << QString(297, '0') + "123";
        // 302 digits cut to 258 keep the rightmost ones: 256 sevens followed by "12".
        QTest::newRow("zeros, long value")
            << "ZEROS_ESQUERDA" << QString(300, '7') + "12" << 258 << QString(256, '7') + "12";
    }
    // COMPLETA_ESPACOS, ALINHA_DIREITA and REPETE_CARACTER take the width first, and
    // REPETE_CARACTER repeats only the first character of input, so its rows need non-empty input.
    void widths()
    {
        QFETCH(QString, function);
        QFETCH(QString, input);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QString actual;
        if (function == "NUMERO_ALINHADO")
            actual = NUMERO_ALINHADO(input, n);
        else if (function == "ZEROS_ESQUERDA")
            actual = ZEROS_ESQUERDA(input, n);
        else if (function == "DIREITA")
            actual = DIREITA(input, n);
        else if (function == "COMPLETA_ESPACOS")
            actual = COMPLETA_ESPACOS(n, input);
        else if (function == "ALINHA_DIREITA")
            actual = ALINHA_DIREITA(n, input);
        else if (function == "REPETE_CARACTER")
            actual = REPETE_CARACTER(n, input.at(0));
        else
            QFAIL("unknown function");
        QCOMPARE(actual, expected);
    }

    // 300 letters put the text past any 255-character limit; only the a's are raised and ç stays.
    void upperCaseLongText()
    {
        const QString text = QString(300, 'a') + u("ç");
        QCOMPARE(MAIUSCULAS(text), QString(300, 'A') + u("ç"));
    }

    // Decimal(unscaled, scale) stands for unscaled divided by 10 to the power scale, as the rows
    // show: 12345 at scale 1 is 1234.5, written "1234,50" with a comma.
    void fixedValue_data()
    {
        QTest::addColumn<qint64>("unscaled");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals") << qint64(12345) << 1 << 2 << "1234,50";
        QTest::newRow("negative") << qint64(-125) << 1 << 2 << "-12,50";
        QTest::newRow("zero") << qint64(0) << 2 << 2 << "0,00";
        // 12345 at scale 3 is 12.345; rounding to 2 decimals takes the half away from zero, giving
        // 12,35, and -12,35 for the negative row.
        QTest::newRow("rounds half away from zero") << qint64(12345) << 3 << 2 << "12,35";
        QTest::newRow("negative rounds away from zero") << qint64(-12345) << 3 << 2 << "-12,35";
        // 2.5 with no decimals rounds to 3 and shows no comma.
        QTest::newRow("no decimals") << qint64(25) << 1 << 0 << "3";
        QTest::newRow("more decimals") << qint64(15) << 1 << 3 << "1,500";
        // 123456789012345678 is beyond the integers a double holds exactly, so this text comes out
        // right only if the digits never pass through a double.
        QTest::newRow("18 digits") << qint64(123456789012345678) << 2 << 2 << "1234567890123456,78";
    }
    void fixedValue()
    {
        QFETCH(qint64, unscaled);
        QFETCH(int, scale);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(VALOR_FIXO(decimals, Decimal(unscaled, scale)), expected);
    }

    // FORMATA_VALOR keeps the digits and zero-fills them to width n; a minus sign takes the first
    // of the n places: "-12,50" gives "-" followed by 15 characters ending in "1250".
    void formatValue_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1234.5 in cents") << "1234,50" << 16 << "0000000000123450";
        QTest::newRow("-12.5") << "-12,50" << 16 << "-000000000001250";
        QTest::newRow("zero") << "0,00" << 16 << "0000000000000000";
        QTest::newRow("-0.50") << "-0,50" << 16 << "-000000000000050";
        // Dots, commas and spaces all go: "1.234, 56" leaves "123456", padded to 8.
        QTest::newRow("dots, commas and spaces go") << "1.234, 56" << 8 << "00123456";
        // Eight digits into a width of 6 keep the rightmost: "345678".
        QTest::newRow("too long keeps the rightmost") << "123456,78" << 6 << "345678";
    }
    void formatValue()
    {
        QFETCH(QString, input);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(FORMATA_VALOR(input, n), expected);
        // Every row, negative ones included, must come out exactly n characters wide.
        QCOMPARE(FORMATA_VALOR(input, n).size(), n);
    }

    // Decimal::parse reads a dot, VALOR_FIXO writes a comma, and FORMATA_VALOR reads that comma
    // text: 1234.5 becomes "1234,50" and then "0000000000123450".
    void moneyThroughDecimal()
    {
        QCOMPARE(FORMATA_VALOR(VALOR_FIXO(2, *Decimal::parse(u"1234.5")), 16),
                 QStringLiteral("0000000000123450"));
        QCOMPARE(FORMATA_VALOR(VALOR_FIXO(2, *Decimal::parse(u"-12.5")), 16),
                 QStringLiteral("-000000000001250"));
    }

    // FORMATA_DATA writes day, month and year with no separators; a null date and 1899-12-30 both
    // give empty text and fail DATA_VALIDA, while the day after still formats.
    void dates()
    {
        QCOMPARE(FORMATA_DATA(QDate()), QString());
        QCOMPARE(FORMATA_DATA(QDate(1899, 12, 30)), QString());
        QCOMPARE(FORMATA_DATA(QDate(2011, 3, 5)), QStringLiteral("05032011"));
        QCOMPARE(FORMATA_DATA(QDate(1899, 12, 31)), QStringLiteral("31121899"));
        QVERIFY(!DATA_VALIDA(QDate()));
        QVERIFY(!DATA_VALIDA(QDate(1899, 12, 30)));
        QVERIFY(DATA_VALIDA(QDate(2011, 3, 5)));
    }

    // February follows the Gregorian rule: 1900 is a century not divisible by 400, so it has 28
    // days, while 2000 has 29.
    void lastDay_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::newRow("january") << 1 << 2011 << 31;
        QTest::newRow("february") << 2 << 2011 << 28;
        QTest::newRow("leap february") << 2 << 2012 << 29;
        QTest::newRow("1900 is not leap") << 2 << 1900 << 28;
        QTest::newRow("2000 is leap") << 2 << 2000 << 29;
        QTest::newRow("april") << 4 << 2011 << 30;
        QTest::newRow("december rolls the year") << 12 << 2011 << 31;
    }
    void lastDay()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QCOMPARE(ULTIMO_DIA(month, year), days);
    }
    // A month outside 1 to 12 throws AppError instead of returning a count.
    void lastDayOfNoMonth() { QVERIFY_THROWS_EXCEPTION(AppError, ULTIMO_DIA(13, 2011)); }

    void monthName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QStringList names = {"Janeiro",  "Fevereiro", u("Março"), "Abril",
                                   "Maio",     "Junho",     "Julho",    "Agosto",
                                   "Setembro", "Outubro",   "Novembro", "Dezembro"};
        // Rows 1 to 12 are built in a loop and named by their number.
        for (int m = 1; m <= 12; ++m)
            QTest::newRow(qPrintable(QString::number(m))) << QString::number(m) << names[m - 1];
        // A leading zero is accepted, while the numbers 0, 13 and -1 give empty text rather than
        // an error.
        QTest::newRow("leading zero") << "03" << u("Março");
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("thirteen") << "13"
                                  << "";
        QTest::newRow("negative") << "-1"
                                  << "";
    }
    void monthName()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(NOME_MES(input), expected);
    }
    // Text that is not a number throws AppError whose message quotes the text; QFAIL is reached
    // only when nothing was thrown.
    void monthNameOfText()
    {
        for (const char* bad : {"abc", "", "1a"}) {
            try {
                NOME_MES(QString::fromLatin1(bad));
                QFAIL(bad);
            } catch (const AppError& e) {
                QVERIFY(e.message().contains(QLatin1String(bad)));
            }
        }
    }

    // Spaces are removed before counting, and only two or four digits make a valid year.
    void validYear_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits") << "2011" << true;
        QTest::newRow("two digits") << "11" << true;
        QTest::newRow("spaces removed") << " 2 0 1 1 " << true;
        QTest::newRow("three digits") << "201" << false;
        QTest::newRow("five digits") << "20111" << false;
        QTest::newRow("one digit") << "1" << false;
        QTest::newRow("letter") << "20a1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void validYear()
    {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QCOMPARE(ANO_VALIDO(input), valid);
    }

    // After the mask characters are dropped, the digit count picks the layout: 4 digits as month
    // and year, 6 as day, month and two-digit year, 8 with a full year.
    void maskedDate_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mmyy") << "0311"
                              << "03/2011";
        // Two-digit years 29 and below go to the 2000s and 30 and above to the 1900s, so 99
        // becomes 1999.
        QTest::newRow("ddmmyy, last century") << "150399"
                                              << "15/03/1999";
        QTest::newRow("ddmmyyyy") << "15032011"
                                  << "15/03/2011";
        QTest::newRow("typed with the mask") << "15/03/99"
                                             << "15/03/1999";
        QTest::newRow("29 is this century") << "0329"
                                            << "03/2029";
        QTest::newRow("30 is the last") << "0330"
                                        << "03/1930";
        // A mask with no digits typed gives empty text, whether it shows underscores or spaces.
        QTest::newRow("untouched mask") << "__/__/____"
                                        << "";
        QTest::newRow("blank mask") << "  /  /    "
                                    << "";
        // "1/2/3" has three digits, a count no layout uses, so the text is returned unchanged.
        QTest::newRow("other count of digits") << "1/2/3"
                                               << "1/2/3";
        QTest::newRow("no digits") << "abc"
                                   << "abc";
    }
    void maskedDate()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(TEXTO_DATA(input), expected);
    }

    // Punctuation is stripped first; 11 digits are checked as a CPF and 14 as a CNPJ, and any
    // other count, including none, is invalid.
    void documents_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::newRow("CPF with dots and dash") << "529.982.247-25" << true;
        QTest::newRow("CPF wrong second digit") << "529.982.247-24" << false;
        QTest::newRow("CPF wrong first digit") << "52998224715" << false;
        QTest::newRow("CPF first digit from remainder 1") << "123.456.789-09" << true;
        QTest::newRow("CPF digits from remainder 0") << "12345679700" << true;
        QTest::newRow("ten digits") << "5299822472" << false;
        QTest::newRow("thirteen digits") << "1122233300018" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no digits") << "abc" << false;
        QTest::newRow("CNPJ punctuated") << "11.222.333/0001-81" << true;
        QTest::newRow("CNPJ second") << "11444777000161" << true;
        QTest::newRow("CNPJ wrong digit") << "11.222.333/0001-82" << false;
        QTest::newRow("CNPJ wrong first digit") << "11222333000191" << false;
    }
    void documents()
    {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QCOMPARE(CPF_CNPJ_VALIDO(input), valid);
    }
    // The separate CPF and CNPJ checks throw AppError on punctuated text, so callers pass digits
    // only, while text that is merely short returns false.
    void documentsOfText()
    {
        QVERIFY_THROWS_EXCEPTION(AppError, CPF_VALIDO(u"529.982.247-25"));
        QVERIFY_THROWS_EXCEPTION(AppError, CNPJ_VALIDO(u"11.222.333/0001-81"));
        QVERIFY(CPF_VALIDO(u"52998224725"));
        QVERIFY(CNPJ_VALIDO(u"11222333000181"));
        QVERIFY(!CPF_VALIDO(u"123"));
    }

    // The third argument comes back only for a valid CNPJ; a CPF, empty text or 15 digits all give
    // the second.
    void personKind()
    {
        const QString one = QStringLiteral("1");
        const QString two = QStringLiteral("2");
        QCOMPARE(TIPO_PESSOA(u"11.222.333/0001-81", one, two), two);
        QCOMPARE(TIPO_PESSOA(u"529.982.247-25", one, two), one);
        QCOMPARE(TIPO_PESSOA(u"", one, two), one);
        QCOMPARE(TIPO_PESSOA(u"112223330001812", one, two), one);
    }

    // Codes are classed by how they begin: "3121" gives 1 but "3122" and "312" give 9, so the
    // length of the matched start matters.
    void accountClass_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        for (const char* c : {"311", "31100000", "3121", "31210"})
            QTest::newRow(c) << c << "1";
        for (const char* c :
             {"1111", "1112", "153", "1411", "1412", "2211", "2212", "4111", "4112", "16200"})
            QTest::newRow(c) << c << "3";
        for (const char* c : {"121", "163", "151", "15200"})
            QTest::newRow(c) << c << "2";
        // The prefix gives the empty code a readable row name and keeps these names apart from the
        // rows above.
        for (const char* c : {"3122", "312", "1113", "11", "", "9"})
            QTest::newRow(qPrintable(QStringLiteral("other ") + c)) << c << "9";
    }
    void accountClass()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(CLASSE_CONTA(code), expected);
    }

    // ";" splits the text into pieces; the first gets only a trailing "%" and each later one is
    // wrapped in "%", all raised to upper case, while the condition holds one "?" per piece joined
    // by AND.
    void likeFilter()
    {
        const LikeFilter f = FILTRO_LIKE(QStringLiteral("NOME"), QStringLiteral("casa;rio"));
        QCOMPARE(f.condition, QStringLiteral(" (Upper(NOME) like ?) AND  (Upper(NOME) like ?)"));
        QCOMPARE(f.values, QStringList({"CASA%", "%RIO%"}));
        QCOMPARE(f.display(),
                 QStringLiteral(" (Upper(NOME) like 'CASA%') AND  (Upper(NOME) like '%RIO%')"));

        // Pieces a ";" ends are trimmed; the last one is used as typed.
        const LikeFilter spaced = FILTRO_LIKE(QStringLiteral("NOME"), QStringLiteral(" a ; b ;c "));
        // " a ; b ;c " shows the rule above: "a " and " b " are trimmed, while the last piece "c "
        // keeps its trailing space inside "%C %".
        QCOMPARE(spaced.values, QStringList({"A%", "%B%", "%C %"}));

        const LikeFilter single = FILTRO_LIKE(QStringLiteral("NOME"), QStringLiteral("casa"));
        QCOMPARE(single.condition, QStringLiteral(" (Upper(NOME) like ?)"));
        QCOMPARE(single.values, QStringList({"CASA%"}));
    }
    // Typed text reaches only the bound values; display() quotes each value and doubles its single
    // quote, so the shown text stays a well-formed literal.
    void likeFilterKeepsTypedTextOutOfTheStatement()
    {
        const QString typed = QStringLiteral("x') OR 1=1 --");
        const LikeFilter f = FILTRO_LIKE(QStringLiteral("NOME"), typed);
        QCOMPARE(f.condition, QStringLiteral(" (Upper(NOME) like ?)"));
        QCOMPARE(f.values, QStringList({"X') OR 1=1 --%"}));
        QCOMPARE(f.display(), QStringLiteral(" (Upper(NOME) like 'X'') OR 1=1 --%')"));
    }

    // The count is the number of lines minus one, and "\n" ends a line as well as "\r\n"; a last
    // line without an end counts the same, so "a\r\nb" gives 1.
    void countLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("count");
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("one line") << QByteArray("a\r\n") << qint64(0);
        QTest::newRow("one line, no line end") << QByteArray("a") << qint64(0);
        QTest::newRow("two lines") << QByteArray("a\r\nb\r\n") << qint64(1);
        QTest::newRow("two lines, last without end") << QByteArray("a\r\nb") << qint64(1);
        QTest::newRow("unix line ends") << QByteArray("a\nb\nc\n") << qint64(2);
        QTest::newRow("empty lines count") << QByteArray("\r\n\r\n\r\n") << qint64(2);
        // 100000 lines give 99999, which exercises files larger than a single read.
        QTest::newRow("many lines") << QByteArray("x\r\n").repeated(100000) << qint64(99999);
    }
    // Each row gets its own temporary directory, so no file is left over between rows.
    void countLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        writeFile(path, content);
        QCOMPARE(CONTA_LINHAS(path), count);
    }
    // A missing file throws AppError whose message shows the path with the platform's native
    // separators.
    void countLinesOfMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing.txt"));
        try {
            CONTA_LINHAS(path);
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY(e.message().contains(QDir::toNativeSeparators(path)));
        }
    }

    // "?" matches exactly one character and case is ignored, so B.TXT goes with a.txt while ab.txt
    // stays; the folder named folder.txt and keep.txt.bak survive both patterns.
    void deleteFiles()
    {
        QTemporaryDir dir;
        for (const char* name : {"a.txt", "B.TXT", "c.dat", "ab.txt", "keep.txt.bak"})
            writeFile(dir.filePath(QString::fromLatin1(name)), "x");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));

        APAGA_ARQUIVOS(dir.filePath(QStringLiteral("?.txt")));
        QStringList left =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(left, QStringList({"ab.txt", "c.dat", "folder.txt", "keep.txt.bak"}));

        APAGA_ARQUIVOS(dir.filePath(QStringLiteral("*.txt")));
        left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(left, QStringList({"c.dat", "folder.txt", "keep.txt.bak"}));

        // A pattern with no matches, or one inside a folder that does not exist, returns without
        // throwing.
        APAGA_ARQUIVOS(dir.filePath(QStringLiteral("nothing*.xyz"))); // no match: no error
        APAGA_ARQUIVOS(dir.filePath(QStringLiteral("gone/*.txt")));   // no folder: no error
    }

    // EXECUTA_PROGRAMA reports only whether the command started, so the file is polled for up to
    // 10 seconds; the quotes keep the space in "a b.txt" inside one argument.
    void runProgram()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("a b.txt"));
        QVERIFY(EXECUTA_PROGRAMA(QStringLiteral("touch \"%1\"").arg(marker)));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);

        // An empty command and a program that does not exist both report false.
        QVERIFY(!EXECUTA_PROGRAMA(QString()));
        QVERIFY(!EXECUTA_PROGRAMA(dir.filePath(QStringLiteral("no-such-program"))));
    }

    // The version must be four dot-separated numbers and equal the SIGFIS_VERSION macro the build
    // defines.
    void version()
    {
        const QString v = VERSAO_PROGRAMA();
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(v).hasMatch(),
            qPrintable(v));
        QCOMPARE(v, QStringLiteral(SIGFIS_VERSION));
    }
};

// Creates a QCoreApplication without a GUI and runs every slot; the moc include is required
// because a Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
