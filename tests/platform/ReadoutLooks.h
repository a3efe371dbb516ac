// SPDX-License-Identifier: GPL-3.0-or-later
// Read-out fields set up as the main window sets up its own, side by side with plain line edits
// set up alike, and the texts the window shows in them.
#pragma once

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QStringList>

#include <memory>

namespace platform {
class ReadoutEdit;
} // namespace platform

namespace testreadout {

struct Look {
    const char* name;
    int width;
    QColor group; // caption and text colour of the group holding the field; invalid: no group
    QColor text;  // the field's own text colour where it differs from the group's
    bool enabled = true;
};

QList<Look> WindowLooks();

// One field in a group, as a read-out of the window; the group's picture shows the field.
class Readout {
public:
    Readout(const Look& look, QLineEdit* field);
    QLineEdit* Field() const { return field_; }
    QImage Picture() const;
    QWidget* Holder() { return &holder_; }

private:
    QWidget holder_;
    QLineEdit* field_;
};

// The same look twice: the read-out field and a plain line edit.
struct Pair {
    explicit Pair(const Look& look);
    ~Pair();
    std::unique_ptr<Readout> readout;
    std::unique_ptr<Readout> plain;
    platform::ReadoutEdit* Edit() const;
    // Both fields get the text; an empty string when both show the same pixels, else where not.
    QString Difference(const QString& text) const;
};

// Texts the window writes into its read-outs, grouped by the field kinds that show them.
QStringList ViewNumbers();   // 0..1999
QStringList BitStrings();    // all 256 bytes
QStringList Characters();    // all 256 bytes of the code page, 0 as the empty text
QStringList TimesAndRates(); // " µs" and " Hz" texts, the trigger text

} // namespace testreadout
