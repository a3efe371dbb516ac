// SPDX-License-Identifier: GPL-3.0-or-later
// A field drawn through the panel cache looks exactly as one drawn by the application's style,
// on first paint and from the cache, and a new look is not served an old panel.
#include "platform/PanelCacheStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Draws the same field twice, once in the application's style and once through a PanelCacheStyle,
// and compares the pictures. A Look describes the field, and Readout builds it inside a group box.
// One test paints several texts in one look, so that later paints can use the kept panel; the
// other sends different looks through one style. CachedPanels shows how many panels were kept.
struct Look {
    QSize size;
    bool enabled;
    QColor base;
    bool styleSheetParent;
};

// A group box holding one field, as the window's read-outs are laid out.
class Readout {
public:
    // The group owns the field. It is declared before field_, so it exists when the field is made.
    Readout(const Look& look, QStyle* fieldStyle) : field_(new QLineEdit(&group_))
    {
        group_.setTitle(QStringLiteral("Marker1"));
        // An 85 x 21 field gives a group of 101 x 53, which leaves 8 pixels beside the field and
        // 16 above and below it.
        group_.resize(look.size + QSize(16, 32));
        if (look.styleSheetParent)
            group_.setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; "
                                                "margin-top: 6px; }"));
        // Null leaves the application's style in place. setStyle does not take ownership, so the
        // style must outlive the field; the tests declare it before their Readouts, which are then
        // destroyed first.
        if (fieldStyle)
            field_->setStyle(fieldStyle);
        field_->setGeometry(QRect(QPoint(8, 16), look.size));
        field_->setReadOnly(true);
        field_->setEnabled(look.enabled);
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Base, look.base);
        field_->setPalette(palette);
    }
    QImage Picture(const QString& text)
    {
        field_->setText(text);
        // Takes in the whole group, so paint that strays outside the field shows up as well.
        return group_.grab().toImage();
    }

private:
    QGroupBox group_;
    QLineEdit* field_;
};

} // namespace

class PanelCacheStyleTest : public QObject {
    Q_OBJECT

private slots:
    void samePixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<bool>("styleSheetParent");
        QTest::newRow("plain") << QSize(85, 21) << true << QColor(Qt::white) << false;
        QTest::newRow("button face in a style-sheeted group")
            << QSize(65, 21) << true << QColor(0xF0, 0xF0, 0xF0) << true;
        QTest::newRow("narrow, disabled") << QSize(20, 21) << false << QColor(0xF0, 0xF0, 0xF0) << true;
        QTest::newRow("dark base") << QSize(41, 21) << true << QColor(Qt::darkBlue) << false;
    }
    void samePixels()
    {
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        QFETCH(QColor, base);
        QFETCH(bool, styleSheetParent);
        const Look look{size, enabled, base, styleSheetParent};
        // Made anew for each row, so the count of panels starts from nothing.
        platform::PanelCacheStyle style;
        Readout plain(look, nullptr), cached(look, &style);
        for (const QString& text : {QStringLiteral("11111111"), QStringLiteral("0"), QStringLiteral("5 µs")}) {
            const QImage expected = plain.Picture(text);
            QCOMPARE(cached.Picture(text), expected);
            QCOMPARE(style.CachedPanels(), 1); // one look, one panel, whatever the text
        }
    }

    void aChangedLookDrawsAnew()
    {
        platform::PanelCacheStyle style;
        // The second look differs from the first only in its base colour and the third only in its
        // width, so either difference alone must lead to a new panel.
        const Look light{{65, 21}, true, QColor(Qt::white), false};
        const Look dark{{65, 21}, true, QColor(Qt::black), false};
        const Look wider{{85, 21}, true, QColor(Qt::white), false};
        int looks = 0;
        for (const Look& look : {light, dark, wider}) {
            // The fields are made afresh in each round while the style stays, so the count goes 1,
            // 2, 3.
            Readout plain(look, nullptr), cached(look, &style);
            QCOMPARE(cached.Picture(QStringLiteral("1")), plain.Picture(QStringLiteral("1")));
            QCOMPARE(style.CachedPanels(), ++looks);
        }
    }
};

QTEST_MAIN(PanelCacheStyleTest)
#include "test_panelcachestyle.moc"
