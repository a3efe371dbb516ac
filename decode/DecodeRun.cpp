// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecodeRun.h"

#include "capture/CaptureState.h"
#include "capture/SampleRates.h"
#include "decode/DecodeTexts.h"
#include "decode/DecoderCatalog.h"
#include "decode/Library.h"
#include "decode/StackCheck.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <QRegularExpression>

#include <algorithm>

namespace decode {
namespace {

// Runs the configured decoder stacks one after another over the same samples and collects what
// they write. RunDecoders prepares the input once; RunStack gives each stack its own session,
// feeds it in chunks and turns failures into error entries. Annotations come back through
// TakeAnnotation on the library's threads, so they go into the shared RunProgress under its mutex.
// A stack's annotations are sorted only after its session is destroyed, and the finished result is
// moved out at the end.
constexpr int ChunkSamples = 250;

// What the library's callbacks need; they run on the decoders' own threads.
struct RunContext {
    int stack = 0;
    // Index is the layer in both lists; TakeAnnotation relies on it to get from an instance to its
    // layer and DecoderInfo.
    std::vector<srd_decoder_inst*> instances;
    std::vector<const DecoderInfo*> infos;
    std::int64_t repeat = 1;
    RunProgress* progress = nullptr;
};

// Finds the layer by the instance that wrote the annotation, copies the texts, converts the
// positions to capture samples and appends the result while the bound allows. An instance not in
// the list is ignored.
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
    // Longest first, as Annotation::texts promises; texts of equal length keep the decoder's
    // order.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });

    // Sent with samples repeated, a position between two capture samples widens to both, so an
    // annotation never shrinks: the start rounds down and the end up.
    const std::int64_t repeat = context->repeat;
    // With repeat 4, positions 6 to 9 become 6 / 4 = 1 to (9 + 3) / 4 = 3. With repeat 1 both stay
    // as they are.
    Annotation taken{std::int64_t(data->start_sample) / repeat,
                     (std::int64_t(data->end_sample) + repeat - 1) / repeat,
                     context->stack,
                     layer,
                     info.id,
                     info.RowOfClass(annotation->ann_class),
                     annotation->ann_class,
                     texts};
    RunProgress& progress = *context->progress;
    bool passed = false;
    {
        const std::lock_guard lock(progress.mutex);
        DecodeResult& partial = progress.partial;
        if (std::int64_t(partial.annotations.size()) < progress.annotationBound) {
            // Only the first annotation past the bound records the stop, and only if no other stop
            // is set yet; those after it are dropped silently.
            partial.annotations.push_back(std::move(taken));
        } else if (partial.stop == Stop::None) {
            partial.stop = Stop::AnnotationBound;
            partial.stopStack = context->stack;
            passed = true;
        }
    }
    // Called after the lock is released, so the callback may take progress.mutex itself without a
    // deadlock.
    if (passed && progress.boundPassed)
        progress.boundPassed();
}

GVariant* NewVariant(const QVariant& value)
{
    // The variant's type follows the QVariant's: 64-bit integer, double, and text for the rest.
    // The result is a floating reference, which Insert takes over.
    switch (value.typeId()) {
    case QMetaType::LongLong: return g_variant_new_int64(value.toLongLong());
    case QMetaType::Double: return g_variant_new_double(value.toDouble());
    default: return g_variant_new_string(value.toString().toUtf8().constData());
    }
}

GHashTable* NewVariantTable()
{
    // The table owns its keys and values: destroying it frees the copied strings and drops the
    // variant references.
    return g_hash_table_new_full(g_str_hash, g_str_equal, g_free, reinterpret_cast<GDestroyNotify>(g_variant_unref));
}

void Insert(GHashTable* table, const QString& key, GVariant* value)
{
    // The key is copied because the UTF-8 bytes die with this statement; sinking the floating
    // reference makes the table its owner.
    g_hash_table_insert(table, g_strdup(key.toUtf8().constData()), g_variant_ref_sink(value));
}

// The setup has passed CheckStack, so every option given has a value of its type.
srd_decoder_inst* NewInstance(srd_session* session, const DecoderSetup& setup, const DecoderInfo& info)
{
    GHashTable* options = NewVariantTable();
    for (const OptionInfo& option : info.options) {
        // An option that is not given stays out of the table, which holds only values set in the
        // setup.
        const auto given = setup.options.find(option.id);
        if (given != setup.options.end())
            if (const auto value = OptionValue(option, given->second))
                Insert(options, option.id, NewVariant(*value));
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

// The last line of what the decoder raised, in our words: a Python exception's class name gives
// way to "Dekoderfehler", its message stays.
QString ErrorLine(const std::vector<QString>& log)
{
    // Two forms of exception line: a name ending in one of the usual words, with or without a
    // module path, or a name of another ending that has at least one dot. A plain "word: text"
    // fits neither and is shown whole.
    static const QRegularExpression exception(QStringLiteral(
        "\\A(?:[A-Za-z_]\\w*\\.)*[A-Za-z_]\\w*(?:Error|Exception|Warning|Exit|Interrupt)(?:: (.*))?\\z"));
    static const QRegularExpression dotted(QStringLiteral("\\A(?:[A-Za-z_]\\w*\\.)+[A-Za-z_]\\w*(?:: (.*))?\\z"));
    // From the newest entry back, skipping blank ones. The last line of a Python traceback holds
    // the exception: "ValueError: bad bit" gives the message "bad bit".
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
        const QStringList lines = entry->trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty())
            continue;
        const QString line = lines.last().trimmed();
        QRegularExpressionMatch match = exception.match(line);
        if (!match.hasMatch())
            match = dotted.match(line);
        if (!match.hasMatch())
            return Say(Said::DecoderError, {line});
        const QString message = match.captured(1).trimmed();
        return message.isEmpty() ? Say(Said::DecoderErrorBare) : Say(Said::DecoderError, {message});
    }
    return Say(Said::DecoderErrorBare);
}

int LayerOfLog(const std::vector<QString>& log, const QStringList& instanceIds)
{
    // The first line that names an instance decides. Layers are tried from the top, so with x-1
    // below and x-10 above, a line about x-10 gives layer 1, although it contains x-1 too. No
    // match gives layer 0.
    for (const QString& line : log)
        for (qsizetype layer = instanceIds.size(); layer-- > 0;)
            if (!instanceIds[layer].isEmpty() && line.contains(instanceIds[layer]))
                return int(layer);
    return 0;
}

// Makes the instances and starts the session; false on the first call that fails.
bool PrepareSession(srd_session* session, const DecoderStack& stack, RunContext& context, QStringList& instanceIds,
                    std::int64_t hertz)
{
    for (std::size_t layer = 0; layer < context.infos.size(); ++layer) {
        srd_decoder_inst* instance = NewInstance(session, stack.layers[layer], *context.infos[layer]);
        // The first layer takes the samples directly; each further one is stacked on the instance
        // added last, so the new one may join the list only after this call.
        const bool stacked =
            instance && (layer == 0 || srd_inst_stack(session, context.instances.back(), instance) == SRD_OK);
        // Added even when null, so that instances and instanceIds keep the layer as their index;
        // LayerOfLog skips the empty id.
        context.instances.push_back(instance);
        instanceIds << (instance ? QString::fromUtf8(instance->inst_id) : QString());
        if (!stacked)
            return false;
    }
    // The library hands the rate to the instances there are, so they come first.
    return srd_session_metadata_set(session, SRD_CONF_SAMPLERATE, g_variant_new_uint64(std::uint64_t(hertz))) ==
               SRD_OK &&
           srd_pd_output_callback_add(session, SRD_OUTPUT_ANN, TakeAnnotation, &context) == SRD_OK &&
           srd_session_start(session) == SRD_OK;
}

// Runs one stack in a session of its own, so that a failing stack leaves the others alone. False
// when it was cancelled.
bool RunStack(int stackIndex, const DecoderStack& stack, const QByteArray& input, const capture::WholeHertzClock& clock,
              const std::atomic<bool>* cancel, RunProgress& progress)
{
    // Takes the mutex itself, so it must not be called while the lock is held.
    const auto addError = [&progress](DecodeError error) {
        const std::lock_guard lock(progress.mutex);
        progress.partial.errors.push_back(std::move(error));
    };
    // A fault returns true: false would make RunDecoders skip the stacks that follow.
    if (const auto fault = CheckStack(stackIndex, stack)) {
        addError(*fault);
        return true;
    }
    if (stack.layers.empty())
        return true;

    // The library's callback holds a pointer to this, so it has to outlive the session, which is
    // destroyed before the function returns.
    RunContext context;
    context.stack = stackIndex;
    context.repeat = clock.repeat;
    context.progress = &progress;
    // These pointers are used later without a null test, so CheckStack has to come first.
    for (const DecoderSetup& setup : stack.layers)
        context.infos.push_back(FindDecoder(setup.id));
    std::size_t first = 0;
    {
        const std::lock_guard lock(progress.mutex);
        // Where this stack's annotations begin, behind those of earlier stacks; the sort below
        // must not touch what lies before it.
        first = progress.partial.annotations.size();
    }

    const LogCapture log;
    QStringList instanceIds;
    srd_session* session = nullptr;
    bool ready = srd_session_new(&session) == SRD_OK;
    ready = ready && PrepareSession(session, stack, context, instanceIds, clock.hertz);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.constData());
    // One byte per sent sample. With repeat 4 a chunk is 1000 bytes, and an input of 2500 bytes
    // goes out as 0 to 1000, 1000 to 2000 and 2000 to 2500.
    const qsizetype chunk = qsizetype(ChunkSamples) * clock.repeat;
    bool whole = true;
    for (qsizetype at = 0; ready && at < input.size(); at += chunk) {
        // A null cancel means the run can't be cancelled. The test comes before each chunk, so a
        // request waits at most for the chunk being sent.
        if (cancel && *cancel) {
            whole = false;
            break;
        }
        const qsizetype length = std::min(chunk, input.size() - at);
        ready = srd_session_send(session, std::uint64_t(at), std::uint64_t(at + length), bytes + at,
                                 std::uint64_t(length), 1) == SRD_OK;
    }
    // This library version has no end-of-data call: destroying the session ends the run.
    ready = (!session || srd_session_destroy(session) == SRD_OK) && ready;

    // Read only after the session is gone, so that messages from its last work are included.
    const std::vector<QString> lines = log.Lines();
    const std::lock_guard lock(progress.mutex);
    auto& annotations = progress.partial.annotations;
    // The layers write interleaved; this groups them by layer and then by start, keeping the
    // written order for equal starts.
    std::stable_sort(annotations.begin() + qsizetype(first), annotations.end(),
                     [](const Annotation& a, const Annotation& b) {
                         return std::tie(a.layer, a.start) < std::tie(b.layer, b.start);
                     });
    // Messages alone count as an error too, even if all library calls succeeded. One entry is made
    // per stack.
    if (!ready || !lines.empty()) {
        const int layer = LayerOfLog(lines, instanceIds);
        progress.partial.errors.push_back({stackIndex, layer, context.infos[std::size_t(layer)]->id, ErrorLine(lines)});
    }
    return whole;
}

} // namespace

DecodeResult RunDecoders(const DecodeConfig& config, const capture::SampleArray& samples, int rateIndex,
                         const std::atomic<bool>* cancel, RunProgress* progress)
{
    RunProgress local;
    RunProgress& state = progress ? *progress : local;
    // The library takes whole hertz only.
    const capture::WholeHertzClock clock = capture::WholeHertzClockFor(rateIndex);
    QByteArray input;
    // Each sample is sent clock.repeat times to fit the whole-hertz rate: with repeat 2, samples
    // 5, 9 become 5, 5, 9, 9. TakeAnnotation divides the positions back.
    input.reserve(qsizetype(samples.size()) * clock.repeat);
    for (const std::uint8_t sample : samples)
        input.append(clock.repeat, char(sample));

    bool whole = true;
    for (std::size_t stack = 0; stack < config.size() && whole; ++stack) {
        {
            // The inner braces release the mutex before RunStack, which locks it again; a
            // std::mutex must not be locked twice by one thread.
            const std::lock_guard lock(state.mutex);
            state.runningStack = int(stack);
        }
        whole = RunStack(int(stack), config[stack], input, clock, cancel, state);
        const std::lock_guard lock(state.mutex);
        // A bound that was hit ends the run for the remaining stacks as well.
        whole = whole && state.partial.stop == Stop::None;
    }
    const std::lock_guard lock(state.mutex);
    DecodeResult result = std::move(state.partial);
    // A moved-from result has no defined content, so it is reset for whoever still reads progress.
    state.partial = {};
    // A stop takes precedence: cancelled is set only when the run was cut short with no bound
    // recorded.
    result.cancelled = result.stop == Stop::None && !whole;
    return result;
}

} // namespace decode
