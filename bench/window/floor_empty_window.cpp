// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up floor: an empty Qt window of the main window's size, shown until it is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(1398, 425);
    window.show();
    return QApplication::exec();
}
