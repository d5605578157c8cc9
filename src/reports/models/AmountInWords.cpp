#include "reports/models/AmountInWords.h"

#include <QStringList>

namespace sigfis {

namespace {

const char16_t* const kUnits[] = {u"",       u"UM",        u"DOIS",      u"TRÊS",    u"QUATRO",
                                  u"CINCO",  u"SEIS",      u"SETE",      u"OITO",    u"NOVE",
                                  u"DEZ",    u"ONZE",      u"DOZE",      u"TREZE",   u"QUATORZE",
                                  u"QUINZE", u"DEZESSEIS", u"DEZESSETE", u"DEZOITO", u"DEZENOVE"};
const char16_t* const kTens[] = {u"",          u"",         u"VINTE",   u"TRINTA",  u"QUARENTA",
                                 u"CINQUENTA", u"SESSENTA", u"SETENTA", u"OITENTA", u"NOVENTA"};
const char16_t* const kHundreds[] = {
    u"",           u"CENTO",      u"DUZENTOS",   u"TREZENTOS",  u"QUATROCENTOS",
    u"QUINHENTOS", u"SEISCENTOS", u"SETECENTOS", u"OITOCENTOS", u"NOVECENTOS"};

// Names of the groups of three digits, singular and plural, from the thousands up.
struct Scale {
    const char16_t* one;
    const char16_t* many;
};
const Scale kScales[] = {{u"", u""},
                         {u"MIL", u"MIL"},
                         {u"MILHÃO", u"MILHÕES"},
                         {u"BILHÃO", u"BILHÕES"},
                         {u"TRILHÃO", u"TRILHÕES"}};

// 1..999: "CEM" alone, "CENTO E …" with more; "E" between hundreds, tens and units.
QString belowThousand(int n)
{
    if (n == 100)
        return QStringLiteral("CEM");
    QStringList parts;
    if (n >= 100)
        parts.append(QString::fromUtf16(kHundreds[n / 100]));
    const int rest = n % 100;
    if (rest >= 20) {
        parts.append(QString::fromUtf16(kTens[rest / 10]));
        if (rest % 10)
            parts.append(QString::fromUtf16(kUnits[rest % 10]));
    } else if (rest > 0) {
        parts.append(QString::fromUtf16(kUnits[rest]));
    }
    return parts.join(QStringLiteral(" E "));
}

// A whole number of up to five groups of three digits. Groups are joined by ", ", except that
// the last one is joined by " E " when it is below a hundred or a round hundred ("MIL E CEM",
// "UM MIL, DUZENTOS E TRINTA E QUATRO").
QString wholeInWords(qint64 n)
{
    QList<int> groups; // lowest first
    while (n > 0) {
        groups.append(int(n % 1000));
        n /= 1000;
    }
    QList<int> present;
    for (int i = int(groups.size()) - 1; i >= 0; --i) {
        if (groups[i] != 0)
            present.append(i);
    }
    QString words;
    for (qsizetype k = 0; k < present.size(); ++k) {
        const int scale = present[k];
        const int value = groups[scale];
        if (k > 0) {
            const bool last = k == present.size() - 1;
            words += last && (value < 100 || value % 100 == 0) ? QStringLiteral(" E ")
                                                               : QStringLiteral(", ");
        }
        words += belowThousand(value);
        if (scale > 0) {
            words += u' ';
            words += QString::fromUtf16(value == 1 ? kScales[scale].one : kScales[scale].many);
        }
    }
    return words;
}

} // namespace

QString amountInWords(const Decimal& amount)
{
    qint64 cents = amount.roundedCents();
    const bool negative = cents < 0;
    if (negative)
        cents = -cents;
    if (cents > kLargestAmountInWordsCents)
        return QString();
    if (cents == 0)
        return QStringLiteral("ZERO REAIS");

    const qint64 reais = cents / 100;
    const int centavos = int(cents % 100);
    QString words;
    if (reais > 0) {
        words = wholeInWords(reais);
        // "UM MILHÃO DE REAIS": a whole number of millions takes "DE".
        if (reais >= 1000000 && reais % 1000000 == 0)
            words += QStringLiteral(" DE");
        words += reais == 1 ? QStringLiteral(" REAL") : QStringLiteral(" REAIS");
    }
    if (centavos > 0) {
        if (!words.isEmpty())
            words += QStringLiteral(" E ");
        words += belowThousand(centavos);
        words += centavos == 1 ? QStringLiteral(" CENTAVO") : QStringLiteral(" CENTAVOS");
    }
    return negative ? QStringLiteral("MENOS ") + words : words;
}

} // namespace sigfis
