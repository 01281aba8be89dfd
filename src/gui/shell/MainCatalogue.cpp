#include "shell/Main.h"

#include "catalogue/CatalogueImport.h"
#include "catalogue/Families.h"
#include "catalogue/Search.h"
#include "common/DataFiles.h"
#include "shell/CatalogueModel.h"
#include "shell/Widgets.h"
#include "spec/Calculation.h"
#include "spec/RowWriters.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

// The catalogue, adding rows and the calculation.

namespace kovanor::shell {

namespace {

CatalogueModel* catalogueModelOf(QTableView* grid)
{
    return qobject_cast<CatalogueModel*>(grid->model());
}

// Gives the view the sheet's column widths and row heights. Most rows share
// one height, which becomes the default; only the others are sized one by
// one, so that a long catalogue loads quickly.
void applySizes(QTableView* view, const catalogue::CatalogueGrid& grid)
{
    QHeaderView* rows = view->verticalHeader();
    const int common = grid.commonRowHeight();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(common);
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.rowHeight(r) != common)
            rows->resizeSection(r, grid.rowHeight(r));
    QHeaderView* cols = view->horizontalHeader();
    cols->setMinimumSectionSize(1);
    for (int c = 0; c < grid.colCount(); ++c)
        cols->resizeSection(c, grid.columnWidth(c));
}

// Makes `row` (kept within the grid) the current row at column 0 and
// scrolls only as far as needed: a row above the view becomes its top row.
void moveTo(QTableView* view, int row)
{
    const int rowCount = view->model()->rowCount();
    if (rowCount == 0)
        return;
    const QModelIndex index = view->model()->index(std::clamp(row, 0, rowCount - 1), 0);
    view->setCurrentIndex(index);
    view->scrollTo(index, QAbstractItemView::EnsureVisible);
}

// The empty catalogue of the window design, in place before the workbook
// is read, so that a failed import leaves it.
CatalogueModel* installCatalogueModel(QTableView* view)
{
    if (auto* existing = catalogueModelOf(view))
        return existing;
    auto* model = new CatalogueModel(view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click adds the row to the table; typing or F2 edits a cell.
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    QPalette palette = view->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Highlight, CatalogueModel::currentRowColour());
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    view->setPalette(palette);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
        [model](const QModelIndex& current) { model->setCurrentRow(current.row()); });
    applySizes(view, model->grid());
    return model;
}

} // namespace

void TForm1::importCatalogue()
{
    CatalogueModel* model = installCatalogueModel(StringGrid1);
    catalogue::CatalogueGrid grid
        = catalogue::readCatalogue(common::findDataFile(catalogue::kCatalogueFileName), separator_);
    model->setGrid(std::move(grid));
    // A grid without fixed rows starts with its current cell at (0, 0).
    StringGrid1->setCurrentIndex(model->index(0, 0));
    applySizes(StringGrid1, model->grid());
}

void TForm1::RadioGroup1Click(int index)
{
    const auto& families = catalogue::families();
    if (index < 0 || index >= static_cast<int>(families.size()))
        return;
    const catalogue::Family& family = families[static_cast<size_t>(index)];
    // Via the last family, so that the family's first row ends up at the top
    // of the view whenever it lies above it.
    moveTo(StringGrid1, catalogue::kLastFamilyFirstRow);
    moveTo(StringGrid1, family.firstRow);
    setSectionDefaults(family);
}

void TForm1::setSectionDefaults(const catalogue::Family& family)
{
    defaultKind = family.kind;
    defaultUnit = family.unit;
    defaultNote = family.note;
    defaultMaterial = family.material;
}

void TForm1::goToCatalogueRow(int row)
{
    moveTo(StringGrid1, row);
    const int item = catalogue::familyItemOfRow(row);
    if (item < 0)
        return;
    // As a click on the family's radio item sets them, and shown so.
    RadioGroup1->setItemIndex(item);
    setSectionDefaults(catalogue::families()[static_cast<size_t>(item)]);
}

void TForm1::BitBtn4Click()
{
    CatalogueModel* model = installCatalogueModel(StringGrid1);
    const int row = std::max(StringGrid1->currentIndex().row(), 0);
    const auto& grid = model->grid();
    const spec::CatalogueRow item { grid.cell(0, row), grid.cell(1, row), grid.cell(2, row) };
    const spec::SectionDefaults defaults { defaultKind, defaultUnit, defaultNote, defaultMaterial };
    spec::writeCatalogueRow(specTable(), item, defaults, CheckBox3->isChecked(), decimalSeparator(), confirmation());
}

void TForm1::BitBtn10Click()
{
    spec::writePlate(specTable(), confirmation());
}

void TForm1::BitBtn7Click()
{
    spec::calculate(specTable(), headerLanguage(), decimalSeparator());
    history_.markResultsFresh();
}

} // namespace kovanor::shell
