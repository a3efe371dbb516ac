// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecodeRun.h"

#include "capture/CaptureState.h"
#include "capture/SampleRates.h"
#include "decode/DecoderCatalog.h"
#include "decode/Library.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <optional>

namespace decode {
namespace {

constexpr int ChunkSamples = 250;

// Filled by the library's callbacks, which run on the decoders' own threads.
struct RunContext {
    int stack = 0;
    std::vector<srd_decoder_inst*> instances;
    QStringList instanceIds; // kept beyond the session, which frees the instances
    std::vector<const DecoderInfo*> infos;
    std::mutex mutex;
    std::vector<Annotation> annotations;
    std::vector<QString> log; // error lines of this session
    int repeat = 1;
};

RunContext* LogTarget = nullptr; // guarded by SessionMutex

int CollectLog(void*, int level, const char* format, va_list args)
{
    if (level > SRD_LOG_ERR || !LogTarget)
        return SRD_OK;
    gchar* text = g_strdup_vprintf(format, args);
    const std::lock_guard lock(LogTarget->mutex);
    LogTarget->log.push_back(QString::fromUtf8(text));
    g_free(text);
    return SRD_OK;
}

void TakeAnnotation(srd_proto_data* data, void* target)
{
    auto* context = static_cast<RunContext*>(target);
    const auto* annotation = static_cast<const srd_proto_data_annotation*>(data->data);
    const auto found = std::find(context->instances.begin(), context->instances.end(), data->pdo->di);
    if (found == context->instances.end())
        return;
    const int layer = int(found - context->instances.begin());
    const DecoderInfo& info = *context->infos[std::size_t(layer)];

    // The texts are the library's and are freed once this returns.
    QStringList texts;
    for (char** text = annotation->ann_text; text && *text; ++text)
        texts << QString::fromUtf8(*text);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });

    const auto repeat = std::int64_t(context->repeat);
    Annotation taken{std::int64_t(data->start_sample) / repeat,
                     std::int64_t(data->end_sample) / repeat,
                     context->stack,
                     layer,
                     info.id,
                     info.RowOfClass(annotation->ann_class),
                     annotation->ann_class,
                     texts};
    const std::lock_guard lock(context->mutex);
    context->annotations.push_back(std::move(taken));
}

// The value in the type of the decoder's default, or nothing when it has no such form.
GVariant* OptionVariant(const OptionInfo& option, const QVariant& value)
{
    bool ok = true;
    switch (option.defaultValue.typeId()) {
    case QMetaType::QString: return g_variant_new_string(value.toString().toUtf8().constData());
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong(&ok);
        return ok ? g_variant_new_int64(number) : nullptr;
    }
    case QMetaType::Double: {
        const double number = value.toDouble(&ok);
        return ok ? g_variant_new_double(number) : nullptr;
    }
    default: return nullptr;
    }
}

GHashTable* NewVariantTable()
{
    return g_hash_table_new_full(g_str_hash, g_str_equal, g_free, reinterpret_cast<GDestroyNotify>(g_variant_unref));
}

void Insert(GHashTable* table, const QString& key, GVariant* value)
{
    g_hash_table_insert(table, g_strdup(key.toUtf8().constData()), g_variant_ref_sink(value));
}

// The first fault of a layer's setup in the user's words, or nothing.
std::optional<QString> CheckLayer(const DecoderSetup& setup, const DecoderInfo* info, bool bottom)
{
    if (!info)
        return QStringLiteral("Dekoder fehlt: %1").arg(setup.id);
    if (bottom) {
        const auto mapped = [&](const ChannelInfo& channel) {
            const auto found = setup.channels.find(channel.id);
            return found != setup.channels.end() && found->second >= 0 && found->second < capture::ChannelCount;
        };
        for (const ChannelInfo& channel : info->channels)
            if (!mapped(channel))
                return QStringLiteral("Kanal fehlt: %1").arg(channel.id);
        // A decoder whose channels are all optional (UART: rx, tx) needs one of them.
        const auto& optional = info->optionalChannels;
        if (info->channels.empty() && !optional.empty() && std::none_of(optional.begin(), optional.end(), mapped)) {
            QStringList ids;
            for (const ChannelInfo& channel : optional)
                ids << channel.id;
            return QStringLiteral("Kanal fehlt: %1").arg(ids.join(QStringLiteral(" oder ")));
        }
    }
    for (const auto& [id, value] : setup.options) {
        const auto option =
            std::find_if(info->options.begin(), info->options.end(), [&](const OptionInfo& o) { return o.id == id; });
        if (option == info->options.end())
            return QStringLiteral("Unbekannte Option: %1").arg(id);
        GVariant* variant = OptionVariant(*option, value);
        if (!variant)
            return QStringLiteral("Ungültiger Wert für %1: %2").arg(id, value.toString());
        g_variant_unref(g_variant_ref_sink(variant));
        if (!option->values.isEmpty() &&
            std::none_of(option->values.begin(), option->values.end(),
                         [&](const QVariant& allowed) { return allowed.toString() == value.toString(); }))
            return QStringLiteral("Ungültiger Wert für %1: %2").arg(id, value.toString());
    }
    return std::nullopt;
}

srd_decoder_inst* NewInstance(srd_session* session, const DecoderSetup& setup, const DecoderInfo& info)
{
    GHashTable* options = NewVariantTable();
    for (const OptionInfo& option : info.options) {
        const auto given = setup.options.find(option.id);
        if (given != setup.options.end())
            Insert(options, option.id, OptionVariant(option, given->second));
    }
    srd_decoder_inst* instance = srd_inst_new(session, info.id.toUtf8().constData(), options);
    g_hash_table_destroy(options);
    if (!instance)
        return nullptr;

    GHashTable* channels = NewVariantTable();
    for (const auto& [id, channel] : setup.channels)
        if (channel >= 0 && channel < capture::ChannelCount)
            Insert(channels, id, g_variant_new_int32(channel));
    const int status = srd_inst_channel_set_all(instance, channels);
    g_hash_table_destroy(channels);
    return status == SRD_OK ? instance : nullptr;
}

// The library's error line for a layer in one line: the exception's last line where there is one.
QString ErrorLine(const std::vector<QString>& log)
{
    for (auto line = log.rbegin(); line != log.rend(); ++line) {
        const QStringList lines = line->trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            return lines.last().trimmed();
    }
    return QStringLiteral("Dekoderfehler");
}

int LayerOfLog(const RunContext& context)
{
    for (const QString& line : context.log)
        for (qsizetype layer = context.instanceIds.size(); layer-- > 0;)
            if (!context.instanceIds[layer].isEmpty() && line.contains(context.instanceIds[layer]))
                return int(layer);
    return 0;
}

// Runs one stack in a session of its own, so that a failing stack leaves the others alone.
bool RunStack(int stackIndex, const DecoderStack& stack, const QByteArray& input, const capture::WholeHertzClock& clock,
              const std::atomic<bool>* cancel, DecodeResult& result)
{
    std::vector<const DecoderInfo*> infos;
    for (std::size_t layer = 0; layer < stack.layers.size(); ++layer) {
        const DecoderSetup& setup = stack.layers[layer];
        infos.push_back(FindDecoder(setup.id));
        if (const auto fault = CheckLayer(setup, infos.back(), layer == 0)) {
            result.errors.push_back({stackIndex, int(layer), setup.id, *fault});
            return true;
        }
        if (layer > 0 && !CanStack(*infos[layer - 1], *infos.back())) {
            result.errors.push_back(
                {stackIndex, int(layer), setup.id, QStringLiteral("Passt nicht auf %1").arg(infos[layer - 1]->id)});
            return true;
        }
    }
    if (infos.empty())
        return true;

    const std::lock_guard sessionLock(SessionMutex());
    RunContext context;
    context.stack = stackIndex;
    context.infos = infos;
    context.repeat = clock.repeat;
    LogTarget = &context;
    srd_log_callback_set(CollectLog, nullptr);

    srd_session* session = nullptr;
    srd_session_new(&session);
    bool ready = true;
    for (std::size_t layer = 0; layer < infos.size() && ready; ++layer) {
        srd_decoder_inst* instance = NewInstance(session, stack.layers[layer], *infos[layer]);
        ready = instance && (layer == 0 || srd_inst_stack(session, context.instances.back(), instance) == SRD_OK);
        context.instances.push_back(instance);
        context.instanceIds << (instance ? QString::fromUtf8(instance->inst_id) : QString());
    }
    // The library hands the rate to the instances there are, so they come first.
    srd_session_metadata_set(session, SRD_CONF_SAMPLERATE, g_variant_new_uint64(std::uint64_t(clock.hertz)));
    srd_pd_output_callback_add(session, SRD_OUTPUT_ANN, TakeAnnotation, &context);
    ready = ready && srd_session_start(session) == SRD_OK;

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.constData());
    const qsizetype chunk = qsizetype(ChunkSamples) * clock.repeat;
    bool whole = true;
    for (qsizetype at = 0; ready && at < input.size(); at += chunk) {
        if (cancel && *cancel) {
            whole = false;
            break;
        }
        const qsizetype length = std::min(chunk, input.size() - at);
        ready = srd_session_send(session, std::uint64_t(at), std::uint64_t(at + length), bytes + at,
                                 std::uint64_t(length), 1) == SRD_OK;
    }
    // This library version has no end-of-data call: destroying the session ends the run.
    srd_session_destroy(session);
    LogTarget = nullptr;
    srd_log_callback_set_default();

    std::stable_sort(context.annotations.begin(), context.annotations.end(),
                     [](const Annotation& a, const Annotation& b) {
                         return std::tie(a.layer, a.start) < std::tie(b.layer, b.start);
                     });
    result.annotations.insert(result.annotations.end(), context.annotations.begin(), context.annotations.end());
    if (!ready || !context.log.empty()) {
        const int layer = LayerOfLog(context);
        result.errors.push_back({stackIndex, layer, infos[std::size_t(layer)]->id, ErrorLine(context.log)});
    }
    return whole;
}

} // namespace

DecodeResult RunDecoders(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex,
                         const std::atomic<bool>* cancel)
{
    EnsureLibrary();
    // The library takes whole hertz only.
    const capture::WholeHertzClock clock = capture::WholeHertzClockFor(rateIndex);
    QByteArray input;
    input.reserve(qsizetype(samples.size()) * clock.repeat);
    for (const std::uint8_t sample : samples)
        input.append(clock.repeat, char(sample));

    DecodeResult result;
    for (std::size_t stack = 0; stack < config.size() && !result.cancelled; ++stack)
        result.cancelled = !RunStack(int(stack), config[stack], input, clock, cancel, result);
    return result;
}

} // namespace decode
