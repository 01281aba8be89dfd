#include "xls/BiffReader.h"

#include "xls/LittleEndian.h"
#include "xls/Records.h"
#include "xls/SheetSink.h"
#include "xls/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

struct Record {
    std::uint16_t id = 0;
    std::span<const std::uint8_t> data;
    size_t offset = 0; // of the record header in the stream
};

// Walks the records of a stream; every length is checked against the end.
class Records {
public:
    explicit Records(std::span<const std::uint8_t> s, size_t pos = 0)
        : s_(s)
        , pos_(pos)
    {
    }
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

bool isOlderBof(std::uint16_t id)
{
    return id == kBof4 || id == kBof3 || id == kBof2;
}

bool isBof(std::uint16_t id)
{
    return id == kBof8 || isOlderBof(id);
}

// ---- Texts ----

bool isHighSurrogate(std::uint32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool isSurrogate(std::uint32_t u)
{
    return u >= 0xD800 && u <= 0xDFFF;
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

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
            if (isHighSurrogate(u) && i + 1 < count) {
                const char32_t lo = get16(p + 2 * (i + 1));
                if (isLowSurrogate(lo)) {
                    q = putUtf8(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00), q);
                    ++i;
                    continue;
                }
            }
            if (isSurrogate(u))
                u = kReplacementCharacter;
            q = putUtf8(u, q);
        }
    }
    out.resize(start + static_cast<size_t>(q - begin));
}

// What comes before a Unicode string's characters: their count (in
// lengthBytes bytes, 1 or 2), whether they are 16-bit, and the bytes after
// them (formatting runs, phonetic block) that a reader skips.
struct TextHeader {
    size_t count = 0;
    bool wide = false;
    size_t tail = 0;
};

TextHeader readTextHeader(std::span<const std::uint8_t> data, size_t& pos, size_t lengthBytes, const char* cutShort)
{
    if (data.size() - pos < lengthBytes + 1)
        malformed(cutShort);
    TextHeader t;
    t.count = lengthBytes == 1 ? data[pos] : get16(&data[pos]);
    pos += lengthBytes;
    const std::uint8_t flags = data[pos++];
    if (flags & kStringRichText) {
        if (data.size() - pos < 2)
            malformed(cutShort);
        t.tail += 4 * static_cast<size_t>(get16(&data[pos]));
        pos += 2;
    }
    if (flags & kStringPhonetic) {
        if (data.size() - pos < 4)
            malformed(cutShort);
        t.tail += get32(&data[pos]);
        pos += 4;
    }
    t.wide = flags & kStringWide;
    return t;
}

// A Unicode string inside one record, at data[pos]; lengthBytes is 1 or 2.
std::string readString(std::span<const std::uint8_t> data, size_t& pos, size_t lengthBytes)
{
    const TextHeader t = readTextHeader(data, pos, lengthBytes, "a text is cut short");
    const size_t bytes = t.count * (t.wide ? 2 : 1);
    if (data.size() - pos < bytes)
        malformed("a text is cut short");
    std::string out;
    out.reserve(t.count);
    appendChars(out, data.data() + pos, t.count, t.wide);
    pos += bytes;
    pos += std::min(t.tail, data.size() - pos);
    return out;
}

// The shared string table: SST and its CONTINUE records as one buffer with
// the places where a CONTINUE began. A text's characters may break at such
// a place, and the next part starts with its own flag byte.
class SstReader {
public:
    SstReader(const std::vector<std::uint8_t>& buf, const std::vector<size_t>& breaks, SharedStrings& strings)
        : buf_(buf)
        , breaks_(breaks)
        , strings_(strings)
        , text_(strings.chars())
    {
    }
    void read();

private:
    void readText();
    void readCharacters(size_t left, bool wide);
    bool appendPair(std::uint16_t highHalf, bool wide);
    // The first break at or after p.
    size_t breakAfter(size_t p)
    {
        while (nextBreak_ < breaks_.size() && breaks_[nextBreak_] < p)
            ++nextBreak_;
        return nextBreak_ < breaks_.size() ? breaks_[nextBreak_] : buf_.size();
    }

    const std::vector<std::uint8_t>& buf_;
    const std::vector<size_t>& breaks_;
    SharedStrings& strings_;
    std::string& text_; // the UTF-8 of all texts
    size_t pos_ = 8; // after the counts of texts, total and unique
    size_t nextBreak_ = 0;
};

void SstReader::read()
{
    if (buf_.size() < 8)
        malformed("the shared string table is cut short");
    const std::uint32_t unique = get32(&buf_[4]);
    // Room for the usual case up front: a UTF-8 text takes at most 1.5
    // times the bytes of its UTF-16 characters.
    strings_.reserve(
        strings_.size() + std::min<size_t>(unique, buf_.size() / 3), text_.size() + buf_.size() + buf_.size() / 2);
    for (std::uint32_t i = 0; i < unique; ++i) {
        if (pos_ >= buf_.size())
            break; // fewer strings than announced: the cells that refer to them stay empty
        readText();
    }
}

void SstReader::readText()
{
    const TextHeader t = readTextHeader(buf_, pos_, 2, "a shared text is cut short");
    readCharacters(t.count, t.wide);
    if (buf_.size() - pos_ < t.tail)
        malformed("a shared text's formatting is cut short");
    pos_ += t.tail;
    strings_.endText();
}

// A text's characters, over the CONTINUE breaks in their midst.
void SstReader::readCharacters(size_t left, bool wide)
{
    // The first half of a surrogate pair that ended a part: other
    // writers split a pair at a CONTINUE, its second half comes next.
    std::uint16_t highHalf = 0;
    while (left > 0) {
        const size_t end = breakAfter(pos_);
        if (pos_ >= buf_.size())
            malformed("a shared text is cut short");
        if (end == pos_) { // a CONTINUE starts here: a new flag byte
            wide = buf_[pos_++] & kStringWide;
            continue;
        }
        const size_t avail = (end - pos_) / (wide ? 2 : 1);
        if (avail == 0)
            malformed("a shared text breaks inside a character");
        if (highHalf) {
            const bool joined = appendPair(highHalf, wide);
            highHalf = 0;
            if (joined) {
                pos_ += 2;
                --left;
                continue;
            }
        }
        const size_t n = std::min(left, avail);
        if (wide && n < left && isHighSurrogate(get16(&buf_[pos_ + 2 * (n - 1)]))) {
            highHalf = get16(&buf_[pos_ + 2 * (n - 1)]);
            appendChars(text_, &buf_[pos_], n - 1, wide);
        } else {
            appendChars(text_, &buf_[pos_], n, wide);
        }
        pos_ += n * (wide ? 2 : 1);
        left -= n;
    }
}

// The high half of a pair that ended the last part, joined with the low
// half that begins this one, if it does; whether it did.
bool SstReader::appendPair(std::uint16_t highHalf, bool wide)
{
    const std::uint8_t pair[4] = { static_cast<std::uint8_t>(highHalf), static_cast<std::uint8_t>(highHalf >> 8),
        wide ? buf_[pos_] : std::uint8_t(0), wide ? buf_[pos_ + 1] : std::uint8_t(0) };
    const bool joined = wide && isLowSurrogate(get16(&buf_[pos_]));
    appendChars(text_, pair, joined ? 2 : 1, true);
    return joined;
}

// ---- Cell values ----

std::string errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return "#ERR!";
    }
}

const char* booleanText(std::uint8_t value)
{
    return value ? "TRUE" : "FALSE";
}

double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & kRkInteger) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        std::uint64_t bits = static_cast<std::uint64_t>(rk & kRkValueBits) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & kRkDividedBy100) ? v / 100 : v;
}

// ---- The workbook globals ----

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

void checkWorkbookBof(const std::optional<Record>& bof)
{
    if (!bof)
        malformed("the workbook stream is empty");
    if (isOlderBof(bof->id))
        throw FormatError("an Excel 2.x-4.0 workbook (BIFF2-4), which is not supported: save it as an Excel 97-2003 "
                          "workbook");
    if (bof->id != kBof8)
        throw FormatError("not an Excel workbook (the workbook stream does not begin with a BOF record)");
    checkBof(*bof);
}

// SST and the CONTINUE records after it.
void readSst(Records& records, std::span<const std::uint8_t> sst, SharedStrings& strings)
{
    std::vector<std::uint8_t> buf(sst.begin(), sst.end());
    std::vector<size_t> breaks;
    while (records.peekId() == kContinue) {
        auto c = records.next();
        breaks.push_back(buf.size());
        buf.insert(buf.end(), c->data.begin(), c->data.end());
    }
    SstReader(buf, breaks, strings).read();
}

// The globals up to their EOF; returns where the first worksheet begins.
std::optional<std::uint32_t> readGlobals(Records& records, Globals& g)
{
    std::optional<std::uint32_t> sheetOffset;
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
            if (d.size() >= 8 && !sheetOffset && d[5] == kSheetTypeWorksheet) {
                sheetOffset = get32(p);
                size_t pos = 6;
                g.sheetName = readString(d, pos, 1);
            }
            break;
        case kSst:
            readSst(records, d, g.strings);
            break;
        case kEof:
            return sheetOffset;
        default:
            break;
        }
    }
    malformed("the workbook globals have no EOF record (the file is truncated)");
}

// ---- The worksheet ----

class SheetReader {
public:
    SheetReader(SheetSink& sink, const Globals& globals)
        : sink_(sink)
        , globals_(globals)
    {
    }

    void read(Records& records);

private:
    using Data = std::span<const std::uint8_t>;

    void cellRecord(const Record& rec);
    void readLabelSst(Data d);
    void readLabel(Data d);
    void readNumber(Data d);
    void readRk(Data d);
    void readMulRk(Data d);
    void readBlank(Data d);
    void readMulBlank(Data d);
    void readBoolErr(Data d);
    void readFormula(Data d);
    void readFormulaString(Data d);
    void readMergedCells(Data d);
    void readColInfo(Data d);
    void readRow(Data d);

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
    // A formula whose text result is still to come in a STRING record.
    struct PendingText {
        std::uint32_t col = 0;
        std::uint32_t row = 0;
        std::uint16_t xf = 0;
    };
    std::optional<PendingText> pendingString_;
};

void SheetReader::read(Records& records)
{
    auto first = records.next();
    if (!first || first->id != kBof8)
        malformed("the worksheet does not begin with a BOF record");
    checkBof(*first);
    int depth = 0; // embedded substreams (charts) are skipped
    while (auto rec = records.next()) {
        if (isBof(rec->id)) {
            ++depth;
        } else if (rec->id == kEof) {
            if (depth == 0)
                return;
            --depth;
        } else if (depth == 0) {
            cellRecord(*rec);
        }
    }
    malformed("the worksheet has no EOF record (the file is truncated)");
}

void SheetReader::cellRecord(const Record& rec)
{
    switch (rec.id) {
    case kLabelSst:
        readLabelSst(rec.data);
        break;
    case kLabel:
    case kRString:
        readLabel(rec.data);
        break;
    case kNumber:
        readNumber(rec.data);
        break;
    case kRk:
        readRk(rec.data);
        break;
    case kMulRk:
        readMulRk(rec.data);
        break;
    case kBlank:
        readBlank(rec.data);
        break;
    case kMulBlank:
        readMulBlank(rec.data);
        break;
    case kBoolErr:
        readBoolErr(rec.data);
        break;
    case kMergedCells:
        readMergedCells(rec.data);
        break;
    case kColInfo:
        readColInfo(rec.data);
        break;
    case kRow:
        readRow(rec.data);
        break;
    // A formula's text result comes in the STRING record after it; the
    // formula's shared, array or table record may stand in between.
    case kFormula:
        pendingString_.reset();
        readFormula(rec.data);
        return;
    case kString:
        readFormulaString(rec.data);
        return;
    case kShrFmla:
    case kArray:
    case kTable:
    case kContinue:
        return;
    default:
        break;
    }
    pendingString_.reset();
}

// The cell records begin with row, column and XF; a record too short for
// its fields is skipped.

void SheetReader::readLabelSst(Data d)
{
    if (d.size() < 10)
        return;
    const std::uint8_t* p = d.data();
    const std::uint32_t index = get32(p + 6);
    const int row = get16(p), col = get16(p + 2);
    if (!cellOk(col, row))
        return;
    if (index < globals_.strings.size())
        sink_.sharedText(col, row, index, get16(p + 4));
    else
        sink_.blank(col, row, get16(p + 4));
}

void SheetReader::readLabel(Data d)
{
    if (d.size() < 8)
        return;
    size_t pos = 6;
    text(get16(d.data() + 2), get16(d.data()), get16(d.data() + 4), readString(d, pos, 2));
}

void SheetReader::readNumber(Data d)
{
    const std::uint8_t* p = d.data();
    if (d.size() >= 14)
        number(get16(p + 2), get16(p), get16(p + 4), getDouble(p + 6));
}

void SheetReader::readRk(Data d)
{
    const std::uint8_t* p = d.data();
    if (d.size() >= 10)
        number(get16(p + 2), get16(p), get16(p + 4), rkValue(get32(p + 6)));
}

// MULRK: the row, the first column, then an XF and an RK per column.
void SheetReader::readMulRk(Data d)
{
    if (d.size() < 6)
        return;
    const std::uint8_t* p = d.data();
    const std::uint16_t row = get16(p);
    const std::uint16_t col = get16(p + 2);
    const size_t count = (d.size() - 6) / 6;
    for (size_t i = 0; i < count; ++i)
        number(col + i, row, get16(p + 4 + 6 * i), rkValue(get32(p + 6 + 6 * i)));
}

void SheetReader::readBlank(Data d)
{
    const std::uint8_t* p = d.data();
    if (d.size() >= 6)
        blank(get16(p + 2), get16(p), get16(p + 4));
}

// MULBLANK: the row, the first column, then an XF per column.
void SheetReader::readMulBlank(Data d)
{
    if (d.size() < 6)
        return;
    const std::uint8_t* p = d.data();
    const std::uint16_t row = get16(p);
    const std::uint16_t col = get16(p + 2);
    const size_t count = (d.size() - 6) / 2;
    for (size_t i = 0; i < count; ++i)
        blank(col + i, row, get16(p + 4 + 2 * i));
}

void SheetReader::readBoolErr(Data d)
{
    if (d.size() < 8)
        return;
    const std::uint8_t* p = d.data();
    std::string t = p[7] ? errorText(p[6]) : booleanText(p[6]);
    text(get16(p + 2), get16(p), get16(p + 4), std::move(t));
}

// FORMULA: its cached result, 8 bytes after the XF.
void SheetReader::readFormula(Data d)
{
    if (d.size() < 14)
        return;
    const std::uint8_t* p = d.data();
    const std::uint16_t row = get16(p), col = get16(p + 2), xf = get16(p + 4);
    const std::uint8_t* res = p + 6;
    if (get16(res + 6) != kFormulaNotNumber) {
        number(col, row, xf, getDouble(res));
    } else if (res[0] == kFormulaText) {
        pendingString_ = PendingText { col, row, xf };
        blank(col, row, xf);
    } else if (res[0] == kFormulaBoolean) {
        text(col, row, xf, booleanText(res[2]));
    } else if (res[0] == kFormulaError) {
        text(col, row, xf, errorText(res[2]));
    } else {
        blank(col, row, xf);
    }
}

void SheetReader::readFormulaString(Data d)
{
    if (!pendingString_)
        return;
    size_t pos = 0;
    text(pendingString_->col, pendingString_->row, pendingString_->xf, readString(d, pos, 2));
    pendingString_.reset();
}

// MERGEDCELLS: a count, then first row, last row, first column, last column.
void SheetReader::readMergedCells(Data d)
{
    if (d.size() < 2)
        return;
    const std::uint8_t* p = d.data();
    const size_t count = std::min<size_t>(get16(p), (d.size() - 2) / 8);
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* m = p + 2 + 8 * i;
        Range r { get16(m), get16(m + 2), get16(m + 4), get16(m + 6) };
        if (r.firstRow <= r.lastRow && r.firstCol <= r.lastCol && r.lastCol < kMaxCols)
            sink_.merge(r);
    }
}

// COLINFO: first and last column, width, XF, options.
void SheetReader::readColInfo(Data d)
{
    if (d.size() < 10)
        return;
    const std::uint8_t* p = d.data();
    const int firstCol = get16(p), lastCol = std::min<int>(get16(p + 2), kMaxCols - 1);
    const ColumnInfo ci { get16(p + 4), (get16(p + 8) & kColumnHidden) != 0 };
    for (int c = firstCol; c <= lastCol; ++c)
        sink_.column(c, ci);
}

// ROW: the row, its first and last column, its height.
void SheetReader::readRow(Data d)
{
    if (d.size() < 8)
        return;
    const std::uint16_t height = get16(d.data() + 6);
    if (!(height & kRowDefaultHeight))
        sink_.rowHeight(get16(d.data()), height & kRowHeightTwips);
}

} // namespace

void readBiff(std::span<const std::uint8_t> stream, SheetSink& sink)
{
    Records records(stream);
    checkWorkbookBof(records.next());
    Globals g;
    const std::optional<std::uint32_t> sheetOffset = readGlobals(records, g);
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
        if (file.size() >= 4 && isBof(get16(file.data()))) {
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
    explicit WorkbookSink(Workbook& wb)
        : wb_(wb)
    {
    }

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
                s = 0; // more formats than a sheet can tell apart: show as General
            }
        }
        return static_cast<std::uint16_t>(s);
    }

    Workbook& wb_;
    const Globals* g_ = nullptr;
    std::vector<int> styleOfXf_;
};

} // namespace

Workbook readWorkbook(std::span<const std::uint8_t> file)
{
    Workbook wb;
    WorkbookSink sink(wb);
    readWorkbook(file, sink);
    return wb;
}

} // namespace kovanor::xls
