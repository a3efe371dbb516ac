// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated device's eight inputs see, sample by sample: a counter for "Test" and a
// demo mix of familiar signals for every other rate.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sim {

// Sent on the demo's UART channel, 8N1, least significant bit first.
inline constexpr std::string_view UartSentence = "Guten Tag, Welt!";

enum class Pattern {
    ByRate, // the counter for the "Test" rate, the demo mix for any other
    Counter,
    Demo,
    I2c, // a write and a read transaction, whatever the rate
};

// Channel map and timing of the demo mix, in samples.
namespace demo {
inline constexpr int UartChannel = 0;
inline constexpr int UartSamplesPerBit = 10; // baud rate = sample rate / 10
inline constexpr int UartLead = 100;         // idle line before the sentence
inline constexpr int UartRepeat = 2048;      // the sentence starts again this often
inline constexpr int ClockChannel = 1;
inline constexpr int ClockPeriod = 10; // low for the first half, high for the second
inline constexpr int PwmChannel = 2;
inline constexpr int PwmPeriod = 100;      // duty 10 %, 20 %, ... 90 %, one step per period
inline constexpr int SpiClockChannel = 3;  // idle low, data valid on the rising edge
inline constexpr int SpiDataChannel = 4;   // most significant bit first
inline constexpr int SpiSelectChannel = 5; // active low
inline constexpr int SpiRepeat = 500;      // one burst of two bytes this often
inline constexpr int SpiLead = 200;        // select goes low this far into each period
inline constexpr int SpiSamplesPerBit = 8;
inline constexpr int SpiSelectLength = 2 * 8 * SpiSamplesPerBit + 8;
inline constexpr int SlowCounterChannel = 6; // a 2-bit counter on channels 6 and 7
inline constexpr int SlowCounterStep = 250;
} // namespace demo

// Channel map, timing and bytes of the I2C pattern, in samples.
namespace i2c {
inline constexpr int SclChannel = 0;
inline constexpr int SdaChannel = 1;
inline constexpr std::uint8_t Address = 0x50;
inline constexpr std::array<std::uint8_t, 2> WriteData{0x12, 0x34};
inline constexpr std::array<std::uint8_t, 2> ReadData{0x56, 0x78}; // the master answers the last with NACK
inline constexpr int SamplesPerBit = 20;                           // SCL low for the first half, high for the second
inline constexpr int WriteStart = 100;                             // the start condition of each transaction
inline constexpr int ReadStart = 900;
inline constexpr int Repeat = 2048;
} // namespace i2c

// Sample n of the counter: n mod 256, so every byte value and analog level appears.
std::uint8_t CounterSample(std::int64_t n);

// Sample n of the demo mix.
std::uint8_t DemoSample(std::int64_t n);

// Sample n of the I2C pattern: SCL and SDA, every other channel low.
std::uint8_t I2cSample(std::int64_t n);

// The two bytes of SPI burst number k: 0xA5, then k mod 256.
std::uint8_t SpiBurstByte(std::int64_t burst, int index);

} // namespace sim
