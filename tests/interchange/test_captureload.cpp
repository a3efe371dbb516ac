// SPDX-License-Identifier: GPL-3.0-or-later
// Loading our exports back: every format gives the stored capture, content is recognised whatever
// the file's name, and content that holds no capture of ours is refused with its reason.
#include "interchange/CaptureFileBytes.h"
#include "interchange/CaptureLoad.h"

#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

// Writes capture files of several formats and checks what LoadCaptureFile makes of them: a record,
// a refusal or an error. Small builders assemble VCD, CSV and session content as bytes, and each
// data table pairs such content with the outcome it must have. The matching test writes it to a
// file without an extension, loads it and compares. The metatype declarations let the two enums be
// used as columns of those tables.
Q_DECLARE_METATYPE(interchange::StoreFormat)
Q_DECLARE_METATYPE(interchange::Refusal)

namespace {

capture::SampleArray Pattern(int seed)
{
    capture::SampleArray samples{};
    // The sum grows by 7 and is divided by 3, so the steps are uneven: seed 4 gives 1, 3, 6, 8.
    // The seed is converted to an unsigned type, so it should not be negative here; storeThenLoad
    // overwrites the samples in that case.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) / 3);
    return samples;
}

// A zip of the given entries, names and contents in turn.
QByteArray Zip(const QList<QByteArray>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes one reference to the buffer and zip_close drops it. This extra reference
    // keeps the written bytes readable afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // Names sit at even positions with their content right behind them; a name left without
    // content at the end is ignored.
    for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
        const QByteArray& content = entries[i + 1];
        // The source only points at the content, so the list must stay alive until zip_close has
        // read it.
        zip_source_t* source =
            zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        zip_file_add(archive, entries[i].constData(), source, ZIP_FL_ENC_UTF_8);
    }
    // The archive is written into the buffer only now, so its size and bytes can't be asked for
    // any earlier.
    zip_close(archive);
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    zip_source_open(buffer);
    zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    // Gives back the reference kept above, which frees the buffer.
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// The device keys are appended to the open [device 1] section, so each must end with its own line
// end. Tests choose probes, rate and unit size through them, while version and capture file name
// stay fixed.
QByteArray Session(const QByteArray& deviceKeys, const QByteArray& logic)
{
    return Zip({"version", "2", "metadata",
                "[global]\nsigrok version=0.5.2\n[device 1]\ncapturefile=logic-1\n" + deviceKeys, "logic-1-1", logic});
}

// One tick is 1 µs, so "#2000" in a body means 2 ms. The header text lands before the end of the
// definitions, which is where wires and a comment belong.
QByteArray Vcd(const QByteArray& header, const QByteArray& body)
{
    return "$timescale 1 us $end\n" + header + "$enddefinitions $end\n" + body;
}

// Wire 0 has the identifier a and the name D0, wire 1 has b and D1; bodies refer to the
// identifiers, as in "1a". Nine wires run from a to i.
QByteArray Wires(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "$var wire 1 " + QByteArray(1, char('a' + i)) + " D" + QByteArray::number(i) + " $end\n";
    return text;
}

// Row i stands at i times step in µs, so CsvRows(4, 3) has the times 0, 3, 6 and 9. A count of 0
// leaves just the header.
QByteArray CsvRows(int count, int step)
{
    QByteArray text = "time (\xC2\xB5s),CH0,CH1\n";
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(i * step) + ",1,0\n";
    return text;
}

} // namespace

// Each test runs once per row of the _data method that shares its name. The four pairs cover our
// own exports, files in the shapes of other tools, content that must be refused, and content that
// falls through to the sampling file format.
class CaptureLoadTest : public QObject {
    Q_OBJECT

private slots:
    void storeThenLoad_data();
    void storeThenLoad();
    void foreignShapes_data();
    void foreignShapes();
    void refused_data();
    void refused();
    void otherContentIsASamplingFile_data();
    void otherContentIsASamplingFile();

private:
    QString Write(const QByteArray& content)
    {
        // No extension: the content alone decides.
        const QString path = dir_.filePath(QStringLiteral("capture%1").arg(++files_));
        // The file is closed when it goes out of scope, so the content is complete on disk before
        // the caller gets the path. A failed open or a short write gives an empty path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return path;
    }

    // The directory and the files in it are removed together with the test object.
    QTemporaryDir dir_;
    // Counted up before use, so each file of a run gets its own name, starting with capture1.
    int files_ = 0;
};

void CaptureLoadTest::storeThenLoad_data()
{
    QTest::addColumn<interchange::StoreFormat>("format");
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("triggerPos");
    QTest::addColumn<int>("seed");
    const QList<std::pair<const char*, interchange::StoreFormat>> formats{
        {"vcd", interchange::StoreFormat::Vcd},
        {"sr", interchange::StoreFormat::SigrokSession},
        {"csv", interchange::StoreFormat::Csv},
        {"dat", interchange::StoreFormat::SamplingFile}};
    for (const auto& [name, format] : formats) {
        // Runs from -1, no selection, to 14. Trigger and seed move with the rate, so a value
        // carried over from another row would show; the seed stays at 2 or more, which selects
        // Pattern.
        for (int rate = -1; rate < 15; ++rate)
            QTest::addRow("%s, rate %d", name, rate) << format << rate << 25 + rate << rate + 3;
        if (format == interchange::StoreFormat::SamplingFile)
            continue; // keeps 16 bits of the trigger
        // Neither -256 nor the 70000 of the next row fits an unsigned 16-bit field, so the text
        // formats and the session must carry the trigger in full.
        QTest::addRow("%s, trigger outside", name) << format << 6 << -256 << 1;
        QTest::addRow("%s, trigger above 16 bits", name) << format << 13 << 70000 << 2;
        // The negative seed asks storeThenLoad for samples that never change, a capture without a
        // single edge.
        QTest::addRow("%s, constant", name) << format << 9 << 0 << -1;
    }
}

void CaptureLoadTest::storeThenLoad()
{
    QFETCH(interchange::StoreFormat, format);
    QFETCH(int, rateIndex);
    QFETCH(int, triggerPos);
    QFETCH(int, seed);
    capture::SampleArray samples = Pattern(seed);
    if (seed < 0)
        samples.fill(0xA5);
    // The content is made by the exporter itself, so this checks that writer and loader agree, not
    // the exact bytes written.
    const QString path = Write(interchange::CaptureFileBytes(format, samples, triggerPos, rateIndex, {}));
    QVERIFY(!path.isEmpty());

    const interchange::CaptureLoad load = interchange::LoadCaptureFile(path);
    QVERIFY(!load.error);
    QVERIFY(!load.refused);
    // The sampling file brings back just the low byte of the rate, so -1 returns as 255; the other
    // formats return it unchanged.
    QCOMPARE(load.record.rateIndex, format == interchange::StoreFormat::SamplingFile ? (rateIndex & 0xFF) : rateIndex);
    QCOMPARE(load.record.triggerPos, triggerPos);
    QVERIFY(load.record.samples == samples);
}

// Files of the same formats that other tools write: no note of ours, other names, fewer samples.
void CaptureLoadTest::foreignShapes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("samples"); // before the last level is held
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // The fastest rate of the list at which the dump spans at most 2000 samples.
    QTest::newRow("vcd over 50 us, 1 ns ticks")
        << ("$timescale 1ns $end\n$scope module top $end\n" + Wires(2) +
            "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n1a\n0b\n$end\n#30000\n1b\n#50000\n")
        << 0 << 50 << 0x01 << 0x03;
    // At 1 µs a change at 2000 µs would need sample 2000, one past the end. At 2 µs it opens
    // sample 1000, which makes 1001 samples and rate index 1.
    QTest::newRow("vcd, last change opens a sample")
        << Vcd(Wires(1), "#0\n0a\n#2000\n1a\n") << 1 << 1001 << 0x00 << 0x01;
    // 50 kHz is one sample every 20 µs, index 4, and with a unit size of 1 the three bytes are
    // three samples. The middle byte also has bits set above the four probes, and the file must
    // load all the same.
    QTest::newRow("sr at 50 kHz, 4 probes")
        << Session("total probes=4\nsamplerate=50 kHz\nunitsize=1\n", QByteArray("\x01\xF2\x03", 3)) << 4 << 3 << 0x01
        << 0x03;
    // 125 Hz is 8 ms per sample, index 12. The same rate with every sample stored twice means 16
    // ms, so the 2000 bytes must not be taken as pairs.
    QTest::newRow("sr at 125 Hz, 2000 samples")
        << Session("total probes=8\nsamplerate=125 Hz\n", QByteArray(2000, 'x')) << 12 << 2000 << int('x') << int('x');
    // The rows are 2 ms apart, index 10. The column name decides the bit, so a 1 under CH3 gives
    // 0x08 even though it is the only channel.
    QTest::newRow("csv without comments, 2 ms")
        << QByteArray("time (ms),CH3\n0,1\n2,0\n4,1\n") << 10 << 3 << 0x08 << 0x08;
}

void CaptureLoadTest::foreignShapes()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rateIndex);
    QFETCH(int, samples);
    QFETCH(int, first);
    QFETCH(int, last);
    const interchange::CaptureLoad load = interchange::LoadCaptureFile(Write(content));
    QVERIFY(!load.error);
    QVERIFY(!load.refused);
    QCOMPARE(load.record.rateIndex, rateIndex);
    // This content carries no note of ours, so there is no trigger position to restore.
    QCOMPARE(load.record.triggerPos, interchange::NoTrigger);
    QCOMPARE(int(load.record.samples[0]), first);
    // The column is a count, so the last sample of the content sits one below it.
    QCOMPARE(int(load.record.samples[std::size_t(samples - 1)]), last);
    // A shorter capture is filled up to all 2000 samples with its last level.
    QCOMPARE(int(load.record.samples[1999]), last);
}

// Each row is meant to break one rule, and the expected reason tells which. Where content could be
// refused on two grounds, the row also fixes which one is reported.
void CaptureLoadTest::refused_data()
{
    using interchange::Refusal;
    using interchange::StoreFormat;
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<StoreFormat>("format");
    QTest::addColumn<Refusal>("reason");
    QTest::newRow("vcd, 9 wires") << Vcd(Wires(9), "#0\n#1\n") << StoreFormat::Vcd << Refusal::TooManyChannels;
    // The end at 2001 µs is one sample too many at 1 µs, and being odd it does not fall on a 2 µs
    // step either.
    QTest::newRow("vcd, 2001 samples") << Vcd(Wires(1), "#0\n0a\n#2001\n") << StoreFormat::Vcd
                                       << Refusal::TooManySamples;
    // A wire four bits wide can't be mapped to one channel, so this is malformed and not a matter
    // of too many channels.
    QTest::newRow("vcd, a bus") << Vcd("$var wire 4 a bus $end\n", "#0\nb0000 a\n") << StoreFormat::Vcd
                                << Refusal::Malformed;
    QTest::newRow("vcd, unknown level") << Vcd(Wires(1), "#0\nxa\n#5\n") << StoreFormat::Vcd << Refusal::Malformed;
    QTest::newRow("vcd, time runs back") << Vcd(Wires(1), "#5\n1a\n#3\n") << StoreFormat::Vcd << Refusal::Malformed;
    QTest::newRow("vcd, no end of definitions")
        << QByteArray("$timescale 1 us $end\n$var wire 1 a x $end\n#0\n") << StoreFormat::Vcd << Refusal::Malformed;
    // The whole dump lasts 3 ns, far less than the 1 µs of rate index 0.
    QTest::newRow("vcd, 3 ns steps") << ("$timescale 1 ns $end\n" + Wires(1) + "$enddefinitions $end\n#0\n1a\n#3\n")
                                     << StoreFormat::Vcd << Refusal::RateNotInList;
    // The note fixes the rate at 10 µs, so samples lie at 0, 10 and 20 and the change at 15 falls
    // between two of them.
    QTest::newRow("vcd, change between our samples")
        << Vcd("$comment Trigger 3, Abtastrate 10 \xC2\xB5s $end\n" + Wires(1), "#0\n0a\n#15\n1a\n#20\n")
        << StoreFormat::Vcd << Refusal::RateNotInList;
    // The rate comes from a note in our own form and not from the time stamps, so an unknown one
    // counts as malformed instead of as a rate outside the list.
    QTest::newRow("vcd, our note with another rate")
        << Vcd("$comment Trigger 3, Abtastrate 3 ms $end\n" + Wires(1), "#0\n") << StoreFormat::Vcd
        << Refusal::Malformed;
    QTest::newRow("vcd, no wires") << Vcd("", "#0\n#5\n") << StoreFormat::Vcd << Refusal::NoSamples;
    // The header has nine channel columns and the data row a single level. The channel count must
    // be reported, not the short row.
    QTest::newRow("csv, 9 channels") << QByteArray("; x\ntime (ms),CH0,CH1,CH2,CH3,CH4,CH5,CH6,CH7,CH0\n0,0\n")
                                     << StoreFormat::Csv << Refusal::TooManyChannels;
    QTest::newRow("csv, 2001 rows") << CsvRows(2001, 1) << StoreFormat::Csv << Refusal::TooManySamples;
    QTest::newRow("csv, 3 us steps") << CsvRows(4, 3) << StoreFormat::Csv << Refusal::RateNotInList;
    // Steps of 2 µs would be accepted alone, but they contradict the 5 µs of the note.
    QTest::newRow("csv, steps against the note")
        << "; Abtastrate 5 \xC2\xB5s\n" + CsvRows(4, 2) << StoreFormat::Csv << Refusal::RateNotInList;
    QTest::newRow("csv, level 2") << QByteArray("time (ms),CH0\n0,2\n") << StoreFormat::Csv << Refusal::Malformed;
    QTest::newRow("csv, short row") << QByteArray("time (ms),CH0,CH1\n0,1\n") << StoreFormat::Csv << Refusal::Malformed;
    QTest::newRow("csv, other time unit")
        << QByteArray("time (s),CH0\n0,1\n") << StoreFormat::Csv << Refusal::Malformed;
    // A valid header without rows is an empty capture, not a malformed one.
    QTest::newRow("csv, header only") << CsvRows(0, 1) << StoreFormat::Csv << Refusal::NoSamples;
    // The two bytes are one sample of 16 probes, so the number of probes is the only thing wrong.
    QTest::newRow("sr, 16 probes") << Session("total probes=16\nsamplerate=1 MHz\nunitsize=2\n", "ab")
                                   << StoreFormat::SigrokSession << Refusal::TooManyChannels;
    // Eight logic probes would fit; the analog channel beside them is what can't be stored.
    QTest::newRow("sr, analog too") << Session("total probes=8\ntotal analog=1\nsamplerate=1 MHz\n", "a")
                                    << StoreFormat::SigrokSession << Refusal::TooManyChannels;
    QTest::newRow("sr, 3 kHz") << Session("total probes=8\nsamplerate=3 kHz\n", "abc") << StoreFormat::SigrokSession
                               << Refusal::RateNotInList;
    QTest::newRow("sr, 2001 samples") << Session("total probes=8\nsamplerate=1 MHz\n", QByteArray(2001, 'a'))
                                      << StoreFormat::SigrokSession << Refusal::TooManySamples;
    // 4000 samples at 125 Hz would be 2000 at 16 ms if both bytes of each pair were equal. The
    // last pair is "ab", so they can't be halved.
    QTest::newRow("sr, 4000 samples at 125 Hz, not pairs")
        << Session("total probes=8\nsamplerate=125 Hz\n", QByteArray(3999, 'a') + 'b') << StoreFormat::SigrokSession
        << Refusal::TooManySamples;
    // The metadata names logic-1, but the archive has no entry with its samples.
    QTest::newRow("sr, no data") << Zip({"metadata",
                                         "[device 1]\ncapturefile=logic-1\ntotal probes=8\nsamplerate=1 MHz\n"})
                                 << StoreFormat::SigrokSession << Refusal::Malformed;
    QTest::newRow("sr, empty data") << Session("total probes=8\nsamplerate=1 MHz\n", "") << StoreFormat::SigrokSession
                                    << Refusal::NoSamples;
    QTest::newRow("sr, no rate") << Session("total probes=8\n", "a") << StoreFormat::SigrokSession
                                 << Refusal::Malformed;
}

void CaptureLoadTest::refused()
{
    QFETCH(QByteArray, content);
    QFETCH(interchange::StoreFormat, format);
    QFETCH(interchange::Refusal, reason);
    const interchange::CaptureLoad load = interchange::LoadCaptureFile(Write(content));
    // A refusal is not an error: the file could be read, only its content is turned down. The
    // refusal still names the recognised format.
    QVERIFY(!load.error);
    QVERIFY(load.refused);
    QCOMPARE(load.refused->format, format);
    QCOMPARE(load.refused->reason, reason);
}

// Content none of the readers claims is a sampling file, of 2003 bytes or more, as ever.
void CaptureLoadTest::otherContentIsASamplingFile_data()
{
    // A complete sampling file that follows or pads each odd beginning, so that all rows reach the
    // minimum size.
    const QByteArray tail = capture::ToByteArray(capture::EncodeSamplingFile(0, 0, Pattern(4)));
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("dollar without a keyword") << "$fun " + tail;
    QTest::newRow("semicolon lines without a header") << "; a\n; b\nno header" + tail;
    // This is a real archive, but without a metadata entry it is no session. The tail behind it
    // brings the content up to size.
    QTest::newRow("zip without metadata") << Zip({"logic-1-1", tail, "version", "2"}) + tail;
    QTest::newRow("zip magic only") << "PK\x03\x04" + tail;
    QTest::newRow("rate 36, then 'date'") << "$" + tail;
}

void CaptureLoadTest::otherContentIsASamplingFile()
{
    QFETCH(QByteArray, content);
    QVERIFY(content.size() >= capture::SamplingFileSize);
    const interchange::CaptureLoad load = interchange::LoadCaptureFile(Write(content));
    QVERIFY(!load.error);
    QVERIFY(!load.refused);
    // The expected record comes from the decoder itself, so the test shows that the content
    // reached it, not that the layout is right.
    const capture::SamplingRecord expected = capture::DecodeSamplingFile(content);
    QCOMPARE(load.record.rateIndex, int(expected.rateIndex));
    QCOMPARE(load.record.triggerPos, int(expected.triggerPos));
    QVERIFY(load.record.samples == expected.samples);

    // One byte below the minimum of 2003. Nothing else claims the content, so the load must end in
    // a read error and not in a refusal.
    const interchange::CaptureLoad shorter = interchange::LoadCaptureFile(Write(content.left(2002)));
    QVERIFY(shorter.error);
    QCOMPARE(shorter.error->code, platform::IoReadPastEnd);
}

QTEST_APPLESS_MAIN(CaptureLoadTest)
#include "test_captureload.moc"
