/*
 * Cuts a text into name and value records by moving one offset forward. nextName must succeed
 * before takeValue is called, because it leaves the name and the value's start behind for it.
 * Names are views into the caller's text, which must outlive the reader.
 */
#include "persist/ParamTextReader.h"

#include <limits>

namespace {

constexpr char minusSign = '-';

// A plain comparison also suits bytes that are negative as char, such as those of Shift_JIS text,
// which std::isdigit must not be given directly.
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
    // offset stays put until takeValue succeeds or fails. For "a=1/b=x/" the name is "a" and
    // valueStart 2; takeValue then finds the terminator at 3 and sets offset to 4.
    pendingName = text.substr(offset, at - offset);
    valueStart = at + separator.size();
    name = pendingName;
    return true;
}

bool CParamTextReader::takeValue(CParam& record) {
    // The search starts at the value, so a terminator inside the name does no harm: "x/a=1/" has
    // the name "x/a".
    std::size_t end = text.find(terminator, valueStart);
    if (end == std::string_view::npos) {
        offset = text.size();
        return false;
    }
    std::string_view value = text.substr(valueStart, end - valueStart);
    record.str_param_name.assign(pendingName);
    // The empty test must come first, as front() needs a character. An empty value becomes integer
    // 0, "12ab" becomes 12 and "-x" becomes 0.
    if (!value.empty() && startsParamInteger(value.front())) {
        record.n_param_data = readParamInteger(value);
        record.str_param_data.clear();
    } else {
        record.n_param_data = 0;
        record.str_param_data.assign(value);
    }
    offset = end + terminator.size();
    return true;
}

bool startsParamInteger(char first) {
    return isDigit(first) || first == minusSign;
}

std::int32_t readParamInteger(std::string_view value) {
    // The magnitude is gathered in 64 bits and stops growing once it passes
    // the 32-bit range, so any number of digits is read without overflow.
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t smallest = std::numeric_limits<std::int32_t>::min();
    // 2147483648, which needs the 64-bit type because 32 bits cannot hold it.
    constexpr std::int64_t ceiling = -smallest;

    std::size_t at = 0;
    bool negative = false;
    if (at < value.size() && value[at] == minusSign) {
        negative = true;
        ++at;
    }
    std::int64_t magnitude = 0;
    for (; at < value.size() && isDigit(value[at]); ++at) {
        // The last growth starts from at most 2147483648 and gives at most 21474836489, well
        // inside 64 bits. Later digits are passed over.
        if (magnitude <= ceiling) {
            magnitude = magnitude * 10 + (value[at] - '0');
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(magnitude >= ceiling ? smallest : -magnitude);
    }
    return static_cast<std::int32_t>(magnitude >= largest ? largest : magnitude);
}
