// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/ReadoutLooks.h"

#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/ReadoutEdit.h"
#include "window/WindowFont.h"

#include <QApplication>

namespace testreadout {

namespace {

// Builds fields in the looks of the window's read-outs and compares them with plain line edits,
// pixel by pixel. WindowLooks supplies the looks, and a Readout sets up the field it is given
// inside a holder widget of its own. A Pair makes two Readouts from one Look, so both fields go
// through the same setup steps. Difference then puts a text into both and compares their pictures.
// The functions at the end supply the texts to try.
void SetTextColour(QWidget* widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

QList<Look> WindowLooks()
{
    // Read from the application's palette at each call, so the two status looks follow the palette
    // in force at that time.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    return {
        {"Marker1 time", 85, QColor(platform::Blue), {}},          {"Marker1 byte", 65, QColor(platform::Blue), {}},
        {"Marker1 character", 20, QColor(platform::Blue), {}},     {"Marker2 byte", 65, QColor(platform::Green), {}},
        {"Marker2 character", 20, QColor(platform::Green), {}},    {"Status frequency", 85, windowText, {}},
        {"Status trigger", 85, windowText, QColor(platform::Red)}, {"view range", 41, {}, {}},
        {"disabled byte", 65, QColor(platform::Blue), {}, false},
    };
}

Readout::Readout(const Look& look, QLineEdit* field) : field_(field)
{
    holder_.setFont(window::RegularFont());
    // Leaves 8 pixels on either side of a field in a group: a width of 85 gives a holder of 101,
    // with the field from x 8 up to 93.
    holder_.resize(look.width + 16, 49);
    QWidget* parent = &holder_;
    QPoint at(4, 16);
    if (look.group.isValid()) {
        auto* group = new QGroupBox(QStringLiteral("Marker1"), &holder_);
        group->setGeometry(0, 0, look.width + 16, 49);
        group->setFont(window::BoldFont());
        SetTextColour(group, look.group);
        group->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
        parent = group;
        at = QPoint(8, 16);
    }
    // The field becomes a child of the holder or the group and is deleted with it, so the caller
    // passes one made with new and does not delete it.
    field_->setParent(parent);
    field_->setGeometry(QRect(at, QSize(look.width, 21)));
    field_->setFont(parent->font());
    SetTextColour(field_, parent->palette().color(QPalette::WindowText));
    field_->setReadOnly(true);
    field_->setFocusPolicy(Qt::ClickFocus);
    // Read back after SetTextColour, so that changing the base keeps the text colour just set.
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field_->setPalette(palette);
    // In a group the bold font has already come with parent->font(). A field straight in the
    // holder got the regular font there and is made bold here.
    if (!look.group.isValid())
        field_->setFont(window::BoldFont());
    // Comes after the parent's colour was copied and so replaces it: "Status trigger" ends up red,
    // not in the window text colour.
    if (look.text.isValid())
        SetTextColour(field_, look.text);
    field_->setEnabled(look.enabled);
    // A field starts on glyphs once it is shown.
    holder_.show();
}

QImage Readout::Picture() const
{
    // RGB32 has no alpha, so two pictures can differ in colour only.
    return field_->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

Pair::Pair(const Look& look)
    : readout(std::make_unique<Readout>(look, new platform::ReadoutEdit)),
      plain(std::make_unique<Readout>(look, new QLineEdit))
{}

Pair::~Pair() = default;

platform::ReadoutEdit* Pair::Edit() const
{
    // The cast holds because the constructor puts a ReadoutEdit into readout.
    return static_cast<platform::ReadoutEdit*>(readout->Field());
}

QString Pair::Difference(const QString& text) const
{
    readout->Field()->setText(text);
    plain->Field()->setText(text);
    const QImage got = readout->Picture();
    const QImage expected = plain->Picture();
    // Sizes are compared first, because the loop below reads both images at the same coordinates.
    if (got.size() != expected.size())
        return QStringLiteral("size %1x%2, not %3x%4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("\"%1\" at %2,%3: %4, not %5")
                    .arg(text)
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return {};
}

QStringList ViewNumbers()
{
    QStringList texts;
    for (int n = 0; n < 2000; ++n)
        texts << QString::number(n);
    return texts;
}

QStringList BitStrings()
{
    QStringList texts;
    // Eight binary digits filled up with zeros: 5 gives "00000101".
    for (int n = 0; n < 256; ++n)
        texts << QStringLiteral("%1").arg(n, 8, 2, QLatin1Char('0'));
    return texts;
}

QStringList Characters()
{
    QStringList texts;
    for (int n = 0; n < 256; ++n)
        texts << (n == 0 ? QString() : QString(platform::Cp1252ToUnicode(std::uint8_t(n))));
    return texts;
}

QStringList TimesAndRates()
{
    QStringList texts;
    for (qint64 n : {0LL, 1LL, 5LL, 10LL, 47LL, 125LL, 250LL, 1343LL, 16000LL, 447000LL, 7162667LL, 21488000LL})
        texts << QString::number(n) + QStringLiteral(" \u00B5s");
    for (qint64 n : {0LL, 1LL, 62LL, 8000LL, 200000LL, 1000000LL})
        texts << QString::number(n) + QStringLiteral(" Hz");
    for (int n : {-1, 0, 7, 1999, 65535})
        texts << QStringLiteral("Trigger ") + QString::number(n);
    return texts;
}

} // namespace testreadout
