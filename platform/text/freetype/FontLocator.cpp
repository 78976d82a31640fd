#include "platform/text/freetype/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace platform {

namespace {

struct CConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct CPatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using ConfigHandle = std::unique_ptr<FcConfig, CConfigCloser>;
using PatternHandle = std::unique_ptr<FcPattern, CPatternCloser>;

const FcChar8* fcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Weights of the logical font record run from 100 to 900 like OpenType's; 0 means normal.
int fontconfigWeight(int weight) {
    constexpr int NormalWeight = 400;
    return FcWeightFromOpenType(weight > 0 ? weight : NormalWeight);
}

// The family names that the request itself stands for: the name asked for and what the
// configuration binds to it strongly (same-metric aliases). Weakly bound names are the
// generic fallbacks that every request ends in.
std::vector<std::string> acceptableFamilies(FcPattern* substituted) {
    std::vector<std::string> families;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(substituted, FC_FAMILY, i, &value, &binding) == FcResultMatch;
         ++i) {
        if (value.type == FcTypeString && binding == FcValueBindingStrong) {
            families.emplace_back(reinterpret_cast<const char*>(value.u.s));
        }
    }
    return families;
}

// The generic families, for which the configuration's own choice is the answer.
bool isGenericFamily(const std::string& faceName) {
    for (const char* generic : {"sans-serif", "serif", "monospace"}) {
        if (FcStrCmpIgnoreCase(fcText(faceName), reinterpret_cast<const FcChar8*>(generic)) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> acceptedFamily(FcPattern* match, const std::vector<std::string>& acceptable) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        for (const auto& wanted : acceptable) {
            if (FcStrCmpIgnoreCase(family, fcText(wanted)) == 0) {
                return std::string(reinterpret_cast<const char*>(family));
            }
        }
    }
    return std::nullopt;
}

using AnswerKey = std::tuple<std::string, int, bool>;

// An answer worked out by a child process: the file, the face index and the family, each ended
// by a zero byte; nothing when no face serves the request.
std::string encoded(const CFontFile& file) {
    return file.path + '\0' + std::to_string(file.index) + '\0' + file.family + '\0';
}

std::optional<CFontFile> decoded(const std::string& bytes) {
    std::vector<std::string> parts;
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        parts.push_back(bytes.substr(start, end - start));
    }
    if (parts.size() != 3 || parts[0].empty()) {
        return std::nullopt;
    }
    return CFontFile{parts[0], std::atoi(parts[1].c_str()), parts[2]};
}

bool writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// How long the lookup ahead may take. The font configuration is read in milliseconds; one that
// blocks (a named pipe among the font files blocks whoever opens it) would hold the start for ever.
constexpr std::chrono::seconds LookupTimeLimit{2};

enum class ReadOutcome { Ended, Failed, TimedOut };

// Everything read from fd until its end, or until the deadline.
ReadOutcome readAllUntil(int fd, std::string& bytes, std::chrono::steady_clock::time_point deadline) {
    char chunk[4096];
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // Past the deadline what the child has written is still taken: it may have answered in
        // time while this process was busy elsewhere.
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return ReadOutcome::Failed;
        }
        if (ready == 0) {
            return ReadOutcome::TimedOut;
        }
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ReadOutcome::Failed;
        }
        if (got == 0) {
            return ReadOutcome::Ended;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

class CFontDirectory {
public:
    std::optional<CFontFile> find(const std::string& faceName, int weight, bool italic) {
        const std::lock_guard guard(lock);
        const AnswerKey key{faceName, weight, italic};
        // The first lookup takes the child's answer, whatever it asks for.
        if (pending) {
            const AnswerKey preparedKey = pending->key;
            if (auto answer = collectPending()) {
                answers.emplace(preparedKey, *answer);
            }
        }
        // What made the child fail or hang would do the same here.
        if (!problem.empty()) {
            return std::nullopt;
        }
        if (const auto known = answers.find(key); known != answers.end()) {
            return known->second;
        }
        auto answer = lookUp(faceName, weight, italic);
        answers.emplace(key, answer);
        return answer;
    }

    // The configuration and its caches take milliseconds to read, and a thread reading them
    // slows the rest of the program's start as much as it saves: both share one address space,
    // which that reading keeps changing. A child process, forked while this is the only thread,
    // answers the one request the first picture needs on its own copy, and exits.
    void prepare(const std::string& faceName, int weight, bool italic) {
        const std::lock_guard guard(lock);
        if (pending || config) {
            return;
        }
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            config.reset(FcInitLoadConfigAndFonts());
            const auto answer = lookUp(faceName, weight, italic);
            _exit(!answer || writeAll(ends[1], encoded(*answer)) ? 0 : 1);
        }
        close(ends[1]);
        if (child < 0) {
            close(ends[0]);
            return;
        }
        pending = CPending{AnswerKey{faceName, weight, italic}, child, ends[0],
                           std::chrono::steady_clock::now() + LookupTimeLimit};
    }

    std::string lookupProblem() {
        const std::lock_guard guard(lock);
        return problem;
    }

private:
    struct CPending {
        AnswerKey key;
        pid_t child;
        int fd;
        std::chrono::steady_clock::time_point deadline;
    };

    // The child's answer, once it has exited (no face, when it found none). A child that fails,
    // or that has not answered by the deadline and is ended, leaves the reason in problem: no
    // lookup is made in this process from then on.
    std::optional<std::optional<CFontFile>> collectPending() {
        std::string bytes;
        const ReadOutcome read = readAllUntil(pending->fd, bytes, pending->deadline);
        close(pending->fd);
        if (read == ReadOutcome::TimedOut) {
            kill(pending->child, SIGKILL);
        }
        int status = 0;
        while (waitpid(pending->child, &status, 0) < 0 && errno == EINTR) {
        }
        pending.reset();
        if (read == ReadOutcome::TimedOut) {
            problem =
                "the font lookup did not end within " + std::to_string(LookupTimeLimit.count()) + " seconds";
            return std::nullopt;
        }
        if (read != ReadOutcome::Ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            problem = "the font lookup failed";
            return std::nullopt;
        }
        return decoded(bytes);
    }

    std::optional<CFontFile> lookUp(const std::string& faceName, int weight, bool italic) {
        if (!config) {
            config.reset(FcInitLoadConfigAndFonts());
        }
        if (!config || faceName.empty()) {
            return std::nullopt;
        }
        PatternHandle request(FcPatternCreate());
        if (!request) {
            return std::nullopt;
        }
        FcPatternAddString(request.get(), FC_FAMILY, fcText(faceName));
        FcPatternAddInteger(request.get(), FC_WEIGHT, fontconfigWeight(weight));
        FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
        if (!FcConfigSubstitute(config.get(), request.get(), FcMatchPattern)) {
            return std::nullopt;
        }
        FcDefaultSubstitute(request.get());

        if (isGenericFamily(faceName)) {
            return bestScalableFace(request.get());
        }
        FcResult result = FcResultNoMatch;
        PatternHandle match(FcFontMatch(config.get(), request.get(), &result));
        if (!match || result != FcResultMatch) {
            return std::nullopt;
        }
        std::optional<std::string> family = acceptedFamily(match.get(), acceptableFamilies(request.get()));
        FcChar8* path = nullptr;
        int index = 0;
        if (!family || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
            return std::nullopt;
        }
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        return CFontFile{reinterpret_cast<const char*>(path), index, std::move(*family)};
    }

    // A generic family takes the configuration's first choice among the scalable faces: the one
    // it would pick for the family where that is installed, else any other scalable face.
    std::optional<CFontFile> bestScalableFace(FcPattern* request) {
        FcResult result = FcResultNoMatch;
        std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
            FcFontSort(config.get(), request, FcFalse, nullptr, &result), &FcFontSetDestroy);
        if (!sorted) {
            return std::nullopt;
        }
        for (int i = 0; i < sorted->nfont; ++i) {
            FcPattern* face = sorted->fonts[i];
            FcBool scalable = FcFalse;
            FcChar8* family = nullptr;
            FcChar8* path = nullptr;
            int index = 0;
            if (FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
                FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch ||
                FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch) {
                continue;
            }
            FcPatternGetInteger(face, FC_INDEX, 0, &index);
            return CFontFile{reinterpret_cast<const char*>(path), index,
                             reinterpret_cast<const char*>(family)};
        }
        return std::nullopt;
    }

    std::mutex lock;
    std::string problem; // why no lookup is made any more; empty while lookups go on
    ConfigHandle config; // read at the first lookup made in this process
    std::optional<CPending> pending;
    std::map<AnswerKey, std::optional<CFontFile>> answers;
};

CFontDirectory& fontDirectory() {
    static CFontDirectory directory;
    return directory;
}

} // namespace

std::optional<CFontFile> locateFont(const std::string& faceName, int weight, bool italic) {
    return fontDirectory().find(faceName, weight, italic);
}

void prepareFontLookup(const std::string& faceName, int weight, bool italic) {
    fontDirectory().prepare(faceName, weight, italic);
}

std::string fontLookupProblem() {
    return fontDirectory().lookupProblem();
}

} // namespace platform
