// The lock that makes a save one step among all copies of the game, and the removal of the
// temporary files that killed saves left behind. Built for Linux and Windows alike.
#include "platform/os/FileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDirectory.h"

namespace {

using namespace std::chrono_literals;
using platform::CAtomicReplace;
using platform::CFileLock;
using platform::ReplaceResult;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

class FileLock : public testing::Test {
protected:
    CScratchDirectory scratch;
    std::string target = scratch.path("hi-score.dat");
};

// One holder at a time: a second lock waits at most as long as it is told and is then not held;
// once the first is released, the next one is. The lock file stays for the next save.
TEST_F(FileLock, IsHeldByOneHolderAtATime) {
    {
        const CFileLock first(target, 0ms);
        ASSERT_TRUE(first.held());
        const CFileLock second(target, 50ms);
        EXPECT_FALSE(second.held());
    }
    const CFileLock third(target, 0ms);
    EXPECT_TRUE(third.held());
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat.lock"));
}

TEST_F(FileLock, IsNotHeldWhereNoLockFileCanBeMade) {
    const CFileLock lock(scratch.path("no such folder/hi-score.dat"), 0ms);
    EXPECT_FALSE(lock.held());
}

// A replace removes the temporary files that earlier replaces of the same file left more than
// a minute ago, and nothing else: not a newer one, not one that another replace still has open
// however old it looks, and no file whose name only looks alike.
TEST_F(FileLock, ReplaceRemovesOnlyStaleTemporaryFilesOfItsOwnTarget) {
    const auto aged = std::filesystem::file_time_type::clock::now() - 2min;
    const auto plant = [&](const std::string& name, bool old) {
        std::ofstream(scratch.path(name)) << "left";
        if (old) {
            std::filesystem::last_write_time(scratch.path(name), aged);
        }
    };
    for (const char* name : {"hi-score.dat.Ab12Cd", "hi-score.dat.zz9900"}) {
        plant(name, true);
    }
    const std::vector<std::string> kept = {"hi-score.dat.Fresh1",  "hi-score.dat.bak",    "hi-score.dat.Ab12",
                                           "hi-score.dat.Ab12Cde", "hi-score.dat.Ab-12C", "other.dat.Ab12Cd"};
    for (const std::string& name : kept) {
        plant(name, name != "hi-score.dat.Fresh1");
    }
    // A replace that is still writing its temporary file.
    CAtomicReplace writing(target);
    ASSERT_EQ(writing.create(), ReplaceResult::Ok);
    std::string open;
    for (const std::string& name : scratch.entries()) {
        if (platform::isTemporaryName(name, "hi-score.dat") && name != "hi-score.dat.Fresh1" &&
            name != "hi-score.dat.Ab12Cd" && name != "hi-score.dat.zz9900") {
            open = name;
        }
    }
    ASSERT_FALSE(open.empty());
    std::error_code ignored;
    std::filesystem::last_write_time(scratch.path(open), aged, ignored);

    ASSERT_EQ(platform::replaceFileAtomically(target, "new/"), ReplaceResult::Ok);
    std::vector<std::string> expected = kept;
    expected.push_back("hi-score.dat");
    expected.push_back(open);
    EXPECT_THAT(scratch.entries(), UnorderedElementsAreArray(expected));
}

} // namespace
