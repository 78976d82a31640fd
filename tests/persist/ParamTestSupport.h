#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "persist/ParamIO.h"
#include "tests/support/ScratchDirectory.h"

// Shows a record in failure output with its bytes escaped.
inline void PrintTo(const CParam& param, std::ostream* out) {
    *out << "{" << testing::PrintToString(param.strParamName) << ", " << param.nParamData << ", "
         << testing::PrintToString(param.strParamData) << "}";
}

inline std::vector<CParam> recordsOf(const CParamIO& io) {
    return {io.params().begin(), io.params().end()};
}

inline CParam number(std::string name, std::int32_t value) {
    return CParam(std::move(name), value);
}

inline CParam text(std::string name, std::string value) {
    return CParam(std::move(name), 0, std::move(value));
}

// A scratch directory with the game's file name in it.
class CParamFileTest : public testing::Test {
protected:
    CScratchDirectory scratch;
    std::string file = scratch.path("hi-score.dat");
};
