/*
 * Normalises designations and queries into search keys and uses them to find catalogue rows.
 * searchKey decodes UTF-8, drops blanks, upper-cases ASCII and Cyrillic letters and maps
 * look-alike capitals to Latin ones. A match is then a plain substring test on the byte strings.
 * findCatalogueRow walks column 0 cyclically from a start row, and familyItemOfRow maps a row to
 * its radio-group item through the block tables.
 */
#include "catalogue/Search.h"

#include "catalogue/CatalogueGrid.h"
#include "catalogue/Families.h"
#include "xls/Utf.h"

#include <algorithm>

namespace kovanor::catalogue {

namespace {

// Decodes one UTF-8 sequence at `pos`; a malformed byte stands for itself.
char32_t nextCodePoint(std::string_view s, size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    // A multi-byte form is taken only when all its continuation bytes follow; otherwise pos
    // advances one byte, so searchKey's loop always progresses.
    auto cont = [&](size_t i) { return pos + i < s.size() && (static_cast<unsigned char>(s[pos + i]) & 0xC0) == 0x80; };
    auto bits = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[pos + i]) & 0x3F); };
    if (b0 >= 0xC0 && b0 < 0xE0 && cont(1)) {
        // For example 0xD0 0x9D gives (0x10 << 6) | 0x1D = 0x41D.
        const char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
        pos += 2;
        return c;
    }
    if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
        const char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
        pos += 3;
        return c;
    }
    if (b0 >= 0xF0 && b0 < 0xF8 && cont(1) && cont(2) && cont(3)) {
        const char32_t c = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        pos += 4;
        return c;
    }
    ++pos;
    return b0;
}

char32_t toUpper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    // These Cyrillic lower-case letters sit 0x20 above their capitals, and 0x450..0x45F sit 0x50
    // above 0x400..0x40F.
    if (c >= 0x0430 && c <= 0x044F) // а..я
        return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F) // ѐ..џ
        return c - 0x50;
    return c;
}

// The Latin capital a Cyrillic capital looks like, or the letter itself.
char32_t latinTwin(char32_t c)
{
    // Runs after toUpper, so only capital forms need a case.
    switch (c) {
    case 0x0410:
        return U'A';
    case 0x0412:
        return U'B';
    case 0x0415:
        return U'E';
    case 0x041A:
        return U'K';
    case 0x041C:
        return U'M';
    case 0x041D:
        return U'H';
    case 0x041E:
        return U'O';
    case 0x0420:
        return U'P';
    case 0x0421:
        return U'C';
    case 0x0422:
        return U'T';
    case 0x0423:
        return U'Y';
    case 0x0425:
        return U'X';
    case 0x0405:
        return U'S';
    case 0x0406:
        return U'I';
    case 0x0408:
        return U'J';
    case 0x00D7:
        return U'X'; // the multiplication sign of "100×50"
    default:
        return c;
    }
}

bool isBlank(char32_t c)
{
    // Space, tab, no-break space and narrow no-break space are left out of keys.
    return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x202F;
}

} // namespace

std::string searchKey(std::string_view text)
{
    std::string key;
    key.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = nextCodePoint(text, pos);
        if (!isBlank(c))
            xls::appendUtf8(latinTwin(toUpper(c)), key);
    }
    return key;
}

bool matchesSearch(std::string_view designation, std::string_view query)
{
    const std::string q = searchKey(query);
    // An empty key would be found in every designation, so it is rejected first.
    return !q.empty() && searchKey(designation).find(q) != std::string::npos;
}

int findCatalogueRow(const CatalogueGrid& grid, std::string_view query, int from, SearchDirection direction)
{
    const int n = grid.rowCount();
    const std::string q = searchKey(query);
    if (n == 0 || q.empty())
        return -1;
    const int step = direction == SearchDirection::Forward ? 1 : -1;
    // from is clamped to -1..n, and -1 going backward becomes n, so the first row tried is n − 1.
    int row = std::clamp(from, -1, n);
    if (row == -1 && step < 0)
        row = n;
    for (int i = 0; i < n; ++i) {
        // The double modulo keeps row in 0..n−1 for both steps: from 0 backward gives ((−1 % n) +
        // n) % n = n − 1. The n passes try n rows, with `from` itself tried last.
        row = ((row + step) % n + n) % n;
        if (searchKey(grid.cell(0, row)).find(q) != std::string::npos)
            return row;
    }
    return -1;
}

int familyItemOfRow(int row)
{
    const auto& firsts = blockFirstRows();
    // Keeps the last block first row not above the row, so row 900 gives 852; a negative row keeps
    // -1 and matches no item.
    int blockFirst = -1;
    for (int first : firsts)
        if (first <= row)
            blockFirst = first;
    const auto& items = families();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].firstRow == blockFirst)
            return static_cast<int>(i);
    return -1;
}

} // namespace kovanor::catalogue
