/*
 * Checks where debug messages go and in what form. An open CDebugCapture receives them as raw
 * bytes, the innermost one first in line; without a capture they go to standard error as UTF-8,
 * but only while output is switched on. The decoding is tested alone through decodeCp932 and then
 * end to end with standard error pointed at a scratch file. The sink, the switch and standard
 * error are shared state, so scope objects set them and put them back, and the logs are read only
 * after those scopes have closed.
 */
#include "platform/os/DebugOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScratchDirectory.h"

namespace {

using platform::CDebugCapture;
using platform::CDebugSinkScope;
using platform::decodeCp932;
using platform::outputDebugString;
using testing::ElementsAre;

// "ファイルのopenの失敗/ 復帰可能" in Shift_JIS
const std::string openFailureSjis = "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                    "open"
                                    "\x82\xcc\x8e\xb8\x94\x73"
                                    "/ "
                                    "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "ファイルへの削除失敗/ 復帰可能" in Shift_JIS
const std::string deleteFailureSjis = "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc"
                                      "\x8d\xed\x8f\x9c\x8e\xb8\x94\x73"
                                      "/ "
                                      "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";

TEST(DebugOutputCapture, ReceivesEachCallAsOneMessageWithRawBytes) {
    CDebugCapture capture;
    outputDebugString("first\n");
    // The explicit length keeps the NUL and the b; built from the literal alone, the string would
    // end after a.
    outputDebugString(std::string("a\0b", 3));
    outputDebugString(openFailureSjis);
    // An empty message still counts as one entry.
    outputDebugString("");
    EXPECT_THAT(capture.messages(), ElementsAre("first\n", std::string("a\0b", 3), openFailureSjis, ""));
}

TEST(DebugOutputCapture, NestedCapturesRestoreThePreviousSink) {
    CDebugCapture outer;
    outputDebugString("one");
    {
        CDebugCapture inner;
        outputDebugString("two");
        EXPECT_THAT(inner.messages(), ElementsAre("two"));
    }
    // The inner capture has ended, so the outer one receives again. It never sees "two", because a
    // capture does not pass messages on.
    outputDebugString("three");
    EXPECT_THAT(outer.messages(), ElementsAre("one", "three"));
}

TEST(DebugOutputCapture, MessagesFromManyThreadsStayWhole) {
    constexpr int Threads = 8;
    constexpr int PerThread = 500;
    CDebugCapture capture;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([t] {
            // Each thread fills its message with a letter of its own, so bytes mixed from two
            // messages would break the run of equal letters.
            std::string message =
                "thread " + std::to_string(t) + std::string(200, static_cast<char>('a' + t)) + "\n";
            for (int i = 0; i < PerThread; ++i) {
                outputDebugString(message);
            }
        });
    }
    // Joining first makes sure that all 8 x 500 = 4000 messages have been sent before they are
    // counted.
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::vector<std::string> messages = capture.messages();
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(Threads * PerThread));
    for (const std::string& message : messages) {
        // 7 characters for "thread ", 1 digit, 200 fill bytes and the newline make 209. This holds
        // only while thread numbers have one digit, so at most 10 threads.
        ASSERT_EQ(message.size(), 209u); // "thread N", 200 fill bytes, "\n"
        char fill = message[8];
        EXPECT_EQ(message.substr(8, 200), std::string(200, fill));
    }
}

// The texts are std::string because one case contains a NUL. The label becomes part of the test
// name, so it must be unique and made of letters and digits.
struct CDecodeCase {
    const char* label;
    std::string bytes;
    std::string utf8;
};

class DebugOutputCp932Decode : public testing::TestWithParam<CDecodeCase> {};

TEST_P(DebugOutputCp932Decode, GivesUtf8) {
    EXPECT_EQ(decodeCp932(GetParam().bytes), GetParam().utf8);
}

// The literals are split before a b because it would otherwise be read as another digit of the hex
// escape. In NulKept the lengths 4 and 5 count a, the NUL, and two bytes of CP932 or three of
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, DebugOutputCp932Decode,
    testing::Values(CDecodeCase{"OpenFailure", openFailureSjis, "ファイルのopenの失敗/ 復帰可能"},
                    CDecodeCase{"DeleteFailure", deleteFailureSjis, "ファイルへの削除失敗/ 復帰可能"},
                    CDecodeCase{"AsciiUnchanged", "a\\b~c [ info -] \"x\"\n\t", "a\\b~c [ info -] \"x\"\n\t"},
                    // Half-width katakana are single bytes.
                    CDecodeCase{"HalfWidthKana", "\xb1", "ｱ"},
                    // A byte that starts no character is replaced and the rest decoded.
                    CDecodeCase{"InvalidByteReplaced",
                                "a\xff"
                                "b\x83\x74",
                                "a\xEF\xBF\xBD"
                                "bフ"},
                    // A lead byte whose trail byte is missing at the end.
                    CDecodeCase{"TruncatedPairReplaced", "ok\x83", "ok\xEF\xBF\xBD"},
                    CDecodeCase{"NulKept", std::string("a\0\x83\x74", 4), std::string("a\0フ", 5)}),
    [](const auto& info) { return std::string(info.param.label); });

// Points standard error at a file for the lifetime of the object.
class CStderrToFile {
public:
    explicit CStderrToFile(const std::string& path) {
        // Text still buffered belongs to the old target, so it has to leave before the descriptor
        // changes.
        std::fflush(stderr);
        // Keeps the original standard error open under another descriptor, since dup2 closes the
        // one it replaces.
        saved = ::dup(STDERR_FILENO);
        FILE* file = std::fopen(path.c_str(), "wb");
        ::dup2(::fileno(file), STDERR_FILENO);
        // The standard error descriptor now refers to the same open file, so closing this handle
        // does not end the redirection.
        std::fclose(file);
    }
    ~CStderrToFile() {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }

private:
    // Owned by the object: the destructor restores standard error from it and then closes it.
    int saved;
};

// Switches the default sink on for the lifetime of the object.
class CDebugOutputOn {
public:
    CDebugOutputOn() { platform::setDebugOutputEnabled(true); }
    // Switches output off whatever the state was before, so these objects must not be nested: the
    // end of the inner one would silence the outer one.
    ~CDebugOutputOn() { platform::setDebugOutputEnabled(false); }
    // A copy's destructor would switch output off while the original is still alive.
    CDebugOutputOn(const CDebugOutputOn&) = delete;
    CDebugOutputOn& operator=(const CDebugOutputOn&) = delete;
};

TEST(DebugOutput, OffUnlessSwitchedOnWhileCapturesStillReceiveEverything) {
    CScratchDirectory scratch;
    std::string log = scratch.path("stderr.txt");
    std::vector<std::string> captured;
    {
        CStderrToFile redirect(log);
        // Sent with output off and no capture open, so it must appear neither in the log nor among
        // the captured messages.
        outputDebugString("nobody sees this\n");
        CDebugCapture capture;
        outputDebugString("captured\n");
        // Copied out because the capture ends with this block, while the checks run after standard
        // error is restored.
        captured = capture.messages();
    }
    EXPECT_EQ(readBytes(log), "");
    EXPECT_THAT(captured, ElementsAre("captured\n"));
}

TEST(DebugOutput, SwitchedOnWritesDecodedTextToStandardError) {
    CScratchDirectory scratch;
    std::string log = scratch.path("stderr.txt");
    {
        CDebugOutputOn on;
        CStderrToFile redirect(log);
        outputDebugString("ERROR: x [ info -] \"hi-score.dat\" " + openFailureSjis + "\n");
        outputDebugString("plain\n");
    }
    // Nothing is added around or between the messages: the line breaks are their own, and only the
    // Shift_JIS part changes its bytes.
    EXPECT_EQ(readBytes(log), "ERROR: x [ info -] \"hi-score.dat\" ファイルのopenの失敗/ 復帰可能\nplain\n");
}

TEST(DebugOutput, EndedCaptureHandsBackToStandardError) {
    CScratchDirectory scratch;
    std::string log = scratch.path("stderr.txt");
    {
        CDebugOutputOn on;
        CStderrToFile redirect(log);
        {
            // This inner block ends the capture while the redirection is still in force, so the
            // next message lands in the log and the captured one must be absent from it.
            CDebugCapture capture;
            outputDebugString("captured\n");
        }
        outputDebugString("after\n");
    }
    EXPECT_EQ(readBytes(log), "after\n");
}

} // namespace
