// The built program file as Windows reads it: its embedded manifest and its version record.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

// Reads the built executable's resources without running it and compares them with what the build
// defines. The fixture maps the file for each test and releases it afterwards. The manifest is
// copied out through that mapping and searched as text, while the version test opens the file
// again by its path and reads a buffer of its own.
class Win32ProgramFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Mapped as data, the program's code does not run and its imports are not loaded, yet the
        // resource functions accept the handle.
        module = LoadLibraryExA(VK_PROGRAM_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << VK_PROGRAM_EXE << " cannot be read";
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there is no module to free.
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }

    std::string resource(LPCSTR name, LPCSTR type) const {
        HRSRC found = FindResourceA(module, name, type);
        if (found == nullptr) {
            return {};
        }
        HGLOBAL loaded = LoadResource(module, found);
        const auto* bytes = static_cast<const char*>(LockResource(loaded));
        // The size is passed because resource bytes carry no terminating null; the copy stays
        // valid after the module is freed.
        return bytes != nullptr ? std::string(bytes, SizeofResource(module, found)) : std::string();
    }

    HMODULE module = nullptr;
};

// The manifest is the one the loader reads (resource 1), with every setting the program needs.
TEST_F(Win32ProgramFile, TheManifestAsksForWhatTheProgramNeeds) {
    const std::string manifest = resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    // These are exact substrings, so a change of spacing or attribute order in the manifest fails
    // too.
    for (const char* wanted : {
             "version=\"" VK_FILE_VERSION "\"",
             "level=\"asInvoker\"",
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "publicKeyToken=\"6595b64144ccf1df\"",
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
             ">PerMonitorV2, PerMonitor</dpiAwareness>",
             ">true/pm</dpiAware>",
         }) {
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted << " is missing from\n" << manifest;
    }
}

// The version record carries the project's version, in numbers and in words, and the licence.
TEST_F(Win32ProgramFile, TheVersionRecordIsTheProjectsVersion) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(VK_PROGRAM_EXE, &ignored);
    ASSERT_GT(size, 0u) << "no version record";
    std::string record(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(VK_PROGRAM_EXE, 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer returned points into record, which must stay alive and unresized while it is
    // used.
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each half holds two 16-bit parts: version 1.2.3 gives 0x00010002 here and 0x00030000 below,
    // so the fourth part must be zero.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>((VK_VERSION_MAJOR << 16) | VK_VERSION_MINOR));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(VK_VERSION_PATCH << 16));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const auto text = [&](const std::string& key) {
        char* value = nullptr;
        UINT chars = 0;
        // Strings are looked up in this one language and code page block; one stored only under
        // another comes back empty.
        const std::string path = "\\StringFileInfo\\040904B0\\" + key;
        if (VerQueryValueA(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars) == 0 ||
            value == nullptr) {
            return std::string();
        }
        return std::string(value);
    };
    EXPECT_EQ(text("ProductName"), "Varnel Kodrax");
    EXPECT_EQ(text("ProductVersion"), VK_PROJECT_VERSION);
    EXPECT_EQ(text("FileVersion"), VK_PROJECT_VERSION);
    EXPECT_EQ(text("OriginalFilename"), "varnel-kodrax.exe");
    EXPECT_FALSE(text("FileDescription").empty());
    const std::string copyright = text("LegalCopyright");
    EXPECT_NE(copyright.find("Copyright"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("MIT License"), std::string::npos) << copyright;
}

} // namespace
