/*
 * Defines TForm1's row-command, button and popup-menu handlers, each with an empty body, so every
 * call returns at once and changes nothing.
 */
#include "shell/Main.h"

// The row commands.

namespace kovanor::shell {

void TForm1::buildSpecPopupMenu() {}
void TForm1::BitBtn5Click() {}
void TForm1::BitBtn9Click() {}
void TForm1::BitBtn8Click() {}
void TForm1::BitBtn12Click() {}
void TForm1::BitBtn13Click() {}
void TForm1::N1Click() {}
void TForm1::N2Click() {}
void TForm1::N6Click() {}
void TForm1::N7Click() {}
void TForm1::N9Click() {}
void TForm1::N10Click() {}

}  // namespace kovanor::shell
