#pragma once

#include "calculators/TextGrid.h"
#include "shell/CalculatorWindow.h"

class QPushButton;
class QTableView;

namespace kovanor::calculators {

class TextGridModel;

// "Анкери": picks one anchor type from the list read at creation and hands
// it to the bill of materials as an "Anchors" row.
class TForm99 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm99(spec::SpecHost& host, QWidget* parent = nullptr);
    ~TForm99() override;

    // Reads the anchors workbook from the current folder into the list; a
    // workbook that cannot be read is reported and leaves the list empty.
    void FormCreate();

    TextGrid& anchorList() { return list_; }

public slots:
    void BitBtn1Click(); // "Добави в таблицата"
    void BitBtn2Click(); // "Изход"

private:
    TextGrid list_;
    QTableView* AdvStringGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

} // namespace kovanor::calculators
