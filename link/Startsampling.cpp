// The acquisition run started by the Start button.
#include "window/Unit1.h"

void TForm1::StartsamplingClick() {}
