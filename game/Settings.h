#pragma once

// The parameter file of the settings and best values, in the current directory.
inline constexpr const char* ParamFileName = "hi-score.dat";
// Where a parameter file too large to load is kept, so that the next save does not destroy it.
inline constexpr const char* TooLargeParamFileName = "hi-score.dat.too-large";
