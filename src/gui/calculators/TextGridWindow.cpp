/*
 * Presents a TextGrid to Qt views, hiding the grid's fixed rows. It turns the grid's observer
 * calls into the matching model notifications. bindTextGrid links the view's selection and the
 * grid's cursor both ways. A shared flag stops either direction from echoing back into the other.
 */
#include "calculators/TextGridWindow.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace kovanor::calculators {

TextGridModel::TextGridModel(TextGrid& grid, bool editable, QObject* parent)
    : QAbstractTableModel(parent)
    , grid_(grid)
    , editable_(editable)
{
    // Registering here lets the grid drive all model notifications. The destructor clears the
    // observer so the grid never calls a destroyed model.
    grid_.setObserver(this);
}

TextGridModel::~TextGridModel()
{
    grid_.setObserver(nullptr);
}

int TextGridModel::rowCount(const QModelIndex& parent) const
{
    // The fixed rows are not model rows: 5 grid rows with 1 fixed give 4, and the result is
    // clamped at 0 if the grid has fewer rows than fixed rows.
    return parent.isValid() ? 0 : std::max(grid_.rowCount() - grid_.fixedRows(), 0);
}

int TextGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.colCount();
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Model row r is grid row r + fixedRows; the grid's cell takes the column first.
    return QString::fromStdString(grid_.cell(index.column(), index.row() + grid_.fixedRows()));
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Only grid row 0 supplies header text, and only when at least one row is fixed.
    if (orientation == Qt::Horizontal && grid_.fixedRows() > 0)
        return QString::fromStdString(grid_.cell(section, 0));
    return QString();
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !editable_)
        return false;
    grid_.setCell(index.column(), index.row() + grid_.fixedRows(), value.toString().toStdString());
    return true;
}

void TextGridModel::beginReset()
{
    changingRows_ = true;
    beginResetModel();
}

void TextGridModel::endReset()
{
    endResetModel();
    changingRows_ = false;
}

void TextGridModel::beginInsertRows(int first, int count)
{
    changingRows_ = true;
    const int at = first - grid_.fixedRows();
    // A change starting inside the fixed rows has no model row to name: with 1 fixed row and first
    // = 0, at = −1, so a full reset is used instead.
    resetting_ = at < 0;
    if (resetting_)
        beginResetModel();
    else
        QAbstractTableModel::beginInsertRows({}, at, at + count - 1);
}

void TextGridModel::endInsertRows()
{
    // resetting_ set in the matching begin call chooses which end to call, so begin and end always
    // pair up.
    if (resetting_)
        endResetModel();
    else
        QAbstractTableModel::endInsertRows();
    resetting_ = false;
    changingRows_ = false;
}

void TextGridModel::beginRemoveRows(int first, int count)
{
    changingRows_ = true;
    const int at = first - grid_.fixedRows();
    resetting_ = at < 0;
    if (resetting_)
        beginResetModel();
    else
        QAbstractTableModel::beginRemoveRows({}, at, at + count - 1);
}

void TextGridModel::endRemoveRows()
{
    if (resetting_)
        endResetModel();
    else
        QAbstractTableModel::endRemoveRows();
    resetting_ = false;
    changingRows_ = false;
}

void TextGridModel::cellChanged(int col, int row)
{
    // Among the fixed rows only row 0 is visible, as the header; changes to other fixed rows are
    // not reported.
    if (row < grid_.fixedRows()) {
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex i = index(row - grid_.fixedRows(), col);
    emit dataChanged(i, i);
}

void TextGridModel::cursorChanged()
{
    if (onCursorChanged)
        onCursorChanged();
}

TextGridModel* bindTextGrid(QTableView* view, TextGrid& grid, bool editable)
{
    auto* model = new TextGridModel(grid, editable, view);
    view->setModel(model);
    auto* selection = view->selectionModel();
    // The flag is shared by both lambdas. It stays true while one side writes the other, so the
    // change it causes does not bounce back.
    auto following = std::make_shared<bool>(false);

    // The grid's cursor into the view.
    model->onCursorChanged = [view, model, selection, following] {
        const TextGrid& g = model->grid();
        if (*following)
            return;
        *following = true;
        // A current row below 0 means the grid has no cursor, so the view's selection is emptied.
        if (g.currentRow() < 0)
            selection->clear();
        else
            selection->setCurrentIndex(
                model->index(g.currentRow() - g.fixedRows(), g.currentCol()), QItemSelectionModel::ClearAndSelect);
        *following = false;
        // The scroll happens after the flag is cleared, and it only moves the viewport.
        view->scrollTo(selection->currentIndex());
    };

    // The view's current cell and selected rows into the grid.
    auto takeFromView = [model, selection, following] {
        // Selection changes that Qt makes during row inserts, removes or resets are ignored, so
        // they never overwrite the grid's cursor.
        if (*following || model->changingRows())
            return;
        TextGrid& g = model->grid();
        const QModelIndex current = selection->currentIndex();
        if (!current.isValid())
            return;
        // The selected rows become one span from the topmost to the bottommost selected index,
        // with the current row included.
        int top = current.row();
        int bottom = current.row();
        for (const QModelIndex& i : selection->selectedIndexes()) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
        }
        *following = true;
        g.setCurrent(current.column(), current.row() + g.fixedRows());
        // The span and the current row are converted back to grid rows by adding fixedRows.
        g.setSelectedRows(top + g.fixedRows(), bottom + g.fixedRows(), current.row() + g.fixedRows());
        *following = false;
    };
    QObject::connect(selection, &QItemSelectionModel::currentChanged, view, takeFromView);
    // Both signals call the same sync, so a selection change without a cursor move still reaches
    // the grid.
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, view, takeFromView);

    // The view starts on the grid's current cell.
    model->onCursorChanged();
    return model;
}

} // namespace kovanor::calculators
