// Writes the catalogue workbook and the anchors workbook from the sources in
// this folder: kovanor-datagen <data folder> <output folder>.
#include "catalogue/CatalogueSource.h"
#include "xls/XlsFile.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;
using namespace kovanor;

namespace {

constexpr int kDesignationWidth = 130; // pixels: one column in view
constexpr int kValueWidth = 64;
constexpr int kAnchorWidth = 420;
constexpr int kRowHeight = 22;

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A value written as a number so that the program shows it with the user's
// decimal separator; anything else as text.
void putCell(xls::Sheet& sheet, int col, int row, const std::string& text)
{
    if (text.empty())
        return;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc() && ptr == end)
        sheet.setNumber(col, row, value);
    else
        sheet.setText(col, row, text);
}

xls::Workbook catalogueWorkbook(const fs::path& dataDir)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dataDir / "catalogue"))
        if (e.path().extension() == ".csv")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::vector<catalogue::SourceRow>> families;
    for (const auto& f : files) {
        try {
            families.push_back(catalogue::parseFamilySource(readText(f)));
        } catch (const std::exception& e) {
            throw std::runtime_error(f.filename().string() + ": " + e.what());
        }
    }
    const catalogue::CatalogueGrid grid = catalogue::layOutCatalogue(families);
    xls::Workbook book;
    book.sheetName = "Catalogue";
    xls::Sheet& sheet = book.sheet;
    sheet.reserveRows(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col)
            putCell(sheet, col, row, grid.cell(col, row));
        sheet.setRowHeight(row, xls::twipsFromPixels(kRowHeight));
    }
    sheet.setColumn(0, { xls::widthFromPixels(kDesignationWidth), false });
    sheet.setColumn(1, { xls::widthFromPixels(kValueWidth), false });
    sheet.setColumn(2, { xls::widthFromPixels(kValueWidth), false });
    return book;
}

xls::Workbook anchorsWorkbook(const fs::path& dataDir)
{
    xls::Workbook book;
    book.sheetName = "Anchors";
    std::istringstream lines(readText(dataDir / "anchors.txt"));
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        book.sheet.setText(0, row, line);
        book.sheet.setRowHeight(row, xls::twipsFromPixels(kRowHeight));
        ++row;
    }
    book.sheet.setColumn(0, { xls::widthFromPixels(kAnchorWidth), false });
    return book;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kovanor-datagen <data folder> <output folder>\n";
        return 2;
    }
    try {
        const fs::path dataDir = argv[1];
        const fs::path outDir = argv[2];
        fs::create_directories(outDir);
        xls::writeWorkbookFile((outDir / "kovanor-data.xls").string(), catalogueWorkbook(dataDir));
        xls::writeWorkbookFile((outDir / "kovanor-anchors.xls").string(), anchorsWorkbook(dataDir));
    } catch (const std::exception& e) {
        std::cerr << "kovanor-datagen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
