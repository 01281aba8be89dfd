/*
 * Declares the box-section calculator window: its input, output and description fields, the solid
 * check box, the picture that is redrawn on each toggle, and held_, the last computed values that
 * the add slot hands over and held() exposes.
 */
#pragma once

#include "calculators/Box.h"
#include "shell/CalculatorWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kovanor::calculators {

class CalculatorPicture;

// "Кутия по избор": a box section or a solid bar per metre.
class TForm88 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm88(spec::SpecHost& host, QWidget* parent = nullptr);
    const BoxValues& held() const { return held_; }

public slots:
    void OKBtnClick();
    void BitBtn1Click();
    void CheckBox1Click();

private:
    QLineEdit* b_Edit;
    QLineEdit* h_Edit;
    QLineEdit* t_Edit;
    QLineEdit* Edit7;
    QLineEdit* Edit3;
    QLineEdit* Edit8;
    QLineEdit* Edit4;
    QCheckBox* CheckBox1;
    CalculatorPicture* Image2;
    BoxValues held_;
};

} // namespace kovanor::calculators
