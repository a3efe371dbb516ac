// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PanelCacheStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace platform {

namespace {

// Many looks mean the fields are not read-outs any more; drawing then beats a growing cache.
constexpr qsizetype MostPanels = 64;

} // namespace

PanelCacheStyle::PanelCacheStyle() : QProxyStyle(QApplication::style()->name()) {}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // The panel is cached only where the painter draws it 1:1, as onto a widget.
    if (element != PE_PanelLineEdit || !frame || !painter->transform().isIdentity() || painter->opacity() != 1.0 ||
        option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    const Key key{option->rect.size(), ratio, static_cast<int>(option->state), frame->lineWidth,
                  option->palette.cacheKey()};
    auto found = panels_.constFind(key);
    if (found == panels_.cend()) {
        if (panels_.size() >= MostPanels)
            panels_.clear();
        QImage panel(option->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        QPainter cache(&panel);
        QStyleOptionFrame origin = *frame;
        origin.rect.moveTopLeft({0, 0});
        QProxyStyle::drawPrimitive(element, &origin, &cache, widget);
        cache.end();
        found = panels_.insert(key, panel);
    }
    painter->drawImage(option->rect.topLeft(), *found);
}

} // namespace platform
