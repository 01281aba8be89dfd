/*
 * Implements the grid's widgets. The header paints the table's two header rows, including merged
 * cells, inside each column section. The delegate gives listed columns a fixed combo box and turns
 * Enter into commit-and-advance. The view wires the model's signals to column, span, row-height
 * and cursor updates. It copies the user's column widths back to the table and mirrors current
 * cell and selection in both directions. syncing_ stops each direction from echoing the other.
 */
#include "shell/SpecGridView.h"

#include "shell/SpecGridModel.h"
#include "spec/Columns.h"
#include "spec/Headers.h"
#include "spec/SpecTable.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace kovanor::shell {

namespace {
// The height of each of the two header rows; the header is fixed at twice this.
constexpr int kHeaderRowHeight = 22;
}

// ---- header -------------------------------------------------------------

SpecHeaderView::SpecHeaderView(spec::SpecTable& table, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , table_(table)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    // A zero minimum lets a section take any width the table gives it, however narrow.
    setMinimumSectionSize(0);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

QSize SpecHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(2 * kHeaderRowHeight);
    return s;
}

QRect SpecHeaderView::spanRect(int firstCol, int lastCol, int row, const QRect& sectionRect) const
{
    // Viewport positions include horizontal scrolling, so a merge's rectangle spans all of its
    // columns on screen.
    int left = sectionViewportPosition(firstCol);
    int right = sectionViewportPosition(lastCol) + sectionSize(lastCol);
    return QRect(left, sectionRect.top() + row * kHeaderRowHeight, right - left, kHeaderRowHeight);
}

void SpecHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    // The clip makes each section paint only its own slice of a merged cell. Sections 2, 3 and 4
    // of one merge each draw the full rectangle and text, which together show as one cell with its
    // text placed across the span.
    painter->setClipRect(rect);
    painter->setFont(font());
    for (int row = 0; row < 2; ++row) {
        int first = logicalIndex;
        int last = logicalIndex;
        int textCol = logicalIndex;
        // For a column inside a merge, the text comes from the merge's first column.
        if (auto m = table_.mergeAt(logicalIndex, row)) {
            first = m->col;
            last = m->lastCol();
            textCol = m->col;
        }
        const QRect cell = spanRect(first, last, row, rect);
        painter->fillRect(cell, palette().button());
        painter->setPen(palette().mid().color());
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
        painter->setPen(palette().buttonText().color());
        const auto align = spec::columnAlignment(textCol) == spec::Align::Left ? Qt::AlignLeft : Qt::AlignHCenter;
        painter->drawText(cell.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter,
            QString::fromUtf8(
                table_.cell(textCol, row).data(), static_cast<qsizetype>(table_.cell(textCol, row).size())));
    }
    painter->restore();
}

// ---- delegate -----------------------------------------------------------

QWidget* SpecGridDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Columns without a list get the default line editor.
    if (!spec::hasDropDownList(index.column()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(false); // a list to pick from, no free typing
    for (const auto& item : spec::dropDownItems(index.column()))
        combo->addItem(QString::fromStdString(item));
    return combo;
}

void SpecGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 for text not in the list, which leaves the combo with nothing picked.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SpecGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() >= 0) // nothing picked: the cell keeps its text
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool SpecGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        // Enter is handled here rather than by the base filter: the edit is committed, the editor
        // closes with no hint so Qt does not move on, and the view's advance() picks the next
        // cell. Returning true keeps the key from the editor and the view.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* editor = qobject_cast<QWidget*>(object);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit advanceRequested();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- view ---------------------------------------------------------------

SpecGridView::SpecGridView(SpecGridModel* model, QWidget* parent)
    : QTableView(parent)
    , model_(model)
{
    // The header reads the table directly for the two header rows, which the model does not
    // expose.
    setHorizontalHeader(new SpecHeaderView(model->table(), this));
    setModel(model);
    auto* delegate = new SpecGridDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &SpecGridDelegate::advanceRequested, this, &SpecGridView::advance);

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(spec::kDefaultRowHeight);
    // Fixed sections stop the user from dragging row heights; only applyRowHeights sets them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(2 * kHeaderRowHeight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Called here so the constructor installs the non-direct edit triggers.
    setDirectEdit(false);

    connect(model, &SpecGridModel::spansChanged, this, &SpecGridView::applySpans);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SpecGridView::scrolled);
    connect(model, &SpecGridModel::columnLayoutChanged, this, &SpecGridView::applyColumns);
    connect(model, &SpecGridModel::currentCellChanged, this, &SpecGridView::syncFromTable);
    // A header-cell edit only repaints the header; the item rows are left untouched.
    connect(model, &SpecGridModel::headerChanged, horizontalHeader()->viewport(), qOverload<>(&QWidget::update));
    connect(model, &SpecGridModel::tableReset, this, &SpecGridView::syncFromTable);
    connect(model, &SpecGridModel::tableReset, this, &SpecGridView::applyRowHeights);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // syncing_ keeps widths set by applyColumns from being written back. A zero size, as when
        // a column is hidden, is never stored as the table's width.
        if (!syncing_ && col < model_->table().colCount() && model_->table().columnWidth(col) != size && size > 0) {
            syncing_ = true;
            model_->table().setColumnWidth(col, size); // a border dragged by the user
            syncing_ = false;
        }
    });
    applyColumns();
    applySpans();
    syncFromTable();
}

void SpecGridView::setDirectEdit(bool on)
{
    directEdit_ = on;
    if (on)
        setEditTriggers(QAbstractItemView::AllEditTriggers);
    else
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

// Qt keeps spans in a structure that is slow to rebuild for tens of
// thousands of elements, so the view holds only the spans of the rows near
// the visible ones and renews them when the table's merges change or the
// view scrolls.
void SpecGridView::applyRowHeights()
{
    // Rows of the default height are the header's default; only the others
    // (a workbook's own heights) are sized one by one.
    const auto& table = model_->table();
    QHeaderView* rows = verticalHeader();
    // Table row r is vertical section r - 2, so the loop starts below the header rows.
    for (int r = SpecGridModel::kRowOffset; r < table.rowCount(); ++r) {
        const int height = table.rowHeight(r);
        // A height of zero or less, or one already in place, leaves the section untouched.
        if (rows->sectionSize(r - SpecGridModel::kRowOffset) != height && height > 0)
            rows->resizeSection(r - SpecGridModel::kRowOffset, height);
    }
}

void SpecGridView::applySpans()
{
    // The span window runs kSpanMargin rows either side of the visible ones. For example, visible
    // rows 1000..1030 give a window of 800..1230.
    const int first = std::max(0, rowAt(0)) - kSpanMargin;
    // rowAt gives -1 when the viewport reaches below the last row; the last row then closes the
    // window.
    int last = rowAt(viewport()->height());
    if (last < 0)
        last = model_->rowCount() - 1;
    last += kSpanMargin;
    // All spans are dropped and only those meeting the window are set again.
    clearSpans();
    spanFirst_ = first;
    spanLast_ = last;
    for (const auto& m : model_->table().merges()) {
        // A merge starting in the header rows is cut to start at the first item row. One lying
        // wholly in the header rows ends up with bottom < top.
        const int top = std::max(m.row, SpecGridModel::kRowOffset) - SpecGridModel::kRowOffset;
        const int bottom = m.lastRow() - SpecGridModel::kRowOffset;
        if (bottom < top || bottom < first || top > last)
            continue; // a merge of the header rows (the header draws it), or far from view
        const int rows = bottom - top + 1;
        // A single-cell merge needs no span.
        if (rows > 1 || m.colSpan > 1)
            setSpan(top, m.col, rows, m.colSpan);
    }
}

void SpecGridView::scrolled()
{
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height());
    if (last < 0)
        last = model_->rowCount() - 1;
    // The spans are renewed once the visible rows come within a quarter margin (50 rows) of either
    // window edge. For example, window 800..1230 with the first visible row at 840 gives 40 < 50,
    // so the spans are rebuilt.
    if (first - spanFirst_ < kSpanMargin / 4 || spanLast_ - last < kSpanMargin / 4)
        applySpans();
}

void SpecGridView::applyColumns()
{
    // While a user's border drag is being written to the table, the table's column change must not
    // reapply widths.
    if (syncing_)
        return;
    syncing_ = true;
    const auto& table = model_->table();
    for (int c = 0; c < table.colCount(); ++c) {
        // Hidden columns keep their view width untouched until they are shown again.
        setColumnHidden(c, table.isColumnHidden(c));
        if (!table.isColumnHidden(c))
            setColumnWidth(c, table.columnWidth(c));
    }
    syncing_ = false;
}

void SpecGridView::syncFromTable()
{
    if (syncing_)
        return;
    const auto& table = model_->table();
    // The table's current row becomes a model row. A current cell in the header rows gives an
    // invalid index, and the view stays where it is.
    const QModelIndex idx = model_->index(table.currentRow() - SpecGridModel::kRowOffset, table.currentCol());
    if (!idx.isValid())
        return;
    syncing_ = true;
    // syncing_ keeps the resulting currentChanged from writing back to the table.
    if (currentIndex() != idx)
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void SpecGridView::syncToTable()
{
    // isChanging() skips the cursor moves Qt makes by itself while rows are inserted, removed or
    // moved.
    if (syncing_ || model_->isChanging())
        return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    syncing_ = true;
    auto& table = model_->table();
    table.setCurrent(cur.column(), cur.row() + SpecGridModel::kRowOffset);
    const auto ranges = selectionModel()->selection();
    if (!ranges.isEmpty()) {
        // The bounding box of all selected ranges is the candidate range.
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (const auto& r : ranges) {
            left = std::min(left, r.left());
            top = std::min(top, r.top());
            right = std::max(right, r.right());
            bottom = std::max(bottom, r.bottom());
        }
        // Only a selection that holds the current cell is the grid's range
        // selection; otherwise the current cell alone counts.
        if (cur.column() >= left && cur.column() <= right && cur.row() >= top && cur.row() <= bottom)
            table.setSelection({ left, top + SpecGridModel::kRowOffset, right, bottom + SpecGridModel::kRowOffset });
    }
    syncing_ = false;
}

void SpecGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    syncToTable();
}

void SpecGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    syncToTable();
}

void SpecGridView::advance()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    int col = cur.column() + 1;
    int row = cur.row();
    // Hidden columns to the right are skipped.
    while (col < model_->columnCount() && isColumnHidden(col))
        ++col;
    // Past the last column, the cursor wraps to column 0 of the next row. On the last row it stays
    // on that row at column 0.
    if (col >= model_->columnCount()) {
        col = 0;
        row = std::min(row + 1, model_->rowCount() - 1);
    }
    setCurrentIndex(model_->index(row, col));
}

void SpecGridView::keyPressEvent(QKeyEvent* event)
{
    // Enter with no editor open belongs to the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        // An ignored event passes on to the parent widget.
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace kovanor::shell
