#include "shell/Main.h"

// The catalogue, adding rows and the calculation.

namespace kovanor::shell {

void TForm1::importCatalogue() {}
void TForm1::RadioGroup1Click(int) {}
void TForm1::BitBtn4Click() {}
void TForm1::BitBtn10Click() {}
void TForm1::BitBtn7Click() {}

}  // namespace kovanor::shell
