/*
 * Splits joined record text into parameters by moving one offset through it. nextName finds a name
 * without consuming it; takeValue then reads the value as an integer or text and moves past the
 * record. A failed search in either one sends the offset to the end, so nothing is left to read.
 */
#include "persist/ParamTextReader.h"

#include <limits>

namespace {

constexpr char MinusSign = '-';

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

CParamTextReader::CParamTextReader(std::string_view text, std::string_view separator,
                                   std::string_view terminator)
    : text(text), separator(separator), terminator(terminator) {}

bool CParamTextReader::nextName(std::string_view& name) {
    std::size_t at = text.find(separator, offset);
    if (at == std::string_view::npos) {
        offset = text.size();
        return false;
    }
    pendingName = text.substr(offset, at - offset);
    valueStart = at + separator.size();
    name = pendingName;
    return true;
}

bool CParamTextReader::takeValue(CParam& record) {
    // The search starts behind the separator, so a later separator belongs to the value: with =
    // and / as marks, a=b=c/ gives the name a and the text b=c.
    std::size_t end = text.find(terminator, valueStart);
    if (end == std::string_view::npos) {
        offset = text.size();
        return false;
    }
    std::string_view value = text.substr(valueStart, end - valueStart);
    record.strParamName.assign(pendingName);
    // The first byte alone decides: 12ab becomes 12 and -abc becomes 0, with no text kept.
    if (!value.empty() && startsParamInteger(value.front())) {
        record.nParamData = readParamInteger(value);
        record.strParamData.clear();
    } else {
        record.nParamData = 0;
        record.strParamData.assign(value);
    }
    offset = end + terminator.size();
    return true;
}

bool startsParamInteger(char first) {
    return isDigit(first) || first == MinusSign;
}

std::int32_t readParamInteger(std::string_view value) {
    // The magnitude is gathered in 64 bits and stops growing once it passes
    // the 32-bit range, so any number of digits is read without overflow.
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t Smallest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Ceiling = -Smallest;

    std::size_t at = 0;
    bool negative = false;
    if (at < value.size() && value[at] == MinusSign) {
        negative = true;
        ++at;
    }
    std::int64_t magnitude = 0;
    for (; at < value.size() && isDigit(value[at]); ++at) {
        // At most 2147483648 passes this test, so the magnitude never exceeds 21474836489.
        if (magnitude <= Ceiling) {
            magnitude = magnitude * 10 + (value[at] - '0');
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(magnitude >= Ceiling ? Smallest : -magnitude);
    }
    return static_cast<std::int32_t>(magnitude >= Largest ? Largest : magnitude);
}
