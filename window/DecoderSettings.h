// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of one decoder in a stack: a channel choice for each of its channels (bottom layer
// only), its options with their defaults and allowed values, and the radix of its data values
// where it has no format option of its own.
#pragma once

#include "decode/DecoderCatalog.h"
#include "decode/DecoderStack.h"

#include <QWidget>

class QFormLayout;

namespace window {

class DecoderSettings : public QWidget {
    Q_OBJECT

public:
    explicit DecoderSettings(QWidget* parent = nullptr);

    // Rebuilds the fields for the decoder; nullptr empties them.
    void Show(const decode::DecoderInfo* info, const decode::DecoderSetup& setup, bool readsSamples);
    const decode::DecoderSetup& Setup() const { return Current; }

signals:
    void Changed(const decode::DecoderSetup& setup);

private:
    void AddChannel(const decode::ChannelInfo& channel, bool required);
    void AddOption(const decode::OptionInfo& option);
    void AddRadix();

    QFormLayout* Rows = nullptr;
    decode::DecoderSetup Current;
};

} // namespace window
