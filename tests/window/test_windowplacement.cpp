// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens: centred where it fits, its top-left corner on screen where not; and
// where the decoder window goes below it: never over it, as tall as the screen leaves room for.
#include "window/WindowPlacement.h"

#include <QTest>

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placed_data();
    void placed();
    void placedBelow_data();
    void placedBelow();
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

void WindowPlacementTest::placedBelow_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("titleBar");
    QTest::addColumn<QRect>("frame");
    // The decoder window asks for 1398 x 703 and its title bar; the main window opens centred.
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << 0 << QRect(261, 752, 1398, 328);
    QTest::newRow("1920x1080, title bars") << QRect(0, 0, 1920, 1080) << 30 << QRect(261, 767, 1398, 313);
    QTest::newRow("1600x900") << QRect(0, 0, 1600, 900) << 0 << QRect(101, 662, 1398, 238);
    QTest::newRow("1366x768: narrower too") << QRect(0, 0, 1366, 768) << 0 << QRect(0, 596, 1366, 172);
    QTest::newRow("1366x768 beside a panel, title bars") << QRect(0, 28, 1366, 740) << 30 << QRect(0, 625, 1366, 143);
    QTest::newRow("tall screen: all it asks for") << QRect(0, 0, 1600, 2000) << 0 << QRect(101, 1212, 1398, 703);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << 0 << QRect(1920, 724, 1280, 300);
    // No room below at all: the screen's bottom, the only place it can be seen.
    QTest::newRow("scale 2 on 1600x900") << QRect(0, 0, 800, 422) << 0 << QRect(0, 0, 800, 422);
}

void WindowPlacementTest::placedBelow()
{
    QFETCH(QRect, available);
    QFETCH(int, titleBar);
    QFETCH(QRect, frame);
    const QSize mainFrame(1398, 425 + titleBar);
    const QRect main(window::PlacedTopLeft(available, mainFrame), mainFrame);
    const QRect placed = window::PlacedBelow(available, main, QSize(1398, 703 + titleBar), 100 + titleBar);
    QCOMPARE(placed, frame);
    QVERIFY(available.contains(placed));
    if (main.bottom() < available.bottom() - 100 - titleBar) {
        QVERIFY(!placed.intersects(main));
        QCOMPARE(placed.left(), main.left());
    }
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "test_windowplacement.moc"
