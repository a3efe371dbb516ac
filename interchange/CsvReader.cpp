// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/CsvReader.h"

#include "capture/CaptureState.h"
#include "capture/SampleRates.h"

#include <QList>

namespace interchange {
namespace {

// Parses the CSV table line by line and refuses it at the first fault. Leading comments and the
// header fill a Table, which then tells Sample how to place each column's bit. The times are
// collected beside the samples because the rate can be settled only once they are known: RateOf
// compares them with the comment's rate or derives one from their step. CaptureOf finally pads the
// samples to a full capture.
constexpr QByteArrayView TimeHeader("time (");

// An empty rateIndex means that no comment named a rate, which differs from -1, the index of the
// text for no selection.
struct Table {
    std::optional<int> rateIndex;
    std::int32_t triggerPos = NoTrigger;
    int microsPerUnit = 1;
    QList<int> channels; // of each column after the time
};

// Drops one carriage return, so a table saved with CRLF line ends reads the same.
QByteArray Line(const QByteArray& line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// Comments with neither prefix are ignored, and a repeated one replaces the earlier value.
std::optional<Refusal> TakeComment(const QByteArray& line, Table& table)
{
    static constexpr QByteArrayView Rate("; Abtastrate ");
    static constexpr QByteArrayView Trigger("; Trigger ");
    if (line.startsWith(Rate)) {
        table.rateIndex = RateIndexOfLabel(QString::fromUtf8(line.mid(Rate.size())));
        return table.rateIndex ? std::nullopt : std::optional(Refusal::RateNotInList);
    }
    if (line.startsWith(Trigger)) {
        bool ok = false;
        table.triggerPos = line.mid(Trigger.size()).toInt(&ok);
        if (!ok)
            return Refusal::Malformed;
    }
    return std::nullopt;
}

std::optional<Refusal> TakeHeader(const QByteArray& line, Table& table)
{
    const QList<QByteArray> fields = line.split(',');
    if (fields[0] == "time (ms)")
        table.microsPerUnit = 1000;
    else if (fields[0] != QByteArray("time (µs)"))
        return Refusal::Malformed;
    // Counted before the names are looked at, so nine columns report too many channels rather than
    // malformed content.
    if (fields.size() - 1 > capture::ChannelCount)
        return Refusal::TooManyChannels;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        // The length of 3 leaves one character for the number: "CH08" fails here, "CHx" in toInt
        // and "CH8" in the range check below.
        bool ok = fields[i].startsWith("CH") && fields[i].size() == 3;
        const int channel = ok ? fields[i].mid(2).toInt(&ok) : -1;
        if (!ok || channel < 0 || channel >= capture::ChannelCount || table.channels.contains(channel))
            return Refusal::Malformed;
        table.channels << channel;
    }
    return table.channels.isEmpty() ? std::optional(Refusal::NoSamples) : std::nullopt;
}

// Columns may be a subset in any order: with channels {3, 0} the row "20,1,0" gives time 20 and
// sample 8.
std::optional<std::uint8_t> Sample(const QByteArray& line, const Table& table, qint64& time)
{
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() != table.channels.size() + 1)
        return std::nullopt;
    bool ok = false;
    time = fields[0].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    std::uint8_t sample = 0;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (fields[i] == "1")
            sample |= static_cast<std::uint8_t>(1U << table.channels[i - 1]);
        else if (fields[i] != "0")
            return std::nullopt;
    }
    return sample;
}

// The rate the time column counts: the comment's, checked, or the one of its step.
std::optional<int> RateOf(const Table& table, const std::vector<qint64>& times)
{
    const qint64 step = times.size() > 1 ? times[1] - times[0] : 1;
    const std::optional<int> rate = table.rateIndex ? table.rateIndex : RateIndexOfMicros(step * table.microsPerUnit);
    // Both sides are in microseconds: a step of 16 under "time (ms)" stands for 16000.
    if (!rate || capture::MicrosPerSample(*rate) != step * table.microsPerUnit)
        return std::nullopt;
    // Times must start at 0 and advance evenly, as in 0, 10, 20; a gap or an offset refuses the
    // table.
    for (std::size_t i = 0; i < times.size(); ++i)
        if (times[i] != static_cast<qint64>(i) * step)
            return std::nullopt;
    return rate;
}

} // namespace

bool LooksLikeCsv(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        // The first line without ";" decides. Only the prefix is compared here; TakeHeader checks
        // the unit.
        if (!line.startsWith(';'))
            return line.startsWith(TimeHeader);
    }
    return false;
}

CaptureParse ReadCsv(const QByteArray& content)
{
    Table table;
    const QList<QByteArray> lines = content.split('\n');
    qsizetype row = 0;
    for (; row < lines.size() && lines[row].startsWith(';'); ++row)
        if (const auto fault = TakeComment(Line(lines[row]), table))
            return *fault;
    // Content of nothing but comments has no header, and the access to lines[row] below would be
    // out of range.
    if (row == lines.size())
        return Refusal::Malformed;
    if (const auto fault = TakeHeader(Line(lines[row++]), table))
        return *fault;

    std::vector<std::uint8_t> samples;
    std::vector<qint64> times;
    for (; row < lines.size(); ++row) {
        const QByteArray line = Line(lines[row]);
        // A closing line end leaves one empty element after the split. An empty line anywhere else
        // is passed to Sample, which refuses it.
        if (line.isEmpty() && row + 1 == lines.size())
            break;
        if (samples.size() == std::size_t(capture::SampleCount))
            return Refusal::TooManySamples;
        qint64 time = 0;
        const auto sample = Sample(line, table, time);
        if (!sample)
            return Refusal::Malformed;
        samples.push_back(*sample);
        times.push_back(time);
    }
    if (samples.empty())
        return Refusal::NoSamples;
    const auto rate = RateOf(table, times);
    if (!rate)
        return Refusal::RateNotInList;
    return CaptureOf(samples, *rate, table.triggerPos);
}

} // namespace interchange
