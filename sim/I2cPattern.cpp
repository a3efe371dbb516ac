// SPDX-License-Identifier: GPL-3.0-or-later
// The I2C pattern: a write of two bytes to the address, then a read of two bytes from it.
#include "sim/Patterns.h"

namespace sim {
namespace {

constexpr int StartLength = i2c::SamplesPerBit / 2; // SDA falls half-way with SCL high
constexpr int BitsPerTransaction = 3 * 9;           // address and two bytes, each with its ACK bit
constexpr int StopLength = i2c::SamplesPerBit;
constexpr int TransactionLength = StartLength + BitsPerTransaction * i2c::SamplesPerBit + StopLength;
static_assert(i2c::WriteStart + TransactionLength <= i2c::ReadStart);
static_assert(i2c::ReadStart + TransactionLength <= i2c::Repeat);

// The level SDA carries for bit b of a transaction: the byte's bits most significant first, then
// the acknowledge bit (low for ACK).
bool SdaBit(bool read, int bit)
{
    if (bit < 0)
        return false; // held low since the start condition
    const int byte = bit / 9;
    const int inByte = bit % 9;
    if (inByte == 8)
        return read && byte == 2; // the master ends its read with NACK
    const std::uint8_t value = byte == 0 ? std::uint8_t(i2c::Address << 1 | (read ? 1 : 0))
                               : read    ? i2c::ReadData[std::size_t(byte - 1)]
                                         : i2c::WriteData[std::size_t(byte - 1)];
    return (value >> (7 - inByte)) & 1;
}

struct Lines {
    bool scl = true;
    bool sda = true;
};

Lines InTransaction(bool read, int k)
{
    if (k < StartLength)
        return {true, k < StartLength / 2};
    k -= StartLength;
    const int half = i2c::SamplesPerBit / 2;
    if (k < BitsPerTransaction * i2c::SamplesPerBit) {
        const int bit = k / i2c::SamplesPerBit;
        const int phase = k % i2c::SamplesPerBit;
        // SDA changes only in the middle of SCL's low half.
        return {phase >= half, SdaBit(read, phase < half / 2 ? bit - 1 : bit)};
    }
    k -= BitsPerTransaction * i2c::SamplesPerBit;
    // Stop: SDA low while SCL rises, then SDA rises with SCL high.
    const bool sda = k < half / 2 ? SdaBit(read, BitsPerTransaction - 1) : k >= half + half / 2;
    return {k >= half, sda};
}

Lines I2cLines(std::int64_t n)
{
    const int offset = int(n % i2c::Repeat);
    if (offset >= i2c::WriteStart && offset < i2c::WriteStart + TransactionLength)
        return InTransaction(false, offset - i2c::WriteStart);
    if (offset >= i2c::ReadStart && offset < i2c::ReadStart + TransactionLength)
        return InTransaction(true, offset - i2c::ReadStart);
    return {};
}

} // namespace

std::uint8_t I2cSample(std::int64_t n)
{
    const Lines lines = I2cLines(n);
    return static_cast<std::uint8_t>((lines.scl ? 1 << i2c::SclChannel : 0) | (lines.sda ? 1 << i2c::SdaChannel : 0));
}

} // namespace sim
