#include "platform/os/StandardStreams.h"

#include "platform/os/PlayerNotice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {

// Runs body in a child process, so that its descriptors and signals are its own; the child's
// exit code is body's result, or -signal when a signal ended it (-1000 without a child).
int inChild(const std::function<int()>& body) {
    CChildProcess child;
    const std::optional<CChildExit> end = child.fork(body) ? child.wait() : std::nullopt;
    if (!end) {
        return -1000;
    }
    return end->exited() ? end->code : -end->signal;
}

bool isNullDevice(int descriptor) {
    struct stat open {};
    struct stat null {};
    return ::fstat(descriptor, &open) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(open.st_mode) &&
           open.st_rdev == null.st_rdev;
}

bool isPipe(int descriptor) {
    struct stat open {};
    return ::fstat(descriptor, &open) == 0 && S_ISFIFO(open.st_mode);
}

struct CClosedCase {
    const char* name;
    std::vector<int> closed;
};

void PrintTo(const CClosedCase& test, std::ostream* out) {
    *out << test.name;
}

class StandardStreamsClosed : public testing::TestWithParam<CClosedCase> {};

// Each closed one of 0, 1 and 2 ends up on /dev/null, an open one (here a pipe) is left as it
// was, and the next file opened gets a number above 2.
TEST_P(StandardStreamsClosed, AreReopenedOnNullDeviceAndOthersKept) {
    const std::vector<int> closed = GetParam().closed;
    const int result = inChild([&closed] {
        int ends[2];
        if (::pipe(ends) != 0) {
            return 10;
        }
        for (int descriptor = 0; descriptor <= 2; ++descriptor) {
            ::dup2(ends[1], descriptor);
        }
        ::close(ends[0]);
        ::close(ends[1]);
        for (const int descriptor : closed) {
            ::close(descriptor);
        }

        platform::reopenClosedStandardStreams();

        for (int descriptor = 0; descriptor <= 2; ++descriptor) {
            const bool wasClosed = std::find(closed.begin(), closed.end(), descriptor) != closed.end();
            if (wasClosed ? !isNullDevice(descriptor) : !isPipe(descriptor)) {
                return 20 + descriptor;
            }
        }
        const int next = ::open("/dev/null", O_RDONLY);
        return next > 2 ? 0 : 30;
    });
    EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(StandardStreams, StandardStreamsClosed,
                         testing::Values(CClosedCase{"All", {0, 1, 2}}, CClosedCase{"ErrorOnly", {2}},
                                         CClosedCase{"InputAndError", {0, 2}}, CClosedCase{"OutputOnly", {1}},
                                         CClosedCase{"None", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard error on a pipe whose reader has gone: writing does not end the process, standard
// error is put on /dev/null, and notices after it go nowhere without harm.
TEST(StandardStreams, ErrorWithoutReaderIsSilencedAndNothingEnds) {
    const int result = inChild([] {
        platform::ignoreBrokenPipes();
        int ends[2];
        if (::pipe(ends) != 0) {
            return 10;
        }
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
        ::close(ends[0]);
        platform::writeStandardError("nobody reads this\n");
        if (!isNullDevice(STDERR_FILENO)) {
            return 20;
        }
        platform::tellPlayer("nor this");
        platform::writeStandardError("nor this\n");
        return 0;
    });
    EXPECT_EQ(result, 0);
}

// A notice is one line: the program's name, the text and a line feed, in one write.
TEST(StandardStreams, NoticeIsOneLineWithTheProgramName) {
    CChildPipe notice;
    ASSERT_TRUE(notice.ok());
    const int result = inChild([&notice] {
        ::dup2(notice.writeEnd(), STDERR_FILENO);
        notice.closeReadEnd();
        platform::tellPlayer("cannot save hi-score.dat: Permission denied");
        return 0;
    });
    notice.closeWriteEnd();
    const std::string text = notice.readAll();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "varnel-kodrax: cannot save hi-score.dat: Permission denied\n");
}

} // namespace
