/*
 * Declares the round-plate and flange window: the D, d, h and gamma inputs, the volume, weight and
 * description outputs, the circle-plate check box, the plan and section pictures, and held_, the
 * last computed values that the add slot hands over.
 */
#pragma once

#include "calculators/Cyl2.h"
#include "shell/CalculatorWindow.h"

class QCheckBox;
class QLineEdit;

namespace kovanor::calculators {

class CalculatorPicture;

// "Кръгла планка / фланце": a round plate or a flange, one piece.
class TForm33 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm33(spec::SpecHost& host, QWidget* parent = nullptr);
    const Cyl2Values& held() const { return held_; }

public slots:
    void OKBtnClick();
    void BitBtn1Click();
    void CheckBox1Click();

private:
    QLineEdit* Edit2;
    QLineEdit* Edit1;
    QLineEdit* Edit9;
    QLineEdit* Edit7;
    QLineEdit* Edit3;
    QLineEdit* Edit8;
    QLineEdit* Edit4;
    QCheckBox* CheckBox1;
    CalculatorPicture* Image1;
    CalculatorPicture* Image2;
    Cyl2Values held_;
};

} // namespace kovanor::calculators
