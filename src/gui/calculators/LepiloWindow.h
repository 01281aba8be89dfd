#pragma once

#include "calculators/TextGrid.h"
#include "shell/CalculatorWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kovanor::calculators {

// "Смола за анкери": the injection resin of one anchor size, a combination
// of sizes with their piece counts, the packages it takes, and the hand-off
// of that count to the bill of materials.
class TLepilo_Form : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TLepilo_Form(spec::SpecHost& host, QWidget* parent = nullptr);
    ~TLepilo_Form() override;

    TextGrid& perAnchorTable() { return perAnchor_; }
    TextGrid& mixTable() { return mix_; }

public slots:
    void diam_ComboBoxChange(); // a diameter or a package chosen or typed: step 1
    void BitBtn3Click(); // "1"
    void BitBtn4Click(); // "2"
    void BitBtn1Click(); // "3"
    void BitBtn6Click(); // "4"
    void BitBtn5Click(); // "Изтриване ред"
    void BitBtn9Click(); // "Вмъкни нагоре"
    void BitBtn8Click(); // "Вмъкни отдолу"
    void BitBtn2Click(); // closes the window

private:
    void buildInputs();
    void buildTables();
    void buildButtons();
    void layOut();
    void perAnchorStep();

    TextGrid perAnchor_;
    TextGrid mix_;
    bool diameterTyped_ = false; // the diameter was typed, not chosen from the list

    QComboBox* diam_ComboBox;
    QLineEdit* L_Edit;
    QLineEdit* br_Edit;
    QLineEdit* hole_Edit;
    QComboBox* Op_ComboBox;
    QLabel* Image1;
    QTableView* StringGrid;
    QTableView* StringGrid2;
    QLineEdit* Total_Edit;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn6;
    QPushButton* BitBtn5;
    QPushButton* BitBtn9;
    QPushButton* BitBtn8;
    QPushButton* BitBtn2;
};

} // namespace kovanor::calculators
