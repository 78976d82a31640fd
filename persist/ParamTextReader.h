#pragma once

#include <cstdint>
#include <string_view>

#include "persist/Param.h"

// Takes records one at a time from the joined text of a parameter file.
// A record is a name up to the first separator, then a value up to the next
// terminator. The reader moves an offset through the text and never copies
// what is left, so a large file is read in linear time.
class CParamTextReader {
public:
    CParamTextReader(std::string_view text, std::string_view separator, std::string_view terminator);

    // Finds the next separator and gives the text before it as the name.
    // False when no separator is left; the reader is then at its end.
    bool nextName(std::string_view& name);

    // Completes the record named by the last nextName: its value runs up to the
    // next terminator, which is consumed. False when no terminator follows; the
    // name is then dropped and the reader is at its end.
    bool takeValue(CParam& record);

    // The text not yet consumed.
    std::string_view rest() const { return text.substr(offset); }
    bool atEnd() const { return offset >= text.size(); }

private:
    std::string_view text;
    std::string_view separator;
    std::string_view terminator;
    std::size_t offset = 0;
    std::size_t valueStart = 0;
    std::string_view pendingName;
};

// The integer rule of a value: an optional "-" and the decimal digits after
// it, up to the first other byte; no digits give 0. Digits beyond the signed
// 32-bit range saturate at its nearer end.
std::int32_t readParamInteger(std::string_view value);

// True if a value starting with this byte is read as an integer.
bool startsParamInteger(char first);
