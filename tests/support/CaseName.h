#pragma once

#include <cctype>
#include <string>
#include <string_view>

// A parameterised case's description as a test name: its words run together, each capitalised
// ("move left into a block" becomes "MoveLeftIntoABlock"); a sign before a digit is spelt out
// ("column -1" becomes "ColumnMinus1"); anything else that is not a letter or digit only
// separates words.
inline std::string caseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        const bool beforeDigit =
            i + 1 < description.size() && std::isdigit(static_cast<unsigned char>(description[i + 1])) != 0;
        if ((c == '-' || c == '+') && beforeDigit) {
            name += c == '-' ? "Minus" : "Plus";
            wordStart = false;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStart = true;
            continue;
        }
        name.push_back(wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        wordStart = false;
    }
    return name;
}

// A name generator for cases that carry their description in a member `what`.
struct CCaseWhatName {
    template <class Info> std::string operator()(const Info& info) const { return caseName(info.param.what); }
};
