#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "platform/text/freetype/FontLocator.h"

using platform::CFontFile;
using platform::locateFont;
using platform::prepareFontLookup;

namespace {

// A request looked up ahead in a child process, then the lookups made after it. Each case runs
// in a fresh process (the lookup ahead only counts before any other lookup of that process).
struct CLookupCase {
    const char* name;
    const char* prepared; // the face looked up ahead, at normal weight, upright
    const char* asked;    // the face then asked for
    int weight;           // ... at this weight
    const char* family;   // the family expected, or null for no face
    const char* fileEnd;  // how the file's path ends
};

void PrintTo(const CLookupCase& test, std::ostream* out) {
    *out << test.name;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The checks of one case; run in its own process, whose exit code is the outcome.
bool lookUpAsTold(const CLookupCase& test) {
    prepareFontLookup(test.prepared, 400, false);
    const std::optional<CFontFile> found = locateFont(test.asked, test.weight, false);
    const bool right = test.family == nullptr
                           ? !found.has_value()
                           : found && found->family == test.family && endsWith(found->path, test.fileEnd);
    // Asked again, the kept answer is the same.
    const std::optional<CFontFile> again = locateFont(test.asked, test.weight, false);
    const bool same = again.has_value() == found.has_value() && (!found || again->path == found->path);
    // The child that looked up ahead has been waited for: none is left.
    const bool noChildLeft = waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    return right && same && noChildLeft;
}

class FontLookupAhead : public testing::TestWithParam<CLookupCase> {};

TEST_P(FontLookupAhead, GivesTheAnswerOfALookupInTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(lookUpAsTold(GetParam()) ? 0 : 1), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FontLookupAhead,
    testing::Values(CLookupCase{"PreparedFaceIsTaken", "Times New Roman", "Times New Roman", 400,
                                "Liberation Serif", "LiberationSerif-Regular.ttf"},
                    CLookupCase{"PreparedMissingFaceFindsNothing", "No Such Face", "No Such Face", 400,
                                nullptr, ""},
                    CLookupCase{"OtherWeightIsLookedUpHere", "Times New Roman", "Times New Roman", 700,
                                "Liberation Serif", "LiberationSerif-Bold.ttf"},
                    CLookupCase{"OtherFaceIsLookedUpHere", "Times New Roman", "Arial", 400, "Liberation Sans",
                                "LiberationSans-Regular.ttf"}),
    [](const testing::TestParamInfo<CLookupCase>& info) { return info.param.name; });

// The lookup ahead has a time limit, but an answer the child gave in time is taken however late
// the program first asks for it.
TEST(FontLookupAheadLate, AnAnswerGivenInTimeIsTakenAfterTheLimit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            prepareFontLookup("Times New Roman", 400, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            const std::optional<CFontFile> found = locateFont("Times New Roman", 400, false);
            std::exit(found && found->family == "Liberation Serif" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
