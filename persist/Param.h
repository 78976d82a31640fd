#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One named parameter. It holds text when str_param_data is not empty, and
// the integer n_param_data otherwise.
class CParam {
public:
    CParam() = default;
    CParam(std::string name, std::int32_t value, std::string text = {})
        : str_param_name(std::move(name)), n_param_data(value), str_param_data(std::move(text)) {}

    bool isText() const { return !str_param_data.empty(); }

    bool operator==(const CParam&) const = default;

    std::string str_param_name;
    std::int32_t n_param_data = 0;
    std::string str_param_data;
};
