// Storing and loading the capture through the file dialogs.
#include "window/Unit1.h"

void TForm1::BtnStoreClick() {}
void TForm1::BtnLoadClick() {}
