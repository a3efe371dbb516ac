// SPDX-License-Identifier: GPL-3.0-or-later
// A style that draws each line-edit panel once per look and blits it afterwards: read-out fields
// change their text far more often than their frame.
#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

namespace platform {

class PanelCacheStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Draws through the application's style.
    PanelCacheStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    int CachedPanels() const { return static_cast<int>(panels_.size()); }

private:
    struct Key {
        QSize size;
        qreal ratio;
        int state;
        int lineWidth;
        qint64 palette;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.size.width(), key.size.height(), key.ratio, key.state, key.lineWidth, key.palette);
    }

    mutable QHash<Key, QImage> panels_;
};

} // namespace platform
