// Drawing the view into both areas and refreshing the read-outs.
#include "window/Unit1.h"

void TForm1::DrawCapture(int, int) {}
void TForm1::PaintBox1Paint() {}
void TForm1::UpdateReadouts() {}
int TForm1::SampleAtX(int) const { return 0; }
QString TForm1::SampleBitsAtX(int) const { return {}; }
