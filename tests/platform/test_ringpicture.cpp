// SPDX-License-Identifier: GPL-3.0-or-later
// A ring picture shown by copying its pixels into the painter's image: the same pixels as the
// painter's own drawing, and no copy where the painter would not put them one to one.
#include "platform/RingPicture.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The fixed seed gives the same noise on each run, and noise makes a shift by even one pixel show
// up.
platform::RingPicture NoisyRing(int origin)
{
    platform::RingPicture ring({40, 12});
    QRandomGenerator random(5);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x)
            ring.Ring().setPixel(x, y, random.generate() | 0xFF000000u);
    ring.SetOrigin(origin);
    return ring;
}

// At 60 by 30 the image leaves room around the 40 by 12 ring for the shifts, and the magenta fill
// shows which pixels were left alone.
QImage Blank(QImage::Format format)
{
    QImage image(60, 30, format);
    image.fill(Qt::magenta);
    return image;
}

} // namespace

class RingPictureTest : public QObject {
    Q_OBJECT

private slots:
    void copyEqualsPainting_data();
    void copyEqualsPainting();
    void refusesWhatItCannotCopyExactly();
};

void RingPictureTest::copyEqualsPainting_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QRect>("dirty");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<int>("format");
    QTest::newRow("whole, origin 0") << 0 << QRect(0, 0, 40, 12) << QPoint(0, 0) << int(QImage::Format_RGB32);
    // Column x of the view shows ring column (x + origin) modulo 40. With origin 13, columns 0 to
    // 26 show 13 to 39 and column 27 starts again at 0. With origin 39 the wrap falls between
    // columns 0 and 1.
    QTest::newRow("whole across the wrap, shifted")
        << 13 << QRect(0, 0, 40, 12) << QPoint(7, 9) << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("one column at the wrap") << 13 << QRect(27, 0, 1, 12) << QPoint(3, 2) << int(QImage::Format_RGB32);
    QTest::newRow("a strip either side of the wrap")
        << 39 << QRect(0, 3, 3, 5) << QPoint(11, 4) << int(QImage::Format_ARGB32);
}

// Copy and Paint get equal images, the same shift and the same dirty rectangle. Each painter lives
// in its own block, so it has finished before the images are compared.
void RingPictureTest::copyEqualsPainting()
{
    QFETCH(int, origin);
    QFETCH(QRect, dirty);
    QFETCH(QPoint, shift);
    QFETCH(int, format);
    const platform::RingPicture ring = NoisyRing(origin);
    QImage copied = Blank(QImage::Format(format));
    QImage painted = copied.copy();
    {
        QPainter painter(&copied);
        painter.translate(shift);
        QVERIFY(ring.Copy(painter, dirty));
    }
    {
        QPainter painter(&painted);
        painter.translate(shift);
        ring.Paint(painter, dirty);
    }
    // The whole images are compared, so a stray pixel outside the dirty rectangle fails too.
    QCOMPARE(copied, painted);
}

void RingPictureTest::refusesWhatItCannotCopyExactly()
{
    const platform::RingPicture ring = NoisyRing(13);
    const QRect dirty(0, 0, 40, 12);
    // Refusing means returning false and leaving the image untouched, since a partial copy would
    // already have changed the target. The picture from before is a deep copy, and the painter
    // ends before the comparison.
    const auto refuses = [&](QImage image, const std::function<void(QPainter&)>& setUp) {
        const QImage before = image.copy();
        QPainter painter(&image);
        setUp(painter);
        const bool copied = ring.Copy(painter, dirty);
        painter.end();
        return !copied && image == before;
    };
    // Scaling, a half-pixel shift and half opacity each make the painter resample or blend, so
    // ring pixels no longer land one to one.
    QVERIFY(refuses(Blank(QImage::Format_RGB32), [](QPainter& p) { p.scale(2, 2); }));
    QVERIFY(refuses(Blank(QImage::Format_RGB32), [](QPainter& p) { p.translate(0.5, 0); }));
    QVERIFY(refuses(Blank(QImage::Format_RGB32), [](QPainter& p) { p.setOpacity(0.5); }));
    // Shifted by 30, the 40 columns would end at 70 in an image 60 wide.
    QVERIFY(refuses(Blank(QImage::Format_RGB32), [](QPainter& p) { p.translate(30, 0); })); // past the edge
    // A 16-bit pixel cannot hold eight bits for each colour, so the values would have to be
    // converted.
    QVERIFY(refuses(Blank(QImage::Format_RGB16), [](QPainter&) {}));
    QVERIFY(refuses(Blank(QImage::Format_RGB32),
                    [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }));
}

QTEST_MAIN(RingPictureTest)
#include "test_ringpicture.moc"
