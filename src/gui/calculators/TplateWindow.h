/*
 * Declares the "Ребро" calculator window, a shell::CalculatorWindow built on a spec::SpecHost,
 * with nine line edits and two button slots; it keeps a TplateValues member that held() exposes
 * read-only.
 */
#pragma once

#include "calculators/Tplate.h"
#include "shell/CalculatorWindow.h"

class QLineEdit;

namespace kovanor::calculators {

// "Ребро": a stiffener rib with a cut corner, one piece.
class TForm44 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm44(spec::SpecHost& host, QWidget* parent = nullptr);
    const TplateValues& held() const { return held_; }

public slots:
    void OKBtnClick();
    void BitBtn1Click();

private:
    QLineEdit* Edit2;
    QLineEdit* Edit1;
    QLineEdit* Edit9;
    QLineEdit* Edit6;
    QLineEdit* Edit5;
    QLineEdit* Edit7;
    QLineEdit* Edit3;
    QLineEdit* Edit8;
    QLineEdit* Edit4;
    TplateValues held_;
};

} // namespace kovanor::calculators
