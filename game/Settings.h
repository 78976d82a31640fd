#pragma once

// The parameter file of the settings and best values, in the current directory.
inline constexpr const char* ParamFileName = "hi-score.dat";
