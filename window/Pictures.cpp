// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Pictures.h"

#include <QImage>
#include <QPainter>

#include <future>

namespace window {
namespace {

// The menu's icon, made from packaging/icons/quelvarin.svg when building.
QList<QImage> DecodeIconPictures()
{
    QList<QImage> pictures;
    // Loads QImage and not QPixmap because this may run on a worker thread, while pixmaps belong
    // to the GUI thread.
    for (const int side : {48, 128})
        pictures.append(QImage(QStringLiteral(":/icons/%1/quelvarin.png").arg(side)));
    return pictures;
}

// The slot shared by DecodeWindowIconAhead and WindowIcon. It holds no valid future until the
// former fills it, and has no lock of its own.
std::future<QList<QImage>>& IconPicturesAhead()
{
    static std::future<QList<QImage>> ahead;
    return ahead;
}

QPixmap Transparent(int side)
{
    // A new pixmap's contents are undefined until filled.
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap FloppyDiskPicture()
{
    QPixmap pixmap = Transparent(20);
    QPainter p(&pixmap);
    p.setPen(QColor(0x10, 0x10, 0x40));
    p.setBrush(QColor(0x30, 0x50, 0xA0));
    // With a one-pixel pen an outline reaches one pixel past the given size: this one covers 1 to
    // 18, leaving a border of one pixel in the 20.
    p.drawRect(1, 1, 17, 17); // body
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(4, 1, 11, 7);                           // shutter
    p.fillRect(11, 2, 3, 5, QColor(0x30, 0x50, 0xA0)); // shutter slot
    p.setBrush(Qt::white);
    p.drawRect(4, 11, 11, 7); // label
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawLine(6, 13, 13, 13);
    p.drawLine(6, 15, 13, 15);
    return pixmap;
}

QPixmap OpenFolderPicture()
{
    QPixmap pixmap = Transparent(16);
    QPainter p(&pixmap);
    p.setPen(QColor(0x70, 0x50, 0x00));
    p.setBrush(QColor(0xD8, 0xB0, 0x40));
    p.drawPolygon(QPolygon({{0, 3}, {5, 3}, {6, 4}, {12, 4}, {12, 13}, {0, 13}})); // back
    p.setBrush(QColor(0xF8, 0xD8, 0x70));
    p.drawPolygon(QPolygon({{2, 7}, {15, 7}, {12, 13}, {0, 13}})); // open flap
    return pixmap;
}

void DecodeWindowIconAhead()
{
    // launch::async forces a thread; a deferred task would decode only inside get().
    IconPicturesAhead() = std::async(std::launch::async, DecodeIconPictures);
}

QIcon WindowIcon()
{
    std::future<QList<QImage>>& ahead = IconPicturesAhead();
    QIcon icon;
    // get() waits if decoding is still under way and leaves the future invalid, so a later call
    // decodes on its own thread.
    for (const QImage& picture : ahead.valid() ? ahead.get() : DecodeIconPictures())
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

} // namespace window
