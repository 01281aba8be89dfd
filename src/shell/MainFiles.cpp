#include "shell/Main.h"

// The specification files.

namespace kovanor::shell {

void TForm1::Save_BitBtnClick() {}
void TForm1::BitBtn6Click() {}
void TForm1::BitBtn20Click() {}

}  // namespace kovanor::shell
