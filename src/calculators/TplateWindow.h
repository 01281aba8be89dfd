/*
 * Declares TForm44, a CalculatorWindow subclass that adds only a constructor.
 */
#pragma once

#include "shell/CalculatorWindow.h"

namespace kovanor::calculators {

class TForm44 : public shell::CalculatorWindow {
    Q_OBJECT
public:
    explicit TForm44(QWidget* parent = nullptr);
};

}  // namespace kovanor::calculators
