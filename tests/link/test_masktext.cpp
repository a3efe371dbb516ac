// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger-mask text: which texts are binary, and the byte sent for a text.
#include "link/MaskTextToByte.h"

#include <QTest>

// Checks two separate functions on the trigger-mask text. IsBinaryMaskText is strict and accepts
// exactly eight characters of 0 or 1, while MaskTextToByte is lenient and yields a byte for texts
// the other refuses.
class MaskTextTest : public QObject {
    Q_OBJECT

private slots:
    void maskByte_data();
    void maskByte();
    void binary_data();
    void binary();
};

void MaskTextTest::maskByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mask");
    QTest::newRow("all zero") << "00000000" << 0;
    QTest::newRow("first and last") << "10000001" << 0x81;
    QTest::newRow("all ones") << "11111111" << 255;
    QTest::newRow("channel 0") << "00000001" << 1;
    // The first character is bit 7 and the last bit 0. Anything but 1 leaves its bit clear, so
    // 21212121 reads as 01010101, which is 0x55.
    QTest::newRow("other digits count 0") << "21212121" << 0x55;
    QTest::newRow("blank position") << "1_1" << 0xA0;
    // Short texts fill from the top bit: 11 becomes 11000000, which is 0xC0.
    QTest::newRow("short text") << "11" << 0xC0;
    // Characters after the eighth are ignored; the ninth, a 1, sets nothing.
    QTest::newRow("longer text") << "000000011" << 1;
    QTest::newRow("empty") << "" << 0;
}

void MaskTextTest::maskByte()
{
    QFETCH(QString, text);
    QFETCH(int, mask);
    QCOMPARE(int(devlink::MaskTextToByte(text)), mask);
}

void MaskTextTest::binary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("binary");
    QTest::newRow("zeros") << "00000000" << true;
    QTest::newRow("ones") << "11111111" << true;
    QTest::newRow("mixed") << "10011010" << true;
    QTest::newRow("nine") << "010101011" << false;
    QTest::newRow("seven") << "0101010" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a two") << "00020000" << false;
    QTest::newRow("all wrong") << "23456789" << false;
    QTest::newRow("an empty place") << "0000000_" << false;
    QTest::newRow("a space") << "0000 000" << false;
    // Unicode counts this character as a digit of value 1, so a test by digit value would wrongly
    // let it through.
    QTest::newRow("a full-width one") << QStringLiteral("0000000\uFF11") << false;
}

void MaskTextTest::binary()
{
    QFETCH(QString, text);
    QFETCH(bool, binary);
    QCOMPARE(devlink::IsBinaryMaskText(text), binary);
}

QTEST_APPLESS_MAIN(MaskTextTest)
#include "test_masktext.moc"
