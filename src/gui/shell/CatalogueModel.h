#pragma once

#include "catalogue/CatalogueGrid.h"

#include <QAbstractTableModel>

namespace kovanor::shell {

// The catalogue grid StringGrid1 as a Qt model over the core catalogue:
// every cell left-justified and aligned to the bottom, rows in alternating
// bands, the current row in light green. Cells are editable; edits change
// the catalogue for the run only.
class CatalogueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CatalogueModel(QObject* parent = nullptr);

    const catalogue::CatalogueGrid& grid() const { return grid_; }
    void setGrid(catalogue::CatalogueGrid grid);

    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static const QColor& currentRowColour();
    static const QColor& bandColour(int row);

private:
    void rowChanged(int row);

    catalogue::CatalogueGrid grid_;
    int currentRow_ = 0;
};

} // namespace kovanor::shell
