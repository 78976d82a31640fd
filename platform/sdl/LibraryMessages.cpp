#include "platform/sdl/LibraryMessages.h"

#include "platform/os/DebugOutput.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform::sdl {

namespace {

// alsa-lib's error handler and its message texts, as the library declares them.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);
using AlsaErrorText = const char* (*)(int error);

AlsaErrorText alsaErrorText = nullptr;

// The line alsa-lib's own handler writes: "ALSA lib <file>:<line>:(<function>) <message>", then
// the error's text when there is one.
void alsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = std::string("ALSA lib ") + (file != nullptr ? file : "") + ":" +
                          std::to_string(line) + ":(" + (function != nullptr ? function : "") + ") " + text;
    if (error != 0 && alsaErrorText != nullptr) {
        message += std::string(": ") + alsaErrorText(error);
    }
    outputDebugString(message + "\n");
}

// GLib's log handler and levels, as the library declares them.
using GLibLogHandler = void (*)(const char* domain, int level, const char* message, void* context);
using GLibSetDefaultHandler = GLibLogHandler (*)(GLibLogHandler handler, void* context);
constexpr int GLibLevelError = 1 << 2;
constexpr int GLibLevelCritical = 1 << 3;
constexpr int GLibLevelWarning = 1 << 4;
constexpr int GLibLevelMessage = 1 << 5;

// "<domain>-<LEVEL>: <message>"; informational and debugging messages, which GLib itself shows
// only when asked to, are dropped.
void glibMessage(const char* domain, int level, const char* message, void*) {
    const char* name = (level & GLibLevelError) != 0      ? "ERROR"
                       : (level & GLibLevelCritical) != 0 ? "CRITICAL"
                       : (level & GLibLevelWarning) != 0  ? "WARNING"
                       : (level & GLibLevelMessage) != 0  ? "Message"
                                                          : nullptr;
    if (name == nullptr) {
        return;
    }
    outputDebugString(std::string(domain != nullptr ? domain : "GLib") + "-" + name + ": " +
                      (message != nullptr ? message : "") + "\n");
}

} // namespace

void routeAlsaMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept for the process's life: the handler is called from within the library.
        void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (alsa == nullptr) {
            return;
        }
        alsaErrorText = reinterpret_cast<AlsaErrorText>(::dlsym(alsa, "snd_strerror"));
        if (auto set = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(&alsaMessage);
        }
    });
}

void routeGLibMessages(void* library) {
    static std::once_flag once;
    std::call_once(once, [library] {
        if (library == nullptr) {
            return;
        }
        if (auto set =
                reinterpret_cast<GLibSetDefaultHandler>(::dlsym(library, "g_log_set_default_handler"))) {
            set(&glibMessage, nullptr);
        }
    });
}

} // namespace platform::sdl
