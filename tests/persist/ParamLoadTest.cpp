/*
 * Checks how CParamIO turns the bytes of a file into records, and what it sends to the debug
 * output on the way. A table of byte strings feeds one parameterised test, which puts each string
 * through the tracing load and the quiet one. The trace tests then pin the messages and their
 * order, and the large file tests pin the size limit and the amount of trace. Bytes go to the
 * fixture's file, a load runs while a capture holds the messages, and then results are compared.
 * Where a test loads twice, an inner block ends the first capture before the next one starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "persist/ParamIO.h"
#include "persist/ParamTextReader.h"
#include "platform/os/DebugOutput.h"
#include "tests/persist/ExpectedMessages.h"
#include "tests/persist/ParamTestSupport.h"

namespace {

using platform::CDebugCapture;
using testing::ElementsAre;
using testing::IsEmpty;

// Numbers beyond the range stop at the nearer end and do not wrap: 2147483648 loads as Int32Max,
// -2147483649 as Int32Min.
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

struct CLoadCase {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* label;
    // A std::string, since a row may hold NUL bytes. Such a row must pass its length, as a bare
    // literal would end at the first NUL.
    std::string fileBytes;
    // The expected return value of the tracing load, which equals the number of records because
    // each load starts with an empty store.
    std::int32_t count;
    std::vector<CParam> records;
};

// GoogleTest finds this by argument lookup and prints the label for a failed row instead of a dump
// of the struct's bytes.
void PrintTo(const CLoadCase& c, std::ostream* out) {
    *out << c.label;
}

class ParamLoadRules : public CParamFileTest, public testing::WithParamInterface<CLoadCase> {};

TEST_P(ParamLoadRules, TakesTheRecordsOfTheFile) {
    const CLoadCase& c = GetParam();
    writeBytes(file, c.fileBytes);
    CParamIO io;
    {
        CDebugCapture swallow;
        EXPECT_EQ(io.loadStateFromFile(file), c.count);
    }
    EXPECT_EQ(recordsOf(io), c.records);

    // The quiet look at the file takes the same records and says nothing.
    CParamIO quiet;
    CDebugCapture capture;
    // True means that the file could be read, not that it held records: the empty file row expects
    // true with no records.
    EXPECT_TRUE(quiet.loadQuietly(file));
    EXPECT_EQ(recordsOf(quiet), c.records);
    EXPECT_THAT(capture.messages(), IsEmpty());
}

// A name runs to the first '=', so "junk/a=1/" names "junk/a", and a value runs to the next '/',
// so "x=a=b/" holds "a=b". A record without its '/' is dropped. Lines are joined before this
// split, which makes "a=1\n2/" the number 12, and a blank line ends the reading. The first
// character of a value picks its type: a digit or '-' gives a number read up to the first
// non-digit ("12ab" is 12, "-a" is 0), an empty value gives 0, and the rest, "+5" included, is
// text.
INSTANTIATE_TEST_SUITE_P(
    FileFormat, ParamLoadRules,
    testing::Values(CLoadCase{"TwoRecords", "a=1/b=2/", 2, {number("a", 1), number("b", 2)}},
                    CLoadCase{"UnterminatedLastRecordDropped", "a=1/b=2", 1, {number("a", 1)}},
                    CLoadCase{"NoTerminatorAtAll", "a=1", 0, {}},
                    CLoadCase{"StrayTextAfterLastRecord", "a=1/tail", 1, {number("a", 1)}},
                    CLoadCase{"EmptyFile", "", 0, {}},
                    CLoadCase{"LinesAreJoined", "a=1/\nb=2/", 2, {number("a", 1), number("b", 2)}},
                    CLoadCase{"RecordSplitOverLines", "a=1\n2/", 1, {number("a", 12)}},
                    CLoadCase{"BlankLineEndsReading", "a=1/\n\nb=2/", 1, {number("a", 1)}},
                    CLoadCase{"LeadingBlankLineEndsReading", "\na=1/", 0, {}},
                    CLoadCase{"CarriageReturnBeforeLineFeedDropped",
                              "a=1/\r\nb=x\r\n/\r\n",
                              2,
                              {number("a", 1), text("b", "x")}},
                    CLoadCase{"CrLfBlankLineEndsReading", "a=1/\r\n\r\nb=2/", 1, {number("a", 1)}},
                    CLoadCase{"LoneCarriageReturnStays", "x=ab\rc/", 1, {text("x", "ab\rc")}},
                    CLoadCase{"Negative", "x=-5/", 1, {number("x", -5)}},
                    CLoadCase{"LeadingZeros", "x=007/", 1, {number("x", 7)}},
                    CLoadCase{"DigitsThenLetters", "x=12ab/", 1, {number("x", 12)}},
                    CLoadCase{"LoneMinus", "x=-/", 1, {number("x", 0)}},
                    CLoadCase{"MinusThenLetter", "x=-a/", 1, {number("x", 0)}},
                    CLoadCase{"Text", "x=abc/", 1, {text("x", "abc")}},
                    CLoadCase{"EmptyValueIsIntegerZero", "x=/", 1, {number("x", 0)}},
                    CLoadCase{"ValueMayHoldSeparator", "x=a=b/", 1, {text("x", "a=b")}},
                    CLoadCase{"TextStartingWithPlusIsText", "x=+5/", 1, {text("x", "+5")}},
                    CLoadCase{"StrayTextJoinsNextName", "junk/a=1/", 1, {number("junk/a", 1)}},
                    CLoadCase{"EmptyName", "=5/", 1, {number("", 5)}},
                    CLoadCase{"NameTwice", "a=1/a=2/", 2, {number("a", 1), number("a", 2)}},
                    CLoadCase{"FarTooManyDigits", "x=99999999999999999999/", 1, {number("x", Int32Max)}},
                    CLoadCase{"FarTooNegative", "x=-99999999999/", 1, {number("x", Int32Min)}},
                    CLoadCase{"JustAboveRange", "x=2147483648/", 1, {number("x", Int32Max)}},
                    CLoadCase{"RangeEnds",
                              "x=2147483647/y=-2147483648/",
                              2,
                              {number("x", Int32Max), number("y", Int32Min)}},
                    CLoadCase{"JustBelowRange", "x=-2147483649/", 1, {number("x", Int32Min)}},
                    CLoadCase{"NulBytesAreBytes",
                              std::string("a\0b=1/c=x\0y/", 12),
                              2,
                              {number(std::string("a\0b", 3), 1), text("c", std::string("x\0y", 3))}},
                    CLoadCase{"HighBytesAreBytes", "\x83\x74=\x95\x9c/", 1, {text("\x83\x74", "\x95\x9c")}}),
    [](const auto& info) { return std::string(info.param.label); });

class ParamLoadTrace : public CParamFileTest {};

TEST_F(ParamLoadTrace, ReportsEveryStepAndThenTheWholeList) {
    CParamIO io;
    // Leaves one record in the store, to show that the next load appends to the list and does not
    // replace it.
    writeBytes(file, "z=9/");
    {
        CDebugCapture swallow;
        io.loadStateFromFile(file);
    }
    writeBytes(file, "a=1/b=x/c");

    CDebugCapture capture;
    // Counts the records taken by this load, a and b, although the list traced at the end has
    // three with the earlier z. The trailing "c" has no separator, so it shows up as the rest of
    // the file but yields no name message.
    EXPECT_EQ(io.loadStateFromFile(file), 2);
    EXPECT_THAT(capture.messages(),
                ElementsAre("---str_file_data = a=1/b=x/c\n", "str_param_name =a\n", "n_param_data = 1\n",
                            "---str_file_data = b=x/c\n", "str_param_name =b\n", "str_param_data = x\n",
                            "---str_file_data = c\n", "load no:  0\nload  name:  z\nload  param: 9\n",
                            "load no:  1\nload  name:  a\nload  param: 1\n",
                            "load no:  2\nload  name:  b\nload  param: \"x\"\n"));
}

TEST_F(ParamLoadTrace, NameWithoutTerminatorIsReportedButNotTaken) {
    writeBytes(file, "a=1");
    CParamIO io;
    CDebugCapture capture;
    // The separator is there, so the name is found and traced. The value has no terminator, so no
    // value message follows and the empty list adds none.
    EXPECT_EQ(io.loadStateFromFile(file), 0);
    EXPECT_THAT(capture.messages(), ElementsAre("---str_file_data = a=1\n", "str_param_name =a\n"));
    EXPECT_THAT(io.params(), IsEmpty());
}

TEST_F(ParamLoadTrace, EmptyFileSendsAnEmptyTextThenTheListAlreadyHeld) {
    writeBytes(file, "");
    CParamIO io;
    CDebugCapture capture;
    io.setParam("a", -3);
    // Drops whatever setParam sent, so that the comparison starts with the load's own messages.
    capture.clear();
    EXPECT_EQ(io.loadStateFromFile(file), 0);
    EXPECT_THAT(capture.messages(),
                ElementsAre("---str_file_data = \n", "load no:  0\nload  name:  a\nload  param: -3\n"));
}

TEST_F(ParamLoadTrace, CarriageReturnGoesOnlyBeforeALineFeed) {
    CParamIO io;
    writeBytes(file, "a=1/\r\n");
    {
        CDebugCapture capture;
        io.loadStateFromFile(file);
        // The line feed here is the trace's own, because the one in the file went when the lines
        // were joined. In the second half the '\r' comes from the file and the '\n' again from the
        // trace.
        EXPECT_EQ(capture.messages().at(0), "---str_file_data = a=1/\n");
    }
    writeBytes(file, "a=1/\r");
    {
        CDebugCapture capture;
        io.loadStateFromFile(file);
        EXPECT_EQ(capture.messages().at(0), "---str_file_data = a=1/\r\n");
    }
}

TEST_F(ParamLoadTrace, FileThatDoesNotOpenSendsOnlyTheFailureAndKeepsTheList) {
    CParamIO io;
    {
        CDebugCapture swallow;
        io.setParam("a", 1);
    }
    std::string directory = scratch.path("folder");
    std::filesystem::create_directory(directory);

    // The first path was never written in this test and the second is a folder. On Linux a folder
    // can be opened for reading and fails only at the first read, so a loader that checks the open
    // alone would treat the two differently.
    for (const std::string& path : {file, directory}) {
        CDebugCapture capture;
        EXPECT_EQ(io.loadStateFromFile(path), 0);
        EXPECT_THAT(capture.messages(), ElementsAre(expected::loadOpenFailure(path)));
        EXPECT_EQ(recordsOf(io), std::vector<CParam>{number("a", 1)});
    }
}

// Large and hostile files. A load that is quadratic in the file's size would
// not end within the test's time limit at these sizes.
class ParamLoadLargeFile : public CParamFileTest {};

TEST_F(ParamLoadLargeFile, AFileUpToTheLimitLoadsAndOneByteMoreIsNotRead) {
    // One record whose text value fills the file to the byte.
    const std::size_t limit = 64 * 1024;
    // Name, separator and terminator take three bytes, so a size of 65536 gives a value of 65533
    // characters.
    auto fileOf = [](std::size_t size) { return "a=" + std::string(size - 3, 'v') + "/"; };

    writeBytes(file, fileOf(limit));
    CParamIO loaded;
    {
        CDebugCapture swallow;
        EXPECT_EQ(loaded.loadStateFromFile(file), 1);
    }
    EXPECT_EQ(recordsOf(loaded), (std::vector<CParam>{text("a", std::string(limit - 3, 'v'))}));

    writeBytes(file, fileOf(limit + 1));
    CParamIO refused;
    refused.setParam("kept", 3);
    CDebugCapture capture;
    EXPECT_EQ(refused.loadStateFromFile(file), 0);
    EXPECT_EQ(recordsOf(refused), (std::vector<CParam>{number("kept", 3)}));
    // A load that cut the file at the limit would lose the final '/' and return 0 as well. This
    // message is what tells a refusal from such a cut.
    EXPECT_THAT(capture.messages(), ElementsAre(expected::loadTooLargeFailure(file)));
    EXPECT_FALSE(refused.loadQuietly(file));
    EXPECT_TRUE(CParamIO::fileTooLarge(file));
}

TEST_F(ParamLoadLargeFile, HundredsOfMegabytesAreRefusedWithoutBeingRead) {
    // A sparse file: its size costs no disk, and reading it would take seconds and gigabytes.
    writeBytes(file, "a=1/");
    ASSERT_EQ(::truncate(file.c_str(), off_t{512} << 20), 0);
    CParamIO io;
    CDebugCapture swallow;
    EXPECT_EQ(io.loadStateFromFile(file), 0);
    EXPECT_THAT(io.params(), IsEmpty());
}

TEST_F(ParamLoadLargeFile, TinyRecordsKeepTheTraceLinearInTheFileSize) {
    // A file at the size limit of the smallest records. Without a cut, the
    // rest-of-file trace after each of them would repeat up to the whole file.
    constexpr std::size_t Records = CParamIO::MaxFileBytes / 4;
    std::string data;
    for (std::size_t i = 0; i < Records; ++i) {
        data += "k=1/";
    }
    writeBytes(file, data);

    CParamIO io;
    std::size_t traceBytes = 0;
    std::size_t longest = 0;
    // Adds up sizes instead of keeping the messages, which would take tens of megabytes. The
    // counters are declared first because the sink refers to them until it goes out of scope.
    platform::CDebugSinkScope counter([&](std::string_view message) {
        traceBytes += message.size();
        longest = std::max(longest, message.size());
    });
    EXPECT_EQ(io.loadStateFromFile(file), static_cast<std::int32_t>(Records));
    EXPECT_EQ(io.params().size(), Records);
    // The rest of the file is cut to 4096 bytes and marked with "...", so the longest message has
    // 19 + 4096 + 4 = 4119 bytes.
    EXPECT_EQ(longest, std::string("---str_file_data = ").size() + 4096 + std::string("...\n").size());
    // One record costs at most 4119 bytes for the rest of the file and less than 100 for its name,
    // value and list messages, which stays below 5000.
    EXPECT_LT(traceBytes, Records * 5000);
}

TEST_F(ParamLoadLargeFile, ShortFilesAreTracedWhole) {
    std::string value(4096 - 4, 'v'); // "a=" + value + "/" leaves exactly 4096 - 1 bytes
    writeBytes(file, "a=" + value + "/");
    CParamIO io;
    CDebugCapture capture;
    io.loadStateFromFile(file);
    // At 4095 bytes the text is still under the cut, so it must come back without the "..." mark.
    EXPECT_EQ(capture.messages().at(0), "---str_file_data = a=" + value + "/\n");
}

// Drives the reader directly, since these eight million bytes are far more than CParamIO accepts
// from a file.
TEST(ParamLoadTextReader, MillionsOfTinyRecordsAreAllRead) {
    constexpr std::size_t Records = 2'000'000;
    std::string data;
    for (std::size_t i = 0; i < Records; ++i) {
        data += "k=1/";
    }
    CParamTextReader reader(data, "=", "/");
    std::size_t taken = 0;
    std::string_view name;
    CParam record;
    // The name has to be taken before its value. The && keeps takeValue from running once no name
    // is left.
    while (reader.nextName(name) && reader.takeValue(record)) {
        ++taken;
    }
    EXPECT_EQ(taken, Records);
    // The loop also ends on a record that cannot be taken, so this confirms that the input was
    // used up.
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(ParamLoadLargeFile, BinaryGarbageNeverBreaksTheLoader) {
    // Bytes drawn mostly from the ones the format gives meaning to.
    const std::string alphabet = std::string("=/=/\n\r\0-09ax", 12) + "\xff\x83";
    // A fixed seed makes a failure repeatable with the same standard library. The sizes may differ
    // between libraries, as the standard leaves the distribution's algorithm open.
    std::mt19937 generator(20240611);
    for (int round = 0; round < 50; ++round) {
        std::size_t size = std::uniform_int_distribution<std::size_t>(0, 2000)(generator);
        std::string bytes(size, ' ');
        for (char& c : bytes) {
            bool anyByte = generator() % 4 == 0;
            c = anyByte ? static_cast<char>(generator() & 0xff) : alphabet[generator() % alphabet.size()];
        }
        writeBytes(file, bytes);
        CParamIO io;
        CDebugCapture swallow;
        std::int32_t count = io.loadStateFromFile(file);
        // Holds because each round has a new store; with records from an earlier load the list
        // would be longer than the count.
        EXPECT_EQ(static_cast<std::size_t>(count), io.params().size());
        for (const CParam& param : io.params()) {
            // These follow from the split: a name stops at the first '=', line feeds vanish when
            // lines are joined, and a value stops at the first '/'. A '/' in a name or an '=' in a
            // value is legal and so is not checked.
            EXPECT_EQ(param.strParamName.find('='), std::string::npos);
            EXPECT_EQ(param.strParamName.find('\n'), std::string::npos);
            EXPECT_EQ(param.strParamData.find('/'), std::string::npos);
        }
    }
}

} // namespace
