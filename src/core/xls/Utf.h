#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kovanor::xls {

// UTF-8 to UTF-16 code units; a byte that is not valid UTF-8 becomes U+FFFD.
void appendUtf16(std::string_view utf8, std::u16string& out);
// Number of UTF-16 code units a UTF-8 text needs.
size_t utf16Length(std::string_view utf8);

}  // namespace kovanor::xls
