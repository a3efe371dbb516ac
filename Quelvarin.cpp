// Quelvarin: desktop front end of an 8-channel logic analyser on a serial port.
#include "window/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelvarin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelvarin"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUELVARIN_DESKTOP_ID));
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
