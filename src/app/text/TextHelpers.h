#pragma once

#include "app/text/Decimal.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

// The small stateless functions the windows and the file writers share: cleaning texts,
// fixed widths, money, dates, CPF/CNPJ and account classes. The field kinds of the SIGFIS
// records are built from the width and formatting functions.
//
// "Character" means one UTF-16 code unit. Widths and counts work for texts of any length
// (the old program could only count up to 255 in a few of them; nothing here truncates).

namespace sigfis {

// --- Text cleaning ---

// Accented Latin letters (and ç, ñ, ý, ÿ) replaced by their plain letter; the rest unchanged.
QString TIRA_ACENTOS(QStringView s);
// Removes ' " \ / CR and hyphens, collapses pairs of spaces once, strips accents, upper-cases
// a-z and trims characters up to code 32 from both ends.
QString LIMPA_TEXTO(QStringView s);
// LIMPA_TEXTO(s) appended to `out` in one pass, without a text of its own; with
// `dropLineFeeds`, LIMPA_TEXTO(TIRA_ENTER(s)). Returns the number of characters appended.
// With `keep` >= 0 only the first `keep` appended characters are sure to be the cleaned text's:
// the cleaning may stop soon after them (a field cut to its width need not clean the rest).
qsizetype appendCleanText(QString& out, QStringView s, bool dropLineFeeds = false,
                          qsizetype keep = -1);
// Removes every carriage return and line feed.
QString TIRA_ENTER(QStringView s);
// Removes every space.
QString TIRA_ESPACOS(QStringView s);
// Removes trailing spaces but never the first character: "   " gives " ".
QString TIRA_ESPACOS_DIREITA(QStringView s);
// Only a-z become A-Z; accented letters keep their case.
QString MAIUSCULAS(QStringView s);
// True for an empty text or one of spaces only (a tab is not a space).
bool E_VAZIO(QStringView s);

// --- Digits and fixed widths ---

bool E_DIGITO(QChar c);
// True only for a one-character text that is a digit.
bool E_DIGITO(QStringView c);
QString SO_NUMEROS(QStringView s);
QString REPETE_CARACTER(int n, QChar c);
// The rightmost n characters (the whole text when it is not longer).
QString DIREITA(QStringView s, int n);
// The first n characters, padded with spaces on the right to exactly n.
QString COMPLETA_ESPACOS(int n, QStringView s);
// The first n characters, padded with spaces on the left to exactly n.
QString ALINHA_DIREITA(int n, QStringView s);
// The first n digits of s, right-aligned with spaces.
QString NUMERO_ALINHADO(QStringView s, int n);
// The digits of s zero-filled on the left to n; a longer value keeps its rightmost n digits.
QString ZEROS_ESQUERDA(QStringView s, int n);

// NUMERO_ALINHADO(s, n) and ZEROS_ESQUERDA(s, n) appended to `out`.
void appendAlignedNumber(QString& out, QStringView s, int n);
void appendZeroFilled(QString& out, QStringView s, int n);

// --- Money ---

// The decimal separator of the exported texts (the Brazilian regional setting).
inline constexpr QChar kDecimalSeparator = QLatin1Char(',');

// x with exactly d decimals (rounded half away from zero), "," as decimal separator, no
// thousands separator, "-" for negatives.
QString VALOR_FIXO(int d, const Decimal& x);
// Drops ".", "," and spaces and zero-fills to n; a negative keeps its "-" in front of n-1 digits.
QString FORMATA_VALOR(QStringView s, int n);

// --- Dates (a null QDate and 30/12/1899 are both the zero date, "no date") ---

bool isZeroDate(const QDate& date);
// "ddmmyyyy", or an empty text for the zero date.
QString FORMATA_DATA(const QDate& x);
// FORMATA_DATA(x) appended to `out`.
void appendFormattedDate(QString& out, const QDate& x);
// Whether there is a date.
bool DATA_VALIDA(const QDate& x);
// Days of month m of year y. Throws AppError for a month outside 1..12 or an invalid year.
int ULTIMO_DIA(int m, int y);
// "Janeiro".."Dezembro" for "1".."12", empty for any other number. Throws AppError when the
// text is not a whole number.
QString NOME_MES(QStringView s);
// Four digits, or two digits, once spaces are removed.
bool ANO_VALIDO(QStringView s);
// A date typed in a masked box ("mmyy", "ddmmyy" or "ddmmyyyy" digits) written with slashes
// and a four-digit year.
QString TEXTO_DATA(QStringView s);

// --- Documents and codes ---

// Check digits of a CPF given as 11 digits. Throws AppError when the text holds anything but
// digits; a count of digits other than 11 is simply not valid.
bool CPF_VALIDO(QStringView d);
// Check digits of a CNPJ given as 14 digits; same rules for bad input as CPF_VALIDO.
bool CNPJ_VALIDO(QStringView d);
// Judged on the digits of s: 11 digits as a CPF, 14 as a CNPJ, anything else is not valid.
bool CPF_CNPJ_VALIDO(QStringView s);
// b when the digits of s are exactly 14 (a CNPJ), else a.
QString TIPO_PESSOA(QStringView s, const QString& a, const QString& b);
// The one-character class of an account code by its leading characters.
QString CLASSE_CONTA(QStringView c);

// A cell of a semicolon-separated file: as it is, or between quotes (a quote doubled) when it
// holds a semicolon, a quote or a line break.
QString csvField(const QString& text);

} // namespace sigfis
