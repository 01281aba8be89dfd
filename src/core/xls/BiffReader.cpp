#include "xls/BiffReader.h"

#include "xls/Records.h"
#include "xls/SheetSink.h"
#include "xls/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace kovanor::xls {

namespace {

using namespace record;

[[noreturn]] void malformed(const std::string& what)
{
    throw FormatError("malformed workbook: " + what);
}

std::uint16_t get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

double getDouble(const std::uint8_t* p)
{
    std::uint64_t bits = get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

struct Record {
    std::uint16_t id = 0;
    std::span<const std::uint8_t> data;
    size_t offset = 0;  // of the record header in the stream
};

// Walks the records of a stream; every length is checked against the end.
class Records {
public:
    explicit Records(std::span<const std::uint8_t> s, size_t pos = 0) : s_(s), pos_(pos) {}
    std::optional<Record> next()
    {
        if (pos_ >= s_.size())
            return std::nullopt;
        if (s_.size() - pos_ < 4)
            malformed("a record header is cut short (the file is truncated)");
        Record r;
        r.offset = pos_;
        r.id = get16(&s_[pos_]);
        std::uint16_t len = get16(&s_[pos_ + 2]);
        if (s_.size() - pos_ - 4 < len)
            malformed("a record runs past the end of the stream (the file is truncated)");
        r.data = s_.subspan(pos_ + 4, len);
        pos_ += 4 + static_cast<size_t>(len);
        return r;
    }
    std::optional<std::uint16_t> peekId() const
    {
        if (s_.size() - pos_ < 4 || pos_ >= s_.size())
            return std::nullopt;
        return get16(&s_[pos_]);
    }

private:
    std::span<const std::uint8_t> s_;
    size_t pos_;
};

bool isHighSurrogate(std::uint16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(std::uint16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Appends the characters as UTF-8, written in place: a UTF-16 unit takes at
// most 3 bytes (a surrogate pair 4 for its 2 units), a Latin-1 one 2.
void appendChars(std::string& out, const std::uint8_t* p, size_t count, bool wide)
{
    const size_t start = out.size();
    out.resize(start + count * (wide ? 3 : 2));
    char* const begin = out.data() + start;
    char* q = begin;
    if (!wide) {
        for (size_t i = 0; i < count; ++i)
            q = putUtf8(p[i], q);
    } else {
        for (size_t i = 0; i < count; ++i) {
            char32_t u = get16(p + 2 * i);
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
                char32_t lo = get16(p + 2 * (i + 1));
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    q = putUtf8(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00), q);
                    ++i;
                    continue;
                }
            }
            if (u >= 0xD800 && u <= 0xDFFF)
                u = 0xFFFD;
            q = putUtf8(u, q);
        }
    }
    out.resize(start + static_cast<size_t>(q - begin));
}

// A Unicode string inside one record, at data[pos]; lengthBytes is 1 or 2.
std::string readString(std::span<const std::uint8_t> data, size_t& pos, int lengthBytes)
{
    if (data.size() < pos + lengthBytes + 1)
        malformed("a text is cut short");
    size_t count = lengthBytes == 1 ? data[pos] : get16(&data[pos]);
    pos += lengthBytes;
    std::uint8_t flags = data[pos++];
    size_t skip = 0;
    if (flags & 0x08) {
        if (data.size() < pos + 2)
            malformed("a text is cut short");
        skip += 4 * static_cast<size_t>(get16(&data[pos]));
        pos += 2;
    }
    if (flags & 0x04) {
        if (data.size() < pos + 4)
            malformed("a text is cut short");
        skip += get32(&data[pos]);
        pos += 4;
    }
    const bool wide = flags & 0x01;
    size_t bytes = count * (wide ? 2 : 1);
    if (data.size() - pos < bytes)
        malformed("a text is cut short");
    std::string out;
    out.reserve(count);
    appendChars(out, &data[pos], count, wide);
    pos += bytes;
    pos += std::min(skip, data.size() - pos);
    return out;
}

// The shared string table: SST and its CONTINUE records as one buffer with
// the places where a CONTINUE began. A text's characters may break at such
// a place, and the next part starts with its own flag byte.
void readSst(const std::vector<std::uint8_t>& buf, const std::vector<size_t>& breaks, SharedStrings& strings)
{
    if (buf.size() < 8)
        malformed("the shared string table is cut short");
    const std::uint32_t unique = get32(&buf[4]);
    size_t pos = 8;
    size_t nextBreak = 0;
    // The first break at or after p.
    auto breakAfter = [&](size_t p) {
        while (nextBreak < breaks.size() && breaks[nextBreak] < p)
            ++nextBreak;
        return nextBreak < breaks.size() ? breaks[nextBreak] : buf.size();
    };
    // Room for the usual case up front: a UTF-8 text takes at most 1.5
    // times the bytes of its UTF-16 characters.
    strings.reserve(strings.size() + std::min<size_t>(unique, buf.size() / 3),
                    strings.chars().size() + buf.size() + buf.size() / 2);
    std::string& text = strings.chars();
    for (std::uint32_t i = 0; i < unique; ++i) {
        if (pos >= buf.size())
            break;  // fewer strings than announced: the cells that refer to them stay empty
        if (buf.size() - pos < 3)
            malformed("a shared text is cut short");
        size_t count = get16(&buf[pos]);
        std::uint8_t flags = buf[pos + 2];
        pos += 3;
        size_t runs = 0, ext = 0;
        if (flags & 0x08) {
            if (buf.size() - pos < 2)
                malformed("a shared text is cut short");
            runs = get16(&buf[pos]);
            pos += 2;
        }
        if (flags & 0x04) {
            if (buf.size() - pos < 4)
                malformed("a shared text is cut short");
            ext = get32(&buf[pos]);
            pos += 4;
        }
        bool wide = flags & 0x01;
        size_t left = count;
        // The first half of a surrogate pair that ended a part: other
        // writers split a pair at a CONTINUE, its second half comes next.
        std::uint16_t highHalf = 0;
        while (left > 0) {
            size_t end = breakAfter(pos);
            if (pos >= buf.size())
                malformed("a shared text is cut short");
            if (end == pos) {  // a CONTINUE starts here: a new flag byte
                wide = buf[pos++] & 0x01;
                continue;
            }
            size_t avail = (end - pos) / (wide ? 2 : 1);
            if (avail == 0)
                malformed("a shared text breaks inside a character");
            if (highHalf) {
                const std::uint8_t pair[4]
                    = { static_cast<std::uint8_t>(highHalf), static_cast<std::uint8_t>(highHalf >> 8),
                          wide ? buf[pos] : std::uint8_t(0), wide ? buf[pos + 1] : std::uint8_t(0) };
                const bool joined = wide && isLowSurrogate(get16(&buf[pos]));
                appendChars(text, pair, joined ? 2 : 1, true);
                highHalf = 0;
                if (joined) {
                    pos += 2;
                    --left;
                    continue;
                }
            }
            size_t n = std::min(left, avail);
            if (wide && n < left && isHighSurrogate(get16(&buf[pos + 2 * (n - 1)]))) {
                highHalf = get16(&buf[pos + 2 * (n - 1)]);
                appendChars(text, &buf[pos], n - 1, wide);
            } else {
                appendChars(text, &buf[pos], n, wide);
            }
            pos += n * (wide ? 2 : 1);
            left -= n;
        }
        size_t tail = 4 * runs + ext;
        if (buf.size() - pos < tail)
            malformed("a shared text's formatting is cut short");
        pos += tail;
        strings.endText();
    }
}

std::string errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#ERR!";
    }
}

double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

void checkBof(const Record& r)
{
    if (r.data.size() < 4)
        malformed("the BOF record is cut short");
    std::uint16_t version = get16(r.data.data());
    if (version == kVersionBiff5)
        throw FormatError(
            "an Excel 5.0/95 workbook (BIFF5), which is not supported: save it as an Excel 97-2003 workbook");
    if (version != kVersionBiff8)
        throw FormatError("an unknown workbook version (BIFF version 0x" + [&] {
            char b[8];
            std::snprintf(b, sizeof b, "%04X", version);
            return std::string(b);
        }() + ")");
}

class SheetReader {
public:
    SheetReader(SheetSink& sink, const Globals& globals) : sink_(sink), globals_(globals) {}

    void read(Records& records);

private:
    static bool cellOk(std::uint32_t col, std::uint32_t row) { return row < kMaxRows && col < kMaxCols; }
    void number(std::uint32_t col, std::uint32_t row, std::uint16_t xf, double v)
    {
        if (cellOk(col, row))
            sink_.number(static_cast<int>(col), static_cast<int>(row), v, xf);
    }
    void text(std::uint32_t col, std::uint32_t row, std::uint16_t xf, std::string t)
    {
        if (cellOk(col, row))
            sink_.text(static_cast<int>(col), static_cast<int>(row), std::move(t), xf);
    }
    void blank(std::uint32_t col, std::uint32_t row, std::uint16_t xf)
    {
        if (cellOk(col, row))
            sink_.blank(static_cast<int>(col), static_cast<int>(row), xf);
    }

    SheetSink& sink_;
    const Globals& globals_;
};

void SheetReader::read(Records& records)
{
    auto first = records.next();
    if (!first || first->id != kBof8)
        malformed("the worksheet does not begin with a BOF record");
    checkBof(*first);
    int depth = 0;  // embedded substreams (charts) are skipped
    std::optional<std::pair<std::uint32_t, std::uint32_t>> pendingString; // (col, row)
    std::uint16_t pendingXf = 0;
    while (auto rec = records.next()) {
        const auto& d = rec->data;
        const std::uint8_t* p = d.data();
        const size_t n = d.size();
        if (rec->id == kBof8 || rec->id == kBof4 || rec->id == kBof3 || rec->id == kBof2) {
            ++depth;
            continue;
        }
        if (rec->id == kEof) {
            if (depth == 0)
                return;
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        // A formula's text result comes in the STRING record after it; the
        // formula's shared, array or table record may stand in between.
        if (rec->id != kString && rec->id != kShrFmla && rec->id != kArray && rec->id != kTable && rec->id != kContinue)
            pendingString.reset();
        switch (rec->id) {
        case kLabelSst:
            if (n >= 10) {
                const std::uint32_t index = get32(p + 6);
                const int row = get16(p), col = get16(p + 2);
                if (cellOk(col, row)) {
                    if (index < globals_.strings.size())
                        sink_.sharedText(col, row, index, get16(p + 4));
                    else
                        sink_.blank(col, row, get16(p + 4));
                }
            }
            break;
        case kLabel:
        case kRString:
            if (n >= 8) {
                size_t pos = 6;
                text(get16(p + 2), get16(p), get16(p + 4), readString(d, pos, 2));
            }
            break;
        case kNumber:
            if (n >= 14)
                number(get16(p + 2), get16(p), get16(p + 4), getDouble(p + 6));
            break;
        case kRk:
            if (n >= 10)
                number(get16(p + 2), get16(p), get16(p + 4), rkValue(get32(p + 6)));
            break;
        case kMulRk:
            if (n >= 6) {
                std::uint16_t row = get16(p);
                std::uint16_t col = get16(p + 2);
                size_t count = (n - 6) / 6;
                for (size_t i = 0; i < count; ++i)
                    number(col + i, row, get16(p + 4 + 6 * i), rkValue(get32(p + 6 + 6 * i)));
            }
            break;
        case kBlank:
            if (n >= 6)
                blank(get16(p + 2), get16(p), get16(p + 4));
            break;
        case kMulBlank:
            if (n >= 6) {
                std::uint16_t row = get16(p);
                std::uint16_t col = get16(p + 2);
                size_t count = (n - 6) / 2;
                for (size_t i = 0; i < count; ++i)
                    blank(col + i, row, get16(p + 4 + 2 * i));
            }
            break;
        case kBoolErr:
            if (n >= 8) {
                std::string t = p[7] ? errorText(p[6]) : (p[6] ? "TRUE" : "FALSE");
                text(get16(p + 2), get16(p), get16(p + 4), std::move(t));
            }
            break;
        case kFormula:
            if (n >= 14) {
                std::uint16_t row = get16(p), col = get16(p + 2), xf = get16(p + 4);
                const std::uint8_t* res = p + 6;
                if (get16(res + 6) != 0xFFFF) {
                    number(col, row, xf, getDouble(res));
                } else if (res[0] == 0) {
                    pendingString = std::make_pair(col, row); // the text follows in a STRING record
                    pendingXf = xf;
                    blank(col, row, xf);
                } else if (res[0] == 1) {
                    text(col, row, xf, res[2] ? "TRUE" : "FALSE");
                } else if (res[0] == 2) {
                    text(col, row, xf, errorText(res[2]));
                } else {
                    blank(col, row, xf);
                }
            }
            break;
        case kString:
            if (pendingString) {
                size_t pos = 0;
                text(pendingString->first, pendingString->second, pendingXf, readString(d, pos, 2));
                pendingString.reset();
            }
            break;
        case kMergedCells:
            if (n >= 2) {
                size_t count = std::min<size_t>(get16(p), (n - 2) / 8);
                for (size_t i = 0; i < count; ++i) {
                    const std::uint8_t* m = p + 2 + 8 * i;
                    Range r{get16(m), get16(m + 2), get16(m + 4), get16(m + 6)};
                    if (r.firstRow <= r.lastRow && r.firstCol <= r.lastCol && r.lastCol < kMaxCols)
                        sink_.merge(r);
                }
            }
            break;
        case kColInfo:
            if (n >= 10) {
                int firstCol = get16(p), lastCol = std::min<int>(get16(p + 2), kMaxCols - 1);
                ColumnInfo ci{get16(p + 4), (get16(p + 8) & 1) != 0};
                for (int c = firstCol; c <= lastCol; ++c)
                    sink_.column(c, ci);
            }
            break;
        case kRow:
            if (n >= 8) {
                std::uint16_t height = get16(p + 6);
                if (!(height & 0x8000))
                    sink_.rowHeight(get16(p), height & 0x7FFF);
            }
            break;
        default:
            break;
        }
    }
    malformed("the worksheet has no EOF record (the file is truncated)");
}

}  // namespace

void readBiff(std::span<const std::uint8_t> stream, SheetSink& sink)
{
    Globals g;
    Records records(stream);
    auto bof = records.next();
    if (!bof)
        malformed("the workbook stream is empty");
    if (bof->id == kBof4 || bof->id == kBof3 || bof->id == kBof2)
        throw FormatError("an Excel 2.x-4.0 workbook (BIFF2-4), which is not supported: save it as an Excel 97-2003 "
                          "workbook");
    if (bof->id != kBof8)
        throw FormatError("not an Excel workbook (the workbook stream does not begin with a BOF record)");
    checkBof(*bof);

    std::optional<std::uint32_t> sheetOffset;
    bool ended = false;
    while (auto rec = records.next()) {
        const auto& d = rec->data;
        const std::uint8_t* p = d.data();
        switch (rec->id) {
        case kFilePass:
            throw FormatError("the workbook is encrypted (protected by a password)");
        case kDateMode:
            if (d.size() >= 2)
                g.dates1904 = get16(p) == 1;
            break;
        case kFormat:
            if (d.size() >= 5) {
                size_t pos = 2;
                g.formats[get16(p)] = readString(d, pos, 2);
            }
            break;
        case kXf:
            if (d.size() >= 4)
                g.xfFormats.push_back(get16(p + 2));
            break;
        case kBoundSheet:
            if (d.size() >= 8 && !sheetOffset && d[5] == 0) {
                sheetOffset = get32(p);
                size_t pos = 6;
                g.sheetName = readString(d, pos, 1);
            }
            break;
        case kSst: {
            std::vector<std::uint8_t> buf(d.begin(), d.end());
            std::vector<size_t> breaks;
            while (records.peekId() == kContinue) {
                auto c = records.next();
                breaks.push_back(buf.size());
                buf.insert(buf.end(), c->data.begin(), c->data.end());
            }
            readSst(buf, breaks, g.strings);
            break;
        }
        case kEof:
            ended = true;
            break;
        default:
            break;
        }
        if (ended)
            break;
    }
    if (!ended)
        malformed("the workbook globals have no EOF record (the file is truncated)");
    if (!sheetOffset)
        throw FormatError("the workbook has no worksheet");
    if (*sheetOffset >= stream.size())
        malformed("the worksheet lies past the end of the stream (the file is truncated)");
    Records sheetRecords(stream, *sheetOffset);
    sink.globals(g);
    SheetReader(sink, g).read(sheetRecords);
}

void readWorkbook(std::span<const std::uint8_t> file, SheetSink& sink)
{
    if (!isCompoundFile(file)) {
        if (file.size() >= 4
            && (get16(file.data()) == kBof2 || get16(file.data()) == kBof3 || get16(file.data()) == kBof4
                || get16(file.data()) == kBof8)) {
            // A bare BIFF stream, as Excel 2.x-4.0 wrote them.
            return readBiff(file, sink);
        }
        throw FormatError("not an Excel 97-2003 workbook");
    }
    Bytes storage;
    readBiff(workbookStreamView(file, storage), sink);
}

namespace {

// Builds the workbook model.
class WorkbookSink final : public SheetSink {
public:
    explicit WorkbookSink(Workbook& wb) : wb_(wb) {}

    void globals(const Globals& g) override
    {
        g_ = &g;
        wb_.sheetName = g.sheetName;
        Sheet& s = wb_.sheet;
        s.dates1904 = g.dates1904;
        for (const auto& [id, code] : g.formats)
            s.setFormat(id, code);
        for (size_t i = 0; i < g.strings.size(); ++i)
            s.appendString(std::string(g.strings[i]));
    }
    void sharedText(int col, int row, std::uint32_t index, std::uint16_t xf) override
    {
        wb_.sheet.setTextIndex(col, row, index, style(xf));
    }
    void text(int col, int row, std::string text, std::uint16_t xf) override
    {
        Sheet& s = wb_.sheet;
        s.appendString(std::move(text));
        s.setTextIndex(col, row, static_cast<std::uint32_t>(s.strings().size() - 1), style(xf));
    }
    void number(int col, int row, double value, std::uint16_t xf) override
    {
        wb_.sheet.setNumber(col, row, value, style(xf));
    }
    void blank(int col, int row, std::uint16_t xf) override { wb_.sheet.setBlank(col, row, style(xf)); }
    void merge(const Range& range) override { wb_.sheet.addMerge(range); }
    void column(int col, ColumnInfo info) override { wb_.sheet.setColumn(col, info); }
    void rowHeight(int row, int twips) override { wb_.sheet.setRowHeight(row, twips); }

private:
    // The sheet's style of an XF: only its number format matters here.
    std::uint16_t style(std::uint16_t xf)
    {
        if (xf >= g_->xfFormats.size())
            return 0;
        if (styleOfXf_.empty())
            styleOfXf_.assign(g_->xfFormats.size(), -1);
        int& s = styleOfXf_[xf];
        if (s < 0) {
            Style st;
            st.formatId = g_->xfFormats[xf];
            try {
                s = wb_.sheet.addStyle(st);
            } catch (const LimitError&) {
                s = 0;  // more formats than a sheet can tell apart: show as General
            }
        }
        return static_cast<std::uint16_t>(s);
    }

    Workbook& wb_;
    const Globals* g_ = nullptr;
    std::vector<int> styleOfXf_;
};

}  // namespace

Workbook readWorkbook(std::span<const std::uint8_t> file)
{
    Workbook wb;
    WorkbookSink sink(wb);
    readWorkbook(file, sink);
    return wb;
}

}  // namespace kovanor::xls
