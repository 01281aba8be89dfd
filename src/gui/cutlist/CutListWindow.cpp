/*
 * Builds and runs the cut-list window. The constructor lays out five settings fields seeded from a
 * default cutlist::CutSettings, three buttons, two read-only grids and a notes label. Compute
 * reads the fields into a CutListSettings, passes them with the spec table to
 * cutlist::makeCutList, and showResult refills both grids from the CutList it returns. Copy joins
 * both grids as tab-separated text and puts it on the clipboard. Both command buttons run through
 * the guard that the owner supplies, so any exception thrown here reaches that guard and never
 * unwinds through Qt. Every number is formatted and parsed with the separator given at
 * construction.
 */
#include "cutlist/CutListWindow.h"

#include "common/Errors.h"
#include "common/Rounding.h"
#include "cutlist/StockList.h"
#include "spec/SpecTable.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace kovanor::gui {

namespace {

// Gives the edit an object name, so findChild can find it by that name.
QLineEdit* field(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The grid starts with no rows, and addRow appends them; its column count follows the header list.
// Editing is off and the row-number header is hidden, so the grid only displays results.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(22);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Appends one row at the end. If there are fewer cells than columns, the remaining columns get no
// item, and tableText reads those as empty fields.
void addRow(QTableWidget* t, const QStringList& cells)
{
    const int row = t->rowCount();
    t->insertRow(row);
    for (int c = 0; c < static_cast<int>(cells.size()); ++c)
        t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// Writes the header line, then one line per row, with cells joined by tabs and each line ending in
// a newline. A cell with no item gives an empty field, so every line has the same number of tabs.
QString tableText(const QTableWidget* t)
{
    QString out;
    QStringList line;
    for (int c = 0; c < t->columnCount(); ++c)
        line << t->horizontalHeaderItem(c)->text();
    out += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int r = 0; r < t->rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < t->columnCount(); ++c)
            line << (t->item(r, c) ? t->item(r, c)->text() : QString());
        out += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Qt::Window makes the form a top-level window even though it has a parent. The parent still owns
// it and deletes it, but does not embed it.
CutListForm::CutListForm(spec::SpecTable& table, common::DecimalSeparator sep, Guard guard, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , table_(table)
    , sep_(sep)
    , guard_(std::move(guard))
{
    // showFor looks for this fixed object name to reuse a window that already exists.
    setObjectName(QStringLiteral("CutListForm"));
    setWindowTitle(QStringLiteral("Разкрой"));

    // The fields start from the defaults of a default-constructed CutSettings, written with the
    // user's separator, which is the same separator readSettings parses with.
    const cutlist::CutSettings defaults;
    Stock_Edit = field(this, "Stock_Edit", qs(cutlist::formatStockList(defaults.stock, sep)));
    Stock_Edit->setToolTip(QStringLiteral("Дължини в мм, разделени с „;“: 12000; 6000x4 (4 пръта); 12000@31,5 (цена "
                                          "на метър)"));
    StockFor_Edit = field(this, "StockFor_Edit", QString());
    StockFor_Edit->setPlaceholderText(QStringLiteral("HEA 200=6000; 12000 | IPE 300=12000"));
    // number() reads sep_, which the initialiser list has already set.
    Kerf_Edit = field(this, "Kerf_Edit", number(defaults.kerf));
    Trim_Edit = field(this, "Trim_Edit", number(defaults.trim));
    MinOffcut_Edit = field(this, "MinOffcut_Edit", number(defaults.minOffcut));

    auto* settings = new QFormLayout;
    settings->addRow(QStringLiteral("Складови дължини, мм:"), Stock_Edit);
    settings->addRow(QStringLiteral("Други дължини за профил:"), StockFor_Edit);
    settings->addRow(QStringLiteral("Рез, мм:"), Kerf_Edit);
    settings->addRow(QStringLiteral("Подрязване на всеки край, мм:"), Trim_Edit);
    settings->addRow(QStringLiteral("Най-малък полезен остатък, мм:"), MinOffcut_Edit);

    Compute_Btn = button(this, "Compute_Btn", QStringLiteral("Изчисли"));
    Compute_Btn->setDefault(true);
    Copy_Btn = button(this, "Copy_Btn", QStringLiteral("Копирай"));
    Close_Btn = button(this, "Close_Btn", QStringLiteral("Затвори"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Compute_Btn);
    buttons->addWidget(Copy_Btn);
    buttons->addStretch();
    buttons->addWidget(Close_Btn);

    Groups_Grid = grid(this, "Groups_Grid",
        { QStringLiteral("Профил"), QStringLiteral("Пръти за поръчка"), QStringLiteral("Долна граница"),
            QStringLiteral("Нето, мм"), QStringLiteral("Поръчано, мм"), QStringLiteral("Остатъци, мм"),
            QStringLiteral("Отпадък, мм"), QStringLiteral("Отпадък, %"), QStringLiteral("Поръчано, kg"),
            QStringLiteral("В таблицата, kg") });
    Bars_Grid = grid(this, "Bars_Grid",
        { QStringLiteral("Профил"), QStringLiteral("Прът"), QStringLiteral("Дължина, мм"),
            QStringLiteral("Разкрой, мм (ред)"), QStringLiteral("Остатък, мм") });
    Groups_Grid->setColumnWidth(0, 180);
    Bars_Grid->setColumnWidth(0, 180);
    Bars_Grid->setColumnWidth(3, 420);
    Notes_Label = new QLabel(this);
    Notes_Label->setObjectName(QStringLiteral("Notes_Label"));
    Notes_Label->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addLayout(buttons);
    // The stretch factors 1 and 2 give the bars grid twice as much of the spare height as the
    // groups grid.
    layout->addWidget(Groups_Grid, 1);
    layout->addWidget(Bars_Grid, 2);
    layout->addWidget(Notes_Label);
    resize(1150, 640);

    // Compute and Copy run inside guard_, so a parse or calculation error is reported by the
    // owner's guard. Close only hides the window and needs no guard.
    connect(Compute_Btn, &QPushButton::clicked, this, [this] { guard_([this] { Compute_BtnClick(); }); });
    connect(Copy_Btn, &QPushButton::clicked, this, [this] { guard_([this] { Copy_BtnClick(); }); });
    connect(Close_Btn, &QPushButton::clicked, this, &QWidget::close);
}

// Searches only the direct children of owner. On a second call the existing window is raised, and
// the table, separator and guard passed to that call are ignored.
CutListForm* CutListForm::showFor(QWidget* owner, spec::SpecTable& table, common::DecimalSeparator sep, Guard guard)
{
    auto* form = owner->findChild<CutListForm*>(QStringLiteral("CutListForm"), Qt::FindDirectChildrenOnly);
    if (!form)
        form = new CutListForm(table, sep, std::move(guard), owner);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

QString CutListForm::number(double value) const
{
    return qs(common::formatNumber(value, sep_));
}

// Nothing here catches exceptions. A parse error therefore leaves through Compute_BtnClick to the
// guard before makeCutList runs, and the grids keep their old contents.
cutlist::CutListSettings CutListForm::readSettings() const
{
    cutlist::CutListSettings s;
    auto mm = [&](const QLineEdit* edit) { return common::readNumber(edit->text().toStdString(), sep_); };
    s.cut.stock = cutlist::parseStockList(Stock_Edit->text().toStdString(), sep_);
    s.stockFor = cutlist::parseStockOverrides(StockFor_Edit->text().toStdString(), sep_);
    s.cut.kerf = mm(Kerf_Edit);
    s.cut.trim = mm(Trim_Edit);
    s.cut.minOffcut = mm(MinOffcut_Edit);
    return s;
}

// Only a CellConversionError is translated; other exceptions pass through unchanged. The grids are
// refreshed only after the whole computation has succeeded.
void CutListForm::Compute_BtnClick()
{
    const cutlist::CutListSettings settings = readSettings();
    cutlist::CutList list;
    try {
        list = cutlist::makeCutList(table_, settings, sep_);
    } catch (const common::CellConversionError& e) {
        // Show the user the cell, then say which it is.
        table_.setCurrent(e.col(), e.row());
        // setCurrent takes the column first, but the message names the row first. For example, row
        // 3 and column 2 give "Ред 3, колона 2: " followed by the original text.
        throw std::runtime_error(
            "Ред " + std::to_string(e.row()) + ", колона " + std::to_string(e.col()) + ": " + e.what());
    }
    showResult(list);
}

// Both grids are cleared first. Each group then adds one summary row and its bar rows, and the
// totals row comes last in Groups_Grid.
void CutListForm::showResult(const cutlist::CutList& list)
{
    Groups_Grid->setRowCount(0);
    Bars_Grid->setRowCount(0);
    // Percentages and weights are rounded with common::R2 before formatting, while lengths go
    // through number() without rounding.
    const auto r2 = [this](double v) { return number(common::R2(v)); };
    for (const cutlist::GroupCut& g : list.groups) {
        const QString name = qs(g.group.designation);
        // barsOf is indexed in step with stock, and only lengths with at least one bar are listed.
        // For example, counts {2, 0, 1} over lengths 12000, 6000 and 9000 give "2 x 12000 + 1 x
        // 9000".
        QStringList order;
        for (size_t s = 0; s < g.stock.size(); ++s)
            if (g.barsOf[s] > 0)
                order << QStringLiteral("%1 x %2").arg(g.barsOf[s]).arg(number(g.stock[s].length));
        // When the plan has a bar-count bound, it is shown as a plain count; otherwise the length
        // bound is shown followed by " мм". " (оптимално)" is added when plan.optimal is set.
        QString bound = g.plan.lowerBoundBars ? QString::number(*g.plan.lowerBoundBars)
                                              : number(g.plan.lowerBoundLength) + QStringLiteral(" мм");
        if (g.plan.optimal)
            bound += QStringLiteral(" (оптимално)");
        addRow(Groups_Grid,
            { name, order.join(QStringLiteral(" + ")), bound, number(g.netLength), number(g.orderedLength),
                number(g.keptOffcuts), number(g.waste), r2(g.wastePercent), r2(g.orderedWeight),
                r2(g.group.tableWeight) });

        // Each id indexes both g.group.pieces and g.group.pieceRows. A piece appears as its length
        // with its table row in brackets, such as "2500 (7)", and pieces are separated by spaces.
        auto pieces = [&](const std::vector<int>& ids) {
            QStringList out;
            for (int i : ids)
                out << QStringLiteral("%1 (%2)").arg(number(g.group.pieces[i])).arg(g.group.pieceRows[i]);
            return out.join(QLatin1Char(' '));
        };
        // Bars are numbered from 1 within each group.
        for (size_t b = 0; b < g.plan.bars.size(); ++b) {
            const cutlist::Bar& bar = g.plan.bars[b];
            addRow(Bars_Grid,
                { name, QString::number(b + 1), number(bar.length), pieces(bar.pieces), number(bar.offcut) });
        }
        // Pieces listed in tooLong or noStockLeft get one extra row per list, with the length and
        // offcut columns left empty.
        if (!g.plan.tooLong.empty())
            addRow(Bars_Grid,
                { name, QString::fromUtf8(cutlist::kTooLongText), QString(), pieces(g.plan.tooLong), QString() });
        if (!g.plan.noStockLeft.empty())
            addRow(Bars_Grid,
                { name, qs(cutlist::noStockText(spec::Language::BG)), QString(), pieces(g.plan.noStockLeft),
                    QString() });
    }
    // The totals row leaves the bound column empty, because there is no single bound for all
    // groups together.
    addRow(Groups_Grid,
        { QStringLiteral("Общо"), QString::number(list.bars), QString(), number(list.netLength),
            number(list.orderedLength), number(list.keptOffcuts), number(list.waste), r2(list.wastePercent),
            r2(list.orderedWeight), r2(list.tableWeight) });

    QStringList notes;
    for (const cutlist::Note& note : list.notes)
        notes << QStringLiteral("Ред %1: %2").arg(note.row).arg(qs(cutlist::noteText(note, spec::Language::BG)));
    Notes_Label->setText(notes.join(QLatin1Char('\n')));
    // Only the groups grid is resized to its contents; the bars grid keeps the widths set in the
    // constructor.
    Groups_Grid->resizeColumnsToContents();
}

QString CutListForm::resultText() const
{
    return tableText(Groups_Grid) + QLatin1Char('\n') + tableText(Bars_Grid);
}

// Copies whatever the grids currently hold, so before the first Compute only the two header lines
// are copied.
void CutListForm::Copy_BtnClick()
{
    QApplication::clipboard()->setText(resultText());
}

} // namespace kovanor::gui
