// SPDX-License-Identifier: GPL-3.0-or-later
// Read-out arithmetic without a window: marker times, sample digits and characters, all nine texts.
#include "display/Readouts.h"
#include "platform/Cp1252.h"
#include "tests/display/ReadoutFields.h"

#include <QStringDecoder>
#include <QTest>

namespace {

using testdisplay::Fields;
using testdisplay::Us;

} // namespace

class ReadoutsTest : public QObject {
    Q_OBJECT

private slots:
    void markerTime_data();
    void markerTime();
    void sampleText_data();
    void sampleText();
    void codePageAgreesWithSystemTable();
    void sampleAtX_data();
    void sampleAtX();
    void readouts_data();
    void readouts();
};

// The time is micros * x / p, rounded to the nearest whole microsecond, with exact halves going to
// the even neighbour.
void ReadoutsTest::markerTime_data()
{
    QTest::addColumn<int>("micros");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("p");
    QTest::addColumn<qint64>("time");
    QTest::newRow("exact") << 1 << 15 << 3 << qint64(5);
    QTest::newRow("a third rounds down") << 1 << 16 << 3 << qint64(5);
    QTest::newRow("two thirds round up") << 1 << 17 << 3 << qint64(6);
    QTest::newRow("a quarter") << 1 << 15 << 12 << qint64(1);
    // 30 / 12 = 2.5 goes down to 2, while 18 / 12 = 1.5 in the next row goes up to 2. Rounding
    // halves up would give 3 here.
    QTest::newRow("half, to even below") << 1 << 30 << 12 << qint64(2);
    QTest::newRow("half, to even above") << 1 << 18 << 12 << qint64(2);
    QTest::newRow("half of one, to zero") << 1 << 6 << 12 << qint64(0);
    QTest::newRow("7.5 to 8") << 5 << 18 << 12 << qint64(8);
    QTest::newRow("12.5 to 12") << 5 << 30 << 12 << qint64(12);
    // 16000 * 1343 / 3 = 7162666.7, rounded up.
    QTest::newRow("16 ms at the last column") << 16000 << 1343 << 3 << qint64(7162667);
    QTest::newRow("16 ms zoomed, last column") << 16000 << 1343 << 12 << qint64(1790667);
    QTest::newRow("column 0") << 500 << 0 << 12 << qint64(0);
    QTest::newRow("negative half, to even") << 1 << -6 << 12 << qint64(0);
    // -18 / 12 = -1.5 goes to the even -2, away from zero, so the rule for halves is the same on
    // both sides of zero.
    QTest::newRow("negative half, to even away") << 1 << -18 << 12 << qint64(-2);
    QTest::newRow("negative two thirds") << 1 << -2 << 3 << qint64(-1);
}

void ReadoutsTest::markerTime()
{
    QFETCH(int, micros);
    QFETCH(int, x);
    QFETCH(int, p);
    QFETCH(qint64, time);
    QCOMPARE(display::MarkerTime(micros, x, p), time);
}

void ReadoutsTest::sampleText_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("character");
    QTest::newRow("0x41") << 0x41 << "01000001"
                          << "A";
    // Byte 0 has eight digits like the others, but its character text is empty rather than a
    // string holding a null character.
    QTest::newRow("0 gives no character") << 0x00 << "00000000"
                                          << "";
    QTest::newRow("0x01") << 0x01 << "00000001" << QString(QChar(0x01));
    QTest::newRow("0x80 euro") << 0x80 << "10000000" << QString(QChar(0x20AC));
    // Windows-1252 assigns no character to this byte. It keeps its own number as its code point,
    // as do the four other undefined bytes below.
    QTest::newRow("0x81 undefined") << 0x81 << "10000001" << QString(QChar(0x81));
    QTest::newRow("0x8D undefined") << 0x8D << "10001101" << QString(QChar(0x8D));
    QTest::newRow("0x8F undefined") << 0x8F << "10001111" << QString(QChar(0x8F));
    QTest::newRow("0x90 undefined") << 0x90 << "10010000" << QString(QChar(0x90));
    QTest::newRow("0x9D undefined") << 0x9D << "10011101" << QString(QChar(0x9D));
    QTest::newRow("0x9F") << 0x9F << "10011111" << QString(QChar(0x178));
    QTest::newRow("0xB5 micro") << 0xB5 << "10110101" << QString(QChar(0xB5));
    QTest::newRow("0xE4") << 0xE4 << "11100100" << QStringLiteral("ä");
    QTest::newRow("0xFF") << 0xFF << "11111111" << QString(QChar(0xFF));
}

void ReadoutsTest::sampleText()
{
    QFETCH(int, byte);
    QFETCH(QString, bits);
    QFETCH(QString, character);
    QCOMPARE(display::SampleBits(std::uint8_t(byte)), bits);
    QCOMPARE(display::SampleCharacter(std::uint8_t(byte)), character);
}

// Checks the platform's table against Qt's decoder as an independent reference, first byte by byte
// and then as one string.
void ReadoutsTest::codePageAgreesWithSystemTable()
{
    QStringDecoder system("windows-1252");
    // Which decoders exist depends on how Qt was built, so a missing one skips the comparison
    // instead of failing it.
    if (!system.isValid())
        QSKIP("this Qt has no windows-1252 decoder to compare with");
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString expected = system.decode(all);
    // One character per byte is what makes expected[b] the counterpart of byte b below.
    QCOMPARE(expected.size(), 256);
    // Compared as hexadecimal text, so a failure shows the two code points.
    for (int b = 0; b < 256; ++b)
        QCOMPARE(QString::number(platform::Cp1252ToUnicode(std::uint8_t(b)).unicode(), 16),
                 QString::number(expected[b].unicode(), 16));
    // The array begins with byte 0, so the conversion must go by the array's length and not stop
    // at a null. Unlike SampleCharacter, it keeps that byte as a character.
    QCOMPARE(platform::FromCp1252(all), expected);
}

void ReadoutsTest::sampleAtX_data()
{
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("index"); // -1: outside the capture
    QTest::newRow("column 0") << 0 << false << 0 << 0;
    QTest::newRow("last column of sample 0") << 0 << false << 2 << 0;
    QTest::newRow("first column of sample 1") << 0 << false << 3 << 1;
    QTest::newRow("zoomed") << 10 << true << 23 << 11;
    QTest::newRow("zoomed, next") << 10 << true << 24 << 12;
    // 1552 + 1343 / 3 = 1552 + 447 = 1999, the last sample. Zoomed, 1888 + 1343 / 12 = 1888 + 111
    // reaches the same one.
    QTest::newRow("last column, last view") << 1552 << false << 1343 << 1999;
    QTest::newRow("last column, last zoomed view") << 1888 << true << 1343 << 1999;
    // 1900 + 111 = 2011 lies past the last sample, 1999. Such a column reads as 0.
    QTest::newRow("beyond the capture") << 1900 << true << 1343 << -1;
}

void ReadoutsTest::sampleAtX()
{
    QFETCH(int, viewStart);
    QFETCH(bool, zoom);
    QFETCH(int, x);
    QFETCH(int, index);
    capture::SampleArray samples;
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[i] = std::uint8_t(i * 7 + 3); // no two neighbours alike
    QCOMPARE(int(display::SampleAtX(samples, viewStart, zoom, x)), index < 0 ? 0 : int(samples[index]));
}

void ReadoutsTest::readouts_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("marker1X");
    QTest::addColumn<int>("marker2X");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<int>("index1"); // where the byte under each marker is put
    QTest::addColumn<int>("byte1");
    QTest::addColumn<int>("index2");
    QTest::addColumn<int>("byte2");
    QTest::addColumn<int>("triggerPos");
    QTest::addColumn<Fields>("expected");

    QTest::newRow("start values") << 0 << false << 15 << 30 << 0 << 5 << 0x41 << 10 << 0x00 << 0
                                  << Fields{"5" + Us,   "10" + Us, "5" + Us, "Trigger 0", "01000001",
                                            "00000000", "A",       "",       "200000 Hz"};
    // 15 / 12 = 1.25 gives 1 us and 30 / 12 = 2.5 gives 2 us. The markers are 1 and 2 whole
    // samples into the view.
    QTest::newRow("zoom, 15 and 30") << 0 << true << 15 << 30 << 0 << 1 << 0x80 << 2 << 0xB5 << 0
                                     << Fields{"1" + Us,
                                               "2" + Us,
                                               "1" + Us,
                                               "Trigger 0",
                                               "10000000",
                                               "10110101",
                                               QString(QChar(0x20AC)),
                                               QString(QChar(0xB5)),
                                               "1000000 Hz"};
    // The difference is taken between the rounded times: 1.5 becomes 2 and 0.5 becomes 0, so it is
    // 2 us, although the columns lie 12 / 12 = 1 us apart. Marker 1 stands right of marker 2 here,
    // and the difference is positive all the same.
    QTest::newRow("zoom, 18 and 6") << 0 << true << 18 << 6 << 0 << 1 << 0xFF << 0 << 0x81 << 12
                                    << Fields{"2" + Us,
                                              "0" + Us,
                                              "2" + Us,
                                              "Trigger 12",
                                              "11111111",
                                              "10000001",
                                              QString(QChar(0xFF)),
                                              QString(QChar(0x81)),
                                              "500000 Hz"};
    QTest::newRow("same column: no frequency")
        << 3 << false << 100 << 100 << 0 << 33 << 0x7A << 33 << 0x7A << 5
        << Fields{"333" + Us, "333" + Us, "0" + Us, "Trigger 5", "01111010", "01111010", "z", "z", ""};
    // 13 / 12 and 17 / 12 both round to 1 us. Different columns can thus still give a difference
    // of 0, for which there is no frequency to divide out.
    QTest::newRow("same time in two columns: no frequency")
        << 0 << true << 13 << 17 << 40 << 41 << 0x30 << 41 << 0x30 << 0
        << Fields{"1" + Us, "1" + Us, "0" + Us, "Trigger 0", "00110000", "00110000", "0", "0", ""};
    // 1000000 / 7162667 is below 1 and is cut to 0 Hz, which is still a frequency and not the
    // empty text of equal times.
    QTest::newRow("16 ms, 0 and 1343") << 13 << false << 0 << 1343 << 1552 << 1552 << 0x9D << 1999 << 0x01 << 1999
                                       << Fields{"0" + Us,   "7162667" + Us, "7162667" + Us,       "Trigger 1999",
                                                 "10011101", "00000001",     QString(QChar(0x9D)), QString(QChar(0x01)),
                                                 "0 Hz"};
    // 6 * 5 / 12 = 2.5 goes to 2 and 18 * 5 / 12 = 7.5 goes to 8. The 6 us between them give
    // 166666.67 Hz, which is cut and not rounded.
    QTest::newRow("5 us zoomed, halves to even")
        << 2 << true << 6 << 18 << 0 << 0 << 0x20 << 1 << 0xE4 << -7
        << Fields{"2" + Us,   "8" + Us, "6" + Us, "Trigger -7", "00100000", "11100100", " ", QStringLiteral("ä"),
                  "166666 Hz"};
    // The trigger text shows the number as it is, even 2500, which lies outside the capture. The
    // markers are at 300 / 3 = 100 us and 3 / 3 = 1 us, and 1000000 / 99 is cut to 10101 Hz.
    QTest::newRow("no rate selected counts 1 us")
        << -1 << false << 300 << 3 << 7 << 107 << 0x8F << 8 << 0x90 << 2500
        << Fields{
               "100" + Us,           "1" + Us,  "99" + Us, "Trigger 2500", "10001111", "10010000", QString(QChar(0x8F)),
               QString(QChar(0x90)), "10101 Hz"};
    // Column 1343 is 447.67 samples in: its time rounds up to 448 us, while its byte comes from
    // sample 447, as the index is cut. The trigger is the lowest 32-bit number, written as a
    // subtraction because 2147483648 does not fit an int.
    QTest::newRow("Test rate counts 1 us")
        << 14 << false << 0 << 1343 << 0 << 0 << 0x8D << 447 << 0x9F << -2147483647 - 1
        << Fields{"0" + Us,   "448" + Us, "448" + Us,           "Trigger -2147483648",
                  "10001101", "10011111", QString(QChar(0x8D)), QString(QChar(0x178)),
                  "2232 Hz"};
}

void ReadoutsTest::readouts()
{
    QFETCH(int, rate);
    QFETCH(bool, zoom);
    QFETCH(int, marker1X);
    QFETCH(int, marker2X);
    QFETCH(int, viewStart);
    QFETCH(int, index1);
    QFETCH(int, byte1);
    QFETCH(int, index2);
    QFETCH(int, byte2);
    QFETCH(int, triggerPos);
    QFETCH(Fields, expected);

    // The other samples are 0, so a read at a wrong index shows as zero bits and an empty
    // character wherever the expected byte is not 0.
    capture::SampleArray samples{};
    samples[static_cast<std::size_t>(index1)] = static_cast<std::uint8_t>(byte1);
    // Where both markers read the same sample, this overwrites the byte just stored, so such a row
    // has to give the same value twice.
    samples[static_cast<std::size_t>(index2)] = static_cast<std::uint8_t>(byte2);
    const display::ReadoutTexts texts =
        display::ComputeReadouts({samples, rate, zoom, marker1X, marker2X, viewStart, triggerPos});
    // An absent frequency becomes an empty text here, so "" in a row stands for no frequency. The
    // window leaves its Freq field alone in that case.
    QCOMPARE((Fields{texts.c1Time, texts.c2Time, texts.deltaTime, texts.tPos, texts.c1Byte, texts.c2Byte, texts.c1Chr,
                     texts.c2Chr, texts.freq.value_or(QString())}),
             expected);
}

QTEST_MAIN(ReadoutsTest)
#include "test_readouts.moc"
