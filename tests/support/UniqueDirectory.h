#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

// A new directory "<prefix>-XXXXXX" in the system's temporary folder, made by this call alone;
// empty when none could be made.
inline std::filesystem::path makeUniqueDirectory(std::string_view prefix) {
    static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && !error; ++attempt) {
        std::string name(prefix);
        name += '-';
        for (int i = 0; i < 6; ++i) {
            name += Alphabet[pick(generator)];
        }
        // create_directory answers false for a directory that was already there.
        if (std::filesystem::create_directory(base / name, error)) {
            return base / name;
        }
    }
    return {};
}
