/*
 * Lays out and draws the specification table as a paged report, on a PDF or any paged device.
 * ReportPainter chooses the visible columns and a font size, shrinking the font to fit or
 * splitting the columns into bands below the minimum size. It then measures each row including
 * wrapped text and cuts the body rows into page chunks, repeating the header rows on each page,
 * with one page per chunk and band. The summary lines follow after the last table page. layout()
 * must run before paint(), since it also sets the cell fonts that painting uses.
 */
#include "output/Report.h"

#include "common/Errors.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"
#include "spec/Summary.h"
#include "xls/XlsFile.h"

#include <QBuffer>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace kovanor::output {

namespace {

using spec::Language;

// The table's pixel widths correspond to this size; the printed font is scaled from it by how well
// the columns fit the page.
constexpr double kNominalPt = 9; // the grid's font, at the table's widths in pixels of 96 to the inch
constexpr double kMinimumPt = 7; // the smallest that stays legible on paper
constexpr double kMarginMm = 10;
constexpr double kGapMm = 4; // between the table and the summary
const char* const kFontFamily = "DejaVu Sans";

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

struct Texts {
    const char* newTable;
    const char* pageOf; // %1 of %2
    const char* summary;
    const char* totalWeight;
    const char* totalPaint;
    const char* itemRows;
    const char* byMaterial;
    const char* byKind;
    const char* byElement;
    const char* weight;
    const char* paint;
    const char* rows;
    const char* none;
};

const Texts& texts(Language language)
{
    static const Texts bg { "Нова таблица", "стр. %1 от %2", "Обобщение", "Общо тегло, kg", "Обща боя, m2", "Редове",
        "Материал", "Вид", "Елемент", "Тегло, kg", "Боя, m2", "Редове", "(без)" };
    static const Texts en { "New table", "Page %1 of %2", "Summary", "Total weight, kg", "Total paint, m2", "Item rows",
        "Material", "Kind", "Element", "Weight, kg", "Paint, m2", "Rows", "(none)" };
    // Any language other than BG gets the English texts.
    return language == Language::BG ? bg : en;
}

// A line of the summary: a heading, or up to four cells (a key and three
// figures).
struct SummaryLine {
    // Heading is the summary's title, Head a section's column header drawn bold and underlined,
    // Row a key with its figures, and Gap an empty line before each section.
    enum Kind { Heading, Head, Row, Gap } kind;
    QString cells[4];
};

std::vector<SummaryLine> summaryLines(const spec::SpecTable& table, const ReportOptions& o)
{
    const Texts& t = texts(o.language);
    const spec::Summary s = spec::summarise(table, o.sep);
    auto number = [&](double v) { return qs(common::formatNumber(v, o.sep)); };
    std::vector<SummaryLine> lines;
    // Cells not listed in the braces stay empty; the totals fill only the first two cells.
    lines.push_back({ SummaryLine::Heading, { t.summary } });
    lines.push_back({ SummaryLine::Row, { t.totalWeight, number(s.total.weight) } });
    lines.push_back({ SummaryLine::Row, { t.totalPaint, number(s.total.paint) } });
    lines.push_back({ SummaryLine::Row, { t.itemRows, QString::number(s.total.rows) } });
    auto section = [&](const char* title, const std::vector<spec::Group>& groups) {
        // Each section starts with a gap and its column header, then one row per group.
        lines.push_back({ SummaryLine::Gap, {} });
        lines.push_back({ SummaryLine::Head, { title, t.weight, t.paint, t.rows } });
        for (const spec::Group& g : groups)
            lines.push_back({ SummaryLine::Row,
                { g.key.empty() ? QString(t.none) : qs(g.key), number(g.amounts.weight), number(g.amounts.paint),
                    QString::number(g.amounts.rows) } });
    };
    section(t.byMaterial, s.byMaterial);
    section(t.byKind, s.byKind);
    section(t.byElement, s.byElement);
    // The count is 4 + 3 × 2 + the number of groups. For example, 2 materials, 1 kind and 3
    // elements give 16 lines.
    return lines;
}

QFont font(double pt, bool bold = false)
{
    QFont f(kFontFamily);
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// Lays out and draws one report on one device. Lengths are in the device's
// pixels; the origin is the top-left corner inside the margins.
class ReportPainter {
public:
    ReportPainter(const spec::SpecTable& table, const ReportOptions& options, QPagedPaintDevice& device)
        : table_(table)
        , options_(options)
        , device_(device)
        , dpi_(device.logicalDpiY())
        , width_(device.width())
        , height_(device.height())
        , pageFont_(font(8))
        , titleFont_(font(9, true))
        , summaryFont_(font(kNominalPt))
        , summaryBold_(font(kNominalPt, true))
    {
        indexMerges();
        QFontMetricsF head(titleFont_, &device_);
        // The header and footer bands are each 1.8 line spacings of their fonts, the body lies
        // between them, and a summary line is 1.5 spacings of the nominal font.
        headerHeight_ = head.lineSpacing() * 1.8;
        footerHeight_ = QFontMetricsF(pageFont_, &device_).lineSpacing() * 1.8;
        bodyTop_ = headerHeight_;
        bodyBottom_ = height_ - footerHeight_;
        summaryLine_ = QFontMetricsF(summaryFont_, &device_).lineSpacing() * 1.5;
    }

    ReportLayout layout()
    {
        ReportLayout l;
        chooseColumns(l);
        cellFont_ = font(l.fontPt);
        boldFont_ = font(l.fontPt, true);
        measureRows(l);
        paginate(l);
        return l;
    }

    int paint(const ReportLayout& l)
    {
        QPainter p;
        if (!p.begin(&device_))
            throw common::FileError("the report cannot be drawn on this device");
        const int pages = static_cast<int>(l.pages.size());
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                device_.newPage();
            paintPage(p, l, l.pages[i], i + 1, pages);
        }
        p.end();
        return pages;
    }

private:
    // Millimetres to device pixels. At 600 dpi, 10 mm is 236.2 pixels.
    double mm(double v) const { return v * dpi_ / 25.4; }
    // At 600 dpi this is 6.25 device pixels per table pixel.
    double pixels() const { return dpi_ / 96.0; } // device pixels to a pixel of the table

    // For each cell, the merged block it lies in (an index into the
    // table's merges), or -1.
    void indexMerges()
    {
        const auto& merges = table_.merges();
        // A row-major grid the size of the table. Merges are clipped to it, so a block running
        // past the last row or column writes nothing out of range. A cell covered by two blocks
        // keeps the later one.
        mergeOf_.assign(static_cast<size_t>(table_.rowCount()) * table_.colCount(), -1);
        for (size_t i = 0; i < merges.size(); ++i)
            for (int r = merges[i].row; r <= merges[i].lastRow() && r < table_.rowCount(); ++r)
                for (int c = merges[i].col; c <= merges[i].lastCol() && c < table_.colCount(); ++c)
                    mergeOf_[static_cast<size_t>(r) * table_.colCount() + c] = static_cast<int>(i);
    }
    int mergeOf(int col, int row) const { return mergeOf_[static_cast<size_t>(row) * table_.colCount() + col]; }

    // The columns that Export shows, at the table's widths scaled to the
    // page: a font below the nominal size when the table is wider than the
    // page, down to the minimum; beyond that, bands of columns side by side.
    void chooseColumns(ReportLayout& l) const
    {
        std::vector<int> shown;
        double sumPx = 0;
        for (int c = 0; c < table_.colCount(); ++c) {
            // Columns Kind through Length are always left out, as are hidden ones. A width of zero
            // counts as 1 pixel, so no shown column vanishes.
            if ((c >= spec::Col::Kind && c <= spec::Col::Length) || table_.isColumnHidden(c))
                continue;
            shown.push_back(c);
            sumPx += std::max(1, table_.columnWidth(c));
        }
        l.columnWidth.assign(table_.colCount(), 0);
        // fit is the page width divided by the table's width in device pixels. For example, a
        // 1500-pixel table at 600 dpi is 9375 device pixels. On a page 6543 pixels wide, fit is
        // 0.698 and the font would be 6.28 pt, below the 7 pt minimum, so bands are used.
        const double fit = width_ / (sumPx * pixels());
        l.fontPt = std::min(kNominalPt, kNominalPt * fit);
        // The font is capped at the nominal size, so a narrow table keeps 9 pt but its columns are
        // still stretched to fill the page width exactly, in one band.
        if (l.fontPt >= kMinimumPt) {
            for (int c : shown)
                l.columnWidth[c] = std::max(1, table_.columnWidth(c)) / sumPx * width_;
            l.bands.push_back(shown);
            return;
        }
        l.fontPt = kMinimumPt;
        for (int c : shown)
            l.columnWidth[c] = std::max(1, table_.columnWidth(c)) * pixels() * kMinimumPt / kNominalPt;
        // Every band after the first repeats up to the first three shown columns as row labels.
        const size_t repeated = std::min<size_t>(3, shown.size());
        size_t next = 0;
        while (next < shown.size()) {
            std::vector<int> band;
            double x = 0;
            if (next > 0)
                for (size_t i = 0; i < repeated; ++i) {
                    band.push_back(shown[i]);
                    x += l.columnWidth[shown[i]];
                }
            const size_t own = band.size();
            // A band always takes at least one column of its own, even one wider than the page, so
            // the outer loop always advances. Beyond that it adds columns while the running width
            // fits.
            while (next < shown.size() && (band.size() == own || x + l.columnWidth[shown[next]] <= width_)) {
                x += l.columnWidth[shown[next]];
                band.push_back(shown[next++]);
            }
            l.bands.push_back(std::move(band));
        }
    }

    double padX() const { return mm(0.8); }
    double padY() const { return mm(0.5); }

    // The width of a text on one line, remembered: the same texts (units,
    // materials, numbers) come back row after row.
    double advance(const QString& text, const QFontMetricsF& fm, bool bold)
    {
        QHash<QString, double>& cache = bold ? boldAdvance_ : advance_;
        auto it = cache.constFind(text);
        // Cached separately per weight, since bold text is wider. The key is the text alone, which
        // holds because layout() sets the two cell fonts once per painter.
        return it != cache.cend() ? *it : *cache.insert(text, fm.horizontalAdvance(text));
    }

    // A text shaped once into glyphs: units, materials and numbers come
    // back row after row, and shaping is the dearest part of drawing them.
    const QGlyphRun& glyphs(const QString& text, const QFont& font, bool bold)
    {
        QHash<QString, QGlyphRun>& cache = bold ? boldGlyphs_ : glyphs_;
        auto it = cache.find(text);
        if (it != cache.end())
            return *it;
        QTextLayout layout(text, font, &device_);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // A text that shapes into no glyph run, such as an empty one, caches an empty run.
        return *cache.insert(text, runs.isEmpty() ? QGlyphRun() : runs.first());
    }

    bool fitsOnOneLine(const QString& text, const QFontMetricsF& fm, bool bold, double room)
    {
        // A line break always forces the wrapped path, whatever the width.
        if (text.contains(QLatin1Char('\n')))
            return false;
        return advance(text, fm, bold) <= room;
    }

    // The width of a cell on the page: a block merged over columns spans
    // the columns shown.
    double cellWidth(const ReportLayout& l, int col, int row) const
    {
        // Columns that are not shown have a width of 0 in the layout, so they add nothing to a
        // block's span.
        const int m = mergeOf(col, row);
        if (m < 0)
            return l.columnWidth[col];
        const spec::Merge& b = table_.merges()[m];
        double w = 0;
        for (int c = b.col; c <= b.lastCol(); ++c)
            w += l.columnWidth[c];
        return w;
    }

    // A row is as high as the table's (scaled with the font) or as its
    // tallest wrapped text. The text of a block merged over rows is not
    // measured: it has the rows' height together.
    void measureRows(ReportLayout& l)
    {
        // Table heights scale as the column widths do. At 600 dpi and 7 pt, a 20-pixel row becomes
        // 20 × 6.25 × 7/9 = 97.2 device pixels.
        const double scale = pixels() * l.fontPt / kNominalPt;
        l.rowHeight.resize(table_.rowCount());
        double head = 0;
        for (int r = 0; r < table_.rowCount(); ++r) {
            // The header rows and the last row are drawn bold, so they are measured with the bold
            // font.
            const bool bold = r < spec::kHeaderRows || r == table_.rowCount() - 1;
            const QFontMetricsF fm(bold ? boldFont_ : cellFont_, &device_);
            // At least one line of text plus padding, so a row set very low in the table still
            // shows its text.
            double h = std::max(table_.rowHeight(r) * scale, fm.lineSpacing() + 2 * padY());
            for (const auto& band : l.bands)
                for (int c : band) {
                    const std::string_view text = table_.cell(c, r);
                    if (text.empty())
                        continue;
                    const int m = mergeOf(c, r);
                    // Only blocks spanning a single row are measured; their width comes from
                    // cellWidth.
                    if (m >= 0 && table_.merges()[m].rowSpan > 1)
                        continue;
                    const double room = cellWidth(l, c, r) - 2 * padX();
                    const QString t = qs(text);
                    if (fitsOnOneLine(t, fm, bold, room))
                        continue;
                    h = std::max(h, wrappedHeight(t, bold ? boldFont_ : cellFont_, room) + 2 * padY());
                }
            // No row is taller than a page holds below the header rows: the
            // end of a text longer than that is left out.
            if (r >= spec::kHeaderRows)
                h = std::min(h, bodyBottom_ - bodyTop_ - head);
            l.rowHeight[r] = h;
            // head sums only the header rows, which come first, so it is complete before any body
            // row is capped by it.
            if (r < spec::kHeaderRows)
                head += h;
        }
    }

    // A text broken into lines at word boundaries to a width, as drawn.
    void layOut(QTextLayout& layout, double width) const
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
    }

    double wrappedHeight(const QString& text, const QFont& font, double width)
    {
        QTextLayout layout(text, font, &device_);
        layOut(layout, width);
        const int n = layout.lineCount();
        // The lines are stacked from y 0 in layOut, so the bottom of the last line is the height
        // of them all.
        return n ? layout.lineAt(n - 1).rect().bottom() : 0;
    }

    // Draws the lines that fit in the room, centred vertically when they all
    // do; a word longer than the width is cut at the cell's edge.
    void drawWrapped(QPainter& p, const QString& text, const QFont& font, const QRectF& room, bool left)
    {
        QTextLayout layout(text, font, &device_);
        layOut(layout, room.width());
        const int n = layout.lineCount();
        if (n == 0)
            return;
        const double height = layout.lineAt(n - 1).rect().bottom();
        // Centred when all lines fit; otherwise top-aligned, so the first lines are the ones
        // shown.
        const double top = height <= room.height() ? room.top() + (room.height() - height) / 2 : room.top();
        p.save();
        // The clip is the whole cell, the room plus its padding, intersected with any clip already
        // set.
        p.setClipRect(room.adjusted(-padX(), -padY(), padX(), padY()), Qt::IntersectClip);
        p.setFont(font);
        for (int i = 0; i < n; ++i) {
            const QTextLine line = layout.lineAt(i);
            // Drawing stops at the first line whose bottom would pass the cell's bottom edge.
            if (top + line.rect().bottom() > room.bottom() + padY())
                break;
            // Centred lines never start to the left of the room.
            const double x = left ? 0 : std::max(0.0, (room.width() - line.naturalTextWidth()) / 2);
            line.draw(&p, QPointF(room.left() + x, top));
        }
        p.restore();
    }

    void paginate(ReportLayout& l) const
    {
        const int headRows = std::min(spec::kHeaderRows, table_.rowCount());
        double head = 0;
        for (int r = 0; r < headRows; ++r)
            head += l.rowHeight[r];
        // The header rows are repeated on every page, so the room for body rows is the body height
        // less theirs.
        const double room = bodyBottom_ - bodyTop_ - head;
        // Chunks of rows that fill a page each; a row taller than a page
        // stands alone (and is cut at the page's foot).
        std::vector<std::pair<int, int>> chunks;
        double used = 0;
        int first = headRows;
        for (int r = headRows; r < table_.rowCount(); ++r) {
            // For example, with room for 1000 and rows of 400, the first two rows use 800. The
            // third would make 1200, so a new chunk starts with it.
            if (r > first && used + l.rowHeight[r] > room) {
                chunks.push_back({ first, r });
                first = r;
                used = 0;
            }
            used += l.rowHeight[r];
        }
        // The last chunk is added even when it is empty, as with a table of header rows only, so
        // there is always a table page to carry the summary.
        chunks.push_back({ first, table_.rowCount() });
        for (const auto& [a, b] : chunks)
            for (size_t band = 0; band < l.bands.size(); ++band)
                l.pages.push_back({ true, static_cast<int>(band), a, b, 0, 0, 0 });

        // The summary follows on the last page, and on pages of its own.
        const int lines = static_cast<int>(summaryLineCount());
        ReportLayout::Page& last = l.pages.back();
        // The summary starts below the header rows and the last page's rows, after a gap.
        double y = bodyTop_ + head + mm(kGapMm);
        for (int r = last.firstRow; r < last.endRow; ++r)
            y += l.rowHeight[r];
        ReportLayout::Page* page = &last;
        page->summaryTop = y;
        page->firstLine = page->endLine = 0;
        for (int line = 0; line < lines; ++line) {
            // A heading keeps the start of what it heads on its page.
            const SummaryLine::Kind kind = (*summary_)[line].kind;
            // keep is the number of lines that must fit together with this one. A heading needs 5
            // (itself, the three totals and the next gap), a gap 3 (itself, the section head and
            // the first row), and a head 2. Near the end, only the remaining lines are counted.
            const int keep = kind == SummaryLine::Heading ? 5
                : kind == SummaryLine::Gap                ? 3
                : kind == SummaryLine::Head               ? 2
                                                          : 1;
            // A summary page with no lines yet takes the line even if it overflows, so a new page
            // is never started from an empty one.
            const bool pageHolds = page->table || page->endLine > page->firstLine;
            if (y + std::min(keep, lines - line) * summaryLine_ > bodyBottom_ && pageHolds) {
                // A summary page keeps the band of the page before it, and its lines start at the
                // top of the body.
                l.pages.push_back({ false, page->band, 0, 0, line, line, bodyTop_ });
                page = &l.pages.back();
                y = bodyTop_;
            }
            page->endLine = line + 1;
            y += summaryLine_;
        }
    }

    size_t summaryLineCount() const
    {
        // Built once and kept. It is mutable so the const paginate() can build it, and
        // paintSummary reads it after paginate has done so.
        if (!summary_)
            summary_ = summaryLines(table_, options_);
        return summary_->size();
    }

    void paintPage(QPainter& p, const ReportLayout& l, const ReportLayout::Page& page, int number, int pages)
    {
        paintHeaderLine(p);
        paintFooter(p, number, pages);
        if (page.table) {
            // A row taller than a page is cut at the page's foot.
            p.setClipRect(QRectF(0, 0, width_, bodyBottom_));
            const int headRows = std::min(spec::kHeaderRows, table_.rowCount());
            // The header rows are drawn on every table page, followed by the page's chunk below
            // them.
            const double y = paintRows(p, l, l.bands[page.band], 0, headRows, bodyTop_);
            paintRows(p, l, l.bands[page.band], page.firstRow, page.endRow, y);
            p.setClipping(false);
        }
        paintSummary(p, page);
    }

    void paintHeaderLine(QPainter& p)
    {
        const Texts& t = texts(options_.language);
        p.setPen(Qt::black);
        p.setFont(pageFont_);
        const QRectF line(0, 0, width_, headerHeight_ * 0.7);
        std::string name = options_.fileName;
        if (auto slash = name.find_last_of("/\\"); slash != std::string::npos)
            name.erase(0, slash + 1);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, name.empty() ? QString(t.newTable) : qs(name));
        const QString date
            = options_.date.empty() ? QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) : qs(options_.date);
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, date);
        if (!options_.title.empty()) {
            p.setFont(titleFont_);
            p.drawText(line.adjusted(width_ * 0.25, 0, -width_ * 0.25, 0), Qt::AlignCenter, qs(options_.title));
        }
        p.setPen(QPen(Qt::black, mm(0.2)));
        p.drawLine(QLineF(0, headerHeight_ * 0.75, width_, headerHeight_ * 0.75));
    }

    void paintFooter(QPainter& p, int number, int pages)
    {
        p.setPen(Qt::black);
        p.setFont(pageFont_);
        const QString text = QString::fromUtf8(texts(options_.language).pageOf).arg(number).arg(pages);
        p.drawText(QRectF(0, height_ - footerHeight_ * 0.8, width_, footerHeight_ * 0.8), Qt::AlignCenter, text);
    }

    // Draws rows [first, end) of a band from y down; returns the y below.
    double paintRows(QPainter& p, const ReportLayout& l, const std::vector<int>& band, int first, int end, double top)
    {
        if (first >= end)
            return top;
        // Cumulative edges: column i spans x[i] to x[i+1], and row r spans y[r-first] to
        // y[r-first+1].
        std::vector<double> x(band.size() + 1, 0);
        for (size_t i = 0; i < band.size(); ++i)
            x[i + 1] = x[i] + l.columnWidth[band[i]];
        std::vector<double> y(end - first + 1, top);
        for (int r = first; r < end; ++r)
            y[r - first + 1] = y[r - first] + l.rowHeight[r];

        for (int r = first; r < end; ++r) {
            const bool bold = r < spec::kHeaderRows || r == table_.rowCount() - 1;
            const QFontMetricsF fm(bold ? boldFont_ : cellFont_, &device_);
            p.setFont(bold ? boldFont_ : cellFont_);
            for (size_t i = 0; i < band.size(); ++i) {
                const int c = band[i];
                int textCol = c, textRow = r;
                size_t lastI = i;
                int lastRow = r;
                if (const int m = mergeOf(c, r); m >= 0) {
                    const spec::Merge& b = table_.merges()[m];
                    // Drawn once per page and band: from its first row on the
                    // page and its first column in the band.
                    const int segmentTop = std::max(b.row, first);
                    // Skipped unless this is the block's top row on this page and its leftmost
                    // column in this band. A block split by a page or a band is therefore drawn
                    // again, with its text, in each part.
                    if (r != segmentTop || (i > 0 && mergeOf(band[i - 1], r) == m))
                        continue;
                    while (lastI + 1 < band.size() && mergeOf(band[lastI + 1], r) == m)
                        ++lastI;
                    // The block's cell reaches over its columns that follow in this band, down to
                    // its last row or the chunk's last row.
                    lastRow = std::min(b.lastRow(), end - 1);
                    textCol = b.col;
                    textRow = b.row;
                }
                const QRectF cell(x[i], y[r - first], x[lastI + 1] - x[i], y[lastRow - first + 1] - y[r - first]);
                // A white row overrides cell fills. For a merged block, the fill and text come
                // from its top-left cell.
                const spec::Rgb fill = table_.isRowWhite(textRow) ? spec::kWhite : table_.fill(textCol, textRow);
                if (fill != spec::kWhite)
                    p.fillRect(cell, QColor::fromRgb(static_cast<QRgb>(fill)));
                const std::string_view text = table_.cell(textCol, textRow);
                if (text.empty())
                    continue;
                const QString t = qs(text);
                const QRectF room = cell.adjusted(padX(), padY(), -padX(), -padY());
                const bool left = spec::columnAlignment(textCol) == spec::Align::Left;
                p.setPen(Qt::black);
                if (fitsOnOneLine(t, fm, bold, room.width())) {
                    // One line that fits: placed here, without the text
                    // layout and clipping of a wrapped text (most cells).
                    const double x = left ? room.left() : room.left() + (room.width() - advance(t, fm, bold)) / 2;
                    const QGlyphRun& run = glyphs(t, bold ? boldFont_ : cellFont_, bold);
                    // The run's glyph positions come from a line placed at y 0 and so include the
                    // ascent. Starting half the text height above the centre centres the text
                    // vertically.
                    p.drawGlyphRun(QPointF(x, room.center().y() - (fm.ascent() + fm.descent()) / 2), run);
                    continue;
                }
                // A single word wider than its cell shows its beginning.
                const bool oneWord = !t.contains(QLatin1Char(' ')) && !t.contains(QLatin1Char('\n'));
                drawWrapped(p, t, bold ? boldFont_ : cellFont_, room, left || oneWord);
            }
        }
        paintGrid(p, band, x, y, first, end);
        return y.back();
    }

    // The cell borders, leaving out those inside a merged block; joined
    // into long lines where they continue.
    void paintGrid(QPainter& p, const std::vector<int>& band, const std::vector<double>& x,
        const std::vector<double>& y, int first, int end)
    {
        QVector<QLineF> lines;
        const size_t n = band.size();
        // The top and left outer edges are drawn once; every other line is the right or bottom
        // edge of a cell.
        lines.append(QLineF(0, y.front(), x.back(), y.front()));
        lines.append(QLineF(0, y.front(), 0, y.back()));
        auto same = [&](int c1, int r1, int c2, int r2) {
            const int m = mergeOf(c1, r1);
            return m >= 0 && m == mergeOf(c2, r2);
        };
        // Vertical: the right edge of each column, row by row.
        for (size_t i = 0; i < n; ++i) {
            double start = -1;
            for (int r = first; r < end; ++r) {
                // A border between two columns is left out for rows where both cells lie in the
                // same merged block. Consecutive drawn rows are joined into one line.
                const bool inside = i + 1 < n && same(band[i], r, band[i + 1], r);
                const double top = y[r - first], bottom = y[r - first + 1];
                if (inside) {
                    if (start >= 0)
                        lines.append(QLineF(x[i + 1], start, x[i + 1], top));
                    start = -1;
                } else if (start < 0) {
                    start = top;
                }
                // Closes the open run at the chunk's last row.
                if (r == end - 1 && start >= 0)
                    lines.append(QLineF(x[i + 1], start, x[i + 1], bottom));
            }
        }
        // Horizontal: the bottom edge of each row, column by column.
        for (int r = first; r < end; ++r) {
            const double yb = y[r - first + 1];
            double start = -1;
            for (size_t i = 0; i <= n; ++i) {
                // The r + 1 < end test means a chunk's last row always gets its bottom edge, even
                // inside a block that continues on the next page.
                const bool inside = i < n && r + 1 < end && same(band[i], r, band[i], r + 1);
                if (i == n || inside) {
                    if (start >= 0)
                        lines.append(QLineF(start, yb, x[i], yb));
                    start = -1;
                } else if (start < 0) {
                    start = x[i];
                }
            }
        }
        p.setPen(QPen(Qt::black, mm(0.15)));
        p.drawLines(lines);
    }

    void paintSummary(QPainter& p, const ReportLayout::Page& page)
    {
        if (page.firstLine >= page.endLine)
            return;
        // Fixed column widths of 70, 35, 35 and 25 mm, 165 mm in all, independent of the table's
        // layout.
        const double keyW = mm(70), numW = mm(35), rowsW = mm(25);
        const double xs[5] = { 0, keyW, keyW + numW, keyW + 2 * numW, keyW + 2 * numW + rowsW };
        double y = page.summaryTop;
        p.setPen(Qt::black);
        for (int i = page.firstLine; i < page.endLine; ++i) {
            // summary_ was built by paginate during layout.
            const SummaryLine& line = (*summary_)[i];
            const QRectF row(0, y, xs[4], summaryLine_);
            switch (line.kind) {
            case SummaryLine::Gap:
                break;
            case SummaryLine::Heading:
                p.setFont(summaryBold_);
                p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, line.cells[0]);
                break;
            case SummaryLine::Head:
            case SummaryLine::Row:
                p.setFont(line.kind == SummaryLine::Head ? summaryBold_ : summaryFont_);
                for (int c = 0; c < 4; ++c) {
                    const QRectF cell(xs[c] + padX(), y, xs[c + 1] - xs[c] - 2 * padX(), summaryLine_);
                    p.drawText(cell, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, line.cells[c]);
                }
                if (line.kind == SummaryLine::Head) {
                    p.setPen(QPen(Qt::black, mm(0.15)));
                    // A rule under each section's column header.
                    p.drawLine(QLineF(0, y + summaryLine_, xs[4], y + summaryLine_));
                }
                break;
            }
            y += summaryLine_;
        }
    }

    const spec::SpecTable& table_;
    const ReportOptions& options_;
    QPagedPaintDevice& device_;
    const double dpi_;
    const double width_, height_;
    QFont pageFont_, titleFont_, summaryFont_, summaryBold_, cellFont_, boldFont_;
    double headerHeight_ = 0, footerHeight_ = 0, bodyTop_ = 0, bodyBottom_ = 0, summaryLine_ = 0;
    std::vector<int> mergeOf_;
    QHash<QString, double> advance_, boldAdvance_;
    QHash<QString, QGlyphRun> glyphs_, boldGlyphs_;
    mutable std::optional<std::vector<SummaryLine>> summary_;
};

} // namespace

QPageLayout reportPageLayout(PageChoice page)
{
    // 10 mm margins on every side. A4 landscape is also the result for any value not listed in the
    // switch.
    const QMarginsF margins(kMarginMm, kMarginMm, kMarginMm, kMarginMm);
    switch (page) {
    case PageChoice::A4Portrait:
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    case PageChoice::A3Landscape:
        return QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, margins, QPageLayout::Millimeter);
    case PageChoice::A4Landscape:
        break;
    }
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, margins, QPageLayout::Millimeter);
}

ReportLayout layoutReport(const spec::SpecTable& table, const ReportOptions& options, QPagedPaintDevice& device)
{
    // Lays out only, for callers that need the pages or bands without drawing.
    return ReportPainter(table, options, device).layout();
}

int paintReport(const spec::SpecTable& table, const ReportOptions& options, QPagedPaintDevice& device)
{
    ReportPainter painter(table, options, device);
    // Laid out on the same device it draws on, since font metrics depend on the device's
    // resolution.
    return painter.paint(painter.layout());
}

void writeReportPdf(
    const spec::SpecTable& table, const ReportOptions& options, PageChoice page, const std::string& path)
{
    // Drawn in memory (a few MB for a full sheet), then saved as every file
    // of the program is: atomically, through a symbolic link, an unwritable
    // file refused and left alone.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 600 dpi, each table pixel is 6.25 device pixels.
        writer.setResolution(600);
        writer.setPageLayout(reportPageLayout(page));
        writer.setCreator(QStringLiteral("Kovanor"));
        writer.setTitle(qs(options.title.empty() ? options.fileName : options.title));
        paintReport(table, options, writer);
    }
    xls::Bytes bytes(pdf.size());
    std::memcpy(bytes.data(), pdf.constData(), bytes.size());
    // The byte array is released once copied, so only one copy of the file is held while saving.
    pdf.clear();
    xls::saveFileAtomically(path, bytes);
}

} // namespace kovanor::output
