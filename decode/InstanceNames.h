// SPDX-License-Identifier: GPL-3.0-or-later
// The names the user reads for the decoders of a configuration: the decoder's id, numbered
// ("uart #2") where one id is used more than once.
#pragma once

#include "decode/DecoderStack.h"

#include <QString>

#include <vector>

namespace decode {

struct Instance {
    QString id;   // the decoder's
    QString name; // what the user reads
};

// One per layer of every stack, in the configuration's order.
using InstanceNameList = std::vector<std::vector<Instance>>;

InstanceNameList InstanceNames(const DecodeConfig& config);

// The name of a layer, or fallback where the list has none (a result of another configuration).
QString InstanceName(const InstanceNameList& names, int stack, int layer, const QString& fallback);

} // namespace decode
