#pragma once

#include "common/NumberText.h"
#include "spec/Columns.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;

namespace kovanor::spec {
class SpecTable;
struct Group;
struct Amounts;
} // namespace kovanor::spec

namespace kovanor::summary {

// The window `SummaryForm`: the weight, paint and rows of the bill of
// materials by material, by kind and by element, each with its totals, from
// the values the table holds (those of the last calculation). Its captions
// follow the header language. Ctrl+C (or its button) copies the three tables
// as tab-separated text, for pasting into a spreadsheet.
class SummaryForm : public QWidget {
    Q_OBJECT
public:
    SummaryForm(const spec::SpecTable& table, std::function<spec::Language()> language, common::DecimalSeparator sep,
        QWidget* parent = nullptr);

    // Recomputes soon, once for any number of calls, while the window is shown.
    void scheduleRefresh();
    // Recomputes now.
    void refresh();
    // The three tables as tab-separated lines.
    QString text() const;
    void copy() const;

    QTableWidget* table(int i) const { return tables_[i]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(QTableWidget* view, const QString& keyHeader, const std::vector<spec::Group>& groups,
        const spec::Amounts& total, bool english);

    const spec::SpecTable& table_;
    std::function<spec::Language()> language_;
    common::DecimalSeparator sep_;
    QTableWidget* tables_[3] = {};
    QLabel* titles_[3] = {};
    bool refreshQueued_ = false;
};

} // namespace kovanor::summary
