/*
 * Scales an integer by a fraction on unsigned magnitudes, restoring the sign last so that rounding
 * is symmetric about zero.
 */
#include "platform/draw/MulDiv.h"

#include <limits>

namespace platform {

namespace {
// Also a genuine quotient, as for -1 x 1 / 1, so the value alone does not prove failure.
constexpr std::int32_t FailedResult = -1;
}

std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) {
        return FailedResult;
    }

    // |product| <= 2^62 and |denominator| <= 2^31, so the rounding below cannot overflow.
    const std::int64_t product = std::int64_t{number} * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Negating in unsigned arithmetic is defined for every input; a denominator of -2^31 becomes
    // 2^31.
    const std::uint64_t magnitude =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor = denominator < 0 ? 0 - static_cast<std::uint64_t>(denominator)
                                                  : static_cast<std::uint64_t>(denominator);
    // A zero denominator has returned above.
    // cppcheck-suppress zerodivcond
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;

    constexpr std::uint64_t LargestPositive = std::numeric_limits<std::int32_t>::max();
    // The negative range reaches one further: a quotient of 2^31 passes only with a minus sign.
    if (quotient > LargestPositive + (negative ? 1 : 0)) {
        return FailedResult;
    }
    const std::int64_t result = static_cast<std::int64_t>(quotient);
    return static_cast<std::int32_t>(negative ? -result : result);
}

} // namespace platform
