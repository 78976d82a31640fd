#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One named parameter. It holds text when strParamData is not empty, and
// the integer nParamData otherwise.
class CParam {
public:
    CParam() = default;
    CParam(std::string name, std::int32_t value, std::string text = {})
        : strParamName(std::move(name)), nParamData(value), strParamData(std::move(text)) {}

    bool isText() const { return !strParamData.empty(); }

    bool operator==(const CParam&) const = default;

    std::string strParamName;
    std::int32_t nParamData = 0;
    std::string strParamData;
};
