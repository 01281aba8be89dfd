#pragma once

#include "xls/ByteOut.h"
#include "xls/CompoundFile.h"
#include "xls/SheetSink.h"
#include "xls/Workbook.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kovanor::xls {

// Writes a one-sheet BIFF8 workbook stream as the cells come: each row's
// records are made when the next row begins, so no model of the sheet is
// kept, only the shared string table. All of a row (its cells and height)
// must come before anything of a later row (std::logic_error otherwise).
class BiffSheetWriter final : public SheetBuilder {
public:
    explicit BiffSheetWriter(std::string sheetName = "Sheet1");

    void reserveRows(int rows) override;
    std::uint16_t addStyle(const Style& style) override;
    // Number format codes by id, beyond the built-in ones.
    void setFormat(std::uint16_t id, std::string code) { formats_[id] = std::move(code); }
    // Throws LimitError for a text longer than a cell can hold.
    void setText(int col, int row, std::string_view text, std::uint16_t style = 0) override;
    void setNumber(int col, int row, double value, std::uint16_t style = 0) override;
    void setBlank(int col, int row, std::uint16_t style = 0) override;
    void setRowHeight(int row, int twips) override;
    void setColumn(int col, ColumnInfo info) override;
    void addMerge(const Range& r) override;

    // The stream in parts, in order (at least 4,096 bytes in all). The
    // writer is spent afterwards. Throws LimitError when the sheet needs
    // more colours than a workbook's palette holds.
    std::vector<Bytes> finish();

private:
    struct RowInfo {
        int row;
        int first;
        int last;
        int height;
    };
    Cell& put(int col, int row);
    void startRow(int row);
    void endRow();
    void flushBlock();
    size_t writeGlobals(ByteOut& o) const;
    void writeStyles(ByteOut& o) const;
    void writeSheetStart(ByteOut& o) const;
    ByteOut sheetEnd(size_t before) const;

    std::string sheetName_;
    std::vector<Style> styles_;
    std::unordered_map<std::uint16_t, std::string> formats_;
    std::vector<ColumnInfo> columns_;
    std::vector<Range> merges_;
    StringTable strings_;
    std::uint32_t textCells_ = 0;
    // The row being written, the rows of its block of 32 and their cell
    // records (ROW records go before the cells of their block), and the
    // finished blocks.
    int row_ = -1;
    int height_ = 0;
    int cellEnd_ = 0;
    std::vector<Cell> cells_;
    std::vector<RowInfo> blockRows_;
    ByteOut blockCells_;
    ByteOut body_;
    int rowCount_ = 0;
    int colCount_ = 0;
};

// Feeds a workbook model to a builder, row by row.
void copySheet(const Sheet& sheet, SheetBuilder& builder);

// The parts joined into one buffer.
Bytes joined(const std::vector<Bytes>& parts);

// The BIFF8 workbook stream of a one-sheet workbook (padded to 4,096
// bytes). Throws LimitError for a text longer than a cell can hold.
Bytes writeBiff(const Workbook& workbook);

// The whole .xls file: the BIFF8 stream in a compound file.
Bytes writeWorkbook(const Workbook& workbook);

// A whole .xls file in parts, in order: the stream's parts in a compound file.
std::vector<Bytes> workbookFileParts(std::vector<Bytes> streamParts);

} // namespace kovanor::xls
