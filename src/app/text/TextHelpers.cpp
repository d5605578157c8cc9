/*
 * Stateless text helpers for the exported files: text cleaning and accent stripping, fixed-width
 * and zero-filled fields, money and date formats, CPF/CNPJ check digits, account classes and CSV
 * cells. The append* functions write straight into the caller's string: they grow it to an upper
 * bound, fill it through a raw pointer and then resize it to what was written. The
 * QString-returning wrappers call them on an empty string. AppError is thrown for document text
 * holding non-digits, for a month name asked of non-numeric text and for an impossible month or
 * year.
 */
#include "app/text/TextHelpers.h"

#include "app/AppError.h"

#include <algorithm>
#include <array>

namespace sigfis {
namespace {

constexpr QChar kSpace = QLatin1Char(' ');

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The accented letters of code page 1252 that have a plain letter, indexed from U+00C0
// (0 where the character stays as it is).
struct AccentTable {
    // plain[u - 0xC0] holds the plain letter for code unit u in U+00C0..U+00FF; the constexpr
    // constructor fills it at compile time.
    std::array<char16_t, 64> plain{};
    constexpr AccentTable()
    {
        const std::u16string_view accented =
            u"áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ";
        const std::u16string_view letters =
            u"aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY";
        // Pairs accented[i] with letters[i] by position, so the two strings must keep the same
        // length and order, and every accented character must lie in U+00C0..U+00FF to index
        // inside the array.
        for (std::size_t i = 0; i < accented.size(); ++i)
            plain[accented[i] - 0xC0] = letters[i];
    }
};
constexpr AccentTable kAccents;

char16_t withoutAccent(char16_t u)
{
    // The range is tested before indexing, so any other code unit, including those above U+00FF,
    // comes back unchanged.
    if (u >= 0xC0 && u <= 0xFF && kAccents.plain[u - 0xC0] != 0)
        return kAccents.plain[u - 0xC0];
    return u;
}

// Takes s by value, so the caller's text is untouched and calls can be nested, as TIRA_ENTER does.
QString remove(QString s, QChar c)
{
    return s.remove(c);
}

// Digits of a document, or an error naming the text when it holds anything else.
QString documentDigits(QStringView d)
{
    for (QChar c : d) {
        if (!isAsciiDigit(c))
            throw AppError(QStringLiteral(u"'%1' não é um valor inteiro válido").arg(d));
    }
    // An empty text passes and gives an empty result, which the callers then reject by its length.
    return d.toString();
}

// Position is 1-based: digitAt(d, 1) is the first character. Precondition: d holds only digits.
int digitAt(const QString& d, int position)
{
    return d.at(position - 1).unicode() - '0';
}

// 11 - (sum mod 11), 0 when that gives 10 or 11: the check digit of CPF and CNPJ.
int checkDigit(int sum)
{
    // For a sum of 112, 112 mod 11 is 2, which gives 9. For a sum of 121 the remainder is 0, 11 -
    // 0 is 11, and that gives 0.
    const int r = 11 - sum % 11;
    return r >= 10 ? 0 : r;
}

} // namespace

// --- Text cleaning ---

QString TIRA_ACENTOS(QStringView s)
{
    // Each code unit maps to exactly one code unit, so the copy is rewritten in place and keeps
    // its length.
    QString out = s.toString();
    for (QChar& c : out)
        c = QChar(withoutAccent(c.unicode()));
    return out;
}

// Grows out by s.size() first, since the cleaned text is never longer than s. It writes through
// dst and then shrinks out to start plus what was written, so text already in out before start is
// never changed.
qsizetype appendCleanText(QString& out, QStringView s, bool dropLineFeeds, qsizetype keep)
{
    const qsizetype start = out.size();
    out.resize(start + s.size());
    QChar* const begin = out.data() + start;
    QChar* dst = begin;
    // A space that a following space would pair with: of each pair of spaces left after the
    // removals, counted from the left, the second goes (so four spaces become two).
    bool pairOpen = false;
    for (const QChar qc : s) {
        char16_t c = qc.unicode();
        switch (c) {
        // These characters vanish without touching pairOpen. In "a - b" the spaces around the
        // removed hyphen still pair: the first space is written, the second is dropped, and the
        // result is "A B".
        case u'\'':
        case u'"':
        case u'\\':
        case u'/':
        case u'\r':
        case u'-':
            continue;
        case u'\n':
            // Without dropLineFeeds a line feed is kept. As a non-space it closes any open pair,
            // and as a code at or below 32 it can still be trimmed from either end.
            if (dropLineFeeds)
                continue;
            break;
        case u' ':
            // Three spaces in a row are written, dropped and written again, so two remain.
            pairOpen = !pairOpen;
            if (!pairOpen)
                continue;
            break;
        default:
            break;
        }
        // A leading space still toggles pairOpen before it is trimmed, so "  x" gives "X": the
        // first space is trimmed and the second is dropped as its pair.
        if (c != u' ')
            pairOpen = false;
        // Leading characters up to code 32 are trimmed (the pairing above still saw them).
        if (c <= 32 && dst == begin)
            continue;
        // Accents are stripped before upper-casing, so é becomes e and then E.
        c = withoutAccent(c);
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        *dst++ = QChar(c);
        // Past `keep` characters, one above code 32 shows that none of the first `keep` is
        // trailing: the trim below cannot reach them, so the rest of the text changes nothing
        // the caller keeps.
        if (keep >= 0 && dst - begin > keep && c > 32)
            break;
    }
    // The trailing trim runs after an early stop too, but it only removes characters past the
    // first keep.
    while (dst != begin && dst[-1].unicode() <= 32)
        --dst;
    const qsizetype written = dst - begin;
    out.resize(start + written);
    return written;
}

QString LIMPA_TEXTO(QStringView s)
{
    QString out;
    appendCleanText(out, s);
    return out;
}

QString TIRA_ENTER(QStringView s)
{
    // Carriage returns are removed first, then line feeds.
    return remove(remove(s.toString(), QLatin1Char('\r')), QLatin1Char('\n'));
}

QString TIRA_ESPACOS(QStringView s)
{
    return remove(s.toString(), kSpace);
}

QString TIRA_ESPACOS_DIREITA(QStringView s)
{
    qsizetype length = s.size();
    // length > 1 keeps at least the first character; an empty text gives an empty result.
    while (length > 1 && s.at(length - 1) == kSpace)
        --length;
    return s.left(length).toString();
}

QString MAIUSCULAS(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out) {
        // Only the ASCII range is tested, so ç and é keep their case.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

bool E_VAZIO(QStringView s)
{
    for (QChar c : s) {
        if (c != kSpace)
            return false;
    }
    return true;
}

// --- Digits and fixed widths ---

bool E_DIGITO(QChar c)
{
    return isAsciiDigit(c);
}

bool E_DIGITO(QStringView c)
{
    // A text of two digits gives false.
    return c.size() == 1 && isAsciiDigit(c.front());
}

QString SO_NUMEROS(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (isAsciiDigit(c))
            out.append(c);
    }
    return out;
}

QString REPETE_CARACTER(int n, QChar c)
{
    // A zero or negative count gives an empty text instead of a fill of negative size.
    return n > 0 ? QString(n, c) : QString();
}

QString DIREITA(QStringView s, int n)
{
    if (n <= 0)
        return {};
    // DIREITA("12345", 3) gives "345".
    return s.size() <= n ? s.toString() : s.right(n).toString();
}

QString COMPLETA_ESPACOS(int n, QStringView s)
{
    if (n <= 0)
        return {};
    // COMPLETA_ESPACOS(5, "abcdefg") gives "abcde"; COMPLETA_ESPACOS(5, "ab") gives "ab   ".
    QString out = s.left(n).toString();
    if (out.size() < n)
        out.append(QString(n - out.size(), kSpace));
    return out;
}

QString ALINHA_DIREITA(int n, QStringView s)
{
    if (n <= 0)
        return {};
    // ALINHA_DIREITA(5, "abc") gives "  abc". A longer text keeps its left part, not its right.
    const QStringView head = s.left(n);
    return QString(n - head.size(), kSpace).append(head);
}

namespace {

// Uses the same digit test as copyDigits, so the width arithmetic of both appenders matches what
// is actually copied.
qsizetype digitCount(QStringView s)
{
    qsizetype count = 0;
    for (QChar c : s)
        count += isAsciiDigit(c) ? 1 : 0;
    return count;
}

// Writes the digits of s from the `skip`-th on, at most `limit` of them.
QChar* copyDigits(QChar* dst, QStringView s, qsizetype skip, qsizetype limit)
{
    for (QChar c : s) {
        // The limit is checked before each character, so a limit of 0 copies nothing.
        if (limit == 0)
            break;
        if (!isAsciiDigit(c))
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        *dst++ = c;
        --limit;
    }
    return dst;
}

} // namespace

void appendAlignedNumber(QString& out, QStringView s, int n)
{
    if (n <= 0)
        return;
    // For "12-34" and n = 6, kept is 4 and the result is "  1234". For n = 3, kept is 3 and the
    // result is "123": the leftmost digits are kept.
    const qsizetype kept = std::min<qsizetype>(digitCount(s), n);
    const qsizetype start = out.size();
    out.resize(start + n);
    QChar* dst = out.data() + start;
    // out was resized to exactly n, so the spaces plus the kept digits fill every new position.
    // fill_n returns the position where the digits start.
    dst = std::fill_n(dst, n - kept, kSpace);
    copyDigits(dst, s, 0, kept);
}

void appendZeroFilled(QString& out, QStringView s, int n)
{
    if (n <= 0)
        return;
    const qsizetype digits = digitCount(s);
    const qsizetype start = out.size();
    out.resize(start + n);
    QChar* dst = out.data() + start;
    if (digits < n)
        dst = std::fill_n(dst, n - digits, QLatin1Char('0'));
    // For "12345" and n = 3, the first 2 digits are skipped and the result is "345". For "7" and n
    // = 4, three zeros are written, then "7".
    copyDigits(dst, s, std::max<qsizetype>(digits - n, 0), n);
}

QString NUMERO_ALINHADO(QStringView s, int n)
{
    QString out;
    appendAlignedNumber(out, s, n);
    return out;
}

QString ZEROS_ESQUERDA(QStringView s, int n)
{
    QString out;
    appendZeroFilled(out, s, n);
    return out;
}

// --- Money ---

QString VALOR_FIXO(int d, const Decimal& x)
{
    return x.toFixed(d, kDecimalSeparator);
}

QString FORMATA_VALOR(QStringView s, int n)
{
    QString bare = s.toString();
    bare.remove(QLatin1Char('.'));
    bare.remove(QLatin1Char(','));
    bare.remove(kSpace);
    // FORMATA_VALOR("-1.234,50", 8) makes bare "-123450" and returns "-" +
    // ZEROS_ESQUERDA("123450", 7), which is "-0123450".
    if (bare.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + ZEROS_ESQUERDA(QStringView(bare).mid(1), n - 1);
    return ZEROS_ESQUERDA(bare, n);
}

// --- Dates ---

bool isZeroDate(const QDate& date)
{
    // An invalid QDate and this fixed date both count as no date.
    return !date.isValid() || date == QDate(1899, 12, 30);
}

void appendFormattedDate(QString& out, const QDate& x)
{
    if (isZeroDate(x))
        return;
    int year = 0;
    int month = 0;
    int day = 0;
    x.getDate(&year, &month, &day);
    // The fast path below writes exactly four year digits, so years outside 1000..9999 go through
    // QDate::toString.
    if (year < 1000 || year > 9999) {
        out.append(x.toString(QStringLiteral("ddMMyyyy")));
        return;
    }
    // Day 5 and month 3 give "0503", followed by the year split into thousands, hundreds, tens and
    // units.
    const char16_t text[8] = {char16_t(u'0' + day / 10),       char16_t(u'0' + day % 10),
                              char16_t(u'0' + month / 10),     char16_t(u'0' + month % 10),
                              char16_t(u'0' + year / 1000),    char16_t(u'0' + year / 100 % 10),
                              char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    out.append(QStringView(text, 8));
}

QString FORMATA_DATA(const QDate& x)
{
    QString out;
    appendFormattedDate(out, x);
    return out;
}

bool DATA_VALIDA(const QDate& x)
{
    return !isZeroDate(x);
}

int ULTIMO_DIA(int m, int y)
{
    // QDate is invalid for a month outside 1..12 or a year it rejects, so this is checked before
    // daysInMonth.
    const QDate first(y, m, 1);
    if (!first.isValid())
        throw AppError(QStringLiteral(u"Mês %1 do ano %2 não é uma data válida").arg(m).arg(y));
    return first.daysInMonth();
}

QString NOME_MES(QStringView s)
{
    bool ok = false;
    // The text is trimmed so " 3 " parses; toInt also accepts "03".
    const int month = s.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral(u"'%1' não é um valor inteiro válido").arg(s));
    static const std::array<const char16_t*, 12> names = {
        u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
        u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    // A whole number outside 1..12 gives an empty text instead of an exception.
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(names[month - 1]);
}

bool ANO_VALIDO(QStringView s)
{
    // Spaces are removed anywhere, so "20 24" counts as four digits.
    const QString year = TIRA_ESPACOS(s);
    if (year.size() != 4 && year.size() != 2)
        return false;
    for (QChar c : year) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

QString TEXTO_DATA(QStringView s)
{
    const QString d = SO_NUMEROS(s);
    auto century = [](QStringView yy) {
        // The comparison is textual, which matches numeric order for two digits: "29" gets "20"
        // and "30" gets "19".
        return yy < QStringView(u"30") ? QStringLiteral("20") : QStringLiteral("19");
    };
    switch (d.size()) {
    // Four digits are month and year: "0325" gives "03/2025".
    case 4:
        return d.left(2) + QLatin1Char('/') + century(QStringView(d).mid(2, 2)) + d.mid(2, 2);
    case 6:
        // Six digits: "150699" gives "15/06/1999".
        return d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') +
               century(QStringView(d).mid(4, 2)) + d.mid(4, 2);
    case 8:
        return d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 4);
    default:
        break;
    }
    // Any other digit count: an untouched mask, meaning an empty box, gives an empty text;
    // anything else is returned as typed.
    const QStringView mask = s.left(5);
    if (mask == u"__/__" || mask == u"  /  ")
        return {};
    return s.toString();
}

// --- Documents and codes ---

bool CPF_VALIDO(QStringView d)
{
    // This throws before the length check, so "123.456.789-09" throws instead of returning false.
    // CPF_CNPJ_VALIDO passes digits only.
    const QString digits = documentDigits(d);
    if (digits.size() != 11)
        return false;
    int sum = 0;
    // First check digit: digits 1..9 weighted 10 down to 2.
    for (int i = 1; i <= 9; ++i)
        sum += digitAt(digits, i) * (11 - i);
    const int r1 = checkDigit(sum);
    // Second check digit: r1 weighted 2, plus digits 1..9 weighted 11 down to 3.
    sum = r1 * 2;
    for (int i = 1; i <= 9; ++i)
        sum += digitAt(digits, i) * (12 - i);
    const int r2 = checkDigit(sum);
    return r1 == digitAt(digits, 10) && r2 == digitAt(digits, 11);
}

bool CNPJ_VALIDO(QStringView d)
{
    const QString digits = documentDigits(d);
    if (digits.size() != 14)
        return false;
    // Only the second sum uses weights[0].
    static constexpr std::array<int, 13> weights = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    // First sum: digits 1..12 times weights[1..12], which are 5,4,3,2,9,8,7,6,5,4,3,2.
    for (int i = 1; i <= 12; ++i)
        sum += digitAt(digits, i) * weights[i];
    const int r1 = checkDigit(sum);
    sum = 0;
    // Second sum: digits 1..13 times weights[0..12], using the 13th digit as given.
    for (int i = 1; i <= 13; ++i)
        sum += digitAt(digits, i) * weights[i - 1];
    const int r2 = checkDigit(sum);
    return r1 == digitAt(digits, 13) && r2 == digitAt(digits, 14);
}

bool CPF_CNPJ_VALIDO(QStringView s)
{
    // Only digits are passed on, so documentDigits never throws from here.
    const QString d = SO_NUMEROS(s);
    if (d.size() == 11)
        return CPF_VALIDO(d);
    if (d.size() == 14)
        return CNPJ_VALIDO(d);
    return false;
}

QString TIPO_PESSOA(QStringView s, const QString& a, const QString& b)
{
    return SO_NUMEROS(s).size() == 14 ? b : a;
}

QString CLASSE_CONTA(QStringView c)
{
    auto startsWithAny = [c](std::initializer_list<const char*> prefixes) {
        for (const char* p : prefixes) {
            if (c.startsWith(QLatin1String(p)))
                return true;
        }
        return false;
    };
    // The groups are tested in this order and the first match wins; a code matching none gets "9".
    if (startsWithAny({"311", "3121"}))
        return QStringLiteral("1");
    if (startsWithAny(
            {"1111", "1112", "153", "1411", "1412", "2211", "2212", "4111", "4112", "162"}))
        return QStringLiteral("3");
    if (startsWithAny({"121", "163", "151", "152"}))
        return QStringLiteral("2");
    return QStringLiteral("9");
}

QString csvField(const QString& text)
{
    // A text without a semicolon, quote or line break is returned unchanged.
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    // a"b becomes "a""b" inside the surrounding quotes.
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace sigfis
