// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Patterns.h"

namespace sim {
namespace {

int Bit(bool high, int channel)
{
    return high ? 1 << channel : 0;
}

bool UartLevel(std::int64_t n)
{
    // Negative during the lead, so the range check below must come before the offset is used as an
    // index. The 16 characters take 100 samples each, so the line is busy from sample 100 to 1699
    // of a period and idle until 2048.
    const std::int64_t offset = n % demo::UartRepeat - demo::UartLead;
    const std::int64_t frameLength = 10 * demo::UartSamplesPerBit;
    if (offset < 0 || offset >= frameLength * std::int64_t(UartSentence.size()))
        return true; // idle high
    const auto character = static_cast<unsigned char>(UartSentence[offset / frameLength]);
    const int bit = int(offset % frameLength) / demo::UartSamplesPerBit;
    if (bit == 0)
        return false; // start bit
    if (bit == 9)
        return true; // stop bit
    // Frame bits 1 to 8 carry data bits 0 to 7. For 'G' (0x47) frame bits 1, 2, 3 and 7 are high.
    return (character >> (bit - 1)) & 1;
}

bool PwmLevel(std::int64_t n)
{
    const std::int64_t period = n / demo::PwmPeriod;
    // Periods 0 to 8 are high for 10, 20, ... 90 samples; period 9 starts again at 10.
    const int highSamples = demo::PwmPeriod / 10 * int(1 + period % 9);
    return n % demo::PwmPeriod < highSamples;
}

// The defaults are the idle bus, which SpiAt returns unchanged outside a burst.
struct SpiLevels {
    bool Clock = false;
    bool Data = false;
    bool Select = true;
};

SpiLevels SpiAt(std::int64_t n)
{
    SpiLevels levels;
    const std::int64_t offset = n % demo::SpiRepeat - demo::SpiLead;
    if (offset < 0 || offset >= demo::SpiSelectLength)
        return levels;
    levels.Select = false;
    // Half a bit of set-up after select falls, as a real master would leave.
    const std::int64_t inBits = offset - demo::SpiSamplesPerBit / 2;
    // Division truncates toward zero, so the set-up samples -4 to -1 also give bit 0; that is why
    // inBits itself is tested below. Select stays low for 4 set-up samples, 128 samples of data
    // and 4 samples after the last bit, 136 in all.
    const int bit = int(inBits / demo::SpiSamplesPerBit);
    if (inBits < 0 || bit >= 16)
        return levels;
    const std::uint8_t byte = SpiBurstByte(n / demo::SpiRepeat, bit / 8);
    levels.Data = (byte >> (7 - bit % 8)) & 1;
    // Data changes at the start of a bit and the clock rises 4 samples later, so data is already
    // steady at the rising edge.
    levels.Clock = inBits % demo::SpiSamplesPerBit >= demo::SpiSamplesPerBit / 2;
    return levels;
}

} // namespace

std::uint8_t CounterSample(std::int64_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

std::uint8_t SpiBurstByte(std::int64_t burst, int index)
{
    return index == 0 ? std::uint8_t(0xA5) : static_cast<std::uint8_t>(burst & 0xFF);
}

std::uint8_t DemoSample(std::int64_t n)
{
    const SpiLevels spi = SpiAt(n);
    // Runs 0, 1, 2, 3 in steps of 250 samples, repeating every 1000. It is shifted as a whole
    // number, so its low bit lands on channel 6 and its high bit on channel 7.
    const std::int64_t slow = n / demo::SlowCounterStep % 4;
    return static_cast<std::uint8_t>(Bit(UartLevel(n), demo::UartChannel) |
                                     Bit(n % demo::ClockPeriod >= demo::ClockPeriod / 2, demo::ClockChannel) |
                                     Bit(PwmLevel(n), demo::PwmChannel) | Bit(spi.Clock, demo::SpiClockChannel) |
                                     Bit(spi.Data, demo::SpiDataChannel) | Bit(spi.Select, demo::SpiSelectChannel) |
                                     int(slow) << demo::SlowCounterChannel);
}

} // namespace sim
