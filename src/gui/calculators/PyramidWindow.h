/*
 * Declares the truncated-pyramid calculator window: its seven inputs, two outputs and held_.
 */
#pragma once

#include "calculators/Pyramid.h"
#include "shell/CalculatorWindow.h"

class QLineEdit;

namespace kovanor::calculators {

// "Призма": the plate walls of a truncated rectangular pyramid, one piece.
class TForm77 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm77(spec::SpecHost& host, QWidget* parent = nullptr);
    const PyramidValues& held() const { return held_; }

public slots:
    void OKBtnClick();
    void BitBtn1Click();

private:
    QLineEdit* b1_Edit;
    QLineEdit* b2_Edit;
    QLineEdit* a1_Edit;
    QLineEdit* a2_Edit;
    QLineEdit* h_Edit;
    QLineEdit* t_Edit;
    QLineEdit* gama_Edit;
    QLineEdit* Edit8;
    QLineEdit* Edit4;
    // Passed to computePyramid and then to handOffPyramid, and also readable through held().
    PyramidValues held_;
};

} // namespace kovanor::calculators
