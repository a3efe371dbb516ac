// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's line rules: which pixels a line, a rectangle and a clipped line cover.
#include "platform/Canvas.h"

#include <QPoint>
#include <QTest>

#include <set>

using PixelSet = std::set<std::pair<int, int>>;

namespace {

// Paints on an 8 x 8 image and compares the exact set of painted pixels with the set expected. The
// two data methods fill the rows for the tests named after them, and PixelsOf collects the pixels
// of one colour, so the order of painting does not matter. Background, pen and brush differ, so a
// pixel's colour tells what painted it. Throughout, a line leaves out its end point and a
// rectangle leaves out column x2 and row y2.
constexpr QRgb Background = 0x102030, Pen = 0xFFFF00, Brush = 0x0000FF;

PixelSet PixelsOf(const QImage& image, QRgb colour)
{
    PixelSet pixels;
    // The alpha byte is masked off before comparing: a pen pixel reads back as 0xFFFFFF00, while
    // Pen is 0xFFFF00.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                pixels.insert({x, y});
    return pixels;
}

// Gives a braced list a type, since a bare one cannot stand after <<.
PixelSet Pixels(std::initializer_list<std::pair<int, int>> list)
{
    return PixelSet(list);
}

} // namespace

class CanvasTest : public QObject {
    Q_OBJECT

private slots:
    void lineTo_data();
    void lineTo();
    void lineToMovesThePosition();
    void rectangle_data();
    void rectangle();
};

void CanvasTest::lineTo_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<PixelSet>("painted");
    // The end point stays unpainted: from x 1 to x 4 covers 1, 2 and 3. The row for the other
    // direction therefore covers 4, 3 and 2, not the same pixels.
    QTest::newRow("right") << QPoint(1, 2) << QPoint(4, 2) << Pixels({{1, 2}, {2, 2}, {3, 2}});
    QTest::newRow("left") << QPoint(4, 2) << QPoint(1, 2) << Pixels({{4, 2}, {3, 2}, {2, 2}});
    QTest::newRow("down") << QPoint(3, 1) << QPoint(3, 4) << Pixels({{3, 1}, {3, 2}, {3, 3}});
    QTest::newRow("up") << QPoint(3, 4) << QPoint(3, 1) << Pixels({{3, 4}, {3, 3}, {3, 2}});
    QTest::newRow("one step") << QPoint(5, 5) << QPoint(6, 5) << Pixels({{5, 5}});
    // With start and end equal, leaving out the end leaves nothing.
    QTest::newRow("to itself") << QPoint(5, 5) << QPoint(5, 5) << PixelSet{};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3) << Pixels({{0, 0}, {1, 1}, {2, 2}});
    // Slanted lines take the pixel nearest the ideal line in each step along the longer axis.
    QTest::newRow("shallow") << QPoint(0, 0) << QPoint(5, 2) << Pixels({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}});
    // Five steps in y move x by 2/5 each: 2, 1.6, 1.2, 0.8 and 0.4 round to 2, 2, 1, 1 and 0.
    QTest::newRow("steep upwards") << QPoint(2, 5) << QPoint(0, 0) << Pixels({{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}});
    // The line runs over x -5 to 1, of which only 0 and 1 lie on the image.
    QTest::newRow("clipped left") << QPoint(-5, 0) << QPoint(2, 0) << Pixels({{0, 0}, {1, 0}});
    QTest::newRow("clipped right and below")
        << QPoint(6, 7) << QPoint(12, 7) << Pixels({{6, 7}, {7, 7}}); // image is 8 x 8
    QTest::newRow("wholly outside") << QPoint(3, -1) << QPoint(3, -9) << PixelSet{};
    QTest::newRow("down off the bottom") << QPoint(0, 6) << QPoint(0, 100) << Pixels({{0, 6}, {0, 7}});
}

void CanvasTest::lineTo()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(PixelSet, painted);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Background);
    platform::Canvas canvas(image);
    canvas.SetPenColor(Pen);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    QCOMPARE(PixelsOf(image, Pen), painted);
    // The pixels not painted must still be background, so a stray pixel in some other colour fails
    // too. With three painted, 61 must remain.
    QCOMPARE(PixelsOf(image, Background).size(), std::size_t(64) - painted.size());
}

void CanvasTest::lineToMovesThePosition()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Background);
    platform::Canvas canvas(image);
    canvas.SetPenColor(Pen);
    canvas.MoveTo(1, 1);
    canvas.LineTo(1, 3);
    canvas.LineTo(4, 3);
    // The position moves to the end point although that pixel is not painted, and the next line
    // starts there.
    QCOMPARE(QPoint(canvas.PenX(), canvas.PenY()), QPoint(4, 3));
    // The corner is painted by the second line, the far end by neither.
    QCOMPARE(PixelsOf(image, Pen), Pixels({{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}}));
}

void CanvasTest::rectangle_data()
{
    QTest::addColumn<QList<int>>("corners"); // x1, y1, x2, y2
    QTest::addColumn<PixelSet>("outline");
    QTest::addColumn<PixelSet>("inside");
    // Columns 1 to 4 and rows 2 to 4 make 12 pixels: 10 of outline and 2 inside.
    QTest::newRow("4 x 3 at 1, 2")
        << QList<int>{1, 2, 5, 5}
        << Pixels({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}})
        << Pixels({{2, 3}, {3, 3}});
    // Must match the row above exactly; swapped corners may not shift the rectangle by a pixel.
    QTest::newRow("corners given the other way round")
        << QList<int>{5, 5, 1, 2}
        << Pixels({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}})
        << Pixels({{2, 3}, {3, 3}});
    QTest::newRow("2 x 2: no inside") << QList<int>{0, 0, 2, 2} << Pixels({{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                                      << PixelSet{};
    QTest::newRow("one row") << QList<int>{3, 3, 6, 4} << Pixels({{3, 3}, {4, 3}, {5, 3}}) << PixelSet{};
    // Equal x values leave no column to paint, although the height is 4.
    QTest::newRow("no width") << QList<int>{3, 3, 3, 7} << PixelSet{} << PixelSet{};
    // The whole rectangle covers x -2 to 1 and y 6 to 9. Its left and bottom edges fall outside
    // the image, so (0, 7) is inside, and clipping draws no new edge along the image's border.
    QTest::newRow("partly outside") << QList<int>{-2, 6, 2, 10} << Pixels({{0, 6}, {1, 6}, {1, 7}}) << Pixels({{0, 7}});

    // Built by a loop as the sets are large: 28 pixels of border and 36 in the middle.
    PixelSet border, middle;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            (x == 0 || y == 0 || x == 7 || y == 7 ? border : middle).insert({x, y});
    QTest::newRow("whole image") << QList<int>{0, 0, 8, 8} << border << middle;
}

void CanvasTest::rectangle()
{
    QFETCH(QList<int>, corners);
    QFETCH(PixelSet, outline);
    QFETCH(PixelSet, inside);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Background);
    platform::Canvas canvas(image);
    canvas.SetPenColor(Pen);
    canvas.SetBrushColor(Brush);
    canvas.Rectangle(corners[0], corners[1], corners[2], corners[3]);
    QCOMPARE(PixelsOf(image, Pen), outline);
    QCOMPARE(PixelsOf(image, Brush), inside);
}

QTEST_MAIN(CanvasTest)
#include "test_canvas.moc"
