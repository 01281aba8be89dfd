/*
 * Declares the welded I-section calculator window: seven inputs, two outputs and held_.
 */
#pragma once

#include "calculators/T2.h"
#include "shell/CalculatorWindow.h"

class QLineEdit;

namespace kovanor::calculators {

// "2Т по избор": a welded I-section per metre.
class TForm55 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm55(spec::SpecHost& host, QWidget* parent = nullptr);
    const T2Values& held() const { return held_; }

public slots:
    void OKBtnClick();
    void BitBtn1Click();

private:
    QLineEdit* b1_Edit;
    QLineEdit* t1_Edit;
    QLineEdit* b2_Edit;
    QLineEdit* t2_Edit;
    QLineEdit* hw_Edit;
    QLineEdit* tw_Edit;
    QLineEdit* gama_Edit;
    QLineEdit* Edit8;
    QLineEdit* Edit4;
    // Passed to computeT2 and then to handOffT2, and also readable through held().
    T2Values held_;
};

} // namespace kovanor::calculators
