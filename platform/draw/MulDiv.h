#pragma once

#include <cstdint>

namespace platform {

// number x numerator / denominator with a 64-bit intermediate product, rounded to the nearest
// integer, halves away from zero (so the sign of the result never changes its magnitude).
// A zero denominator, or a result that does not fit in 32 bits, gives -1.
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

} // namespace platform
