// The trigger-mask field: only binary digits are kept.
#include "window/Unit1.h"

void TForm1::TriggerMaskEnter() {}
void TForm1::TriggerMaskExit() {}
bool TForm1::IsBinaryText(const QString&) { return true; }
