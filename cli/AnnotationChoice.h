// SPDX-License-Identifier: GPL-3.0-or-later
// Which annotations quelvarin-cli decode prints: the instance names of the decoders, and the
// -A arguments "uart=rx-data:tx-data,spi" that keep some classes of some decoders.
#pragma once

#include "decode/DecodeRun.h"
#include "decode/StackArguments.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace cli {

// Per stack and layer: a decoder used once keeps its id, one used more often is named id-1,
// id-2 ... in the order of the stacks and their layers.
std::vector<QStringList> InstanceNames(const decode::DecodeConfig& config);

class AnnotationChoice {
public:
    // Everything.
    AnnotationChoice() = default;

    // A DECODER is an instance name or a decoder's id (all its instances); a CLASS is one of its
    // annotation classes or rows. The fault, if any, is one line.
    static std::variant<AnnotationChoice, QString>
    FromArguments(const QStringList& arguments, const decode::DecodeConfig& config, const decode::FindFunction& find);

    bool Shows(const decode::Annotation& annotation) const;

private:
    bool everything_ = true;
    // (stack, layer): the classes kept, all of them when unset.
    std::map<std::pair<int, int>, std::optional<std::set<int>>> kept_;
};

} // namespace cli
