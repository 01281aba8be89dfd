#include "common/NumberText.h"
#include "xls/BiffReader.h"
#include "xls/BiffWriter.h"
#include "xls/CompoundFile.h"
#include "xls/LittleEndian.h"
#include "xls/NumberFormat.h"
#include "xls/Records.h"
#include "xls/SheetSink.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

using namespace kovanor::xls;

namespace {

Workbook roundTrip(const Workbook& wb)
{
    return readWorkbook(writeWorkbook(wb));
}

} // namespace

TEST(XlsRoundTrip, KeepsTextsNumbersBlanksMergesWidthsAndHeights)
{
    Workbook wb;
    Sheet& s = wb.sheet;
    const std::uint16_t red = s.addStyle({ 0xFF0000, true, false, 0 });
    s.setText(0, 0, "Описание на елемента");
    s.setText(1, 0, "plain Latin-1: café");
    s.setText(2, 0, "emoji 😀 and Ω");
    s.setText(3, 0, "");
    s.setNumber(0, 1, 1.5, red);
    s.setNumber(1, 1, -253.8);
    s.setNumber(2, 1, 1e15);
    s.setNumber(3, 1, 0.00003927);
    s.setBlank(5, 2, red);
    s.addMerge({ 3, 6, 0, 0 });
    s.addMerge({ 0, 0, 4, 6 });
    s.setColumn(2, { widthFromPixels(190), false });
    s.setColumn(11, { widthFromPixels(75), true });
    s.setRowHeight(1, twipsFromPixels(22));

    Workbook back = roundTrip(wb);
    const Sheet& b = back.sheet;
    EXPECT_EQ(b.rowCount(), 7);
    EXPECT_EQ(b.colCount(), 7);
    EXPECT_EQ(b.shownText(0, 0, ','), "Описание на елемента");
    EXPECT_EQ(b.shownText(1, 0, ','), "plain Latin-1: café");
    EXPECT_EQ(b.shownText(2, 0, ','), "emoji 😀 and Ω");
    EXPECT_EQ(b.cell(3, 0).kind, CellKind::Text);
    EXPECT_EQ(b.shownText(0, 1, ','), "1,5");
    EXPECT_EQ(b.shownText(1, 1, '.'), "-253.8");
    EXPECT_EQ(b.shownText(2, 1, '.'), "1E15");
    EXPECT_EQ(b.shownText(3, 1, ','), "3,927E-5");
    EXPECT_EQ(b.cell(5, 2).kind, CellKind::Blank);
    EXPECT_EQ(b.merges(), s.merges());
    EXPECT_EQ(pixelsFromWidth(b.column(2).width), 190);
    EXPECT_TRUE(b.column(11).hidden);
    EXPECT_FALSE(b.column(2).hidden);
    EXPECT_EQ(pixelsFromTwips(b.rowHeight(1)), 22);
}

// Long texts cross the 8,224-byte record limit of the string table: the
// CONTINUE records break inside the characters, Latin-1 and UTF-16 alike.
TEST(XlsRoundTrip, SharedStringsSplitOverContinueRecords)
{
    Workbook wb;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        std::string t = (i % 3 == 0) ? "Лента " : (i % 3 == 1 ? "Plate " : "x");
        t += std::to_string(i);
        if (i % 500 == 7)
            t += std::string(20000 + i, i % 2 ? 'a' : 'b');
        if (i % 700 == 1)
            for (int k = 0; k < 9000; ++k)
                t += "Ж";
        texts.push_back(t);
        wb.sheet.setText(i % 7, i, t);
    }
    Workbook back = roundTrip(wb);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(back.sheet.shownText(i % 7, i, '.'), texts[i]) << i;
}

// A full sheet is over 7 MB: its FAT needs more than the 109 sectors that
// the header lists, so DIFAT sectors follow.
TEST(XlsRoundTrip, FullSheetNeedsDifatSectors)
{
    Workbook wb;
    for (int r = 0; r < kMaxRows; ++r) {
        wb.sheet.setNumber(0, r, r);
        wb.sheet.setText(1, r, "ред " + std::to_string(r % 1000));
        wb.sheet.setBlank(2, r);
        wb.sheet.setBlank(3, r);
        for (int c = 5; c < 10; ++c)
            wb.sheet.setNumber(c, r, r / 3.0 + c); // mostly without an RK form: a full NUMBER record each
        if (r % 4 == 0)
            wb.sheet.addMerge({ r, r + 1, 4, 4 });
    }
    Bytes file = writeWorkbook(wb);
    const std::uint32_t difatCount = get32(&file[cfb::kDifatSectorCount]);
    EXPECT_GT(file.size(), 109u * 128 * 512);
    EXPECT_GT(difatCount, 0u);
    Workbook back = readWorkbook(file);
    EXPECT_EQ(back.sheet.rowCount(), kMaxRows);
    EXPECT_EQ(back.sheet.merges().size(), wb.sheet.merges().size()); // over many MERGEDCELLS records
    EXPECT_EQ(back.sheet.shownText(0, 65535, '.'), "65535");
    EXPECT_EQ(back.sheet.shownText(1, 65535, '.'), "ред 535");
}

// Numbers go out in the short RK form when it gives back the same double:
// every value must come back bit for bit, alone in a row (RK), side by
// side (MULRK) or next to numbers that need a full NUMBER record.
TEST(XlsRoundTrip, NumbersComeBackBitForBit)
{
    const double values[] = { 0.0, -0.0, 1.0, -1.0, 536870911.0, -536870912.0, 536870912.0, 0.1, 0.07, 57.3, 123.45,
        -0.01, 5368709.11, 1234567.89, 0.5, 1.0 / 3, 1e300, -1e-300, 5e-324, 2.5e-310, 1e15, 123456789012345.0, 4.94,
        21474836.47, -21474836.48, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };
    const int n = static_cast<int>(std::size(values));
    Workbook wb;
    for (int i = 0; i < n; ++i) {
        wb.sheet.setNumber(i, 0, values[i]); // side by side
        wb.sheet.setNumber(0, i + 1, values[i]); // alone
        wb.sheet.setNumber(1, i + 1, 1.0 / 3);
        wb.sheet.setNumber(2, i + 1, values[i]); // between numbers without an RK form
        wb.sheet.setNumber(3, i + 1, 2.0 / 3);
        wb.sheet.setText(4, i + 1, "x");
        wb.sheet.setNumber(5, i + 1, values[i]); // after a text, before numbers with an RK form
        wb.sheet.setNumber(6, i + 1, 2);
    }
    Workbook back = roundTrip(wb);
    auto bits = [](double d) {
        std::uint64_t b;
        std::memcpy(&b, &d, 8);
        return b;
    };
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c < 7; ++c) {
            const Cell& want = wb.sheet.cell(c, r);
            const Cell& got = back.sheet.cell(c, r);
            ASSERT_EQ(got.kind, want.kind) << c << ", " << r;
            if (want.kind == CellKind::Number) {
                EXPECT_EQ(bits(got.number), bits(want.number)) << c << ", " << r << ": " << want.number;
            }
        }
}

TEST(XlsRoundTrip, SmallStreamIsPaddedOutOfTheMiniStream)
{
    Workbook wb;
    wb.sheet.setText(0, 0, "a");
    Bytes file = writeWorkbook(wb);
    // The stream's directory entry follows the root's.
    const std::uint32_t firstDir = get32(&file[cfb::kFirstDirectorySector]);
    const std::uint32_t size
        = get32(&file[cfb::kHeaderBytes + firstDir * 512 + cfb::kEntryBytes + cfb::kEntryStreamSize]);
    EXPECT_GE(size, 4096u);
    EXPECT_EQ(readWorkbook(file).sheet.shownText(0, 0, '.'), "a");
}

TEST(XlsRoundTrip, PixelConversionsKeepEveryValue)
{
    for (int px = 0; px < 1700; ++px) {
        ASSERT_EQ(pixelsFromWidth(widthFromPixels(px)), px);
        ASSERT_EQ(pixelsFromTwips(twipsFromPixels(px)), px);
    }
}

TEST(XlsRead, DamagedFilesGiveCleanErrors)
{
    Workbook wb;
    for (int r = 0; r < 300; ++r)
        wb.sheet.setText(0, r, "текст " + std::to_string(r));
    const Bytes good = writeWorkbook(wb);
    auto expectError = [](const Bytes& bytes, const char* what) {
        try {
            readWorkbook(bytes);
            ADD_FAILURE() << "no error for " << what;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()), "") << what;
        }
    };
    expectError(Bytes(), "empty");
    expectError(Bytes { 'P', 'K', 3, 4, 0, 0, 0, 0 }, "a zip file");
    // Cut short anywhere.
    for (size_t len : { size_t(8), size_t(511), size_t(600), good.size() / 2, good.size() - 513 })
        expectError(Bytes(good.begin(), good.begin() + len), "truncated");
    // A FAT that loops: the stream's first sector points to itself.
    {
        Bytes b = good;
        const std::uint32_t firstFat = get32(&b[cfb::kHeaderDifat]);
        std::memset(&b[cfb::kHeaderBytes + firstFat * 512], 0, 4);
        expectError(b, "a loop");
    }
    // A FAT sector number past the end.
    {
        Bytes b = good;
        put32(&b[cfb::kHeaderDifat], 0x00FFFFFF);
        expectError(b, "a FAT sector past the end");
    }
    // BIFF5 and encrypted workbooks.
    {
        Bytes stream = writeBiff(wb);
        stream[5] = 0x05; // BOF version 0x0500
        stream[4] = 0x00;
        expectError(writeCompoundFile("Book", stream), "BIFF5");
    }
    {
        Bytes stream = writeBiff(wb);
        // Replace the INTERFACEHDR record (right after the BOF) by FILEPASS.
        ASSERT_EQ(stream[20], 0xE1);
        stream[20] = 0x2F;
        stream[21] = 0x00;
        expectError(writeCompoundFile("Workbook", stream), "encrypted");
    }
}

TEST(XlsRead, StreamNameIsFoundInAnyCase)
{
    Workbook wb;
    wb.sheet.setNumber(0, 0, 7);
    for (const char* name : { "Workbook", "WORKBOOK", "Book", "BOOK" })
        EXPECT_EQ(readWorkbook(writeCompoundFile(name, writeBiff(wb))).sheet.shownText(0, 0, '.'), "7") << name;
    EXPECT_THROW(readWorkbook(writeCompoundFile("Other", writeBiff(wb))), FormatError);
}

TEST(XlsNumberFormat, ShowsNumbersAsASpreadsheetDoes)
{
    struct Case {
        double value;
        const char* code;
        const char* shown;
    } cases[] = {
        { 1.5, "General", "1,5" },
        { 3, "0.00", "3,00" },
        { 1234.567, "#,##0.00", "1234,57" },
        { 0.256, "0%", "26%" },
        { 0.256, "0.0%", "25,6%" },
        { 12345.678, "0.00E+00", "1,23E+04" },
        { -5, "0.00;(0.00)", "-5,00" }, // accounting parentheses read back as the number
        { -5, "0.00", "-5,00" },
        { 0.5, "#.##", ",5" },
        { 2.5, "0.0#", "2,5" },
        { 44927, "dd.mm.yyyy", "01.01.2023" },
        { 44927, "d-mmm-yy", "1-Jan-23" },
        { 44927.75, "dd/mm/yyyy hh:mm", "01/01/2023 18:00" },
        { 0.5, "h:mm AM/PM", "12:00 PM" },
        { 1.25, "[h]:mm:ss", "30:00:00" },
        { 60, "yyyy-mm-dd", "1900-02-29" },
        { 61, "yyyy-mm-dd", "1900-03-01" },
        { 1, "dddd", "Sunday" },
        { 12.5, "0.00\" kg\"", "12,50 kg" },
        { 7, "# ?/?", "7" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, c.code, false, ','), c.shown) << c.code;
    EXPECT_EQ(formatValue(0, "yyyy-mm-dd", true, ','), "1904-01-01");
    EXPECT_EQ(builtInFormat(14), "dd.mm.yyyy");
}

// The General format gives exactly the program's number text; a value that
// is not finite shows "#NUM!" wherever a sheet shows a number.
TEST(XlsNumberFormat, GeneralIsTheProgramsNumberText)
{
    std::vector<double> values = { 0.1 + 0.2, 1e15, 1e-5, 123456789012345.6, 0.0001, 9.99999999999999e14, -3.927e-5,
        2.5, 1.0 / 3, 6.02214076e23, -1e300, 5e-324,
        // few decimals, near the edges of their quick path
        57.3, -0.25, 0.00015, -0.0001, 0.00009999, 1.005, 2.675, 99999999999.9999, 1e11 - 0.5, -1e11 + 0.25, 1e11 + 0.5,
        4503599627370495.5, 0.1 * 3, 1234567.8901 };
    unsigned seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        double mant = (seed % 1000000007u) / 1000.0;
        int exp = static_cast<int>(seed >> 24) % 40 - 20;
        values.push_back((seed & 1 ? -1 : 1) * mant * std::pow(10.0, exp));
    }
    // Numbers of up to 15 digits, as the program writes them.
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        std::string text = std::to_string(seed % 1000000000u) + std::to_string(seed % 1000000u);
        text = text.substr(0, 1 + seed % 15);
        text.insert(1 + (seed >> 8) % text.size(), ".");
        values.push_back(std::stod(text + "e" + std::to_string(static_cast<int>(seed >> 20) % 40 - 20)));
    }
    for (double v : values)
        for (char sep : { '.', ',' })
            ASSERT_EQ(formatValue(v, "General", false, sep), kovanor::common::formatNumber(v, sep)) << v;

    Sheet sheet;
    Globals globals;
    globals.xfFormats = { 0, 2 };
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : { inf, -inf, std::nan("") }) {
        sheet.setNumber(0, 0, v);
        EXPECT_EQ(sheet.shownText(0, 0, ','), "#NUM!");
        EXPECT_EQ(globals.shownNumber(v, 0, ','), "#NUM!");
        EXPECT_EQ(globals.shownNumber(v, 1, ','), "#NUM!"); // 0.00
        EXPECT_EQ(formatValue(v, "General", false, '.'), "#NUM!");
    }
}

// General combined with other parts shows the number, not the word; the
// expected texts are LibreOffice's.
TEST(XlsNumberFormat, GeneralAmongOtherPartsShowsTheNumber)
{
    struct Case {
        const char* code;
        const char* positive; // 1234.5
        const char* negative; // -7.25
    } cases[] = {
        { "General_)", "1234.5 ", "-7.25 " },
        { "\"$\"General", "$1234.5", "-$7.25" },
        { "General\" kg\"", "1234.5 kg", "-7.25 kg" },
        { "[Red]General", "1234.5", "-7.25" },
        { "General;[Red]-General", "1234.5", "-7.25" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatValue(1234.5, c.code, false, '.'), c.positive) << c.code;
        EXPECT_EQ(formatValue(-7.25, c.code, false, '.'), c.negative) << c.code;
    }
}

TEST(XlsNumberFormat, ConditionsEmptySectionsCurrenciesAndParentheses)
{
    struct Case {
        double value;
        const char* code;
        const char* shown;
    } cases[] = {
        { -1234.5, "[>=100]0;0.00", "-1234.50" }, // the other section keeps the sign
        { 150, "[>=100]0;0.00", "150" }, { 5, "[>=100]0;0.00", "5.00" },
        { 0, "0;-0;;@", "" }, // an empty zero section shows nothing
        { -3, "0;-0;;@", "-3" }, { -3, "0;;0", "" }, { 12.5, "[$€-2] #,##0.00", "€ 12.50" },
        { 12.5, "[$$-0409]#,##0.00", "$12.50" }, { 12.5, "#,##0.00 [$лв.-402]", "12.50 лв." },
        { 12.5, "[$-409]0.0", "12.5" }, { -1234.5, "#,##0.00_);(#,##0.00)", "-1234.50" }, // a number "Изчисли" reads
        { -1234.5, "#,##0.00_);[Red](#,##0.00)", "-1234.50" }, { 1234.5, "#,##0.00_);(#,##0.00)", "1234.50 " },
        { -2, "\"$\"0.00", "-$2.00" }, { 113.625, "#,###.00", "113.63" }, // a tie rounds away from zero
        { 34.775, "0.00", "34.78" }, // 34.77499999... in binary, 34.775 to 15 digits
        { 0, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"??_);_(@_)", " -   " }, // ? places are spaces
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, c.code, false, '.'), c.shown) << c.code << " " << c.value;
}

namespace {

// The stream with the first record of the given id replaced by `with`
// (whole records, headers included); the sheet's offset in BOUNDSHEET
// follows when the change comes before the sheet.
Bytes replaceRecord(Bytes stream, std::uint16_t id, const Bytes& with)
{
    size_t boundSheet = 0;
    for (size_t pos = 0; pos + 4 <= stream.size();) {
        const std::uint16_t rid = stream[pos] | stream[pos + 1] << 8;
        const size_t len = stream[pos + 2] | stream[pos + 3] << 8;
        if (rid == 0x0085 && !boundSheet)
            boundSheet = pos + 4;
        if (rid == id) {
            stream.erase(stream.begin() + static_cast<long>(pos), stream.begin() + static_cast<long>(pos + 4 + len));
            stream.insert(stream.begin() + static_cast<long>(pos), with.begin(), with.end());
            std::uint32_t sheet;
            std::memcpy(&sheet, &stream[boundSheet], 4);
            if (boundSheet && pos < sheet) {
                sheet += static_cast<std::uint32_t>(with.size()) - static_cast<std::uint32_t>(4 + len);
                std::memcpy(&stream[boundSheet], &sheet, 4);
            }
            return stream;
        }
        pos += 4 + len;
    }
    ADD_FAILURE() << "no record " << id;
    return stream;
}

void appendRecord(Bytes& out, std::uint16_t id, const Bytes& data)
{
    out.push_back(static_cast<std::uint8_t>(id));
    out.push_back(static_cast<std::uint8_t>(id >> 8));
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

// A formula's text result follows in a STRING record, after the formula's
// shared, array or table record when it has one.
TEST(XlsRead, AFormulasTextSurvivesTheRecordsBetweenItAndItsString)
{
    Workbook wb;
    wb.sheet.setNumber(0, 0, 1);
    const Bytes formula = { 0, 0, 0, 0, 15, 0, // A1, XF 15
        0, 0, 0, 0, 0, 0, 0xFF, 0xFF, // a text result
        0, 0, 0, 0, 0, 0, 0, 0 }; // flags, chn, no tokens
    const Bytes string = { 3, 0, 0, 'S', 'u', 'm' };
    const Bytes between(10, 0);
    for (std::uint16_t id : { 0x04BC, 0x0221, 0x0236 }) {
        Bytes records;
        appendRecord(records, 0x0006, formula);
        appendRecord(records, id, between);
        appendRecord(records, 0x0207, string);
        const Bytes stream = replaceRecord(writeBiff(wb), 0x027E, records); // the RK of A1
        EXPECT_EQ(readWorkbook(writeCompoundFile("Workbook", stream)).sheet.shownText(0, 0, '.'), "Sum") << id;
    }
}

// A character outside the Basic Multilingual Plane is two UTF-16 units; a
// long shared-string table is cut into CONTINUE records, and the cut must
// not fall between the two.
TEST(XlsRoundTrip, ASurrogatePairIsNeverSplitAndIsRejoinedWhenSplit)
{
    std::string emojis;
    for (int i = 0; i < 5000; ++i)
        emojis += "😀";
    for (const char* lead : { "", "Ω", "ΩΩ" }) { // one of them puts a pair on the first cut
        Workbook wb;
        wb.sheet.setText(0, 0, lead + emojis);
        const Bytes stream = writeBiff(wb);
        // No CONTINUE of the shared strings begins with a second half.
        for (size_t pos = 0; pos + 4 <= stream.size();) {
            const std::uint16_t id = stream[pos] | stream[pos + 1] << 8;
            const size_t len = stream[pos + 2] | stream[pos + 3] << 8;
            if (id == 0x003C && len >= 3 && stream[pos + 4] == 1) {
                const std::uint16_t unit = stream[pos + 5] | stream[pos + 6] << 8;
                EXPECT_FALSE(unit >= 0xDC00 && unit <= 0xDFFF) << "lead '" << lead << "'";
            }
            pos += 4 + len;
        }
        EXPECT_EQ(readWorkbook(writeCompoundFile("Workbook", stream)).sheet.shownText(0, 0, '.'), lead + emojis);
    }
    // Another writer's table, cut between the halves of "😀" (D83D DE00).
    Workbook wb;
    wb.sheet.setText(0, 0, "x");
    Bytes sst;
    appendRecord(sst, 0x00FC, { 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 1, 'a', 0, 0x3D, 0xD8 });
    appendRecord(sst, 0x003C, { 1, 0x00, 0xDE });
    const Bytes stream = replaceRecord(writeBiff(wb), 0x00FC, sst);
    EXPECT_EQ(readWorkbook(writeCompoundFile("Workbook", stream)).sheet.shownText(0, 0, '.'), "a😀");
}
