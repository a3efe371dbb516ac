// SPDX-License-Identifier: GPL-3.0-or-later
// Option values read as the field's tools read them and compared as numbers, and the values a
// decoder cannot take refused, all without the decoder library.
#include "decode/StackCheck.h"

#include <QTest>

// Tests two steps an option's value goes through. OptionValue turns a given text or number into a
// value of the type the option's default has, or returns nothing when it cannot be read or is not
// among the listed values. ValueRange takes a value already typed and says whether it fits, is not
// positive or is an impossible word size. Both tests run from tables built on the few sample
// options below. The declarations here let OptionInfo and Range be column types.
Q_DECLARE_METATYPE(decode::OptionInfo)
Q_DECLARE_METATYPE(decode::Range)

namespace {

// An empty list of values means no restriction to listed ones: 100000 is accepted for baudrate
// although it is not the default.
decode::OptionInfo Option(const QString& id, const QVariant& defaultValue, const QVariantList& values = {})
{
    return {id, {}, defaultValue, values};
}

// The default's type decides how text is read, so the qint64 here must not become a plain double
// or string.
const decode::OptionInfo Baudrate = Option(QStringLiteral("baudrate"), qint64(115200));
const decode::OptionInfo StopBits = Option(QStringLiteral("stop_bits"), 1.0, {0.0, 0.5, 1.0, 1.5});
const decode::OptionInfo DataBits =
    Option(QStringLiteral("data_bits"), qint64(8), {qint64(5), qint64(6), qint64(7), qint64(8), qint64(9)});
const decode::OptionInfo Format =
    Option(QStringLiteral("format"), QStringLiteral("hex"), {QStringLiteral("ascii"), QStringLiteral("hex")});

} // namespace

class StackCheckTest : public QObject {
    Q_OBJECT

private slots:
    void optionValue_data();
    void optionValue();
    void valueRange_data();
    void valueRange();
};

void StackCheckTest::optionValue_data()
{
    QTest::addColumn<decode::OptionInfo>("option");
    QTest::addColumn<QVariant>("given");
    // An invalid QVariant stands for a refusal, so rows for accepted and refused input share one
    // table.
    QTest::addColumn<QVariant>("value"); // invalid: refused
    QTest::newRow("decimal") << Baudrate << QVariant(QStringLiteral("100000")) << QVariant(qint64(100000));
    // 0x186A0 is 65536 + 32768 + 1536 + 160 = 100000.
    QTest::newRow("hexadecimal") << Baudrate << QVariant(QStringLiteral("0x186A0")) << QVariant(qint64(100000));
    // A leading zero means octal, so 0100000 is 8 to the fifth power, 32768, and not one hundred
    // thousand.
    QTest::newRow("octal") << Baudrate << QVariant(QStringLiteral("0100000")) << QVariant(qint64(32768));
    QTest::newRow("signed") << Baudrate << QVariant(QStringLiteral("-9600")) << QVariant(qint64(-9600));
    QTest::newRow("number from a field") << Baudrate << QVariant(qint64(9600)) << QVariant(qint64(9600));
    QTest::newRow("trailing text") << Baudrate << QVariant(QStringLiteral("9600baud")) << QVariant();
    // Refused although it would equal 100000: exponents are read for doubles, as 5e-1 below, but
    // not for integers.
    QTest::newRow("exponent for an integer") << Baudrate << QVariant(QStringLiteral("1e5")) << QVariant();
    // The leading zero selects octal, where 9 is no digit; there is no second attempt as decimal.
    QTest::newRow("bad octal digit") << Baudrate << QVariant(QStringLiteral("09")) << QVariant();
    // Twenty digits exceed the qint64 maximum of about 9.2e18, and the value is refused instead of
    // being clipped.
    QTest::newRow("too large") << Baudrate << QVariant(QStringLiteral("99999999999999999999")) << QVariant();
    // Empty text does not fall back to the default.
    QTest::newRow("empty") << Baudrate << QVariant(QString()) << QVariant();
    QTest::newRow("listed with a point") << StopBits << QVariant(QStringLiteral("1.0")) << QVariant(1.0);
    // The list is compared by number, not by spelling, so "1" finds 1.0.
    QTest::newRow("listed without a point") << StopBits << QVariant(QStringLiteral("1")) << QVariant(1.0);
    QTest::newRow("listed half") << StopBits << QVariant(QStringLiteral("1.5")) << QVariant(1.5);
    QTest::newRow("listed as exponent") << StopBits << QVariant(QStringLiteral("5e-1")) << QVariant(0.5);
    QTest::newRow("not listed") << StopBits << QVariant(QStringLiteral("2")) << QVariant();
    // A decimal comma is not accepted as a point.
    QTest::newRow("decimal comma") << StopBits << QVariant(QStringLiteral("1,5")) << QVariant();
    QTest::newRow("not finite") << StopBits << QVariant(QStringLiteral("inf")) << QVariant();
    QTest::newRow("listed integer in hex") << DataBits << QVariant(QStringLiteral("0x8")) << QVariant(qint64(8));
    QTest::newRow("listed integer from a field") << DataBits << QVariant(qint64(9)) << QVariant(qint64(9));
    QTest::newRow("integer not listed") << DataBits << QVariant(QStringLiteral("10")) << QVariant();
    QTest::newRow("listed text") << Format << QVariant(QStringLiteral("ascii")) << QVariant(QStringLiteral("ascii"));
    QTest::newRow("text not listed") << Format << QVariant(QStringLiteral("morse")) << QVariant();
}

void StackCheckTest::optionValue()
{
    QFETCH(decode::OptionInfo, option);
    QFETCH(QVariant, given);
    QFETCH(QVariant, value);
    const auto read = decode::OptionValue(option, given);
    QCOMPARE(read.has_value(), value.isValid());
    if (read) {
        // QVariant can call an integer and a double of the same number equal, so the type is
        // checked separately; otherwise an integer 1 would pass for 1.0.
        QCOMPARE(read->typeId(), option.defaultValue.typeId());
        QCOMPARE(*read, value);
    }
}

void StackCheckTest::valueRange_data()
{
    QTest::addColumn<decode::OptionInfo>("option");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<decode::Range>("range");
    const auto wordsize = Option(QStringLiteral("wordsize"), qint64(8));
    const auto offFrequency = Option(QStringLiteral("cd_freq"), qint64(0)); // 0 there means none
    QTest::newRow("rate above zero") << Baudrate << QVariant(qint64(1)) << decode::Range::Fits;
    // Zero is refused for baudrate, whose default is above zero, while the option below with a
    // default of 0 accepts it.
    QTest::newRow("rate zero") << Baudrate << QVariant(qint64(0)) << decode::Range::NotPositive;
    QTest::newRow("rate below zero") << Baudrate << QVariant(qint64(-9600)) << decode::Range::NotPositive;
    QTest::newRow("frequency off by default") << offFrequency << QVariant(qint64(0)) << decode::Range::Fits;
    QTest::newRow("word of 64 bits") << wordsize << QVariant(qint64(64)) << decode::Range::Fits;
    QTest::newRow("word of 65 bits") << wordsize << QVariant(qint64(65)) << decode::Range::WordSize;
    // Zero bits is reported as a word size fault, not as NotPositive, although this default is
    // above zero too.
    QTest::newRow("word of no bits") << wordsize << QVariant(qint64(0)) << decode::Range::WordSize;
    QTest::newRow("huge word") << wordsize << QVariant(qint64(2000000000)) << decode::Range::WordSize;
    // The default is above zero here as well, yet 0.0 is one of the listed values and fits.
    QTest::newRow("stop bits zero") << StopBits << QVariant(0.0) << decode::Range::Fits;
}

void StackCheckTest::valueRange()
{
    QFETCH(decode::OptionInfo, option);
    QFETCH(QVariant, value);
    // QTEST fetches the "range" column itself, which is why it has no QFETCH above.
    QTEST(decode::ValueRange(option, value), "range");
}

QTEST_GUILESS_MAIN(StackCheckTest)
#include "test_stackcheck.moc"
