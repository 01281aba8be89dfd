/*
 * Writes a one-sheet BIFF8 workbook stream from cells given row by row, and can wrap that stream
 * in a compound file. BiffSheetWriter keeps the current row in cells_. When the row changes,
 * endRow encodes it into blockCells_ and keeps its ROW data; whenever the 32-row block changes,
 * flushBlock appends the block's ROW records, then its cell records, to body_. finish builds head
 * (workbook globals with fonts, formats, XFs, palette, BOUNDSHEET and SST, then the worksheet's
 * start) and tail (window, merged ranges, EOF, padding), and returns head, body and tail as three
 * parts. Rows must arrive in ascending order, and after finish no further cell can be set.
 * copySheet replays a stored Sheet into any SheetBuilder in that order.
 */
#include "xls/BiffWriter.h"

#include "xls/LittleEndian.h"
#include "xls/Records.h"
#include "xls/Utf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace kovanor::xls {

namespace {

// The most data bytes one record carries; writeSst opens a CONTINUE before a piece would pass it.
constexpr size_t kMaxRecordData = 8224;
// writeStyles writes 15 style XFs and the default cell XF (0..15), so style k of styles_ becomes
// XF 16 + k.
constexpr std::uint16_t kFirstCellXf = 16;
// 2 bytes of count plus 1026 ranges of 8 bytes make 8,210 bytes, within kMaxRecordData.
constexpr int kMergesPerRecord = 1026;

// Entry i of a palette is colour index 8 + i; Palette starts from this table and may overwrite
// entries.
constexpr std::array<std::uint32_t, 56> kDefaultPalette = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
    0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF,
    0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF,
    0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF,
    0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333 };

// A Unicode string: UTF-16 or, when every unit fits, Latin-1 ("compressed").
struct Units {
    std::u16string u;
    bool wide = false;
};

// Into `s`, reusing its room (the shared strings go through one).
void setUnits(std::string_view utf8, Units& s)
{
    // Clearing keeps the buffer's capacity, so writeSst's single Units is not reallocated for each
    // string.
    s.u.clear();
    s.wide = false;
    appendUtf16(utf8, s.u);
    // Any unit above 0xFF forces UTF-16; surrogates are above it, so a string with a character
    // outside the BMP is always wide.
    for (char16_t c : s.u)
        if (c > 0xFF) {
            s.wide = true;
            break;
        }
}

Units units(std::string_view utf8)
{
    Units s;
    setUnits(utf8, s);
    return s;
}

// Claims all bytes at once and writes through the pointer, low byte first; the compressed form
// keeps only low bytes, which loses nothing because setUnits cleared wide only when every unit
// fits in a byte.
void putChars(ByteOut& o, const std::u16string& u, size_t from, size_t count, bool wide)
{
    std::uint8_t* p = o.claim(count * (wide ? 2 : 1));
    if (wide) {
        for (size_t i = from; i < from + count; ++i) {
            *p++ = static_cast<std::uint8_t>(u[i]);
            *p++ = static_cast<std::uint8_t>(u[i] >> 8);
        }
    } else {
        for (size_t i = from; i < from + count; ++i)
            *p++ = static_cast<std::uint8_t>(u[i]);
    }
    o.advance(p);
}

// An XLUnicodeString (16-bit length) or ShortXLUnicodeString (8-bit length).
void putString(ByteOut& o, std::string_view utf8, bool shortLength)
{
    // The short form cuts both the count and the characters at 255 units, so the two always agree.
    Units s = units(utf8);
    if (shortLength)
        o.u8(static_cast<std::uint32_t>(std::min<size_t>(s.u.size(), 255)));
    else
        o.u16(static_cast<std::uint32_t>(s.u.size()));
    o.u8(s.wide ? 1 : 0);
    putChars(o, s.u, 0, shortLength ? std::min<size_t>(s.u.size(), 255) : s.u.size(), s.wide);
}

// A record made of 16-bit words only, written between begin and end; end takes the position begin
// returned.
void simple(ByteOut& o, std::uint16_t id, std::initializer_list<std::uint16_t> words)
{
    size_t at = o.begin(id);
    for (auto w : words)
        o.u16(w);
    o.end(at);
}

// Starts with the 56 default colours. A colour already present is reused; a new one replaces the
// highest unused entry, so the first new colour lands in entry 55 (index 63), the next in 54, and
// so on.
class Palette {
public:
    Palette()
        : colours_(kDefaultPalette.begin(), kDefaultPalette.end())
    {
    }

    // The palette index (8..63) of a colour, taking a slot from the end of
    // the palette for a colour it does not hold.
    std::uint16_t index(std::uint32_t rgb)
    {
        for (size_t i = 0; i < colours_.size(); ++i)
            if (colours_[i] == rgb) {
                used_[i] = true;
                return static_cast<std::uint16_t>(8 + i);
            }
        // Walks down from the last entry to entry 2; entries 0 and 1 are never candidates.
        for (size_t i = colours_.size(); i-- > 2;)
            if (!used_[i]) {
                colours_[i] = rgb;
                used_[i] = true;
                return static_cast<std::uint16_t>(8 + i);
            }
        // Reached only when all 54 replaceable entries are already in use.
        throw LimitError("too many different cell colours for one workbook");
    }
    const std::vector<std::uint32_t>& colours() const { return colours_; }

private:
    std::vector<std::uint32_t> colours_;
    // Entries 2..55 start unused and can be replaced; only matched or assigned entries become
    // used.
    std::array<bool, 56> used_ { true, true }; // keep black and white
};

void writeFont(ByteOut& o, bool bold)
{
    size_t at = o.begin(record::kFont);
    // The height is in twentieths of a point.
    o.u16(200); // 10 pt
    o.u16(0); // attributes
    o.u16(0x7FFF); // automatic colour
    o.u16(bold ? 700 : 400);
    o.u16(0); // super/subscript
    o.u8(0); // underline
    o.u8(0); // family
    o.u8(0); // character set
    o.u8(0);
    putString(o, "Arial", true);
    o.end(at);
}

// A cell XF for the given font, number format and fill. A fillIndex of 0 means no fill; Palette
// never returns 0, since its indices start at 8.
void writeXf(ByteOut& o, std::uint16_t font, std::uint16_t format, bool styleXf, bool borders, std::uint16_t fillIndex)
{
    size_t at = o.begin(record::kXf);
    o.u16(font);
    o.u16(format);
    o.u16(styleXf ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
    o.u8(0x10); // centred vertically (elements span rows)
    o.u8(0);
    o.u8(0);
    o.u8(styleXf ? 0x00 : 0xFC); // which attributes this XF sets
    const std::uint32_t thin = borders ? 1 : 0;
    const std::uint32_t black = borders ? 8 : 0;
    // Four thin (1) border styles in nibbles, and colour index 8 in the two 7-bit colour fields at
    // bits 16 and 23; with borders this gives 0x04081111.
    o.u32(thin | thin << 4 | thin << 8 | thin << 12 | black << 16 | black << 23);
    const std::uint32_t pattern = fillIndex ? 1 : 0;
    o.u32(black | black << 7 | pattern << 26);
    o.u16(fillIndex ? (fillIndex | 0x41 << 7) : (0x40 | 0x41 << 7));
    o.end(at);
}

// The shared string table with CONTINUE records at 8,224 bytes; the
// EXTSST that follows it indexes every eighth string. `base` is the
// stream offset of the buffer's first byte.
void writeSst(ByteOut& o, const SharedStrings& strings, std::uint32_t total, size_t base)
{
    // At least eight strings per EXTSST bucket, more for big tables so the buckets stay about 128:
    // 2,000 strings give 2000/128 + 1 = 16 per bucket, that is 125 buckets.
    const std::uint32_t perBucket = std::max<std::uint32_t>(8, static_cast<std::uint32_t>(strings.size() / 128 + 1));
    std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;

    size_t recordStart = o.pos();
    size_t at = o.begin(record::kSst);
    o.u32(total);
    o.u32(static_cast<std::uint32_t>(strings.size()));
    // The room left in the open record; recordStart marks its 4-byte header.
    auto space = [&] { return kMaxRecordData - (o.pos() - recordStart - 4); };
    // Closes the open record and opens a CONTINUE; resetting recordStart makes space() count from
    // the new header.
    auto continueRecord = [&] {
        o.end(at);
        recordStart = o.pos();
        at = o.begin(record::kContinue);
    };
    Units s;
    for (size_t i = 0; i < strings.size(); ++i) {
        setUnits(strings[i], s);
        if (s.u.size() > static_cast<size_t>(kMaxTextUnits))
            throw LimitError("a text of " + std::to_string(s.u.size()) + " characters is longer than a cell holds ("
                + std::to_string(kMaxTextUnits) + ")");
        const size_t charSize = s.wide ? 2 : 1;
        // The 3-byte string header and at least one character must share a record, so a string
        // that would start too near the end moves whole into a CONTINUE.
        if (space() < 3 + charSize)
            continueRecord();
        // Bucket entries hold the string's absolute stream offset (base + pos) and its offset
        // inside the current record, header included.
        if (i % perBucket == 0)
            buckets.emplace_back(
                static_cast<std::uint32_t>(base + o.pos()), static_cast<std::uint16_t>(o.pos() - recordStart));
        o.u16(static_cast<std::uint32_t>(s.u.size()));
        o.u8(s.wide ? 1 : 0);
        size_t done = 0;
        while (done < s.u.size()) {
            // As many characters as fit; when a wide string meets an odd amount of room, the last
            // byte stays unused.
            size_t n = std::min(s.u.size() - done, space() / charSize);
            // A surrogate pair stays whole in one record: a reader that
            // decodes record by record would see two broken halves.
            if (n > 0 && done + n < s.u.size() && s.u[done + n - 1] >= 0xD800 && s.u[done + n - 1] <= 0xDBFF)
                --n;
            // Reached when the record is full or the only unit that fits is a high surrogate; the
            // rest of the string goes on in a new CONTINUE.
            if (n == 0) {
                continueRecord();
                o.u8(s.wide ? 1 : 0); // the flag repeats after the break
                continue;
            }
            putChars(o, s.u, done, n, s.wide);
            done += n;
        }
    }
    o.end(at);

    // One 8-byte entry per bucket: the stream offset, the offset within its record and a zero
    // word.
    at = o.begin(record::kExtSst);
    o.u16(perBucket);
    for (auto [offset, inRecord] : buckets) {
        o.u32(offset);
        o.u16(inRecord);
        o.u16(0);
    }
    o.end(at);
}

void writeBof(ByteOut& o, std::uint16_t type)
{
    simple(o, record::kBof8, { record::kVersionBiff8, type, 0x0DBB, 0x07CC, 0x0000, 0x0000, 0x0006, 0x0000 });
}

// A row's ROW record: the used columns [first, last) and the height in
// twips (0: the default).
void writeRow(ByteOut& o, int row, int first, int last, int height)
{
    // Heights above 0 are written as given (setRowHeight clamps them); 0 writes 255 with the
    // default-height flag.
    size_t at = o.begin(record::kRow);
    o.u16(row);
    o.u16(first);
    o.u16(last);
    o.u16(height > 0 ? height : (255 | record::kRowDefaultHeight));
    o.u16(0);
    o.u16(0);
    // The 0x40 bit marks a custom height, and 15 in the high word is the default cell XF written
    // by writeStyles.
    o.u32(0x0100 | (height > 0 ? 0x40 : 0) | (15u << 16));
    o.end(at);
}

// The RK form of a number (a 30-bit integer or the high 30 bits of a
// double, either of them optionally divided by 100), when it gives back
// exactly the same double; RK cells take 10 bytes instead of 18.
std::optional<std::uint32_t> rkOf(double v)
{
    // Tries four encodings in turn (integer, truncated double, integer/100, truncated double/100)
    // and accepts one only if decoding it gives back the same bits. For example, 7 becomes 7 << 2
    // | 2 = 30; 1.5 has its low 34 bits zero and becomes 0x3FF80000; -0.0 fails the integer test,
    // since 0 decodes to +0.0, but passes as a truncated double.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    auto exact = [&](std::uint32_t rk) {
        double back;
        if (rk & 2) {
            // A sign-extending shift, so negative integers decode correctly.
            back = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
        } else {
            std::uint64_t b = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
            std::memcpy(&back, &b, 8);
        }
        if (rk & 1)
            back /= 100;
        std::uint64_t backBits;
        std::memcpy(&backBits, &back, 8);
        return backBits == bits;
    };
    constexpr double kLimit = 536870912.0; // 2^29
    // The integer form holds a 30-bit signed value, the range [-2^29, 2^29).
    if (v == std::trunc(v) && v >= -kLimit && v < kLimit) {
        auto rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 2u;
        if (exact(rk))
            return rk;
    }
    // The 32 low bits plus the two flag bits of the high word must be zero, or the truncated
    // double would lose them.
    if ((bits & 0x3FFFFFFFFull) == 0) {
        auto rk = static_cast<std::uint32_t>(bits >> 32);
        if (exact(rk))
            return rk;
    }
    // Multiplying by 100 can overflow to infinity for large values; the hundredths forms are then
    // skipped.
    const double hundred = v * 100;
    if (std::isfinite(hundred)) {
        if (hundred == std::trunc(hundred) && hundred >= -kLimit && hundred < kLimit) {
            auto rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(hundred)) << 2) | 3u;
            if (exact(rk))
                return rk;
        }
        std::uint64_t hb;
        std::memcpy(&hb, &hundred, 8);
        if ((hb & 0x3FFFFFFFFull) == 0) {
            // Bit 0 marks the division by 100; bit 1 clear marks the double form.
            auto rk = static_cast<std::uint32_t>(hb >> 32) | 1u;
            if (exact(rk))
                return rk;
        }
    }
    return std::nullopt;
}

// The largest number of bytes writeCells may take for a cell of the kind.
constexpr size_t kMaxCellBytes = 18;

// Cell records written through a raw pointer into room claimed beforehand:
// no cell takes more than kMaxCellBytes.
struct CellRecords {
    // The next byte to write; writeCells passes its final value to advance.
    std::uint8_t* p;

    void u16(std::uint32_t v)
    {
        put16(p, v);
        p += 2;
    }
    void u32(std::uint32_t v)
    {
        put32(p, v);
        p += 4;
    }
    // A record's id and length, then the cell's row and (first) column.
    void start(std::uint16_t id, std::uint32_t length, int row, int col)
    {
        u16(id);
        u16(length);
        u16(static_cast<std::uint32_t>(row));
        u16(static_cast<std::uint32_t>(col));
    }
};

std::uint16_t xfOf(const Cell& cell)
{
    // Style 0, the default the constructor adds, maps to XF 16.
    return static_cast<std::uint16_t>(kFirstCellXf + cell.style);
}

// The RK forms of a row's numbers, found once.
struct RowRks {
    std::array<std::uint32_t, kMaxCols> rk;
    std::array<bool, kMaxCols> is;

    RowRks(const Cell* cells, int n)
    {
        for (int c = 0; c < n; ++c) {
            is[c] = false;
            if (cells[c].kind == CellKind::Number)
                if (auto r = rkOf(cells[c].number)) {
                    rk[c] = *r;
                    is[c] = true;
                }
        }
    }
};

void writeNumber(CellRecords& o, int row, int col, const Cell& cell)
{
    // The 14 bytes are row, column and XF (6) followed by the double, low word first.
    o.start(record::kNumber, 14, row, col);
    o.u16(xfOf(cell));
    std::uint64_t bits;
    std::memcpy(&bits, &cell.number, 8);
    o.u32(static_cast<std::uint32_t>(bits));
    o.u32(static_cast<std::uint32_t>(bits >> 32));
}

// The numbers in RK form from column c on: one RK, or a MULRK for a run of
// them. Returns the column after the run.
int writeRkRun(CellRecords& o, int row, int c, const Cell* cells, int n, const RowRks& rks)
{
    // The run continues while the next cell has an RK form; is[] is false for non-number cells, so
    // the run stops there. Example: columns 2..4 give a MULRK of length 6 + 18 = 24, ending with
    // last column 4.
    int end = c + 1;
    while (end < n && rks.is[end])
        ++end;
    if (end - c == 1) {
        o.start(record::kRk, 10, row, c);
        o.u16(xfOf(cells[c]));
        o.u32(rks.rk[c]);
        return end;
    }
    o.start(record::kMulRk, 6 + 6 * (end - c), row, c);
    for (int k = c; k < end; ++k) {
        o.u16(xfOf(cells[k]));
        o.u32(rks.rk[k]);
    }
    o.u16(static_cast<std::uint32_t>(end - 1));
    return end;
}

// The blank cells from column c on: one BLANK, or a MULBLANK for a run of
// them. Returns the column after the run.
int writeBlankRun(CellRecords& o, int row, int c, const Cell* cells, int n)
{
    // Example: five blanks in a row give one MULBLANK of length 6 + 10 = 16 instead of five BLANK
    // records.
    int end = c + 1;
    while (end < n && cells[end].kind == CellKind::Blank)
        ++end;
    if (end - c == 1) {
        o.start(record::kBlank, 6, row, c);
        o.u16(xfOf(cells[c]));
        return end;
    }
    o.start(record::kMulBlank, 6 + 2 * (end - c), row, c);
    for (int k = c; k < end; ++k)
        o.u16(xfOf(cells[k]));
    o.u16(static_cast<std::uint32_t>(end - 1));
    return end;
}

// The cell records of one row, columns [0, n).
void writeCells(ByteOut& out, int row, const Cell* cells, int n)
{
    const RowRks rks(cells, n);
    // Room is claimed for the worst case, and CellRecords writes into it unchecked; advance then
    // keeps only the bytes used. Empty cells write nothing.
    CellRecords o { out.claim(static_cast<size_t>(n) * kMaxCellBytes) };
    for (int c = 0; c < n;) {
        const Cell& cell = cells[c];
        switch (cell.kind) {
        case CellKind::Empty:
            ++c;
            break;
        case CellKind::Text:
            o.start(record::kLabelSst, 10, row, c);
            o.u16(xfOf(cell));
            o.u32(cell.text);
            ++c;
            break;
        case CellKind::Number:
            if (rks.is[c]) {
                c = writeRkRun(o, row, c, cells, n, rks);
            } else {
                writeNumber(o, row, c, cell);
                ++c;
            }
            break;
        case CellKind::Blank:
            c = writeBlankRun(o, row, c, cells, n);
            break;
        }
    }
    out.advance(o.p);
}

} // namespace

// cells_ holds one row of kMaxCols cells; style 0 exists from the start, so cells written before
// any addStyle are valid.
BiffSheetWriter::BiffSheetWriter(std::string sheetName)
    : sheetName_(std::move(sheetName))
    , cells_(kMaxCols)
    , blockCells_(1 << 14)
{
    styles_.push_back(Style {});
}

void BiffSheetWriter::reserveRows(int rows)
{
    // A row of a bill of materials takes about 250 bytes of records.
    body_.b.reserve(static_cast<size_t>(std::max(rows, 0)) * 288);
    strings_.reserveForRows(rows);
}

std::uint16_t BiffSheetWriter::addStyle(const Style& style)
{
    // The returned index is what Cell.style holds, and xfOf turns it into XF 16 + index.
    return addSharedStyle(styles_, style);
}

void BiffSheetWriter::startRow(int row)
{
    // Rows only go forward; once finish sets row_ to kMaxRows, every later row fails here.
    if (row < row_)
        throw std::logic_error("the rows of a sheet must be written in order");
    if (row_ >= 0)
        endRow();
    // A block is 32 rows; moving from row 31 to 32, or from 5 to 40, writes out the finished
    // block. The first call flushes an empty block, which writes nothing.
    if (row_ < 0 || row / 32 != row_ / 32)
        flushBlock();
    row_ = row;
    height_ = 0;
    cellEnd_ = 0;
}

Cell& BiffSheetWriter::put(int col, int row)
{
    // Returns the current row's cell; setting the same cell twice overwrites it. rowCount_ and
    // colCount_ feed DIMENSIONS.
    if (col < 0 || col >= kMaxCols || row < 0 || row >= kMaxRows)
        throw std::out_of_range("cell outside a worksheet");
    if (row != row_)
        startRow(row);
    rowCount_ = std::max(rowCount_, row + 1);
    colCount_ = std::max(colCount_, col + 1);
    cellEnd_ = std::max(cellEnd_, col + 1);
    return cells_[col];
}

void BiffSheetWriter::endRow()
{
    int first = 0, last = 0;
    // first and last span the non-Empty cells, blanks included: cells at columns 3 and 7 give [3,
    // 8).
    for (int c = 0; c < cellEnd_; ++c)
        if (cells_[c].kind != CellKind::Empty) {
            if (last == 0)
                first = c;
            last = c + 1;
        }
    // A row with no cells still needs a ROW record when it has its own height.
    if (last > 0 || height_ > 0)
        blockRows_.push_back({ row_, first, last, height_ });
    writeCells(blockCells_, row_, cells_.data(), cellEnd_);
    // Reset to Empty so the next row starts clean, without reallocating cells_.
    for (int c = 0; c < cellEnd_; ++c)
        cells_[c].kind = CellKind::Empty;
    cellEnd_ = 0;
}

void BiffSheetWriter::flushBlock()
{
    // A block's ROW records go before its cell records.
    for (const RowInfo& r : blockRows_)
        writeRow(body_, r.row, r.first, r.last, r.height);
    body_.append(blockCells_.data(), blockCells_.pos());
    blockRows_.clear();
    blockCells_.reset();
}

void BiffSheetWriter::setText(int col, int row, std::string_view text, std::uint16_t style)
{
    // UTF-8 never has fewer bytes than UTF-16 units, so only texts with more bytes than the limit
    // need measuring.
    if (text.size() > static_cast<size_t>(kMaxTextUnits) && utf16Length(text) > kMaxTextUnits)
        throw LimitError("a text of " + std::to_string(utf16Length(text)) + " characters is longer than a cell holds ("
            + std::to_string(kMaxTextUnits) + ")");
    Cell& c = put(col, row);
    // textCells_ counts text cells for the SST total; replacing text with text keeps the count
    // unchanged.
    if (c.kind != CellKind::Text)
        ++textCells_;
    c.text = strings_.add(text, col);
    c.style = style;
    c.kind = CellKind::Text;
}

void BiffSheetWriter::setNumber(int col, int row, double value, std::uint16_t style)
{
    Cell& c = put(col, row);
    // Replacing a text cell lowers the count so the SST total stays right.
    if (c.kind == CellKind::Text)
        --textCells_;
    c.number = value;
    c.style = style;
    c.kind = CellKind::Number;
}

void BiffSheetWriter::setBlank(int col, int row, std::uint16_t style)
{
    Cell& c = put(col, row);
    if (c.kind == CellKind::Text)
        --textCells_;
    c.style = style;
    c.kind = CellKind::Blank;
}

void BiffSheetWriter::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= kMaxRows)
        throw std::out_of_range("row outside a worksheet");
    // Like put, this switches to the row, so a height for an earlier row throws.
    if (row != row_)
        startRow(row);
    // 0 leaves the default height.
    height_ = std::clamp<int>(twips, 0, record::kRowHeightTwips);
}

void BiffSheetWriter::setColumn(int col, ColumnInfo info)
{
    setColumnInfo(columns_, col, info);
}

void BiffSheetWriter::addMerge(const Range& r)
{
    if (r.firstRow < 0 || r.firstCol < 0 || r.lastRow < r.firstRow || r.lastCol < r.firstCol || r.lastRow >= kMaxRows
        || r.lastCol >= kMaxCols)
        throw std::out_of_range("bad merged range");
    // Merged ranges widen DIMENSIONS even where no cell was set.
    rowCount_ = std::max(rowCount_, r.lastRow + 1);
    colCount_ = std::max(colCount_, r.lastCol + 1);
    merges_.push_back(r);
}

std::vector<Bytes> BiffSheetWriter::finish()
{
    if (row_ >= 0)
        endRow();
    flushBlock();
    // Every valid row is below kMaxRows, so a later put or setRowHeight throws in startRow.
    row_ = kMaxRows; // nothing more may come

    // Two bytes per character, four per string header and some slack; the 1/1024 share covers the
    // headers and flag bytes of CONTINUE records.
    size_t stringBytes = strings_.texts().chars().size() * 2 + strings_.size() * 4 + 64;
    stringBytes += stringBytes / 1024;
    for (const auto& [id, code] : formats_)
        stringBytes += code.size() * 2 + 16;
    ByteOut head(8192 + stringBytes + styles_.size() * 24 + columns_.size() * 16);
    const size_t sheetOffsetAt = writeGlobals(head);
    // head starts at stream offset 0 and the worksheet BOF follows the globals' EOF, so head.pos()
    // here is the worksheet's offset.
    head.patch32(sheetOffsetAt, static_cast<std::uint32_t>(head.pos()));
    writeSheetStart(head);
    // The tail's padding depends on everything written before it.
    ByteOut tail = sheetEnd(head.pos() + body_.pos());

    // The parts stay separate, so workbookFileParts can add a frame without copying the body.
    std::vector<Bytes> parts;
    parts.push_back(head.take());
    parts.push_back(body_.take());
    parts.push_back(tail.take());
    return parts;
}

// The workbook globals, from their BOF to their EOF. Returns where the
// sheet's stream offset goes in its BOUNDSHEET.
size_t BiffSheetWriter::writeGlobals(ByteOut& o) const
{
    writeBof(o, record::kGlobalsSubstream);
    simple(o, record::kInterfaceHdr, { 0x04B0 });
    simple(o, record::kInterfaceEnd, {});
    simple(o, record::kCodePage, { 1200 }); // UTF-16
    simple(o, record::kBackup, { 0 });
    simple(o, record::kHideObj, { 0 });
    simple(o, record::kWindow1, { 0x0000, 0x0000, 0x3FCF, 0x2A4E, 0x0038, 0x0000, 0x0000, 0x0001, 0x0258 });
    simple(o, record::kDateMode, { 0 }); // 1900
    simple(o, record::kPrecision, { 1 });
    simple(o, record::kBookBool, { 0 });
    writeStyles(o);
    size_t sheetOffsetAt;
    {
        // Taken after begin, so it points at the 4-byte offset, which finish patches later.
        size_t at = o.begin(record::kBoundSheet);
        sheetOffsetAt = o.pos();
        o.u32(0);
        o.u8(0); // visible
        o.u8(0); // worksheet
        putString(o, sheetName_, true);
        o.end(at);
    }
    simple(o, record::kCountry, { 7, 7 });
    // The base is 0 because head starts the stream, so EXTSST holds stream offsets.
    writeSst(o, strings_.texts(), textCells_, 0);
    simple(o, record::kEof, {});
    return sheetOffsetAt;
}

// Fonts, number formats, cell formats (the 16 built-in ones, then one for
// each style) and the palette their fills need.
void BiffSheetWriter::writeStyles(ByteOut& o) const
{
    for (int i = 0; i < 4; ++i)
        writeFont(o, false);
    writeFont(o, true); // font index 5 (index 4 does not exist)
    for (const auto& [id, code] : formats_) {
        size_t at = o.begin(record::kFormat);
        o.u16(id);
        putString(o, code, false);
        o.end(at);
    }
    // Style XFs 0..14, then the default cell XF 15 named by ROW and COLINFO; styles_ follow from
    // XF 16.
    for (int i = 0; i < 15; ++i)
        writeXf(o, 0, 0, true, false, 0);
    writeXf(o, 0, 0, false, false, 0); // the default cell format
    Palette palette;
    for (const Style& st : styles_) {
        // Palette entries are assigned while the XFs are written, so the PALETTE record below
        // lists the substituted colours.
        std::uint16_t fill = st.fill == kNoFill ? 0 : palette.index(st.fill);
        writeXf(o, st.bold ? 5 : 0, st.formatId, false, st.borders, fill);
    }
    simple(o, record::kStyle, { 0x8000, 0xFF00 }); // built-in Normal
    size_t at = o.begin(record::kPalette);
    // 56 entries, each red, green and blue followed by a zero byte.
    o.u16(56);
    for (std::uint32_t rgb : palette.colours()) {
        o.u8(rgb >> 16);
        o.u8(rgb >> 8);
        o.u8(rgb);
        o.u8(0);
    }
    o.end(at);
}

// The worksheet up to its cells: settings, column widths, dimensions.
void BiffSheetWriter::writeSheetStart(ByteOut& o) const
{
    writeBof(o, record::kWorksheetSubstream);
    simple(o, record::kCalcMode, { 1 });
    simple(o, record::kCalcCount, { 100 });
    simple(o, record::kRefMode, { 1 });
    simple(o, record::kIteration, { 0 });
    simple(o, record::kDefaultRowHeight, { 0, 255 });
    simple(o, record::kDefColWidth, { 8 });
    for (size_t c = 0; c < columns_.size(); ++c) {
        const ColumnInfo ci = columns_[c];
        // Only columns with a width or a hidden flag get a COLINFO; a hidden column without a
        // width gets 8 × 256, in units of 1/256 character, matching DefColWidth 8.
        if (ci.width == 0 && !ci.hidden)
            continue;
        simple(o, record::kColInfo,
            { static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c),
                static_cast<std::uint16_t>(ci.width ? ci.width : 8 * 256), 15,
                static_cast<std::uint16_t>(ci.hidden ? 1 : 0), 0 });
    }
    size_t at = o.begin(record::kDimensions);
    // Rows [0, rowCount_) and columns [0, colCount_), end-exclusive.
    o.u32(0);
    o.u32(static_cast<std::uint32_t>(rowCount_));
    o.u16(0);
    o.u16(static_cast<std::uint32_t>(colCount_));
    o.u16(0);
    o.end(at);
}

// The worksheet after its cells: window, merged ranges, EOF, and the
// padding that brings a small stream to 4,096 bytes (`before` bytes come
// before it).
ByteOut BiffSheetWriter::sheetEnd(size_t before) const
{
    ByteOut tail(64 + merges_.size() * 8 + merges_.size() / kMergesPerRecord * 6 + 4096);
    simple(tail, record::kWindow2, { 0x06B6, 0, 0, 64, 0, 0, 0, 0, 0 });
    // Up to 1026 ranges per record: 2,100 merges give records of 1026, 1026 and 48.
    for (size_t first = 0; first < merges_.size(); first += kMergesPerRecord) {
        const size_t n = std::min<size_t>(kMergesPerRecord, merges_.size() - first);
        size_t at = tail.begin(record::kMergedCells);
        tail.u16(static_cast<std::uint32_t>(n));
        for (size_t i = first; i < first + n; ++i) {
            tail.u16(merges_[i].firstRow);
            tail.u16(merges_[i].lastRow);
            tail.u16(merges_[i].firstCol);
            tail.u16(merges_[i].lastCol);
        }
        tail.end(at);
    }
    simple(tail, record::kEof, {});
    const size_t total = before + tail.pos();
    // Compound files keep streams under 4,096 bytes in their mini stream; the padding keeps this
    // stream out of that case.
    if (total < 4096)
        tail.zeros(4096 - total);
    return tail;
}

void copySheet(const Sheet& sheet, SheetBuilder& builder)
{
    // Rows are visited 0..kMaxRows-1 in order, which keeps the builder's rule that rows only go
    // forward.
    builder.reserveRows(sheet.rowCount());
    std::vector<std::uint16_t> style;
    for (const Style& st : sheet.styles())
        style.push_back(builder.addStyle(st));
    for (int c = 0; c < sheet.columnInfoCount(); ++c)
        builder.setColumn(c, sheet.column(c));
    for (int r = 0; r < kMaxRows; ++r) {
        const auto& cells = sheet.rowCells(r);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            const Cell& cell = cells[c];
            // Source style indices map to the builder's; an index out of range falls back to style
            // 0.
            const std::uint16_t s = cell.style < style.size() ? style[cell.style] : 0;
            switch (cell.kind) {
            case CellKind::Empty:
                break;
            case CellKind::Blank:
                builder.setBlank(c, r, s);
                break;
            case CellKind::Number:
                builder.setNumber(c, r, cell.number, s);
                break;
            case CellKind::Text:
                builder.setText(
                    c, r, cell.text < sheet.strings().size() ? sheet.strings()[cell.text] : std::string(), s);
                break;
            }
        }
        if (sheet.rowHeight(r) > 0)
            builder.setRowHeight(r, sheet.rowHeight(r));
    }
    for (const Range& m : sheet.merges())
        builder.addMerge(m);
}

Bytes joined(const std::vector<Bytes>& parts)
{
    // Sizes are summed first so the output is allocated once.
    size_t size = 0;
    for (const Bytes& p : parts)
        size += p.size();
    Bytes out;
    out.reserve(size);
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

namespace {

std::vector<Bytes> streamParts(const Workbook& workbook)
{
    BiffSheetWriter writer(workbook.sheetName);
    // Formats are passed before the cells, so writeStyles emits them with the globals.
    for (const auto& [id, code] : workbook.sheet.formats())
        writer.setFormat(id, code);
    copySheet(workbook.sheet, writer);
    return writer.finish();
}

} // namespace

std::vector<Bytes> workbookFileParts(std::vector<Bytes> streamParts)
{
    size_t size = 0;
    for (const Bytes& p : streamParts)
        size += p.size();
    // The frame is sized from the whole stream; its header goes before the parts and its trailer
    // after, leaving the stream bytes unchanged.
    CompoundFrame frame = compoundFrame("Workbook", size);
    streamParts.insert(streamParts.begin(), std::move(frame.header));
    streamParts.push_back(std::move(frame.trailer));
    return streamParts;
}

Bytes writeBiff(const Workbook& workbook)
{
    // The bare BIFF stream, with no compound file around it.
    return joined(streamParts(workbook));
}

Bytes writeWorkbook(const Workbook& workbook)
{
    // A complete .xls file: the compound file frame around the workbook stream.
    return joined(workbookFileParts(streamParts(workbook)));
}

} // namespace kovanor::xls
