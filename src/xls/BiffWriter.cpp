/*
 * Serialises a Workbook into BIFF8 record bytes, either bare or wrapped by writeCompoundFileAround
 * under the stream name "Workbook". biff first estimates an upper bound of the output size and
 * reserves it in Out. It then writes the globals (fonts, formats, XFs, palette, sheet entry and
 * shared strings), followed by the worksheet (column info, dimensions, rows and cells in blocks of
 * 32, window and merges). Out appends little-endian fields and fills in each record's length once
 * the record is complete. Palette assigns colour indices while the cell XFs are written, which is
 * why the PALETTE record comes after them.
 */
#include "xls/BiffWriter.h"

#include "xls/Utf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <map>

namespace kovanor::xls {

namespace {

// The most data bytes one record may carry; writeSst opens a continuation record before its
// strings would pass this.
constexpr size_t kMaxRecordData = 8224;
// Cell styles map to XF indices from 16 on, after the 15 style XFs and the one default cell XF
// that biff writes first.
constexpr std::uint16_t kFirstCellXf = 16;
// Each merge takes 8 bytes and the record adds a 2-byte count, so 1026 merges fill 8210 bytes,
// just under kMaxRecordData.
constexpr int kMergesPerRecord = 1026;

// The 56 colours the palette starts from; Palette::index reuses an entry that matches and
// otherwise overwrites one that is unused.
constexpr std::array<std::uint32_t, 56> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080,
    0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
    0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF,
    0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00,
    0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399,
    0x333333};

// A growing byte buffer written through a raw pointer: a full sheet is
// millions of small fields.
class Out {
public:
    // The reserve is an upper bound of the size: its pages are touched
    // (and zeroed) only as the writing reaches them.
    explicit Out(size_t reserve) { b.reserve(reserve); }
    // b's size is the area that may be written, and n_ counts the bytes actually written; take()
    // trims b down to n_.
    Bytes b;

    // Grows b so that k more bytes fit after n_; the writers then store through indices and
    // pointers with no further size check.
    void ensure(size_t k)
    {
        if (n_ + k > b.size())
            grow(n_ + k);
    }
    void u8(std::uint32_t v)
    {
        ensure(1);
        b[n_++] = static_cast<std::uint8_t>(v);
    }
    void u16(std::uint32_t v)
    {
        ensure(2);
        std::uint8_t* p = b.data() + n_;
        // Little-endian: the low byte goes first.
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        n_ += 2;
    }
    void u32(std::uint32_t v)
    {
        ensure(4);
        std::uint8_t* p = b.data() + n_;
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        n_ += 4;
    }
    void f64(double v)
    {
        std::uint64_t bits;
        // The double's bit pattern, written low word first, so it makes eight little-endian bytes.
        std::memcpy(&bits, &v, 8);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void zeros(size_t k)
    {
        ensure(k);
        std::memset(b.data() + n_, 0, k);
        n_ += k;
    }
    size_t pos() const { return n_; }
    // Room for k bytes, to be written through the pointer and then
    // committed with advance(end of what was written).
    std::uint8_t* claim(size_t k)
    {
        ensure(k);
        // The pointer stays valid only until the next call that may grow b, because resizing the
        // vector can move its storage.
        return b.data() + n_;
    }
    void advance(const std::uint8_t* end) { n_ = static_cast<size_t>(end - b.data()); }
    // Starts a record; returns where its length goes.
    size_t begin(std::uint16_t id)
    {
        // Writes the id and a zero length, which end() overwrites once the record's data is known.
        u16(id);
        u16(0);
        return n_ - 2;
    }
    void end(size_t lengthAt)
    {
        // The length counts only the data after the 4-byte header. For example, a record begun at
        // position 100 keeps its length at 102, and with n_ at 110 this gives len = 110 - 102 - 2
        // = 6.
        size_t len = n_ - lengthAt - 2;
        b[lengthAt] = static_cast<std::uint8_t>(len);
        b[lengthAt + 1] = static_cast<std::uint8_t>(len >> 8);
    }
    // Overwrites four bytes written earlier; biff uses it for the sheet offset, which is known
    // only once the worksheet begins.
    void patch32(size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    Bytes take()
    {
        // Drops the zeroed tail that grow added beyond what was written.
        b.resize(n_);
        return std::move(b);
    }

private:
    void grow(size_t need)
    {
        // Grows by at least 64 KiB, and doubles once the reserved capacity is passed. For example,
        // with size and capacity both 1 MiB, a need just above that gives 2 MiB. resize zero-fills
        // the new bytes.
        size_t want = std::max(need, b.size() + (size_t{1} << 16));
        if (want > b.capacity())
            want = std::max(need, b.capacity() * 2);
        b.resize(want);
    }
    size_t n_ = 0;
};

// A Unicode string: UTF-16 or, when every unit fits, Latin-1 ("compressed").
struct Units {
    std::u16string u;
    // True when any unit is above 0xFF, so that every character then takes two bytes.
    bool wide = false;
};

Units units(std::string_view utf8)
{
    Units s;
    appendUtf16(utf8, s.u);
    for (char16_t c : s.u)
        if (c > 0xFF) {
            s.wide = true;
            break;
        }
    return s;
}

// Writes units from through from + count - 1, one or two bytes each; when wide is false every unit
// is at most 0xFF, so the u8 narrowing loses nothing.
void putChars(Out& o, const std::u16string& u, size_t from, size_t count, bool wide)
{
    for (size_t i = from; i < from + count; ++i) {
        if (wide)
            o.u16(u[i]);
        else
            o.u8(u[i]);
    }
}

// An XLUnicodeString (16-bit length) or ShortXLUnicodeString (8-bit length).
void putString(Out& o, std::string_view utf8, bool shortLength)
{
    // With the short length, a string longer than 255 units is cut to 255, so the written count
    // and the characters written always agree.
    Units s = units(utf8);
    if (shortLength)
        o.u8(static_cast<std::uint32_t>(std::min<size_t>(s.u.size(), 255)));
    else
        o.u16(static_cast<std::uint32_t>(s.u.size()));
    o.u8(s.wide ? 1 : 0);
    putChars(o, s.u, 0, shortLength ? std::min<size_t>(s.u.size(), 255) : s.u.size(), s.wide);
}

// Writes a whole record made of 16-bit words; an empty list gives a record of length 0.
void simple(Out& o, std::uint16_t id, std::initializer_list<std::uint16_t> words)
{
    size_t at = o.begin(id);
    for (auto w : words)
        o.u16(w);
    o.end(at);
}

class Palette {
public:
    Palette() : colours_(kDefaultPalette.begin(), kDefaultPalette.end()) {}

    // The palette index (8..63) of a colour, taking a slot from the end of
    // the palette for a colour it does not hold.
    std::uint16_t index(std::uint32_t rgb)
    {
        // A colour already in the palette is reused, a default entry included, and marked used so
        // that no later colour can take its slot.
        for (size_t i = 0; i < colours_.size(); ++i)
            if (colours_[i] == rgb) {
                used_[i] = true;
                return static_cast<std::uint16_t>(8 + i);
            }
        // Free slots are searched from the last entry down to index 2, so entries 0 and 1 are
        // never replaced. Slot i gives index 8 + i, which makes entry 55 index 63.
        for (size_t i = colours_.size(); i-- > 2;)
            if (!used_[i]) {
                colours_[i] = rgb;
                used_[i] = true;
                return static_cast<std::uint16_t>(8 + i);
            }
        // Reached once every entry from 2 up is in use and the colour matches none of them.
        throw LimitError("too many different cell colours for one workbook");
    }
    const std::vector<std::uint32_t>& colours() const { return colours_; }

private:
    std::vector<std::uint32_t> colours_;
    std::array<bool, 56> used_{true, true};  // keep black and white
};

void writeFont(Out& o, bool bold)
{
    // Every font record is the same 10-point Arial; only the weight differs, 700 when bold and 400
    // otherwise.
    size_t at = o.begin(0x0031);
    o.u16(200);          // 10 pt
    o.u16(0);            // attributes
    o.u16(0x7FFF);       // automatic colour
    o.u16(bold ? 700 : 400);
    o.u16(0);            // super/subscript
    o.u8(0);             // underline
    o.u8(0);             // family
    o.u8(0);             // character set
    o.u8(0);
    putString(o, "Arial", true);
    o.end(at);
}

// A style XF sets none of the attributes and a cell XF sets them. borders adds a thin line on all
// four sides, and a nonzero fillIndex adds a pattern in that palette colour.
void writeXf(Out& o, std::uint16_t font, std::uint16_t format, bool styleXf, bool borders, std::uint16_t fillIndex)
{
    size_t at = o.begin(0x00E0);
    o.u16(font);
    o.u16(format);
    o.u16(styleXf ? 0xFFF5 : 0x0001);  // locked; a style XF has no parent
    o.u8(0x10);                        // centred vertically (elements span rows)
    o.u8(0);
    o.u8(0);
    o.u8(styleXf ? 0x00 : 0xFC);  // which attributes this XF sets
    const std::uint32_t thin = borders ? 1 : 0;
    const std::uint32_t black = borders ? 8 : 0;
    // Four 4-bit line styles come first, then 7-bit colour indices from bit 16 and from bit 23.
    o.u32(thin | thin << 4 | thin << 8 | thin << 12 | black << 16 | black << 23);
    const std::uint32_t pattern = fillIndex ? 1 : 0;
    o.u32(black | black << 7 | pattern << 26);
    o.u16(fillIndex ? (fillIndex | 0x41 << 7) : (0x40 | 0x41 << 7));
    o.end(at);
}

// The shared string table with CONTINUE records at 8,224 bytes; the
// EXTSST that follows it indexes every eighth string.
void writeSst(Out& o, const Sheet& sheet, std::uint32_t total, size_t headroom)
{
    const auto& strings = sheet.strings();
    // At least 8 strings go in each index bucket, and more once there are over 1024 strings, so
    // the bucket count stays near 128; for example, 5000 strings give 5000 / 128 + 1 = 40 per
    // bucket.
    const std::uint32_t perBucket = std::max<std::uint32_t>(8, static_cast<std::uint32_t>(strings.size() / 128 + 1));
    std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;

    // Where the header of the record now open starts; space() measures the data room left after
    // it.
    size_t recordStart = o.pos();
    size_t at = o.begin(0x00FC);
    o.u32(total);
    o.u32(static_cast<std::uint32_t>(strings.size()));
    auto space = [&] { return kMaxRecordData - (o.pos() - recordStart - 4); };
    // Closes the record now open and opens a continuation record; updating at means the final
    // end() closes whichever record is open.
    auto continueRecord = [&] {
        o.end(at);
        recordStart = o.pos();
        at = o.begin(0x003C);
    };
    Units s;
    for (size_t i = 0; i < strings.size(); ++i) {
        s.u.clear();
        s.wide = false;
        appendUtf16(strings[i], s.u);
        for (char16_t c : s.u)
            if (c > 0xFF) {
                s.wide = true;
                break;
            }
        if (s.u.size() > static_cast<size_t>(kMaxTextUnits))
            throw LimitError("a text of " + std::to_string(s.u.size()) + " characters is longer than a cell holds (" +
                             std::to_string(kMaxTextUnits) + ")");
        const size_t charSize = s.wide ? 2 : 1;
        // A string's 3-byte header and its first character must share one record, so the break
        // comes before the header when they would not both fit.
        if (space() < 3 + charSize)
            continueRecord();
        // Every perBucket-th string is indexed by its stream offset, less the headroom so that it
        // counts from the start of the BIFF data, and by its offset within the current record.
        if (i % perBucket == 0)
            buckets.emplace_back(static_cast<std::uint32_t>(o.pos() - headroom), static_cast<std::uint16_t>(o.pos() - recordStart));
        o.u16(static_cast<std::uint32_t>(s.u.size()));
        o.u8(s.wide ? 1 : 0);
        size_t done = 0;
        while (done < s.u.size()) {
            // space() / charSize rounds down, so a wide character is never split across two
            // records; the rest of the string continues in the next record.
            size_t n = std::min(s.u.size() - done, space() / charSize);
            if (n == 0) {
                continueRecord();
                o.u8(s.wide ? 1 : 0);  // the flag repeats after the break
                continue;
            }
            putChars(o, s.u, done, n, s.wide);
            done += n;
        }
    }
    // Closes the last record, which is the SST itself when no continuation was needed.
    o.end(at);

    at = o.begin(0x00FF);
    o.u16(perBucket);
    for (auto [offset, inRecord] : buckets) {
        o.u32(offset);
        o.u16(inRecord);
        // Each bucket entry ends with a 16-bit zero.
        o.u16(0);
    }
    o.end(at);
}

void writeBof(Out& o, std::uint16_t type)
{
    // type is 0x0005 for the globals and 0x0010 for the worksheet, as biff calls it.
    simple(o, 0x0809, {0x0600, type, 0x0DBB, 0x07CC, 0x0000, 0x0000, 0x0006, 0x0000});
}

void writeRow(Out& o, int row, const std::vector<Cell>& cells, int heightTwips)
{
    // first and last bound the cells that are not Empty, with last one past the final one. For
    // example, the kinds Empty, Empty, Text, Empty, Number give first 2 and last 5, and a row with
    // no such cell gives 0 and 0.
    int first = 0, last = 0;
    for (int c = 0; c < static_cast<int>(cells.size()); ++c)
        if (cells[c].kind != CellKind::Empty) {
            if (last == 0)
                first = c;
            last = c + 1;
        }
    size_t at = o.begin(0x0208);
    o.u16(row);
    o.u16(first);
    o.u16(last);
    // Without a height, the record carries 255 with bit 15 set, the same 255 that the
    // DEFAULTROWHEIGHT record writes.
    o.u16(heightTwips > 0 ? heightTwips : (255 | 0x8000));
    o.u16(0);
    o.u16(0);
    // Bit 0x40 is set only when a height is given; the other bits are the same for every row.
    o.u32(0x0100 | (heightTwips > 0 ? 0x40 : 0) | (15u << 16));
    o.end(at);
}

// The RK form of a number (a 30-bit integer or the high 30 bits of a
// double, either of them optionally divided by 100), when it gives back
// exactly the same double; RK cells take 10 bytes instead of 18.
std::optional<std::uint32_t> rkOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // Decodes a candidate the way a reader would, and accepts it only when it yields exactly the
    // same bits as v.
    auto exact = [&](std::uint32_t rk) {
        double back;
        if (rk & 2) {
            // Bit 1 marks the integer form; an arithmetic right shift by 2 brings back the signed
            // 30-bit value.
            back = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
        } else {
            // Otherwise the upper 30 bits are the high bits of a double whose low 34 bits are
            // zero.
            std::uint64_t b = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
            std::memcpy(&back, &b, 8);
        }
        // Bit 0 means the value was stored multiplied by 100.
        if (rk & 1)
            back /= 100;
        std::uint64_t backBits;
        std::memcpy(&backBits, &back, 8);
        return backBits == bits;
    };
    constexpr double kLimit = 536870912.0;  // 2^29
    // Integers in [-2^29, 2^29) fit the 30-bit form; for example, 42 gives (42 << 2) | 2 = 170.
    if (v == std::trunc(v) && v >= -kLimit && v < kLimit) {
        auto rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 2u;
        if (exact(rk))
            return rk;
    }
    // A double whose low 34 bits are zero keeps its high 30 bits and two clear flag bits; for
    // example, 0.5 has the bits 0x3FE0000000000000 and gives 0x3FE00000.
    if ((bits & 0x3FFFFFFFFull) == 0) {
        auto rk = static_cast<std::uint32_t>(bits >> 32);
        if (exact(rk))
            return rk;
    }
    // For values with two decimals: 12.34 * 100 rounds to 1234, giving (1234 << 2) | 3 = 4939,
    // which is kept only because 1234 / 100 gives back the same bits.
    const double hundred = v * 100;
    // A product that overflows to infinity skips both hundredfold forms.
    if (std::isfinite(hundred)) {
        if (hundred == std::trunc(hundred) && hundred >= -kLimit && hundred < kLimit) {
            auto rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(hundred)) << 2) | 3u;
            if (exact(rk))
                return rk;
        }
        std::uint64_t hb;
        std::memcpy(&hb, &hundred, 8);
        if ((hb & 0x3FFFFFFFFull) == 0) {
            // The high bits of the hundredfold value, with bit 0 set.
            auto rk = static_cast<std::uint32_t>(hb >> 32) | 1u;
            if (exact(rk))
                return rk;
        }
    }
    // Such numbers are written as a full 8-byte double instead.
    return std::nullopt;
}

// The largest number of bytes writeCells may take for a cell of the kind.
constexpr size_t kMaxCellBytes = 18;

void writeCells(Out& o, int row, const std::vector<Cell>& cells)
{
    const int n = static_cast<int>(cells.size());
    // The RK forms of the row's numbers, found once.
    std::array<std::uint32_t, kMaxCols> rks;
    std::array<bool, kMaxCols> isRk;
    for (int c = 0; c < n; ++c) {
        isRk[c] = false;
        if (cells[c].kind == CellKind::Number)
            if (auto rk = rkOf(cells[c].number)) {
                rks[c] = *rk;
                isRk[c] = true;
            }
    }
    // Written through a raw pointer: no cell takes more than kMaxCellBytes.
    std::uint8_t* p = o.claim(static_cast<size_t>(n) * kMaxCellBytes);
    auto w16 = [&p](std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p += 2;
    };
    auto w32 = [&p](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
        p += 4;
    };
    // Empty cells write nothing, while consecutive RK numbers and consecutive blanks are each
    // gathered into one record.
    for (int c = 0; c < n;) {
        const Cell& cell = cells[c];
        const std::uint16_t xf = static_cast<std::uint16_t>(kFirstCellXf + cell.style);
        switch (cell.kind) {
        case CellKind::Empty:
            ++c;
            break;
        case CellKind::Text:
            w16(0x00FD);
            // 10 data bytes: row, column, XF and the 32-bit cell.text.
            w16(10);
            w16(row);
            w16(c);
            w16(xf);
            w32(cell.text);
            ++c;
            break;
        case CellKind::Number:
            // A number with no exact RK form takes the 18-byte record holding the full double.
            if (!isRk[c]) {
                w16(0x0203);
                w16(14);
                w16(row);
                w16(c);
                w16(xf);
                std::uint64_t bits;
                std::memcpy(&bits, &cell.number, 8);
                w32(static_cast<std::uint32_t>(bits));
                w32(static_cast<std::uint32_t>(bits >> 32));
                ++c;
            } else {
                // end stops at the first cell that is not an RK number, so a run never crosses
                // text, a blank or any other number.
                int end = c + 1;
                while (end < n && isRk[end])
                    ++end;
                if (end - c == 1) {
                    w16(0x027E);
                    w16(10);
                    w16(row);
                    w16(c);
                    w16(xf);
                    w32(rks[c]);
                } else {
                    w16(0x00BD);
                    // Row and first column take 4 bytes, each cell 6 and the last column 2; a run
                    // of 3 gives 6 + 18 = 24.
                    w16(6 + 6 * (end - c));
                    w16(row);
                    w16(c);
                    for (int k = c; k < end; ++k) {
                        w16(kFirstCellXf + cells[k].style);
                        w32(rks[k]);
                    }
                    w16(end - 1);
                }
                c = end;
            }
            break;
        case CellKind::Blank: {
            int end = c + 1;
            while (end < n && cells[end].kind == CellKind::Blank)
                ++end;
            if (end - c == 1) {
                w16(0x0201);
                w16(6);
                w16(row);
                w16(c);
                w16(xf);
            } else {
                w16(0x00BE);
                // Each blank takes only its 2-byte XF; a run of 4 gives 6 + 8 = 14.
                w16(6 + 2 * (end - c));
                w16(row);
                w16(c);
                for (int k = c; k < end; ++k)
                    w16(kFirstCellXf + cells[k].style);
                w16(end - 1);
            }
            c = end;
            break;
        }
        }
    }
    // Commits only what was written; the unused end of the claim lies beyond n_ and is overwritten
    // next.
    o.advance(p);
}

}  // namespace

namespace {

Bytes biff(const Workbook& workbook, size_t headroom)
{
    const Sheet& sheet = workbook.sheet;
    // textCells is the total that the SST records, and cellCount counts every cell that is not
    // Empty, used for the size bound.
    std::uint32_t textCells = 0;
    size_t cellCount = 0;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (const Cell& c : sheet.rowCells(r)) {
            textCells += c.kind == CellKind::Text;
            cellCount += c.kind != CellKind::Empty;
        }
    size_t stringBytes = 0;
    for (const auto& s : sheet.strings())
        stringBytes += s.size() * 2 + 3;
    // An upper bound: CONTINUE headers and EXTSST entries included.
    stringBytes += stringBytes / 1024 + sheet.strings().size() + 64;
    for (const auto& [id, code] : sheet.formats())
        stringBytes += code.size() * 2 + 16;
    // 8192 covers the fixed global records. A row record takes 20 bytes, a merge 8, an XF 24 and a
    // column record 16.
    const size_t bound = headroom + 8192 + cellCount * kMaxCellBytes + stringBytes +
                         static_cast<size_t>(sheet.rowCount()) * 20 + sheet.merges().size() * 8 +
                         sheet.styles().size() * 24 + static_cast<size_t>(sheet.columnInfoCount()) * 16;
    Out o(bound + bound / 64);  // and room for the compound file's sector tables after it

    // With headroom, the records start after that many zero bytes, and every stream offset written
    // below subtracts it.
    o.zeros(headroom);
    // Workbook globals.
    writeBof(o, 0x0005);
    simple(o, 0x00E1, {0x04B0});  // INTERFACEHDR
    simple(o, 0x00E2, {});        // INTERFACEEND
    simple(o, 0x0042, {1200});    // CODEPAGE: UTF-16
    simple(o, 0x0040, {0});       // BACKUP
    simple(o, 0x008D, {0});       // HIDEOBJ
    simple(o, 0x003D, {0x0000, 0x0000, 0x3FCF, 0x2A4E, 0x0038, 0x0000, 0x0000, 0x0001, 0x0258});  // WINDOW1
    simple(o, 0x0022, {0});       // DATEMODE: 1900
    simple(o, 0x000E, {1});       // PRECISION
    simple(o, 0x00DA, {0});       // BOOKBOOL
    for (int i = 0; i < 4; ++i)
        writeFont(o, false);
    writeFont(o, true);  // font index 5 (index 4 does not exist)
    for (const auto& [id, code] : sheet.formats()) {
        size_t at = o.begin(0x041E);
        o.u16(id);
        putString(o, code, false);
        o.end(at);
    }
    // The 15 style XFs and the one default cell XF come before the sheet's styles, which is why
    // kFirstCellXf is 16.
    for (int i = 0; i < 15; ++i)
        writeXf(o, 0, 0, true, false, 0);
    writeXf(o, 0, 0, false, false, 0);  // the default cell format
    Palette palette;
    // XFs follow the order of sheet.styles(), so a cell's style number plus 16 is its XF index.
    for (const Style& st : sheet.styles()) {
        // kNoFill maps to fill index 0, which writeXf writes with no pattern.
        std::uint16_t fill = st.fill == kNoFill ? 0 : palette.index(st.fill);
        writeXf(o, st.bold ? 5 : 0, st.formatId, false, st.borders, fill);
    }
    simple(o, 0x0293, {0x8000, 0xFF00});  // STYLE: built-in Normal
    {
        size_t at = o.begin(0x0092);  // PALETTE
        o.u16(56);
        for (std::uint32_t rgb : palette.colours()) {
            o.u8(rgb >> 16);
            o.u8(rgb >> 8);
            o.u8(rgb);
            o.u8(0);
        }
        o.end(at);
    }
    size_t sheetOffsetAt;
    {
        size_t at = o.begin(0x0085);
        sheetOffsetAt = o.pos();
        // The offset is unknown at this point; the zero is overwritten by patch32 once the
        // worksheet begins.
        o.u32(0);
        o.u8(0);  // visible
        o.u8(0);  // worksheet
        putString(o, workbook.sheetName, true);
        o.end(at);
    }
    simple(o, 0x008C, {7, 7});  // COUNTRY
    writeSst(o, sheet, textCells, headroom);
    simple(o, 0x000A, {});

    // The worksheet.
    o.patch32(sheetOffsetAt, static_cast<std::uint32_t>(o.pos() - headroom));
    writeBof(o, 0x0010);
    simple(o, 0x000D, {1});       // CALCMODE
    simple(o, 0x000C, {100});     // CALCCOUNT
    simple(o, 0x000F, {1});       // REFMODE
    simple(o, 0x0011, {0});       // ITERATION
    simple(o, 0x0225, {0, 255});  // DEFAULTROWHEIGHT
    simple(o, 0x0055, {8});       // DEFCOLWIDTH
    for (int c = 0; c < sheet.columnInfoCount(); ++c) {
        ColumnInfo ci = sheet.column(c);
        // A column with no width that is not hidden gets no record, and a hidden column with width
        // 0 gets 8 * 256 = 2048.
        if (ci.width == 0 && !ci.hidden)
            continue;
        simple(o, 0x007D,
               {static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c),
                static_cast<std::uint16_t>(ci.width ? ci.width : 8 * 256), 15,
                static_cast<std::uint16_t>(ci.hidden ? 1 : 0), 0});
    }
    {
        size_t at = o.begin(0x0200);  // DIMENSIONS
        o.u32(0);
        // The row and column counts here are one past the last index.
        o.u32(static_cast<std::uint32_t>(sheet.rowCount()));
        o.u16(0);
        o.u16(static_cast<std::uint32_t>(sheet.colCount()));
        o.u16(0);
        o.end(at);
    }
    // Rows go in blocks of 32: first the row records of a block, then all the cells of those rows.
    for (int block = 0; block < sheet.rowCount(); block += 32) {
        const int end = std::min(block + 32, sheet.rowCount());
        for (int r = block; r < end; ++r)
            if (!sheet.rowCells(r).empty() || sheet.rowHeight(r) > 0)
                writeRow(o, r, sheet.rowCells(r), sheet.rowHeight(r));
        for (int r = block; r < end; ++r)
            writeCells(o, r, sheet.rowCells(r));
    }
    simple(o, 0x023E, {0x06B6, 0, 0, 64, 0, 0, 0, 0, 0});  // WINDOW2
    const auto& merges = sheet.merges();
    // Merges are split into records of at most kMergesPerRecord; for example, 2500 merges give
    // records of 1026, 1026 and 448.
    for (size_t first = 0; first < merges.size(); first += kMergesPerRecord) {
        const size_t n = std::min<size_t>(kMergesPerRecord, merges.size() - first);
        size_t at = o.begin(0x00E5);
        o.u16(static_cast<std::uint32_t>(n));
        for (size_t i = first; i < first + n; ++i) {
            o.u16(merges[i].firstRow);
            o.u16(merges[i].lastRow);
            o.u16(merges[i].firstCol);
            o.u16(merges[i].lastCol);
        }
        o.end(at);
    }
    simple(o, 0x000A, {});
    // The data after the headroom is zero-padded to at least 4096 bytes.
    if (o.pos() < headroom + 4096)
        o.zeros(headroom + 4096 - o.pos());
    return o.take();
}

}  // namespace

Bytes writeBiff(const Workbook& workbook)
{
    // No headroom, so every offset in the records is an offset into the returned bytes.
    return biff(workbook, 0);
}

Bytes writeWorkbook(const Workbook& workbook)
{
    // biff leaves 512 zero bytes before the records, and its stream offsets count from after them.
    return writeCompoundFileAround("Workbook", biff(workbook, 512));
}

}  // namespace kovanor::xls
