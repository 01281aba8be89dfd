/*
 * Converts UTF-8 to UTF-16 through one strict decoder that yields U+FFFD for each bad sequence, so
 * the length count and the conversion agree, and appends single code points as UTF-8.
 */
#include "xls/Utf.h"

namespace kovanor::xls {

namespace {

// Decodes one code point at s[i], advancing i; U+FFFD for a bad sequence.
char32_t next(std::string_view s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra;
    char32_t cp;
    // 0xC0, 0xC1 and 0xF5 upward cannot start a valid sequence, and neither can a lone
    // continuation byte; each costs one U+FFFD and one byte.
    if (c >= 0xC2 && c <= 0xDF)
        extra = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        extra = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        extra = 3, cp = c & 0x07;
    else
        return 0xFFFD;
    size_t start = i;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded again
            // as a new start.
            i = start;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF)) {
        i = start;
        return 0xFFFD;
    }
    return cp;
}

} // namespace

void appendUtf16(std::string_view utf8, std::u16string& out)
{
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = next(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 gives 0xF600 here, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

size_t utf16Length(std::string_view utf8)
{
    size_t n = 0, i = 0;
    while (i < utf8.size())
        n += next(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

void appendUtf8(char32_t cp, std::string& out)
{
    char buf[4];
    out.append(buf, putUtf8(cp, buf));
}

} // namespace kovanor::xls
