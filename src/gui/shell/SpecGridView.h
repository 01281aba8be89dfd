#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::shell {

class SpecGridModel;

// The horizontal header of the bill-of-materials grid: it draws the table's two
// header rows (bold, with their merged cells), so they stay in view while the
// item rows scroll beneath them.
class SpecHeaderView : public QHeaderView {
    Q_OBJECT
public:
    SpecHeaderView(spec::SpecTable& table, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QRect spanRect(int firstCol, int lastCol, int row, const QRect& sectionRect) const;
    spec::SpecTable& table_;
};

// Columns 9, 10 and 11 are edited with a drop-down list of fixed items; the
// others with a plain line editor. Enter in an editor commits it and moves
// the current cell onward.
class SpecGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void advanceRequested();

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

// The bill-of-materials grid `StringGrid2`: a table view over SpecGridModel that
// keeps the table's current cell and selection in step with its own, shows
// the table's merges as spans and its widths and hidden columns.
class SpecGridView : public QTableView {
    Q_OBJECT
public:
    SpecGridView(SpecGridModel* model, QWidget* parent = nullptr);

    SpecGridModel* specModel() const { return model_; }
    void setDirectEdit(bool on);
    bool directEdit() const { return directEdit_; }

    // Moves the current cell as the table says (after a command moved it).
    void syncFromTable();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void advance();
    void applySpans();
    void applyRowHeights();
    void scrolled();
    void applyColumns();
    void syncToTable();

    SpecGridModel* model_;
    bool directEdit_ = false;
    bool syncing_ = false;
    static constexpr int kSpanMargin = 200; // rows beyond the visible ones
    int spanFirst_ = 0;
    int spanLast_ = -1;
};

} // namespace kovanor::shell
