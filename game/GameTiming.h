#pragma once

#include <cstdint>

// Game timer intervals in milliseconds.
inline constexpr std::int32_t PlayInterval = 500; // a tick while playing; gravity every third
inline constexpr std::int32_t GreyInterval = 150; // one step of the greying
inline constexpr std::int32_t ResultDelay = 750;  // from the last greying step to the result box
