#pragma once

#include "common/NumberText.h"
#include "cutlist/CutList.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kovanor::spec {
class SpecTable;
}

namespace kovanor::gui {

// "Разкрой": the stock bars to order for the sections of the bill of
// materials and how to cut them. The settings above, the groups (one line
// per designation and the totals) and the bars below; "Копирай" puts both
// tables on the clipboard as tab-separated text.
class CutListForm : public QWidget {
    Q_OBJECT
public:
    // Runs a command of the window and shows an error it raises (the
    // program's error box); given by the window's owner, so that this
    // window needs nothing of the shell.
    using Guard = std::function<void(const std::function<void()>&)>;

    CutListForm(spec::SpecTable& table, common::DecimalSeparator sep, Guard guard, QWidget* parent = nullptr);

    // The window of `owner`, made on the first call; shown and raised.
    static CutListForm* showFor(QWidget* owner, spec::SpecTable& table, common::DecimalSeparator sep, Guard guard);

    // The results as tab-separated lines: the groups, a blank line, the bars.
    QString resultText() const;

public slots:
    void Compute_BtnClick(); // "Изчисли"
    void Copy_BtnClick(); // "Копирай"

public:
    QLineEdit* Stock_Edit = nullptr;
    QLineEdit* StockFor_Edit = nullptr;
    QLineEdit* Kerf_Edit = nullptr;
    QLineEdit* Trim_Edit = nullptr;
    QLineEdit* MinOffcut_Edit = nullptr;
    QPushButton* Compute_Btn = nullptr;
    QPushButton* Copy_Btn = nullptr;
    QPushButton* Close_Btn = nullptr;
    QTableWidget* Groups_Grid = nullptr;
    QTableWidget* Bars_Grid = nullptr;
    QLabel* Notes_Label = nullptr;

private:
    cutlist::CutListSettings readSettings() const;
    void showResult(const cutlist::CutList& list);
    QString number(double value) const;

    spec::SpecTable& table_;
    common::DecimalSeparator sep_;
    Guard guard_;
};

} // namespace kovanor::gui
