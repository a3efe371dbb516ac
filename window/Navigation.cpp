// Moving the view, switching the zoom and placing the markers.
#include "window/Unit1.h"

void TForm1::ScrollBar1Change() {}
void TForm1::ZoomX4Click() {}
void TForm1::PaintBox1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
