#pragma once

#include "calculators/Cone.h"
#include "shell/CalculatorWindow.h"

class QLineEdit;

namespace kovanor::calculators {

// "Конус": the plate shell of a truncated cone, one piece.
class TForm66 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm66(spec::SpecHost& host, QWidget* parent = nullptr);
    const ConeValues& held() const { return held_; }

public slots:
    void OKBtnClick();
    void BitBtn1Click();

private:
    QLineEdit* r_Edit;
    QLineEdit* RR_Edit;
    QLineEdit* h_Edit;
    QLineEdit* t_Edit;
    QLineEdit* gama_Edit;
    QLineEdit* Edit8;
    QLineEdit* Edit4;
    ConeValues held_;
};

} // namespace kovanor::calculators
