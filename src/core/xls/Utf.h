#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kovanor::xls {

// UTF-8 to UTF-16 code units; a byte that is not valid UTF-8 becomes U+FFFD.
void appendUtf16(std::string_view utf8, std::u16string& out);
// Number of UTF-16 code units a UTF-8 text needs.
size_t utf16Length(std::string_view utf8);

// UTF-8 of one code point at q, which has room for four bytes; returns the
// end. The one UTF-8 encoder of the program.
inline char* putUtf8(char32_t cp, char* q)
{
    if (cp < 0x80) {
        *q++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *q++ = static_cast<char>(0xC0 | (cp >> 6));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *q++ = static_cast<char>(0xE0 | (cp >> 12));
        *q++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *q++ = static_cast<char>(0xF0 | (cp >> 18));
        *q++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *q++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return q;
}

// Appends the UTF-8 of one code point.
void appendUtf8(char32_t cp, std::string& out);

} // namespace kovanor::xls
