/*
 * Shows a CatalogueGrid as a flat table whose only extra state is the current row; grid cells are
 * addressed column first, then row. setCurrentRow repaints just the old and new rows, and setGrid
 * resets the whole model.
 */
#include "shell/CatalogueModel.h"

#include <QColor>

namespace kovanor::shell {

CatalogueModel::CatalogueModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CatalogueModel::setGrid(catalogue::CatalogueGrid grid)
{
    beginResetModel();
    grid_ = std::move(grid);
    // A new grid always starts with its first row current.
    currentRow_ = 0;
    endResetModel();
}

void CatalogueModel::setCurrentRow(int row)
{
    if (row == currentRow_)
        return;
    const int old = currentRow_;
    currentRow_ = row;
    // rowChanged ignores rows outside the grid, so a stale or negative old row is harmless.
    rowChanged(old);
    rowChanged(row);
}

void CatalogueModel::rowChanged(int row)
{
    if (row >= 0 && row < grid_.rowCount() && grid_.colCount() > 0)
        emit dataChanged(index(row, 0), index(row, grid_.colCount() - 1), { Qt::BackgroundRole });
}

int CatalogueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.rowCount();
}

int CatalogueModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.colCount();
}

const QColor& CatalogueModel::currentRowColour()
{
    static const QColor lightGreen(0xC8, 0xF5, 0xC8);
    return lightGreen;
}

const QColor& CatalogueModel::bandColour(int row)
{
    static const QColor even(Qt::white);
    static const QColor odd(0xEE, 0xF2, 0xF7);
    // Row 0 is white, row 1 blue-grey, and so on.
    return row % 2 == 0 ? even : odd;
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(grid_.cell(index.column(), index.row()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignBottom));
    case Qt::BackgroundRole:
        // The current row's colour overrides its band.
        return index.row() == currentRow_ ? currentRowColour() : bandColour(index.row());
    default:
        return {};
    }
}

bool CatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Accepts any valid index for EditRole; the text is stored as given, without checking.
    grid_.setCell(index.column(), index.row(), value.toString().toStdString());
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace kovanor::shell
