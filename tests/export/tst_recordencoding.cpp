/*
 * Checks how export records are built. encodeField turns one typed FieldValue into a string of
 * exactly the given width, with a rule for each FieldKind. appendField joins fields into a record
 * in order. appendEncodedRecord turns the record into Windows-1252 bytes and ends it with CR LF.
 * The file also tests the cp1252 codec on its own, personKind on document numbers, and
 * CODIGO_TABELA, which searches a lookup for ever more general codes. Each *_data slot fills the
 * rows that QtTest feeds to the slot of the same name.
 */
#include "app/AppError.h"
#include "app/text/Cp1252.h"
#include "export/RecordEncoding.h"

#include <QHash>
#include <QtTest>

using namespace sigfis;

namespace {
// Encodes into a fresh buffer, so each assertion sees the bytes of one record only, including its
// trailing CR LF.
QByteArray encodeRecord(QStringView record)
{
    QByteArray out;
    appendEncodedRecord(out, record);
    return out;
}
} // namespace

// Registering these types lets addColumn and QFETCH carry them through the data tables.
Q_DECLARE_METATYPE(sigfis::FieldKind)
Q_DECLARE_METATYPE(sigfis::FieldValue)

namespace {

// Decoding from UTF-8 keeps accented literals such as "São" intact whatever the source charset.
FieldValue text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The parse result is dereferenced without a check, so only well-formed literals are passed.
FieldValue amount(const char* value)
{
    return *Decimal::parse(QString::fromLatin1(value));
}

} // namespace

class TestRecordEncoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<FieldValue>("value");
        QTest::addColumn<QString>("expected");
        using K = FieldKind;
        // Num keeps only digits, right-aligned with spaces. When too long, the leftmost digits
        // stay: "123456" at width 4 gives "1234".
        QTest::newRow("num, exact") << K::Num << 4 << text("2011") << "2011";
        QTest::newRow("num, short") << K::Num << 4 << text("7") << "   7";
        QTest::newRow("num, letters and hyphen") << K::Num << 4 << text("A-12") << "  12";
        QTest::newRow("num, first digits") << K::Num << 4 << text("123456") << "1234";
        QTest::newRow("num, constant") << K::Num << 2 << text("1") << " 1";
        QTest::newRow("num, no digits") << K::Num << 3 << text("abc") << "   ";
        QTest::newRow("num, NULL") << K::Num << 3 << FieldValue() << "   ";
        // Amounts are written in cents, padded with zeros. A minus sign takes the first column.
        // When too long, the rightmost digits stay: 123456 cents at width 4 gives "3456", or
        // "-456" when negative.
        QTest::newRow("amount, zero") << K::Amount << 16 << amount("0") << "0000000000000000";
        QTest::newRow("amount, cents")
            << K::Amount << 16 << amount("1234.56") << "0000000000123456";
        QTest::newRow("amount, negative")
            << K::Amount << 16 << amount("-1234.56") << "-000000000123456";
        // 0.005 rounds up to one cent, so the result is "000001".
        QTest::newRow("amount, rounded to cents") << K::Amount << 6 << amount("0.005") << "000001";
        QTest::newRow("amount, too long keeps the rightmost")
            << K::Amount << 4 << amount("1234.56") << "3456";
        QTest::newRow("amount, negative too long")
            << K::Amount << 4 << amount("-1234.56") << "-456";
        QTest::newRow("amount, NULL") << K::Amount << 5 << FieldValue() << "00000";
        // Eighteen digits need exact decimal arithmetic, since a double cannot hold them all.
        QTest::newRow("amount, beyond a double's digits")
            << K::Amount << 18 << amount("1234567890123456.78") << "123456789012345678";
        QTest::newRow("date, NULL") << K::Date << 8 << FieldValue() << "        ";
        // 1899-12-30 counts as an empty date and gives blanks, like NULL.
        QTest::newRow("date, zero date")
            << K::Date << 8 << FieldValue(QDate(1899, 12, 30)) << "        ";
        QTest::newRow("date") << K::Date << 8 << FieldValue(QDate(2011, 3, 5)) << "05032011";
        // Text is uppercased, loses its accents and hyphen, then is cut: "São-Paulo" becomes
        // "SAOPAULO", then "SAOPA".
        QTest::newRow("text, cleaned and cut") << K::Text << 5 << text("São-Paulo") << "SAOPA";
        // The leading space is dropped, and the field is padded on the right.
        QTest::newRow("text, padded") << K::Text << 8 << text(" rua x ") << "RUA X   ";
        // Text drops CR but keeps LF. Line drops both.
        QTest::newRow("text keeps a line feed")
            << K::Text << 10 << text("ab\r\ncd") << "AB\nCD     ";
        QTest::newRow("line removes line ends")
            << K::Line << 10 << text("ab\r\ncd\ne") << "ABCDE     ";
        // Alpha copies the string as given, with accents and case kept.
        QTest::newRow("alpha keeps accents and case") << K::Alpha << 6 << text("Ação") << "Ação  ";
        QTest::newRow("alpha, cut") << K::Alpha << 3 << text("abcdef") << "abc";
        QTest::newRow("alpha, NULL") << K::Alpha << 2 << FieldValue() << "  ";
        // Zeros keeps only digits, pads with zeros on the left and keeps the rightmost digits when
        // too long.
        QTest::newRow("zeros, filled") << K::Zeros << 6 << text("12.34") << "001234";
        QTest::newRow("zeros, rightmost") << K::Zeros << 6 << text("12345678") << "345678";
        QTest::newRow("zeros, empty") << K::Zeros << 3 << text("") << "000";
        // Digits keeps only digits, left-aligned and padded with spaces: an 11-digit CPF leaves 3
        // blanks at width 14.
        QTest::newRow("digits, CPF")
            << K::Digits << 14 << text("529.982.247-25") << "52998224725   ";
        QTest::newRow("digits, CNPJ")
            << K::Digits << 14 << text("11.222.333/0001-81") << "11222333000181";
        QTest::newRow("blank") << K::Blank << 3 << FieldValue() << "   ";
        QTest::newRow("const") << K::Const << 5 << text("TCE") << "TCE  ";
        // A width of 300 checks that fields wider than 255 characters keep their full width.
        QTest::newRow("wide alpha") << K::Alpha << 300 << text("x") << "x" + QString(299, ' ');
    }
    void fields()
    {
        QFETCH(FieldKind, kind);
        QFETCH(int, width);
        QFETCH(FieldValue, value);
        QFETCH(QString, expected);
        const QString field = encodeField(kind, width, value);
        QCOMPARE(field, expected);
        // The width check holds for every row, NULL and cut values included.
        QCOMPARE(field.size(), width);
    }

    void valueOfTheWrongType()
    {
        // A value whose type does not suit the kind raises AppError rather than being converted.
        QVERIFY_THROWS_EXCEPTION(AppError, encodeField(FieldKind::Amount, 4, text("12")));
        QVERIFY_THROWS_EXCEPTION(AppError, encodeField(FieldKind::Date, 8, amount("1")));
        QVERIFY_THROWS_EXCEPTION(AppError, encodeField(FieldKind::Text, 4, QDate(2011, 1, 1)));
    }

    void record()
    {
        // Fields appended one after the other, as a writer builds its record.
        QString r;
        // Traced: "0012", then "CONCEICAO" plus one space, then -50 cents as "-0000050",
        // "31122011", two blanks, and "ç€中" as given. Offsets are 0, 4, 14, 22, 30 and 32.
        appendField(r, FieldKind::Zeros, 4, text("12"));
        appendField(r, FieldKind::Text, 10, text("Conceição"));
        appendField(r, FieldKind::Amount, 8, amount("-0.5"));
        appendField(r, FieldKind::Date, 8, QDate(2011, 12, 31));
        appendField(r, FieldKind::Blank, 2, {});
        appendField(r, FieldKind::Alpha, 3, text("ç€中"));
        QCOMPARE(r.size(), 4 + 10 + 8 + 8 + 2 + 3);
        QCOMPARE(r, QString::fromUtf8("0012CONCEICAO -000005031122011  ç€中"));
        // Field k starts right after the ones before it.
        QCOMPARE(r.mid(14, 8), QStringLiteral("-0000050"));
        QCOMPARE(r.mid(22, 8), QStringLiteral("31122011"));

        // Each QChar gives one byte, plus CR LF, hence size + 2. 中 has no Windows-1252 byte and
        // becomes '?'.
        const QByteArray bytes = encodeRecord(r);
        QCOMPARE(bytes.size(), r.size() + 2);
        QVERIFY(bytes.startsWith("0012CONCEICAO -0000050311220"));
        QCOMPARE(bytes.right(5), QByteArray("\xE7\x80?\r\n"));
    }

    // Characters outside Windows-1252 become '?', one per UTF-16 unit, so byte count equals string
    // length.
    void codePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "AZ az 09" << QByteArray("AZ az 09");
        QTest::newRow("c cedilla") << QString::fromUtf8("ç") << QByteArray("\xE7");
        QTest::newRow("euro") << QString::fromUtf8("€") << QByteArray("\x80");
        QTest::newRow("latin-1 letters")
            << QString::fromUtf8("ÁÃÕÜñ") << QByteArray("\xC1\xC3\xD5\xDC\xF1");
        QTest::newRow("1252 punctuation")
            << QString::fromUtf8("–—‘’“”…") << QByteArray("\x96\x97\x91\x92\x93\x94\x85");
        QTest::newRow("CJK") << QString::fromUtf8("中") << QByteArray("?");
        // 𝄞 is a surrogate pair of two QChars, so it yields two question marks.
        QTest::newRow("outside the plane keeps its width")
            << QString::fromUtf8("a𝄞b") << QByteArray("a??b");
        QTest::newRow("Greek") << QString::fromUtf8("Ω") << QByteArray("?");
    }
    void codePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeRecord(text), bytes + "\r\n");
    }

    // All 256 byte values decode to one QChar each and encode back unchanged, so the codec is
    // one-to-one on bytes.
    void codePageRoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString decoded = cp1252::decode(all);
        QCOMPARE(decoded.size(), 256);
        QCOMPARE(decoded.at(0x80), QChar(0x20AC));
        QCOMPARE(decoded.at(0xE7), QChar(0xE7));
        QCOMPARE(cp1252::encode(decoded), all);
    }

    // The 14-digit CNPJ, with or without punctuation, gives "2". The CPF and the empty string give
    // "1".
    void personKindOfDocument()
    {
        QCOMPARE(personKind(u"11.222.333/0001-81"), QStringLiteral("2"));
        QCOMPARE(personKind(u"11222333000181"), QStringLiteral("2"));
        QCOMPARE(personKind(u"529.982.247-25"), QStringLiteral("1"));
        QCOMPARE(personKind(u""), QStringLiteral("1"));
    }

    // The first eight digits of the code are tried as they are, then with digits zeroed
    // cumulatively from the right. The first row found decides: kind 1 returns that row's code,
    // and kind 0 returns the unchanged digits. If nothing is found, the digits are returned.
    void referenceCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("table"); // CODIGO=TIPO
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "3.3.90.39.99" << QStringList{"33903999=0"} << "33903999";
        QTest::newRow("parent of kind 1")
            << "3.3.90.39.99" << QStringList{"33903900=1"} << "33903900";
        QTest::newRow("parent of kind 0 keeps the code")
            << "3.3.90.39.99" << QStringList{"33903900=0"} << "33903999";
        QTest::newRow("not found") << "3.3.90.39.99" << QStringList{"44903900=1"} << "33903999";
        QTest::newRow("zeros accumulate")
            << "3.3.90.39.99" << QStringList{"33900000=1"} << "33900000";
        QTest::newRow("the nearest wins")
            << "3.3.90.39.99" << QStringList{"33900000=1", "33903900=1"} << "33903900";
        QTest::newRow("the nearest decides, even with kind 0")
            << "3.3.90.39.99" << QStringList{"33900000=1", "33903900=0"} << "33903999";
        QTest::newRow("third digit is the last zeroed")
            << "3.3.90.39.99" << QStringList{"33000000=1"} << "33000000";
        QTest::newRow("second digit is never zeroed")
            << "3.3.90.39.99" << QStringList{"30000000=1"} << "33903999";
        QTest::newRow("first eight digits of a longer code")
            << "3.3.90.39.99.01" << QStringList{"33903900=1"} << "33903900";
        QTest::newRow("short code, exact") << "3.3.90.39" << QStringList{"339039=1"} << "339039";
        QTest::newRow("short code, only its own digits are zeroed")
            << "3.3.90.39" << QStringList{"339030=1"} << "339030";
        QTest::newRow("short code is not padded")
            << "3.3.90.39" << QStringList{"33903900=1"} << "339039";
        QTest::newRow("no digits") << "abc" << QStringList{"00000000=1"} << "";
    }
    void referenceCode()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, table);
        QFETCH(QString, expected);
        QHash<QString, QString> rows;
        for (const QString& row : table)
            rows.insert(row.section('=', 0, 0), row.section('=', 1));
        // nullopt stands for a code missing from the table.
        const ReferenceLookup lookup = [&rows](const QString& codigo) -> std::optional<QString> {
            const auto it = rows.constFind(codigo);
            return it == rows.constEnd() ? std::nullopt : std::optional<QString>(*it);
        };
        QCOMPARE(CODIGO_TABELA(code, lookup), expected);
    }

    void referenceCodeLookups()
    {
        QStringList asked;
        // This lookup never matches and records each query, so the full search order shows.
        const ReferenceLookup none = [&asked](const QString& codigo) -> std::optional<QString> {
            asked.append(codigo);
            return std::nullopt;
        };
        CODIGO_TABELA(u"3.3.90.39.99", none);
        // Digits 8 to 3 are zeroed in turn. Digit 5 is already 0, so "33900000" is asked twice.
        QCOMPARE(asked, QStringList({"33903999", "33903990", "33903900", "33903000", "33900000",
                                     "33900000", "33000000"}));
        asked.clear();
        CODIGO_TABELA(u"339039", none);
        // A 6-digit code gets five lookups, stopping again at the third digit.
        QCOMPARE(asked, QStringList({"339039", "339030", "339000", "339000", "330000"}));
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestRecordEncoding)
#include "tst_recordencoding.moc"
