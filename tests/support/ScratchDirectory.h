/*
 * Gives a test a directory of its own and helpers that write and read whole files as raw bytes.
 * The directory lives exactly as long as its object, so paths taken from it must not be used after
 * that.
 */
#pragma once

#include <gtest/gtest.h>

#include "tests/support/UniqueDirectory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// A fresh directory for one test, removed with everything in it afterwards.
class CScratchDirectory {
public:
    CScratchDirectory() : root(makeUniqueDirectory("vk-test")) {}
    ~CScratchDirectory() {
        // With an error code a failed removal is dropped instead of thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // A copy would remove the directory while the other object still used it.
    CScratchDirectory(const CScratchDirectory&) = delete;
    CScratchDirectory& operator=(const CScratchDirectory&) = delete;

    std::string path(const std::string& name) const { return (root / name).string(); }
    const std::filesystem::path& directory() const { return root; }

    // The names of everything in the directory, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Empty optional when the file cannot be opened, which keeps that apart from an empty file.
inline std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
