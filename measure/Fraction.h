// SPDX-License-Identifier: GPL-3.0-or-later
// A measured value held exactly, as a quotient of integers, so that rounding it for the table
// sees exact ties as ties.
#pragma once

#include <cstdint>

namespace measure {

struct Fraction {
    std::int64_t Numerator = 0;
    std::int64_t Denominator = 1; // above 0

    double Value() const { return double(Numerator) / double(Denominator); }

    friend bool operator==(const Fraction& a, const Fraction& b)
    {
        return a.Numerator * b.Denominator == b.Numerator * a.Denominator;
    }
};

} // namespace measure
