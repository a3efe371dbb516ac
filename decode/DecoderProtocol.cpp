// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecoderProtocol.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace decode {
namespace {

// Turns messages into bytes with a count in front, and back. EncodeMessage visits the message with
// Writer, which puts the kind first and then the fields through the Write overloads;
// MessageReader::Next cuts a whole body out of its buffer and hands it to ReadBody, which reads
// the fields for that kind through the Read overloads. Each Read must take the fields in the order
// and with the widths its Write gave them, as nothing in the bytes names them. A read that goes
// wrong is not reported where it happens: the stream's status keeps it, and ReadBody checks it at
// the end.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;
constexpr qsizetype MaxMessageBytes = qsizetype(256) << 20;
constexpr qsizetype CountBytes = 4;

// These values go over the wire, so both programs must agree on them.
enum Kind : quint8 { ReadyKind = 1, DecodeKind = 2, ResultKind = 3 };

// Counts are read back with a bound, so a broken count cannot ask for all memory.
template <typename T, typename Write>
void WriteList(QDataStream& out, const T& items, Write&& write)
{
    out << quint32(items.size());
    for (const auto& item : items)
        write(item);
}

template <typename Read>
void ReadList(QDataStream& in, Read&& read)
{
    quint32 count = 0;
    in >> count;
    // A count larger than the data ends the loop when the bytes run out or a read fails, so the
    // list grows only while there are bytes to read.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok && !in.atEnd(); ++i)
        read();
}

void Write(QDataStream& out, const ChannelInfo& c)
{
    out << c.id << c.name << c.description;
}

void Read(QDataStream& in, ChannelInfo& c)
{
    in >> c.id >> c.name >> c.description;
}

void Write(QDataStream& out, const DecoderInfo& d)
{
    out << d.id << d.name << d.longName << d.description;
    for (const auto* channels : {&d.channels, &d.optionalChannels})
        WriteList(out, *channels, [&](const ChannelInfo& c) { Write(out, c); });
    WriteList(out, d.options, [&](const OptionInfo& o) { out << o.id << o.description << o.defaultValue << o.values; });
    out << d.annotationClasses << d.annotationDescriptions;
    WriteList(out, d.rows, [&](const RowInfo& r) {
        out << r.id << r.description;
        WriteList(out, r.classes, [&](int c) { out << qint32(c); });
    });
    out << d.inputs << d.outputs;
}

void Read(QDataStream& in, DecoderInfo& d)
{
    in >> d.id >> d.name >> d.longName >> d.description;
    for (auto* channels : {&d.channels, &d.optionalChannels})
        ReadList(in, [&] { Read(in, channels->emplace_back()); });
    ReadList(in, [&] {
        // The element joins the list before it is read, so a failed read leaves a half-filled one;
        // ReadBody then drops the whole message.
        OptionInfo& o = d.options.emplace_back();
        in >> o.id >> o.description >> o.defaultValue >> o.values;
    });
    in >> d.annotationClasses >> d.annotationDescriptions;
    ReadList(in, [&] {
        RowInfo& r = d.rows.emplace_back();
        in >> r.id >> r.description;
        ReadList(in, [&] {
            qint32 c = 0;
            in >> c;
            r.classes.push_back(c);
        });
    });
    in >> d.inputs >> d.outputs;
}

void Write(QDataStream& out, const DecodeConfig& config)
{
    WriteList(out, config, [&](const DecoderStack& stack) {
        WriteList(out, stack.layers, [&](const DecoderSetup& setup) {
            out << setup.id;
            WriteList(out, setup.channels,
                      [&](const auto& channel) { out << channel.first << qint32(channel.second); });
            WriteList(out, setup.options, [&](const auto& option) { out << option.first << option.second; });
        });
    });
}

void Read(QDataStream& in, DecodeConfig& config)
{
    ReadList(in, [&] {
        DecoderStack& stack = config.emplace_back();
        ReadList(in, [&] {
            DecoderSetup& setup = stack.layers.emplace_back();
            in >> setup.id;
            ReadList(in, [&] {
                QString id;
                qint32 channel = NoChannel;
                in >> id >> channel;
                // An id sent twice keeps its last channel.
                setup.channels[id] = channel;
            });
            ReadList(in, [&] {
                QString id;
                QVariant value;
                in >> id >> value;
                setup.options[id] = value;
            });
        });
    });
}

// The cancelled flag is not sent: ServeDecoders gives no answer to a cancelled run.
void Write(QDataStream& out, const DecodeResult& r)
{
    out << quint8(r.stop) << qint32(r.stopStack);
    WriteList(out, r.annotations, [&](const Annotation& a) {
        out << qint64(a.start) << qint64(a.end) << qint32(a.stack) << qint32(a.layer) << a.decoder << qint32(a.row)
            << qint32(a.annotationClass) << a.texts;
    });
    WriteList(out, r.errors,
              [&](const DecodeError& e) { out << qint32(e.stack) << qint32(e.layer) << e.decoder << e.text; });
}

void Read(QDataStream& in, DecodeResult& r)
{
    quint8 stop = 0;
    qint32 stopStack = 0;
    in >> stop >> stopStack;
    // Checked as a number, because the cast below would take a value that names no Stop. The bad
    // status also keeps the elements of the lists below from being read.
    if (stop > quint8(Stop::ProcessDied))
        in.setStatus(QDataStream::ReadCorruptData);
    r.stop = Stop(stop);
    r.stopStack = stopStack;
    ReadList(in, [&] {
        Annotation& a = r.annotations.emplace_back();
        qint64 start = 0, end = 0;
        qint32 stack = 0, layer = 0, row = 0, annotationClass = 0;
        in >> start >> end >> stack >> layer >> a.decoder >> row >> annotationClass >> a.texts;
        a.start = start;
        a.end = end;
        a.stack = stack;
        a.layer = layer;
        a.row = row;
        a.annotationClass = annotationClass;
    });
    ReadList(in, [&] {
        DecodeError& e = r.errors.emplace_back();
        qint32 stack = 0, layer = 0;
        in >> stack >> layer >> e.decoder >> e.text;
        e.stack = stack;
        e.layer = layer;
    });
}

// std::visit picks the overload for the message held; a new kind of message needs one here and a
// branch in ReadBody.
struct Writer {
    QDataStream& out;
    void operator()(const ReadyMessage& m) const
    {
        // The bool is true when there is no failure, and a text follows either way, so the reader
        // takes the same fields in both cases.
        out << quint8(ReadyKind) << !m.failure << m.failure.value_or(QString());
        WriteList(out, m.catalog, [this](const DecoderInfo& d) { Write(out, d); });
    }
    void operator()(const DecodeRequest& m) const
    {
        out << quint8(DecodeKind) << quint64(m.number) << qint32(m.rateIndex)
            << QByteArray(reinterpret_cast<const char*>(m.samples.data()), qsizetype(m.samples.size()));
        Write(out, m.config);
        out << qint32(m.bounds.milliseconds) << qint64(m.bounds.memoryBytes) << qint64(m.bounds.annotations);
    }
    void operator()(const ResultMessage& m) const
    {
        out << quint8(ResultKind) << quint64(m.request);
        Write(out, m.result);
        out << m.retiring;
    }
};

// Nothing comes back for an unknown kind, a sample block of the wrong size, a failed read or bytes
// left over.
std::optional<Message> ReadBody(const QByteArray& body)
{
    QDataStream in(body);
    in.setVersion(StreamVersion);
    quint8 kind = 0;
    in >> kind;
    Message message;
    if (kind == ReadyKind) {
        ReadyMessage ready;
        bool started = false;
        QString failure;
        in >> started >> failure;
        if (!started)
            ready.failure = failure;
        ReadList(in, [&] { Read(in, ready.catalog.emplace_back()); });
        message = std::move(ready);
    } else if (kind == DecodeKind) {
        DecodeRequest request;
        qint32 rate = 0, milliseconds = 0;
        qint64 memory = 0, annotations = 0;
        QByteArray samples;
        in >> request.number >> rate >> samples;
        Read(in, request.config);
        in >> milliseconds >> memory >> annotations;
        request.bounds.memoryBytes = memory;
        request.bounds.annotations = annotations;
        // The array has a fixed size and the copy below takes that many bytes, so a shorter block
        // would be read past its end.
        if (samples.size() != qsizetype(request.samples.size()))
            return std::nullopt;
        std::memcpy(request.samples.data(), samples.constData(), request.samples.size());
        request.rateIndex = rate;
        request.bounds.milliseconds = milliseconds;
        message = std::move(request);
    } else if (kind == ResultKind) {
        ResultMessage result;
        in >> result.request;
        Read(in, result.result);
        in >> result.retiring;
        message = std::move(result);
    } else {
        return std::nullopt;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return message;
}

} // namespace

QByteArray EncodeMessage(const Message& message)
{
    // Room for the count, which is known only once the body is written.
    QByteArray bytes(CountBytes, '\0');
    {
        // Append puts the body behind these four bytes instead of over them.
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(StreamVersion);
        std::visit(Writer{out}, message);
    }
    // The count leaves out its own four bytes: a body of 10 bytes makes 14 in all and the count 00
    // 00 00 0A.
    qToBigEndian(quint32(bytes.size() - CountBytes), bytes.data());
    return bytes;
}

std::optional<Message> MessageReader::Next()
{
    if (Failed || Buffer.size() < CountBytes)
        return std::nullopt;
    const auto size = qsizetype(qFromBigEndian<quint32>(Buffer.constData()));
    // Judged before the body is there, so that a broken count does not keep the buffer growing
    // while Next waits for it.
    if (size > MaxMessageBytes) {
        Failed = true;
        return std::nullopt;
    }
    if (Buffer.size() < CountBytes + size)
        return std::nullopt;
    auto message = ReadBody(Buffer.mid(CountBytes, size));
    // Bytes of the next message stay: with 20 held and a count of 10, 14 go and 6 remain.
    Buffer.remove(0, CountBytes + size);
    // A body that does not read stops this reader for good, since Next returns nothing once Failed
    // is set.
    Failed = !message;
    return message;
}

} // namespace decode
