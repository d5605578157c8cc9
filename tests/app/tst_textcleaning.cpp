// LIMPA_TEXTO and the fixed-width helpers are written for speed (one pass, no intermediate
// texts). Here they are compared with plain step-by-step versions of the same rules, over
// tricky inputs and a few thousand generated ones.

#include "app/text/TextHelpers.h"

#include <QRandomGenerator>
#include <QTest>

using namespace sigfis;

namespace {

// The rules one step at a time: removals, one left-to-right pass over pairs of spaces,
// accents, a-z upper case, then the trim of characters up to code 32.
QString referenceClean(QString s)
{
    // Removals come before the space pass, so "a - b" becomes "a  b" and then "a b".
    for (QChar c : {u'\'', u'"', u'\\', u'/', u'\r', u'-'})
        s.remove(c);
    // A single non-overlapping pass: three spaces become two, four become two, and five become
    // three. Runs are not collapsed to one.
    s.replace(QLatin1String("  "), QLatin1String(" "));
    // Both strings have the same length and map by index, so each accented letter becomes the
    // plain letter at its position. In the same iteration it is then upper-cased, as in "ã" to "a"
    // to "A".
    const QString accented =
        QString::fromUtf8("áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ");
    const QString plain = QStringLiteral("aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY");
    for (QChar& c : s) {
        const qsizetype i = accented.indexOf(c);
        if (i >= 0)
            c = plain.at(i);
        // Only ASCII a-z is upper-cased. Characters in neither table, such as "æ", pass through
        // unchanged.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    // Trims code units up to 32 at both ends: space, tab, CR, LF and control characters. A
    // non-breaking space, at 0xA0, stays.
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first).unicode() <= 32)
        ++first;
    while (last > first && s.at(last - 1).unicode() <= 32)
        --last;
    return s.mid(first, last - first);
}

// Keeps ASCII digits only, in order.
QString referenceDigits(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

// Keeps the leftmost n digits and pads with spaces on the left. For "a1b23", n=2 gives "12" and
// n=5 gives "  123".
QString referenceAligned(const QString& s, int n)
{
    if (n <= 0)
        return {};
    const QString head = referenceDigits(s).left(n);
    return QString(n - head.size(), QLatin1Char(' ')) + head;
}

// Pads with zeros and keeps the rightmost n characters. For "12345", n=3 gives "345"; for "7", n=3
// gives "007".
QString referenceZeros(const QString& s, int n)
{
    if (n <= 0)
        return {};
    const QString digits = referenceDigits(s);
    const QString filled =
        QString(std::max<qsizetype>(n - digits.size(), 0), QLatin1Char('0')) + digits;
    return filled.right(n);
}

// Texts made of the characters that the rules treat specially, in runs.
QString generated(QRandomGenerator& random)
{
    // Built once. It mixes whitespace, control characters, the removed characters, letters inside
    // and outside the accent table, and code units above 0xFF.
    static const QString alphabet = QString::fromUtf8("  \t\r\n\x01\x1f'\"\\/-aZz09çÇãÉñÿý"
                                                      "æ€\u00a0\u00c0\u00ff\u0100.,");
    QString s;
    const int length = random.bounded(0, 24);
    for (int i = 0; i < length; ++i) {
        const QChar c = alphabet.at(random.bounded(int(alphabet.size())));
        // The upper bound is exclusive, so spaces come in runs of 1 to 5 and every other character
        // appears once.
        const int run = random.bounded(1, c == QLatin1Char(' ') ? 6 : 2);
        s += QString(run, c);
    }
    // About one input in eight ends with a surrogate pair. The reference leaves both code units
    // unchanged, so the fast version must do the same.
    if (random.bounded(8) == 0) { // a character outside the BMP
        s += QChar(0xD83D);
        s += QChar(0xDE00);
    }
    return s;
}

} // namespace

class TestTextCleaning : public QObject {
    Q_OBJECT
private slots:
    void cleanTricky_data()
    {
        QTest::addColumn<QString>("input");
        const char* cases[] = {"",         " ",        "  ",           "   ",
                               "    ",     "     ",    "a  b",         "a   b",
                               "a    b",   "a - b",    "a -- b",       " - ",
                               "-",        "'' \"\" ", "a/ /b",        "a \r b",
                               "a \r\n b", "\r\n",     "\t a \t",      " \x01 x \x01 ",
                               "x\x1f",    "a  \n  b", "\\",           " \\ \\ ",
                               "a' 'b",    "  a  ",    "\n\n  x  \n\n"};
        // Each input doubles as its row name, so a failing row shows the text itself.
        for (const char* c : cases)
            QTest::newRow(c) << QString::fromLatin1(c);
        QTest::newRow("accents") << QString::fromUtf8("  São  João - d'Ávila / ÇÃO  ");
        QTest::newRow("non-breaking space") << QString::fromUtf8("a\u00a0 b");
    }
    void cleanTricky()
    {
        QFETCH(QString, input);
        QCOMPARE(LIMPA_TEXTO(input), referenceClean(input));
        // TIRA_ENTER followed by cleaning must equal removing every '\n' before the reference
        // rules.
        QCOMPARE(LIMPA_TEXTO(TIRA_ENTER(input)),
                 referenceClean(QString(input).remove(QLatin1Char('\n'))));
    }

    void cleanGenerated()
    {
        // The fixed seed makes the 5000 inputs the same on every run, so a failure can be
        // reproduced.
        QRandomGenerator random(20110301);
        for (int i = 0; i < 5000; ++i) {
            const QString input = generated(random);
            QCOMPARE(LIMPA_TEXTO(input), referenceClean(input));
            // The appending form, after a prefix, with and without the line feeds.
            QString out = QStringLiteral("pre");
            // With true, line feeds are dropped, the cleaned text is appended after the existing
            // content, and the return value is the number of characters appended.
            const qsizetype n = appendCleanText(out, input, true);
            const QString expected = referenceClean(QString(input).remove(QLatin1Char('\n')));
            QCOMPARE(out, QStringLiteral("pre") + expected);
            QCOMPARE(n, expected.size());
        }
    }

    void widthsGenerated()
    {
        QRandomGenerator random(4);
        for (int i = 0; i < 3000; ++i) {
            const QString input = generated(random);
            // n runs from -1 to 11, so widths of zero and below, which must give empty results,
            // are covered.
            const int n = random.bounded(-1, 12);
            QCOMPARE(NUMERO_ALINHADO(input, n), referenceAligned(input, n));
            QCOMPARE(ZEROS_ESQUERDA(input, n), referenceZeros(input, n));
        }
    }

    void dates()
    {
        // Formats as day, month and four-digit year across the whole range of years, including 31
        // Dec 1899.
        for (const QDate& d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1000, 1, 1),
                               QDate(2011, 3, 9), QDate(9999, 12, 31), QDate(1899, 12, 31)})
            QCOMPARE(FORMATA_DATA(d), d.toString(QStringLiteral("ddMMyyyy")));
        // 30 Dec 1899 formats as empty, just like an invalid date, while the day after formats
        // normally.
        QCOMPARE(FORMATA_DATA(QDate(1899, 12, 30)), QString());
        QCOMPARE(FORMATA_DATA(QDate()), QString());
    }
};

// Runs the tests under a non-GUI application object.
QTEST_GUILESS_MAIN(TestTextCleaning)
#include "tst_textcleaning.moc"
