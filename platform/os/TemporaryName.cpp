// The names of the temporary files a replace writes beside its target: shared by the systems'
// file backends, so it needs nothing of them.
#include "platform/os/TemporaryName.h"
#include "platform/os/FileSystem.h"

#include <algorithm>
#include <random>

namespace platform {

namespace {
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t SuffixLength = 6;
} // namespace

bool isTemporaryName(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + 1 + SuffixLength || name.substr(0, target.size()) != target ||
        name[target.size()] != '.') {
        return false;
    }
    const std::string_view suffix = name.substr(target.size() + 1);
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return Alphabet.find(c) != std::string_view::npos; });
}

std::string temporarySuffix() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    std::string suffix(SuffixLength, ' ');
    for (char& c : suffix) {
        c = Alphabet[pick(generator)];
    }
    return suffix;
}

} // namespace platform
