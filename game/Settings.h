#pragma once

#include <chrono>

// The parameter file of the settings and best values, in the current directory.
inline constexpr const char* ParamFileName = "hi-score.dat";
// Where a parameter file too large to load is kept, so that the next save does not destroy it.
inline constexpr const char* TooLargeParamFileName = "hi-score.dat.too-large";
// How long a save waits for another copy of the game to finish its save of the same file. A
// save takes milliseconds; a copy stopped in the middle of one (in a debugger) is not waited for
// longer than this, and the save then goes ahead on its own.
inline constexpr std::chrono::milliseconds SaveLockWait{5000};
