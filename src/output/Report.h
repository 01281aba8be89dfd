#pragma once

#include "common/NumberText.h"
#include "spec/Columns.h"

#include <QPageLayout>

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::output {

// The paper of a report; every page has margins of 10 mm.
enum class PageChoice { A4Landscape, A4Portrait, A3Landscape };
QPageLayout reportPageLayout(PageChoice page);

struct ReportOptions {
    spec::Language language = spec::Language::BG; // of the report's own texts
    std::string title; // optional, in the middle of the header line
    std::string fileName; // the table's file; empty: "Нова таблица"
    std::string date; // empty: today's, as dd.MM.yyyy
    common::DecimalSeparator sep = '.'; // of the summary's figures
};

// How the table falls on the pages, in the device's pixels.
struct ReportLayout {
    double fontPt = 0; // of the table's cells, 7 at least
    // The visible columns of each band of columns side by side on a page: one
    // band when the table fits the page's width, otherwise each band after
    // the first repeats the first three columns.
    std::vector<std::vector<int>> bands;
    std::vector<double> columnWidth; // by table column; 0 for a column not shown
    std::vector<double> rowHeight; // by table row
    struct Page {
        bool table = true; // the header rows and a run of rows (maybe none); else the summary alone
        int band = 0;
        int firstRow = 0, endRow = 0; // table rows below the header rows; none when equal
        int firstLine = 0, endLine = 0; // lines of the summary
        double summaryTop = 0;
    };
    std::vector<Page> pages;
};

// The layout of the report of a table on a device whose page layout is set.
ReportLayout layoutReport(const spec::SpecTable& table, const ReportOptions& options, QPagedPaintDevice& device);

// Draws the report on the device (a printer of the print preview, a PDF
// writer) with the device's page layout: on every page a header line (file
// name, title, date) and the footer "стр. N от M" / "Page N of M"; the
// table without its system columns 11 to 14, its two header rows on every
// page, merged cells drawn merged (and their text repeated on the next
// page when a page break splits them), marked cells in their colour,
// long texts wrapped within their cell; the totals row; then the summary
// by material, kind and element. Returns the number of pages.
int paintReport(const spec::SpecTable& table, const ReportOptions& options, QPagedPaintDevice& device);

// The report as a PDF file, with its fonts embedded. The file is replaced
// atomically; throws common::FileError naming the file. Needs a
// QGuiApplication.
void writeReportPdf(
    const spec::SpecTable& table, const ReportOptions& options, PageChoice page, const std::string& path);

} // namespace kovanor::output
