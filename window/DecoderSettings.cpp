// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/DecoderSettings.h"

#include "capture/CaptureState.h"
#include "decode/RadixTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace window {

// Turns one decoder's setup into a form and each edit back into the setup. Show empties the form,
// copies the setup into Current and adds a row per channel, option and radix as the decoder calls
// for them. Every field starts from Current, and its handler writes to Current and emits Changed
// with the complete setup, so a listener needs no knowledge of the single field. Fields get their
// starting value before their signal is connected, so building the form emits no Changed.
DecoderSettings::DecoderSettings(QWidget* parent) : QWidget(parent), Rows(new QFormLayout(this))
{
    setObjectName(QStringLiteral("DecoderSettings"));
    Rows->setContentsMargins(0, 0, 0, 0);
}

void DecoderSettings::Show(const decode::DecoderInfo* info, const decode::DecoderSetup& setup, bool readsSamples)
{
    // removeRow also deletes the row's widgets, and their connections go with them. The rows below
    // move up, so index 0 is the next one until none is left.
    while (Rows->rowCount() > 0)
        Rows->removeRow(0);
    // Set before the rows are added, as they read their values from it, and before the return, so
    // that Setup() gives the passed setup even without a decoder.
    Current = setup;
    if (!info)
        return;
    // The label shows rich text; unescaped, a "<" or "&" in the name would be read as markup.
    Rows->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(info->longName.toHtmlEscaped()), this));
    if (readsSamples) {
        for (const decode::ChannelInfo& channel : info->channels)
            AddChannel(channel, true);
        for (const decode::ChannelInfo& channel : info->optionalChannels)
            AddChannel(channel, false);
    }
    for (const decode::OptionInfo& option : info->options)
        AddOption(option);
    if (!decode::HasOwnFormat(info->id))
        AddRadix();
}

void DecoderSettings::AddRadix()
{
    auto* choice = new QComboBox(this);
    choice->setObjectName(QStringLiteral("radix"));
    choice->addItems(decode::RadixNames());
    // The index is cast to decode::Radix and back, so RadixNames must list the names in the order
    // of the enum's values.
    choice->setCurrentIndex(int(Current.shownAs));
    choice->setToolTip(QStringLiteral("Wie die Datenwerte in Tabelle und Streifen erscheinen"));
    connect(choice, &QComboBox::currentIndexChanged, this, [this](int index) {
        Current.shownAs = decode::Radix(index);
        emit Changed(Current);
    });
    Rows->addRow(QStringLiteral("Darstellung"), choice);
}

void DecoderSettings::AddChannel(const decode::ChannelInfo& channel, bool required)
{
    auto* choice = new QComboBox(this);
    choice->setObjectName(QStringLiteral("channel-") + channel.id);
    // "keiner" takes index 0, so CH 0 stands at index 1. Each entry therefore carries its channel
    // number as data, and the number is looked up by data, not used as an index.
    choice->addItem(QStringLiteral("keiner"), decode::NoChannel);
    for (int k = 0; k < capture::ChannelCount; ++k)
        choice->addItem(QStringLiteral("CH %1").arg(k), k);
    const auto given = Current.channels.find(channel.id);
    choice->setCurrentIndex(given == Current.channels.end() ? 0 : choice->findData(given->second));
    choice->setToolTip(channel.description);
    // The id is captured by value, as the channel description belongs to the caller and need not
    // live as long as the field.
    connect(choice, &QComboBox::currentIndexChanged, this, [this, choice, id = channel.id] {
        // Choosing "keiner" stores NoChannel under the id; the entry is not erased.
        Current.channels[id] = choice->currentData().toInt();
        emit Changed(Current);
    });
    // The star only marks a required channel; "keiner" can still be chosen for it.
    Rows->addRow(channel.name + (required ? QStringLiteral(" *") : QString()), choice);
}

void DecoderSettings::AddOption(const decode::OptionInfo& option)
{
    const auto given = Current.options.find(option.id);
    const QString text = (given == Current.options.end() ? option.defaultValue : given->second).toString();
    QWidget* field = nullptr;
    if (!option.values.isEmpty()) {
        auto* choice = new QComboBox(this);
        for (const QVariant& value : option.values)
            choice->addItem(value.toString(), value);
        // Compared as text, a stored string "8" finds a listed number 8. A text not in the list
        // gives -1, which max turns into the first entry.
        choice->setCurrentIndex(std::max(0, choice->findText(text)));
        connect(choice, &QComboBox::currentIndexChanged, this, [this, choice, id = option.id] {
            // Stores the listed value with its own type, whereas the free text field below stores
            // a string.
            Current.options[id] = choice->currentData();
            emit Changed(Current);
        });
        field = choice;
    } else {
        auto* edit = new QLineEdit(text, this);
        // Fires on Return or on leaving the field, so a half-typed value is not passed on with
        // each key.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, id = option.id] {
            Current.options[id] = edit->text();
            emit Changed(Current);
        });
        field = edit;
    }
    field->setObjectName(QStringLiteral("option-") + option.id);
    field->setToolTip(option.description);
    Rows->addRow(option.description, field);
}

} // namespace window
