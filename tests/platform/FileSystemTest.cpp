#include "platform/os/FileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDirectory.h"

namespace {

using platform::CAtomicReplace;
using platform::replaceFileAtomically;
using platform::ReplaceResult;
using testing::ElementsAre;

mode_t permissionsOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Sets the umask for the lifetime of the object.
class CUmask {
public:
    explicit CUmask(mode_t mask) : saved(::umask(mask)) {}
    ~CUmask() { ::umask(saved); }

private:
    mode_t saved;
};

class FileSystemAtomicReplace : public testing::Test {
protected:
    CScratchDirectory scratch;
    std::string target = scratch.path("hi-score.dat");
};

TEST_F(FileSystemAtomicReplace, CreatesTheFileWithThePermissionsOfAPlainCreate) {
    {
        CUmask mask(022);
        ASSERT_EQ(replaceFileAtomically(target, "a=1/"), ReplaceResult::Ok);
    }
    EXPECT_EQ(readBytes(target), "a=1/");
    EXPECT_EQ(permissionsOf(target), 0644u);

    std::string other = scratch.path("other.dat");
    {
        CUmask mask(077);
        ASSERT_EQ(replaceFileAtomically(other, ""), ReplaceResult::Ok);
    }
    EXPECT_EQ(readBytes(other), "");
    EXPECT_EQ(permissionsOf(other), 0600u);
}

TEST_F(FileSystemAtomicReplace, ReplacesTheContentsKeepsThePermissionsAndLeavesNoTemporaryFile) {
    writeBytes(target, "old contents that are longer/");
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(replaceFileAtomically(target, "new/"), ReplaceResult::Ok);
    EXPECT_EQ(readBytes(target), "new/");
    EXPECT_EQ(permissionsOf(target), 0640u);
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat"));
}

TEST_F(FileSystemAtomicReplace, MissingDirectoryFailsAtCreate) {
    std::string inMissing = scratch.path("missing/hi-score.dat");
    EXPECT_EQ(replaceFileAtomically(inMissing, "a=1/"), ReplaceResult::CreateFailed);
    EXPECT_TRUE(scratch.entries().empty());
}

TEST_F(FileSystemAtomicReplace, DirectoryAtTheTargetFailsAtRenameAndIsLeftAlone) {
    std::filesystem::create_directory(target);
    writeBytes(scratch.path("hi-score.dat/inside"), "kept");
    EXPECT_EQ(replaceFileAtomically(target, "a=1/"), ReplaceResult::RenameFailed);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(readBytes(scratch.path("hi-score.dat/inside")), "kept");
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat"));
}

// A file size limit makes the write fail even for root. The limit is set in a
// child process so that the test runner keeps its own.
TEST_F(FileSystemAtomicReplace, FailedWriteRemovesTheTemporaryFileAndKeepsTheOldOne) {
    writeBytes(target, "old/");
    CChildProcess child;
    ASSERT_TRUE(child.fork([this] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ReplaceResult result = replaceFileAtomically(target, std::string(4096, 'x'));
        return result == ReplaceResult::WriteFailed ? 0 : 1;
    }));
    const std::optional<CChildExit> end = child.wait();
    ASSERT_TRUE(end.has_value());
    ASSERT_TRUE(end->exited());
    EXPECT_EQ(end->code, 0) << "the write did not report WriteFailed";
    EXPECT_EQ(readBytes(target), "old/");
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat"));
}

TEST_F(FileSystemAtomicReplace, AbandonedReplaceLeavesTheOldFile) {
    writeBytes(target, "old/");
    {
        CAtomicReplace replace(target);
        ASSERT_EQ(replace.create(), ReplaceResult::Ok);
        ASSERT_EQ(replace.write("never committed/"), ReplaceResult::Ok);
    }
    EXPECT_EQ(readBytes(target), "old/");
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat"));
}

// A linked file stays linked: the file the links lead to (a relative link from its own folder,
// a chain of links to the end) is replaced in its own folder, and nothing is left in either.
TEST_F(FileSystemAtomicReplace, ALinkedFileStaysLinkedAndTheFileItNamesIsReplacedInItsOwnFolder) {
    std::filesystem::create_directories(scratch.path("kept/deeper"));
    const std::string pointee = scratch.path("kept/deeper/scores");
    writeBytes(pointee, "pointee/");
    ::chmod(pointee.c_str(), 0640);
    std::filesystem::create_symlink("deeper/scores", scratch.path("kept/middle"));
    std::filesystem::create_symlink("kept/middle", target);
    ASSERT_EQ(replaceFileAtomically(target, "new/"), ReplaceResult::Ok);
    ASSERT_TRUE(std::filesystem::is_symlink(target));
    EXPECT_EQ(std::filesystem::read_symlink(target), "kept/middle");
    EXPECT_EQ(std::filesystem::read_symlink(scratch.path("kept/middle")), "deeper/scores");
    EXPECT_EQ(readBytes(pointee), "new/");
    EXPECT_EQ(permissionsOf(pointee), 0640U);
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat", "kept"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path("kept/deeper")),
                            std::filesystem::directory_iterator()),
              1);
}

// A link to anything but a regular file is replaced by the file, as a plain file would be, and
// what it pointed to is never touched: nothing is made where a link to nothing points, and a
// named pipe (standing in for a device, which root could replace) stays.
TEST_F(FileSystemAtomicReplace, ALinkToNothingOrToAPipeIsItselfReplaced) {
    const std::string pipe = scratch.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string& pointee : {std::string("later"), pipe}) {
        SCOPED_TRACE(pointee);
        std::filesystem::remove(target);
        std::filesystem::create_symlink(pointee, target);
        ASSERT_EQ(replaceFileAtomically(target, "new/"), ReplaceResult::Ok);
        EXPECT_FALSE(std::filesystem::is_symlink(target));
        EXPECT_EQ(readBytes(target), "new/");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat", "pipe"));
}

// The system calls of a replace, forwarded to the OS and written down with the role of each
// descriptor: the temporary file, the folder, or the path they name.
class CRecordedCalls : public platform::CFileCalls {
public:
    explicit CRecordedCalls(std::string target) : target(std::move(target)) {}

    int open(const char* path, int flags, unsigned mode) override {
        int descriptor = CFileCalls::open(path, flags, mode);
        std::string role = (flags & O_DIRECTORY) != 0 ? "folder" : roleOf(path);
        roles[descriptor] = role;
        calls.push_back("open " + role);
        return descriptor;
    }
    long write(int descriptor, const void* bytes, std::size_t count) override {
        calls.push_back("write " + roles[descriptor]);
        return CFileCalls::write(descriptor, bytes, count);
    }
    int fsync(int descriptor) override {
        calls.push_back("fsync " + roles[descriptor]);
        return CFileCalls::fsync(descriptor);
    }
    int close(int descriptor) override {
        calls.push_back("close " + roles[descriptor]);
        return CFileCalls::close(descriptor);
    }
    int rename(const char* from, const char* to) override {
        calls.push_back("rename " + roleOf(from) + " to " + roleOf(to));
        return CFileCalls::rename(from, to);
    }

    std::vector<std::string> calls;

private:
    std::string roleOf(const std::string& path) const {
        return path == target ? "target" : path.rfind(target + ".", 0) == 0 ? "temporary" : path;
    }
    std::string target;
    std::map<int, std::string> roles;
};

// The new bytes are on the disk before the rename makes them the file, and the rename itself
// is on the disk before the save counts as done: otherwise a power cut can leave an empty file.
TEST_F(FileSystemAtomicReplace, FlushesTheTemporaryFileClosesItRenamesItAndFlushesTheFolder) {
    writeBytes(target, "old/");
    CRecordedCalls recorded(target);
    {
        platform::CFileCallsScope scope(recorded);
        ASSERT_EQ(replaceFileAtomically(target, "new/"), ReplaceResult::Ok);
    }
    EXPECT_THAT(recorded.calls,
                ElementsAre("open temporary", "write temporary", "fsync temporary", "close temporary",
                            "rename temporary to target", "open folder", "fsync folder", "close folder"));
    EXPECT_EQ(readBytes(target), "new/");
}

TEST(FileSystemHelpers, ReadSmallFileReadsOnlyRegularFilesUpToTheLimit) {
    CScratchDirectory scratch;
    std::string contents = "untouched";
    writeBytes(scratch.path("ten"), "0123456789");
    std::filesystem::create_directory(scratch.path("folder"));
    ASSERT_EQ(::mkfifo(scratch.path("pipe").c_str(), 0644), 0);

    using platform::ReadResult;
    using platform::readSmallFile;
    EXPECT_EQ(readSmallFile(scratch.path("ten"), 9, contents), ReadResult::TooLarge);
    EXPECT_EQ(readSmallFile(scratch.path("missing"), 64, contents), ReadResult::Unreadable);
    EXPECT_EQ(readSmallFile(scratch.path("folder"), 64, contents), ReadResult::Unreadable);
    EXPECT_EQ(readSmallFile(scratch.path("pipe"), 64, contents), ReadResult::Unreadable);
    EXPECT_EQ(contents, "untouched");
    EXPECT_EQ(readSmallFile(scratch.path("ten"), 10, contents), ReadResult::Ok);
    EXPECT_EQ(contents, "0123456789");
}

TEST(FileSystemHelpers, FileReadableOnlyForFilesThatOpen) {
    CScratchDirectory scratch;
    writeBytes(scratch.path("file"), "x");
    std::filesystem::create_directory(scratch.path("folder"));
    EXPECT_TRUE(platform::fileReadable(scratch.path("file")));
    EXPECT_FALSE(platform::fileReadable(scratch.path("missing")));
    EXPECT_FALSE(platform::fileReadable(scratch.path("folder")));
}

TEST(FileSystemHelpers, DeleteFileRemovesAFileAndFailsWhenMissing) {
    CScratchDirectory scratch;
    std::string file = scratch.path("file");
    writeBytes(file, "x");
    EXPECT_TRUE(platform::deleteFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(platform::deleteFile(file));
}

} // namespace
