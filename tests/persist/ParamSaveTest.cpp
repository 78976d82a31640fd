/*
 * Checks what a save writes to the file, what it sends to the debug output and what it tells the
 * player. Stores are filled with setParam, or through a load where a test needs text values, and
 * are then saved to the fixture's file. The expected order is one trace per record, then the
 * messages of the write, then a failure if there is one. The failure tests also look at the folder
 * afterwards: the old target must be untouched and no extra file may remain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>

#include "tests/support/ChildProcess.h"
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "persist/ParamIO.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/PlayerNotice.h"
#include "tests/persist/ExpectedMessages.h"
#include "tests/persist/ParamTestSupport.h"

namespace {

using platform::CDebugCapture;
using platform::CPlayerNoticeCapture;
using testing::ElementsAre;

class ParamSave : public CParamFileTest {
protected:
    // A store holding what the file bytes give, loaded quietly.
    CParamIO loaded(const std::string& bytes) {
        // A file of its own, so that the save target is not created by the preparation. It is
        // removed again because tests compare the folder's whole content after the save.
        std::string source = scratch.path("source.dat");
        writeBytes(source, bytes);
        CParamIO io;
        // Ends with this function, so a capture in the calling test holds the messages of the save
        // alone.
        CDebugCapture swallow;
        io.loadStateFromFile(source);
        std::filesystem::remove(source);
        return io;
    }
};

TEST_F(ParamSave, WritesNameSeparatorValueTerminatorAndNothingElse) {
    CParamIO io;
    {
        CDebugCapture swallow;
        io.setParam("a", 12);
        io.setParam("b", -3);
        io.saveStateToFile(file);
    }
    EXPECT_EQ(readBytes(file), "a=12/b=-3/");
}

TEST_F(ParamSave, TextValueIsWrittenAsItsText) {
    CParamIO io = loaded("t=hello/n=0/");
    CDebugCapture swallow;
    io.saveStateToFile(file);
    // Text is written without quotes, unlike in the load's trace, where a text value appears as
    // "x" in quotes.
    EXPECT_EQ(readBytes(file), "t=hello/n=0/");
}

TEST_F(ParamSave, TracesEachRecordThenTheFiveMessagesOfTheWrite) {
    CParamIO io = loaded("a=12/t=hi/");
    CDebugCapture capture;
    io.saveStateToFile(file);
    // The second trace shows the text built so far, "a=12/t=hi/", and not just its own record. The
    // write then sends two line feeds, the whole text and two more line feeds.
    EXPECT_THAT(capture.messages(),
                ElementsAre("save no:  0\nsave str_data: a=12/\n", "save no:  1\nsave str_data: a=12/t=hi/\n",
                            "\n", "\n", "a=12/t=hi/", "\n", "\n"));
}

TEST_F(ParamSave, EmptyListReplacesTheFileWithAnEmptyOne) {
    writeBytes(file, "old=1/");
    CParamIO io;
    CDebugCapture capture;
    io.saveStateToFile(file);
    // Without records there are no record traces, but the five messages of the write still come,
    // with an empty text in the middle.
    EXPECT_THAT(capture.messages(), ElementsAre("\n", "\n", "", "\n", "\n"));
    EXPECT_EQ(readBytes(file), "");
}

TEST_F(ParamSave, FileThatCannotBeCreatedIsReportedAfterTheRecordTraces) {
    std::string inMissing = scratch.path("missing/hi-score.dat");
    CParamIO io = loaded("a=1/");
    CDebugCapture capture;
    io.saveStateToFile(inMissing);
    // The failure comes in place of the five messages of the write, since the file could not be
    // opened.
    EXPECT_THAT(capture.messages(),
                ElementsAre("save no:  0\nsave str_data: a=1/\n", expected::saveOpenFailure(inMissing)));
    // The save does not create the missing folder either.
    EXPECT_TRUE(scratch.entries().empty());
    EXPECT_EQ(recordsOf(io), std::vector<CParam>{number("a", 1)});
}

TEST_F(ParamSave, TargetThatCannotBeReplacedIsReportedAndLeftAlone) {
    // A folder in the target's place lets the bytes be written and makes only the last step, the
    // replacing, fail. That is why the five messages of the write come before the failure.
    std::filesystem::create_directory(file);
    CParamIO io = loaded("a=1/");
    CDebugCapture capture;
    io.saveStateToFile(file);
    EXPECT_THAT(capture.messages(), ElementsAre("save no:  0\nsave str_data: a=1/\n", "\n", "\n", "a=1/",
                                                "\n", "\n", expected::saveRenameFailure(file)));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // Only the folder itself is left, so the file that was to replace it has been removed.
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat"));
}

// The player hears of a failed save, naming the file and the reason, once per file and reason:
// the same failure at every later save stays quiet, another one is told again.
TEST_F(ParamSave, FailureIsToldToThePlayerOncePerFileAndReason) {
    const std::string inMissing = scratch.path("missing/hi-score.dat");
    const std::string good = scratch.path("good.dat");
    std::filesystem::create_directory(file);
    CParamIO io = loaded("a=1/");
    CDebugCapture swallow;
    CPlayerNoticeCapture notices;
    // Four saves fail in the two rounds but only two notices are expected. The good save between
    // them shows that a success with another file does not make the old failures count as new.
    for (int round = 0; round < 2; ++round) {
        io.saveStateToFile(inMissing);
        io.saveStateToFile(good);
        io.saveStateToFile(file);
    }
#if defined(_WIN32)
    const std::string folderReason = "Permission denied"; // the system's answer for a folder in the way
#else
    const std::string folderReason = "Is a directory";
#endif
    EXPECT_THAT(notices.notices(), ElementsAre("cannot save " + inMissing + ": No such file or directory",
                                               "cannot save " + file + ": " + folderReason));
    EXPECT_EQ(readBytes(good), "a=1/");
}

#if !defined(_WIN32)
// A full disk, made with a file size limit that holds for root too. The save
// runs in a child so that the limit stays there; the child reports through its
// exit code whether the messages were the expected ones.
TEST_F(ParamSave, FailedWriteIsReportedAndKeepsTheOldFile) {
    writeBytes(file, "old=1/");
    // Loaded before the child sets its limit, because the source file of 4099 bytes would not fit
    // under it either.
    CParamIO io = loaded("t=" + std::string(4096, 'x') + "/");
    // Leaves out the first message, the record's trace, which the comparison in the child skips.
    std::vector<std::string> expectedTail = {"\n", "\n", "t=" + std::string(4096, 'x') + "/",
                                             "\n", "\n", expected::saveWriteFailure(file)};
    CChildProcess child;
    ASSERT_TRUE(child.fork([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are 64 bytes while the save needs 4099, so the write fails. SIGXFSZ
        // has to be ignored first: its default action would end the child before it could check a
        // message.
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CDebugCapture capture;
        CPlayerNoticeCapture notices;
        io.saveStateToFile(file);
        std::vector<std::string> messages = capture.messages();
        // The size is tested first, since std::equal reads six messages from the second one on and
        // would run past the end of a shorter list.
        bool asExpected =
            messages.size() == 7 &&
            std::equal(expectedTail.begin(), expectedTail.end(), messages.begin() + 1) &&
            notices.notices() == std::vector<std::string>{"cannot save " + file + ": File too large"};
        return asExpected ? 0 : 1;
    }));
    const std::optional<CChildExit> end = child.wait();
    ASSERT_TRUE(end.has_value());
    // Tells a normal exit from a death by signal, so that the code checked next is really the
    // child's answer.
    ASSERT_TRUE(end->exited());
    EXPECT_EQ(end->code, 0) << "the messages of the failed save were not the expected ones";
    EXPECT_EQ(readBytes(file), "old=1/");
    EXPECT_THAT(scratch.entries(), ElementsAre("hi-score.dat"));
}
#endif

TEST_F(ParamSave, SettingsOfTheGameGiveTheirNinetyFourBytes) {
    CParamIO io;
    CDebugCapture swallow;
    const std::pair<const char*, std::int32_t> settings[] = {
        {"hi-lines", 37}, {"hi-quads", 4}, {"st-df", 1},   {"st-ds", 0},  {"st-dn", 2},
        {"st-cw", 250},   {"st-ch", 500},  {"st-wx", 412}, {"st-wy", 96}, {"st-fs", 0}};
    // The records are written in the order of these calls. Their lengths are 12 and 11 bytes,
    // three of 8, three of 10, then 9 and 8, which makes 94.
    for (const auto& [key, value] : settings) {
        io.setParam(key, value);
    }
    io.saveStateToFile(file);
    EXPECT_EQ(readBytes(file), "hi-lines=37/hi-quads=4/st-df=1/st-ds=0/st-dn=2/st-cw=250/"
                               "st-ch=500/st-wx=412/st-wy=96/st-fs=0/");
}

// A file with every kind of record the reader can give: saving what it
// loaded writes the same bytes, and loading them again gives the same records.
TEST_F(ParamSave, LoadedRecordsSurviveASaveAndALoad) {
    using namespace std::string_literals;
    // The s suffix takes the literal's full length, so the NUL near the end does not cut it. Each
    // number is in the form that a save writes: "007" would load as 7 and come back as "7", and
    // the bytes would differ.
    const std::string bytes = "neg=-8888/min=-2147483648/max=2147483647/zero=0/=5/dup=1/dup=2/"
                              "slash/in/name=3/t=plain text/eq=a=b=c/"
                              "sjis=\x83\x74\x83\x40/cr=a\rb/nul=a\0b/"s;
    // Both dup records are expected, as a load keeps a repeated name as a second record.
    const std::vector<CParam> records = {
        number("neg", -8888),
        number("min", std::numeric_limits<std::int32_t>::min()),
        number("max", std::numeric_limits<std::int32_t>::max()),
        number("zero", 0),
        number("", 5),
        number("dup", 1),
        number("dup", 2),
        number("slash/in/name", 3),
        text("t", "plain text"),
        text("eq", "a=b=c"),
        text("sjis", "\x83\x74\x83\x40"),
        text("cr", "a\rb"),
        text("nul", "a\0b"s),
    };
    CParamIO first = loaded(bytes);
    // Stops the test here if the first load is wrong, because the comparisons after the save build
    // on these records.
    ASSERT_EQ(recordsOf(first), records);
    {
        CDebugCapture swallow;
        first.saveStateToFile(file);
    }
    EXPECT_EQ(readBytes(file), bytes);

    CParamIO second;
    CDebugCapture swallow;
    EXPECT_EQ(second.loadStateFromFile(file), static_cast<std::int32_t>(records.size()));
    EXPECT_EQ(recordsOf(second), records);
}

} // namespace
