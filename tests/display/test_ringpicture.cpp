// SPDX-License-Identifier: GPL-3.0-or-later
// A ring picture painted: each picture column shows its ring column, across the wrap, wherever
// the painter puts it, and nothing outside the rectangle asked for changes.
#include "display/RingPicture.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Fills a 40 by 12 ring with repeatable noise, paints part of it through a shifted painter onto a
// larger magenta image, then compares that image pixel by pixel. Each data row sets the ring's
// origin, the rectangle to paint, the shift and the image format. The expected colour comes from
// the ring itself through RingColumn, so painter and mapping must agree.
display::RingPicture NoisyRing(int origin)
{
    display::RingPicture ring({40, 12});
    QRandomGenerator random(5);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x)
            ring.Ring().setPixel(x, y, random.generate() | 0xFF000000u);
    ring.SetOrigin(origin);
    return ring;
}

QImage Blank(QImage::Format format)
{
    // Large enough for the ring at each shift used: 40 + 11 columns and 12 + 9 rows still leave a
    // margin to watch.
    QImage image(60, 30, format);
    image.fill(Qt::magenta);
    return image;
}

} // namespace

class RingPictureTest : public QObject {
    Q_OBJECT

private slots:
    void paintsItsColumns_data();
    void paintsItsColumns();
};

void RingPictureTest::paintsItsColumns_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QRect>("dirty");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<int>("format");
    QTest::newRow("whole, origin 0") << 0 << QRect(0, 0, 40, 12) << QPoint(0, 0) << int(QImage::Format_RGB32);
    QTest::newRow("whole across the wrap, shifted")
        << 13 << QRect(0, 0, 40, 12) << QPoint(7, 9) << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("one column at the wrap") << 13 << QRect(27, 0, 1, 12) << QPoint(3, 2) << int(QImage::Format_RGB32);
    // Picture columns 0 to 2 start at ring column 39, the last one, so the strip needs two pieces.
    QTest::newRow("a strip either side of the wrap")
        << 39 << QRect(0, 3, 3, 5) << QPoint(11, 4) << int(QImage::Format_ARGB32);
    QTest::newRow("origin beyond the width") << 53 << QRect(20, 0, 20, 12) << QPoint(0, 0) << int(QImage::Format_RGB32);
}

void RingPictureTest::paintsItsColumns()
{
    QFETCH(int, origin);
    QFETCH(QRect, dirty);
    QFETCH(QPoint, shift);
    QFETCH(int, format);
    display::RingPicture ring = NoisyRing(origin);
    QImage painted = Blank(QImage::Format(format));
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&painted);
        painter.translate(shift);
        ring.Paint(painter, dirty);
    }
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QPoint at = QPoint(x, y) - shift;
            // The ring is read just inside dirty; elsewhere at may be negative.
            const QRgb expected =
                dirty.contains(at) ? ring.Ring().pixel(ring.RingColumn(at.x()), at.y()) : QColor(Qt::magenta).rgb();
            if (painted.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
}

QTEST_MAIN(RingPictureTest)
#include "test_ringpicture.moc"
