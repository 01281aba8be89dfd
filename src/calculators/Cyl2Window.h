/*
 * Declares TForm33, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm33 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
