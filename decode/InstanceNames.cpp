// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/InstanceNames.h"

#include <map>

namespace decode {

// Builds the names in two passes: the first counts each id over the whole configuration, so the
// second knows at the first uart whether it needs a number. Two uart layers, even in different
// stacks, become uart #1 and uart #2; a lone one stays uart.
InstanceNameList InstanceNames(const DecodeConfig& config)
{
    std::map<QString, int> uses;
    for (const DecoderStack& stack : config)
        for (const DecoderSetup& layer : stack.layers)
            ++uses[layer.id];
    std::map<QString, int> numbered;
    InstanceNameList names;
    for (const DecoderStack& stack : config) {
        auto& layers = names.emplace_back();
        for (const DecoderSetup& layer : stack.layers)
            layers.push_back({layer.id, uses[layer.id] > 1
                                            ? QStringLiteral("%1 #%2").arg(layer.id).arg(++numbered[layer.id])
                                            : layer.id});
    }
    return names;
}

QString InstanceName(const InstanceNameList& names, int stack, int layer, const QString& fallback)
{
    // The stack test stands before names[stack] is read, so an index past the list is never used.
    if (stack < 0 || layer < 0 || std::size_t(stack) >= names.size() || std::size_t(layer) >= names[stack].size())
        return fallback;
    return names[std::size_t(stack)][std::size_t(layer)].name;
}

} // namespace decode
