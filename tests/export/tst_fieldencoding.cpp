// The field encoder writes straight into the record. Here every kind is compared with the plain
// composition of the text helpers that defines it, over generated values and widths.

#include "app/AppError.h"
#include "app/text/TextHelpers.h"
#include "export/RecordEncoding.h"

#include <QRandomGenerator>
#include <QTest>

using namespace sigfis;

namespace {

// Left-justifies s in n columns. It keeps the first n characters and fills the rest with spaces,
// so the result is always exactly n long; a zero or negative width gives an empty string. Example:
// pad(4, "ab") is "ab  " and pad(2, "abcd") is "ab".
QString pad(int n, const QString& s)
{
    if (n <= 0)
        return {};
    const QString head = s.left(n);
    return head + QString(n - head.size(), QLatin1Char(' '));
}

// Keeps only the ASCII digits 0 to 9, in order, because the test is a code-unit range; so "a1-2"
// gives "12".
QString digitsOf(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

// Right-aligns the digits of s in n columns with leading zeros. When there are more digits than n,
// right(n) keeps the last n, so the low-order digits survive. Example: zeros("12", 4) is "0012"
// and zeros("12345", 3) is "345".
QString zeros(const QString& s, int n)
{
    if (n <= 0)
        return {};
    const QString digits = digitsOf(s);
    return (QString(std::max<qsizetype>(n - digits.size(), 0), QLatin1Char('0')) + digits).right(n);
}

// The amount kind as the money helpers define it: fixed text with two places, separators
// dropped, zero-filled, "-" in front of width - 1 digits.
QString amountText(const Decimal& x, int n)
{
    // The three removals strip every dot, comma and space from the fixed text, leaving only a
    // possible sign and the digits.
    QString bare = x.toFixed(2, QLatin1Char(','));
    bare.remove(QLatin1Char('.'));
    bare.remove(QLatin1Char(','));
    bare.remove(QLatin1Char(' '));
    // A negative amount keeps its minus in the first column and zero-fills the other n - 1.
    // Example: "-123" in width 6 gives "-" + "00123". In width 1, zeros gets 0 and returns empty,
    // leaving "-"; for widths of 0 or less the final pad returns empty.
    const QString v = bare.startsWith(QLatin1Char('-'))
                          ? QLatin1Char('-') + zeros(bare.mid(1), n - 1)
                          : zeros(bare, n);
    return pad(n, v);
}

// Builds the expected encoding of each text kind from the helpers above and LIMPA_TEXTO alone.
// Amount, Date and any other kind fall to the default and give an empty string; those kinds have
// their own tests.
QString reference(FieldKind kind, int width, const QString& text)
{
    switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Const:
        return pad(width, text);
    case FieldKind::Text:
        return pad(width, LIMPA_TEXTO(text));
    // Line removes every CR and LF first and then applies the same cleaning as Text.
    case FieldKind::Line:
        return pad(width,
                   LIMPA_TEXTO(QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))));
    // Num right-justifies the digits with leading spaces. If there are too many digits,
    // left(width) keeps the first ones, unlike Zeros, which keeps the last. Example: "a12" in
    // width 4 gives "  12", and "12345" in width 3 gives "123".
    case FieldKind::Num: {
        if (width <= 0)
            return {};
        const QString head = digitsOf(text).left(width);
        return QString(width - head.size(), QLatin1Char(' ')) + head;
    }
    case FieldKind::Zeros:
        return zeros(text, width);
    case FieldKind::Digits:
        return pad(width, digitsOf(text));
    case FieldKind::Blank:
        return pad(width, {});
    default:
        return {};
    }
}

// Returns 0 to 29 characters, since the upper bound is exclusive, drawn from a small mixed
// alphabet of blanks, line breaks, a tab, quotes, separators, ASCII letters and digits, and
// non-ASCII characters.
QString generatedText(QRandomGenerator& random)
{
    static const QString alphabet = QString::fromUtf8("  \r\n\t'\"/-\\.,aZ09876çÃé€\u00a0\u0100");
    QString s;
    const int length = random.bounded(0, 30);
    for (int i = 0; i < length; ++i)
        s += alphabet.at(random.bounded(int(alphabet.size())));
    return s;
}

} // namespace

class TestFieldEncoding : public QObject {
    Q_OBJECT
private slots:
    // The fixed seed makes the 4000 draws repeatable. Each text and width is checked for every
    // kind twice: through encodeField, and through appendTextField onto a record that already
    // holds "abc", which must stay untouched in front.
    void textKinds()
    {
        const FieldKind kinds[] = {FieldKind::Alpha,  FieldKind::Const, FieldKind::Text,
                                   FieldKind::Line,   FieldKind::Num,   FieldKind::Zeros,
                                   FieldKind::Digits, FieldKind::Blank};
        QRandomGenerator random(1252);
        for (int i = 0; i < 4000; ++i) {
            const QString text = generatedText(random);
            // Widths run from -1 to 15, so the empty results for zero and negative widths are
            // exercised too.
            const int width = random.bounded(-1, 16);
            for (FieldKind kind : kinds) {
                const QString expected = reference(kind, width, text);
                QCOMPARE(encodeField(kind, width, text), expected);
                // Appended after what the record already holds, from a view.
                QString record = QStringLiteral("abc");
                appendTextField(record, kind, width, text);
                QCOMPARE(record, QStringLiteral("abc") + expected);
            }
        }
        // An empty FieldValue encodes like empty text: blanks for Num and zeros for Zeros.
        QCOMPARE(encodeField(FieldKind::Num, 4, FieldValue{}), QStringLiteral("    "));
        QCOMPARE(encodeField(FieldKind::Zeros, 3, FieldValue{}), QStringLiteral("000"));
    }

    // A text longer than its field is cleaned only as far as the field needs: every cut of
    // texts whose blanks, line feeds and control characters fall around the cut.
    void textsCutAtEveryWidth()
    {
        const QString texts[] = {
            QStringLiteral("ABC\n\nDEF"),
            QStringLiteral("ab  \t  \x01 cd\r\n ef  "),
            QStringLiteral("  x - y -- z \n"),
            QString::fromUtf8("ação\n \n\tÇÃO / 'fim'   "),
            QStringLiteral("a\x1f\x1f\x1f\x1fb"),
            QString(300, QLatin1Char('x')) + QStringLiteral(" \n \n ") + QString(300, u'y'),
        };
        for (const QString& text : texts) {
            // Widths run from 0 to two past the text's length, so every cut point inside the text
            // is checked, as well as widths that need padding.
            for (int width = 0; width <= text.size() + 2; ++width) {
                for (FieldKind kind : {FieldKind::Text, FieldKind::Line}) {
                    QString record = QStringLiteral("abc");
                    appendTextField(record, kind, width, text);
                    QCOMPARE(record, QStringLiteral("abc") + reference(kind, width, text));
                }
            }
        }
    }

    // The first 14 iterations use the fixed values, which include zero, small values of both signs
    // and extremes divided by 1000. After that, generate64 shifted right by 12 to 62 bits gives
    // magnitudes of widely varying size, with a random sign.
    void amounts()
    {
        QRandomGenerator random(7);
        const qint64 fixed[] = {0,
                                1,
                                -1,
                                4,
                                -4,
                                5,
                                -5,
                                99,
                                -99,
                                100,
                                123456789,
                                -123456789,
                                std::numeric_limits<qint64>::max() / 1000,
                                std::numeric_limits<qint64>::min() / 1000};
        for (int i = 0; i < 4000; ++i) {
            const qint64 unscaled = i < int(std::size(fixed))
                                        ? fixed[i]
                                        : qint64(random.generate64() >> random.bounded(12, 63)) *
                                              (random.bounded(2) ? 1 : -1);
            const Decimal x(unscaled, random.bounded(0, 5));
            // Widths from -1 to 20 include the empty results for widths of 0 or less.
            const int width = random.bounded(-1, 21);
            QCOMPARE(encodeField(FieldKind::Amount, width, x), amountText(x, width));
        }
        // An empty FieldValue in an Amount field fills the whole width with zeros.
        QCOMPARE(encodeField(FieldKind::Amount, 5, FieldValue{}), QStringLiteral("00000"));
    }

    void dates()
    {
        QRandomGenerator random(30);
        for (int i = 0; i < 2000; ++i) {
            // Dates run from 1899-12-30 to 59 999 days after it, each padded to a width from -1 to
            // 11.
            const QDate d = QDate(1899, 12, 30).addDays(random.bounded(0, 60000));
            const int width = random.bounded(-1, 12);
            QCOMPARE(encodeField(FieldKind::Date, width, d), pad(width, FORMATA_DATA(d)));
        }
        // The date 1899-12-30 itself encodes as blanks, just like an empty value.
        QCOMPARE(encodeField(FieldKind::Date, 8, QDate(1899, 12, 30)),
                 QString(8, QLatin1Char(' ')));
        QCOMPARE(encodeField(FieldKind::Date, 8, FieldValue{}), QString(8, QLatin1Char(' ')));
    }

    // appendTextField rejects the Amount and Date kinds, even at width 0, and encodeField rejects
    // a Decimal for Num; each of these throws AppError.
    void wrongTypes()
    {
        QString record;
        QVERIFY_THROWS_EXCEPTION(AppError, appendTextField(record, FieldKind::Amount, 4, u"1"));
        QVERIFY_THROWS_EXCEPTION(AppError, appendTextField(record, FieldKind::Date, 0, u"1"));
        QVERIFY_THROWS_EXCEPTION(AppError, encodeField(FieldKind::Num, 0, Decimal(1, 2)));
    }
};

QTEST_GUILESS_MAIN(TestFieldEncoding)
#include "tst_fieldencoding.moc"
