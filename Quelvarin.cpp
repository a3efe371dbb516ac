// SPDX-License-Identifier: GPL-3.0-or-later
// Quelvarin: desktop front end of an 8-channel logic analyser on a serial port.
#include "window/Application.h"
#include "window/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    window::SetUpApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral(QUELVARIN_DESKTOP_ID));
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
