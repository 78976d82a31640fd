#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's command line: --help, --version and --debug; anything else is refused.
enum class CommandAction { Play, Help, Version, Refuse };

struct CCommandLine {
    CommandAction action = CommandAction::Play;
    // The debug output goes to standard error (--debug, or the environment variable set to 1).
    bool debug = false;
    // With Refuse: what is wrong, as one line without the program's name.
    std::string error;
};

// The name of the environment variable that switches the debug output on when it is "1".
inline constexpr const char* DebugVariable = "VARNEL_KODRAX_DEBUG";

// arguments: the command line without the program's name; debugVariable: the value of
// DebugVariable, or null when it is unset. A help or version option wins over an error after
// it, as the first option that ends the program does.
CCommandLine parseCommandLine(const std::vector<std::string_view>& arguments, const char* debugVariable);

// The usage text for --help and after a refused option; it ends with a line feed.
std::string usageText();
// "varnel-kodrax <version>" and a line feed.
std::string versionText();
