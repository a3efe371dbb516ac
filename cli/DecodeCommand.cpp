// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DecodeCommand.h"

#include "capture/SampleRates.h"
#include "cli/AnnotationChoice.h"
#include "cli/FileErrors.h"
#include "cli/Records.h"
#include "decode/DecodeTexts.h"
#include "decode/DecoderCatalog.h"
#include "decode/DecoderClient.h"
#include "decode/StackArguments.h"
#include "platform/InterruptNotifier.h"

#include <csignal>
#include <cstdio>

namespace cli {
namespace {

// Runs protocol decoders over one or more capture files and prints the chosen annotations.
// RunDecode starts the decoder client first, since the catalog it brings is needed to resolve the
// -P and -A arguments, then loads and decodes file by file. DecodeOutput gathers the annotations
// of all files and writes them together at the end, so an interrupt noticed before that leaves
// standard output empty. Trouble with one file goes to standard error at once and does not stop
// the files after it, but it makes the exit code 1.
void PrintError(const QString& line)
{
    std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(line));
}

// The annotation class's id as the decoder names it ("rx-data"), as the field's tools filter by it.
QString ClassId(const decode::Annotation& annotation)
{
    const decode::DecoderInfo* info = decode::FindDecoder(annotation.decoder);
    const QString number = QString::number(annotation.annotationClass);
    // value() falls back to its second argument for an index outside the list, so a class the
    // decoder does not name comes out as its number, as does one of a decoder that was not found.
    return info ? info->annotationClasses.value(annotation.annotationClass, number) : number;
}

QString RowId(const decode::Annotation& annotation)
{
    const decode::DecoderInfo* info = decode::FindDecoder(annotation.decoder);
    // The row is tested at both ends before it becomes an index, and a decoder missing from the
    // catalog takes the same way out.
    if (!info || annotation.row < 0 || std::size_t(annotation.row) >= info->rows.size())
        return ClassId(annotation); // a decoder without rows shows each class as a row
    return info->rows[std::size_t(annotation.row)].id;
}

// Seconds after the trigger of a sample.
double SecondsAfterTrigger(std::int64_t sample, int triggerPos, int rateIndex)
{
    // Negative for samples before the trigger. At 1 µs per sample with the trigger at 100, sample
    // 350 gives (350 - 100) * 1 / 1e6 = 0.00025 s.
    return double(sample - triggerPos) * capture::MicrosPerSample(rateIndex) / 1e6;
}

// Why a run ended early, as one line.
QString StopText(decode::Stop stop, const decode::DecodeBounds& bounds)
{
    // Without a default label a compiler can warn when a new Stop value has no text here. None
    // falls through to the empty text; RunDecode does not ask for it.
    switch (stop) {
    case decode::Stop::None: break;
    case decode::Stop::TimeBound: return QStringLiteral("decoding stopped: longer than %1 ms").arg(bounds.milliseconds);
    // The shift by 20 divides by 1048576, so a bound of 536870912 bytes prints as 512 MB.
    case decode::Stop::MemoryBound:
        return QStringLiteral("decoding stopped: more than %1 MB of memory").arg(bounds.memoryBytes >> 20);
    case decode::Stop::AnnotationBound:
        return QStringLiteral("decoding stopped: more than %1 annotations").arg(bounds.annotations);
    case decode::Stop::ProcessDied: return QStringLiteral("decoding stopped: the decoder process ended unexpectedly");
    }
    return {};
}

// What one run prints; the annotations of every file in one place, written once all are in.
class DecodeOutput {
public:
    // several puts the file's name before each line of text; the records carry the name in either
    // case.
    DecodeOutput(OutputStyle style, bool several) : style_(style), several_(several)
    {
        // The order must match the row built in Add, and texts must stay last, because CsvWithText
        // replaces the last column.
        records_.Fields = {QStringLiteral("file"),    QStringLiteral("decoder"), QStringLiteral("class"),
                           QStringLiteral("row"),     QStringLiteral("start"),   QStringLiteral("end"),
                           QStringLiteral("start_s"), QStringLiteral("end_s"),   QStringLiteral("texts")};
    }

    void Add(const QString& file, const QString& instance, const decode::Annotation& annotation,
             const interchange::LoadedCapture& capture)
    {
        const QString kind = ClassId(annotation);
        // Text lines are built at once and show only the first of the annotation's texts, or
        // nothing after the colon when there is none. JSON and CSV share the records below and
        // part ways in Write.
        if (style_ == OutputStyle::Text) {
            const QString prefix = several_ ? file + QStringLiteral(": ") : QString();
            text_ += QStringLiteral("%1%2-%3 %4 %5: %6\n")
                         .arg(prefix)
                         .arg(annotation.start)
                         .arg(annotation.end)
                         .arg(instance, kind, annotation.texts.value(0));
            return;
        }
        const int trigger = capture.triggerPos;
        const QVariantList row{file,
                               instance,
                               kind,
                               RowId(annotation),
                               qint64(annotation.start),
                               qint64(annotation.end),
                               SecondsAfterTrigger(annotation.start, trigger, capture.rateIndex),
                               SecondsAfterTrigger(annotation.end, trigger, capture.rateIndex),
                               annotation.texts};
        records_.Add(row);
    }

    // Everything to standard output; false when it did not all get there.
    bool Write() const
    {
        // Add fills text_ in the text style and records_ in the others, so the style decides which
        // of the two is sent.
        QByteArray bytes = text_.toUtf8();
        if (style_ == OutputStyle::Json)
            bytes = RecordsJson(records_);
        else if (style_ == OutputStyle::Csv)
            bytes = CsvWithText();
        // The count catches a short write, the flush an error that shows only when the buffered
        // rest goes out.
        return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) &&
               std::fflush(stdout) == 0;
    }

private:
    // The texts' list stays in JSON; CSV takes the longest as a field of its own.
    QByteArray CsvWithText() const
    {
        // Works on a copy, so records_ keeps the whole lists. Each row's list is replaced by its
        // first text, and an empty list gives an empty field.
        Records csv = records_;
        csv.Fields.back() = QStringLiteral("text");
        for (QVariantList& row : csv.Rows)
            row.back() = row.back().toStringList().value(0);
        return RecordsCsv(csv);
    }

    OutputStyle style_;
    bool several_;
    QString text_;
    Records records_;
};

} // namespace

// Returns 2 when the -P or -A arguments do not resolve, 1 when the decoders, a file or the output
// failed, and the signal's own code after an interrupt.
int RunDecode(const DecodeArguments& arguments)
{
    // The process of our own that decodes; it also brings the catalog the arguments are read by.
    decode::DecoderClient decoders;
    if (const auto failure = decoders.Start()) {
        PrintError(QStringLiteral("decoders unavailable: %1").arg(decode::InEnglish(*failure)));
        return 1;
    }
    auto resolved = decode::StacksFromArguments(arguments.Decoders, decode::FindDecoder);
    if (const auto* fault = std::get_if<QString>(&resolved)) {
        PrintError(*fault);
        return 2;
    }
    // A reference into resolved, as choice below is one into chosen, so both variants must outlive
    // the loop.
    const auto& config = std::get<decode::DecodeConfig>(resolved);
    auto chosen = AnnotationChoice::FromArguments(arguments.Annotations, config, decode::FindDecoder);
    if (const auto* fault = std::get_if<QString>(&chosen)) {
        PrintError(*fault);
        return 2;
    }
    const auto& choice = std::get<AnnotationChoice>(chosen);
    // Indexed by stack and then by layer, the two positions that annotations and errors carry.
    const std::vector<QStringList> names = InstanceNames(config);

    platform::InterruptNotifier interrupt{SIGINT, SIGTERM};
    DecodeOutput output(arguments.Format, arguments.Inputs.size() > 1);
    bool failed = false;
    for (const QString& file : arguments.Inputs) {
        if (const int signal = platform::InterruptNotifier::ReceivedSignal())
            return platform::InterruptNotifier::ExitCodeFor(signal); // nothing printed
        const interchange::CaptureLoad read = interchange::LoadCaptureFile(file);
        if (const auto failure = LoadFailureLine(file, read)) {
            std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(*failure));
            // The flag outlasts this file: the others are still decoded, but the run ends with 1.
            failed = true;
            continue;
        }
        const decode::DecodeResult result = decoders.Run(config, read.record.samples, read.record.rateIndex);
        // Annotations are also taken from a run that had errors or stopped early, so the output
        // may hold part of a file's annotations while the exit code is 1.
        for (const decode::Annotation& annotation : result.annotations) {
            if (choice.Shows(annotation))
                output.Add(file, names[std::size_t(annotation.stack)].value(annotation.layer), annotation, read.record);
        }
        const QString where = arguments.Inputs.size() > 1 ? file + QStringLiteral(": ") : QString();
        // The decoder's own name stands in when the layer has no instance name.
        for (const decode::DecodeError& error : result.errors)
            PrintError(QStringLiteral("%1%2: %3")
                           .arg(where, names[std::size_t(error.stack)].value(error.layer, error.decoder),
                                decode::InEnglish(error.text)));
        if (result.stop != decode::Stop::None)
            PrintError(where + StopText(result.stop, decoders.Bounds()));
        failed = failed || !result.errors.empty() || result.stop != decode::Stop::None;
    }
    // Asked once more because the loop tests only before each file, and a signal during the last
    // one would otherwise go unnoticed.
    if (const int signal = platform::InterruptNotifier::ReceivedSignal())
        return platform::InterruptNotifier::ExitCodeFor(signal);
    // The exit code says whether every annotation reached the output.
    if (!output.Write()) {
        PrintError(QStringLiteral("cannot write the annotations"));
        return 1;
    }
    return failed ? 1 : 0;
}

} // namespace cli
