// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens: centred where it fits, its top-left corner on screen where not.
#include "window/WindowPlacement.h"

#include <QTest>

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placed_data();
    void placed();
};

void WindowPlacementTest::placed_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("fits: centred") << QRect(0, 0, 1600, 900) << QPoint(101, 237);
    QTest::newRow("exactly as wide") << QRect(0, 0, 1398, 425) << QPoint(0, 0);
    QTest::newRow("fits beside a panel") << QRect(64, 0, 1856, 1080) << QPoint(293, 327);
    QTest::newRow("laptop 1366 wide: left edge, centred height") << QRect(0, 0, 1366, 740) << QPoint(0, 157);
    QTest::newRow("narrow, panel on the left") << QRect(48, 0, 1318, 768) << QPoint(48, 171);
    QTest::newRow("scale 2 on 1600x900: both edges") << QRect(0, 0, 800, 422) << QPoint(0, 0);
    QTest::newRow("second screen to the right") << QRect(1920, 0, 1280, 1024) << QPoint(1920, 299);
}

void WindowPlacementTest::placed()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, topLeft);
    QCOMPARE(window::PlacedTopLeft(available, QSize(1398, 425)), topLeft);
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "test_windowplacement.moc"
