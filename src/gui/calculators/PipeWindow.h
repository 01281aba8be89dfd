/*
 * Declares the tube calculator window: two slots and the fields they read, plus held_.
 */
#pragma once

#include "calculators/Pipe.h"
#include "shell/CalculatorWindow.h"

class QLineEdit;

namespace kovanor::calculators {

// "Тръба по избор": a steel tube per metre.
class TForm4 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    TForm4(spec::SpecHost& host, QWidget* parent = nullptr);
    const PipeValues& held() const { return held_; }

public slots:
    void BitBtn7Click();
    void BitBtn1Click();

private:
    QLineEdit* d_Edit;
    QLineEdit* t_Edit;
    QLineEdit* p_Edit;
    QLineEdit* Edit4;
    // Passed to computePipe and then to handOffPipe, and also readable through held().
    PipeValues held_;
};

} // namespace kovanor::calculators
