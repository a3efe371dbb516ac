// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AnnotationChoice.h"

#include <QHash>

namespace cli {
namespace {

using Layer = std::pair<int, int>;

// The classes a name stands for in a decoder: the class of that id, or every class of that row.
std::optional<std::set<int>> ClassesNamed(const decode::DecoderInfo& info, const QString& name)
{
    // Classes are searched before rows, so a name that both use means the single class. The
    // position in the list serves as the class number, the same number that Shows compares with an
    // annotation's class.
    const qsizetype index = info.annotationClasses.indexOf(name);
    if (index >= 0)
        return std::set<int>{int(index)};
    for (const decode::RowInfo& row : info.rows) {
        if (row.id == name)
            return std::set<int>(row.classes.begin(), row.classes.end());
    }
    return std::nullopt;
}

} // namespace

std::vector<QStringList> InstanceNames(const decode::DecodeConfig& config)
{
    // Counting needs a pass of its own: when the first uart is named, it must already be known
    // whether another one follows. Stacks running uart, spi and uart give uart-1, spi and uart-2.
    QHash<QString, int> uses;
    for (const decode::DecoderStack& stack : config)
        for (const decode::DecoderSetup& layer : stack.layers)
            ++uses[layer.id];
    QHash<QString, int> numbered;
    std::vector<QStringList> names;
    for (const decode::DecoderStack& stack : config) {
        QStringList layers;
        // A missing entry in numbered starts at 0 and is raised before use, so numbering begins at
        // 1.
        for (const decode::DecoderSetup& layer : stack.layers)
            layers << (uses[layer.id] == 1 ? layer.id
                                           : QStringLiteral("%1-%2").arg(layer.id).arg(++numbered[layer.id]));
        names.push_back(layers);
    }
    return names;
}

std::variant<AnnotationChoice, QString> AnnotationChoice::FromArguments(const QStringList& arguments,
                                                                        const decode::DecodeConfig& config,
                                                                        const decode::FindFunction& find)
{
    AnnotationChoice choice;
    if (arguments.isEmpty())
        return choice;
    // From here on Shows lets through only what kept_ lists, so a decoder that no argument names
    // prints nothing.
    choice.everything_ = false;
    const std::vector<QStringList> names = InstanceNames(config);
    for (const QString& argument : arguments) {
        for (const QString& item : argument.split(u',')) {
            const QString decoder = item.section(u'=', 0, 0);
            // Remembered apart from the class list so that 'uart=' does not pass for 'uart': it
            // looks up one empty class name instead of keeping everything.
            const bool classesGiven = item.contains(u'=');
            std::vector<Layer> layers;
            // Collects every layer the name fits. With two uarts, 'uart' matches both through the
            // id, while 'uart-2' matches one through its instance name.
            for (std::size_t stack = 0; stack < config.size(); ++stack)
                for (std::size_t layer = 0; layer < config[stack].layers.size(); ++layer)
                    if (names[stack][qsizetype(layer)] == decoder || config[stack].layers[layer].id == decoder)
                        layers.emplace_back(int(stack), int(layer));
            if (layers.empty())
                return QStringLiteral("-A names '%1', which no -P runs").arg(decoder);
            for (const Layer& layer : layers) {
                std::optional<std::set<int>> classes;
                if (classesGiven) {
                    const QString id = config[std::size_t(layer.first)].layers[std::size_t(layer.second)].id;
                    const decode::DecoderInfo* info = find(id);
                    classes.emplace();
                    for (const QString& name : item.section(u'=', 1).split(u':')) {
                        // A decoder that find does not know ends in the same message as an unknown
                        // class.
                        const auto named = info ? ClassesNamed(*info, name) : std::nullopt;
                        if (!named)
                            return QStringLiteral("%1 has no annotation class or row '%2'").arg(id, name);
                        classes->insert(named->begin(), named->end());
                    }
                }
                // Several items for one layer add up: uart=rx-data and uart=tx-data keep both
                // classes. Once an item without classes has named the layer, it keeps all of them,
                // whatever comes before or after.
                const auto existing = choice.kept_.find(layer);
                if (existing == choice.kept_.end())
                    choice.kept_.emplace(layer, std::move(classes));
                else if (!existing->second || !classes)
                    existing->second.reset(); // all of them
                else
                    existing->second->insert(classes->begin(), classes->end());
            }
        }
    }
    return choice;
}

bool AnnotationChoice::Shows(const decode::Annotation& annotation) const
{
    if (everything_)
        return true;
    const auto found = kept_.find({annotation.stack, annotation.layer});
    // Three cases: a layer not listed shows nothing, one with an unset class set shows everything,
    // any other only the classes in its set.
    return found != kept_.end() && (!found->second || found->second->count(annotation.annotationClass) > 0);
}

} // namespace cli
