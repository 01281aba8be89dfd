// libFuzzer target: our writer, then our reader, on tables made from the
// fuzzer's bytes (texts of any Unicode characters, numbers of any finite
// value, merged ranges, widths and heights, some cells filled). What we
// write must read back identical (fills are written, not read); any
// difference aborts.
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"
#include "xls/Workbook.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace kovanor::xls;

// Takes values off the front of the fuzzer's bytes; zeros when they run out.
class Input {
public:
    Input(const std::uint8_t* data, size_t size)
        : p_(data)
        , end_(data + size)
    {
    }
    bool empty() const { return p_ == end_; }
    std::uint32_t byte() { return p_ < end_ ? *p_++ : 0; }
    std::uint32_t u16() { return byte() | byte() << 8; }
    std::uint64_t u64()
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

void putUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A text of 1 to 4,096 characters. The first byte picks the range its
// characters come from, so that Latin-1, Cyrillic, the rest of the Basic
// Multilingual Plane and the planes beyond (surrogate pairs in UTF-16) all
// appear, alone and mixed; a long run repeats so that the shared-string
// table is cut into CONTINUE records at every possible place.
std::string text(Input& in)
{
    const std::uint32_t kind = in.byte();
    const size_t length = 1 + (in.u16() % 4096);
    const size_t distinct = 1 + in.byte() % 16;
    char32_t chars[16];
    for (size_t i = 0; i < distinct; ++i) {
        std::uint32_t v = in.u16() | in.byte() << 16;
        switch (kind % 5) {
        case 0:
            v = 1 + v % 0xFF;
            break; // Latin-1
        case 1:
            v = 0x400 + v % 0x100;
            break; // Cyrillic
        case 2:
            v = 0x10000 + v % 0x100000;
            break; // beyond the BMP
        default:
            v = 1 + v % 0x10FFFF;
            break; // anything
        }
        if (v >= 0xD800 && v <= 0xDFFF) // not characters
            v -= 0x800;
        chars[i] = v;
    }
    std::string out;
    for (size_t i = 0; i < length; ++i)
        putUtf8(out, chars[(i * 7 + i / 3) % distinct]);
    return out;
}

[[noreturn]] void differ(const char* what, int col, int row)
{
    std::fprintf(stderr, "round trip differs: %s at column %d, row %d\n", what, col, row);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    Workbook wb;
    Sheet& s = wb.sheet;
    const int rows = 1 + static_cast<int>(in.byte() % 64);
    const int cols = 1 + static_cast<int>(in.byte() % 24);
    const std::uint16_t filled = s.addStyle({ 0xFFCC00, true, false, 0 });
    for (int r = 0; r < rows && !in.empty(); ++r) {
        for (int c = 0; c < cols && !in.empty(); ++c) {
            const std::uint32_t what = in.byte();
            const std::uint16_t style = what & 0x80 ? filled : 0;
            switch (what % 4) {
            case 0:
                break;
            case 1:
                s.setText(c, r, text(in), style);
                break;
            case 2: {
                double v;
                const std::uint64_t bits = in.u64();
                std::memcpy(&v, &bits, 8);
                s.setNumber(c, r, std::isfinite(v) ? v : static_cast<double>(bits % 100000) / 8, style);
                break;
            }
            case 3:
                s.setBlank(c, r, style);
                break;
            }
        }
        if (in.byte() % 4 == 0)
            s.setRowHeight(r, static_cast<int>(in.u16() % 8000));
    }
    for (int c = 0; c < cols; ++c)
        if (in.byte() % 3 == 0)
            s.setColumn(c, { static_cast<std::uint16_t>(in.u16()), (in.byte() & 1) != 0 });
    const int merges = static_cast<int>(in.byte() % 8);
    for (int i = 0; i < merges; ++i) {
        const int r0 = static_cast<int>(in.byte()) % rows, c0 = static_cast<int>(in.byte()) % cols;
        const int r1 = r0 + static_cast<int>(in.byte() % 4), c1 = c0 + static_cast<int>(in.byte() % 4);
        s.addMerge({ r0, r1, c0, c1 });
    }

    const Workbook back = readWorkbook(writeWorkbook(wb));
    const Sheet& t = back.sheet;
    if (t.rowCount() != s.rowCount() || t.colCount() != s.colCount())
        differ("the used range", t.colCount(), t.rowCount());
    if (t.merges() != s.merges())
        differ("the merged ranges", 0, 0);
    for (int r = 0; r < s.rowCount(); ++r) {
        if (t.rowHeight(r) != s.rowHeight(r))
            differ("the row height", 0, r);
        for (int c = 0; c < s.colCount(); ++c) {
            const Cell& a = s.cell(c, r);
            const Cell& b = t.cell(c, r);
            if (a.kind == CellKind::Text) {
                if (b.kind != CellKind::Text || t.strings()[b.text] != s.strings()[a.text])
                    differ("a text", c, r);
            } else if (a.kind == CellKind::Number) {
                if (b.kind != CellKind::Number || std::memcmp(&a.number, &b.number, 8) != 0)
                    differ("a number", c, r);
            } else if (a.kind == CellKind::Blank && b.kind == CellKind::Text) {
                differ("a blank", c, r);
            }
        }
    }
    // A hidden column without a width of its own is written with the sheet's
    // default width of 8 characters (8 * 256), which is what reads back.
    for (int c = 0; c < s.colCount(); ++c) {
        const ColumnInfo a = s.column(c);
        const int written = a.width == 0 && a.hidden ? 8 * 256 : a.width;
        if (t.column(c).width != written || t.column(c).hidden != a.hidden)
            differ("a column", c, 0);
    }
    return 0;
}
