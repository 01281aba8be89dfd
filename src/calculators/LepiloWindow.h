/*
 * Declares TLepilo_Form, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TLepilo_Form : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TLepilo_Form(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
