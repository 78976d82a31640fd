#include "platform/os/StandardStreams.h"

#include "platform/os/PlayerNotice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs body in a child process, so that its descriptors and signals are its own; the child's
// exit code is body's result, or -signal when a signal ended it.
int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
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

class ClosedStandardStreams : public testing::TestWithParam<CClosedCase> {};

// Each closed one of 0, 1 and 2 ends up on /dev/null, an open one (here a pipe) is left as it
// was, and the next file opened gets a number above 2.
TEST_P(ClosedStandardStreams, AreReopenedOnNullDeviceAndOthersKept) {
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

INSTANTIATE_TEST_SUITE_P(StandardStreams, ClosedStandardStreams,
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
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int result = inChild([&ends] {
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[0]);
        platform::tellPlayer("cannot save hi-score.dat: Permission denied");
        return 0;
    });
    ::close(ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, "varnel-kodrax: cannot save hi-score.dat: Permission denied\n");
}

} // namespace
