/*
 * Converts between UTF-16 text and code page 1252 bytes, one byte per code unit in both
 * directions, so the encoded length always equals the text length. Encoding checks the plain
 * ranges first and finds the rest by a linear search of the 32-entry table; decoding indexes the
 * same table directly.
 */
#include "app/text/Cp1252.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sigfis::cp1252 {
namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char encodeUnit(char16_t unit)
{
    // Below 0x80 and from 0xA0 to 0xFF a unit and its byte are the same number.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    // Anything not in the table becomes one '?', including each half of a surrogate pair.
    return '?';
}

} // namespace

void appendEncoded(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    // Sized up front: every path below writes exactly one byte per unit into this room.
    out.resize(start + n);
    char* dst = out.data() + start;
    const char16_t* src = text.utf16();
    qsizetype i = 0;
#ifdef __SSE2__
    // Records are mostly ASCII: eight characters at a time while none is above 0x7F.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    for (; i + 8 <= n; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Masking with 0xFF80 leaves zero in each unit up to 0x7F; when all eight are zero the
        // mask is 0xFFFF and the low eight bytes of the pack are the units themselves.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())) ==
            0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(units, units));
        } else {
            for (qsizetype j = i; j < i + 8; ++j)
                dst[j] = encodeUnit(src[j]);
        }
    }
#endif
    // The tail of fewer than eight units, or the whole text without SSE2.
    for (; i < n; ++i)
        dst[i] = encodeUnit(src[i]);
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    appendEncoded(out, text);
    return out;
}

void decodeInto(QChar* dst, QByteArrayView bytes)
{
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        *dst++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
}

QString decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    decodeInto(out.data(), bytes);
    return out;
}

bool canEncode(char32_t c)
{
    // A typed '?' maps to itself and must be accepted here, since '?' is otherwise the sign of no
    // byte; values above 0xFFFF never are.
    return c <= 0xFFFF && (c == u'?' || encodeUnit(static_cast<char16_t>(c)) != '?');
}

} // namespace sigfis::cp1252
