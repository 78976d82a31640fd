/*
 * Decides from the arguments and one environment value whether to play, print a text or refuse,
 * and builds those texts. Parsing only fills in a CCommandLine; it prints nothing and does not
 * exit, so acting on the result is left to the caller.
 */
#include "game/CommandLine.h"

#include "diag/ProgramVersion.h"

#include <cstring>

CCommandLine parseCommandLine(const std::vector<std::string_view>& arguments, const char* debugVariable) {
    CCommandLine command;
    // The null test must come first, as strcmp needs a real string. Only exactly "1" counts, so
    // "true" or "01" leaves debug off.
    command.debug = debugVariable != nullptr && std::strcmp(debugVariable, "1") == 0;
    for (const std::string_view argument : arguments) {
        if (argument == "--help") {
            command.action = CommandAction::Help;
            return command;
        }
        if (argument == "--version") {
            command.action = CommandAction::Version;
            return command;
        }
        // The one option that lets the scan go on, so "--debug --help" returns Help with debug
        // set, while "--help --debug" returns before seeing it.
        if (argument == "--debug") {
            command.debug = true;
            continue;
        }
        command.action = CommandAction::Refuse;
        // The size test keeps front() off an empty argument, and makes a lone "-" an unexpected
        // argument rather than an unknown option.
        const bool option = argument.size() > 1 && argument.front() == '-';
        command.error =
            std::string(option ? "unknown option '" : "unexpected argument '") + std::string(argument) + "'";
        return command;
    }
    return command;
}

// The option list is plain text, so a change to the options in parseCommandLine must be repeated
// here by hand.
std::string usageText() {
    return "Usage: varnel-kodrax [--debug] [--help] [--version]\n"
           "\n"
           "Varnel Kodrax, a falling-block puzzle game: pieces of four cells fall into a well\n"
           "ten cells wide; clear full rows and beat your best counts of lines and quads.\n"
           "Played with the keyboard, the mouse or a joystick in a window on the desktop.\n"
           "\n"
           "Options:\n"
           "  --debug     write the debug output (traces of the settings file, failed X\n"
           "              requests) to standard error; VARNEL_KODRAX_DEBUG=1 does the same\n"
           "  --help      show this text and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "Files, in the current directory:\n"
           "  bgm.mid        the music, read at start-up; without it the game is silent\n"
           "  hi-score.dat   best values and settings, read at start-up; written at the end\n"
           "                 of each game, when a display setting changes and at exit\n"
           "\n"
           "The launcher varnel-kodrax starts the game in $XDG_DATA_HOME/varnel-kodrax\n"
           "(~/.local/share/varnel-kodrax), where it keeps these files for each player.\n";
}

std::string versionText() {
    return std::string("varnel-kodrax ") + projectVersion() + "\n";
}
