// The command line, the version texts, and what the usage says.
#include <gmock/gmock.h>

#include "diag/ProgramVersion.h"
#include "game/CommandLine.h"
#include "tests/support/HeadlessGame.h"

namespace {

// One row of the table: the first three fields after the name's place are what goes in, the last
// three what must come out.
struct CLineCase {
    // Also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    // The views don't own their text. The rows use string literals, which live as long as the
    // program; a view of a temporary string would dangle by the time the test runs.
    std::vector<std::string_view> arguments;
    const char* debugVariable;
    CommandAction action;
    bool debug;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CLineCase.
void PrintTo(const CLineCase& test, std::ostream* out) {
    *out << test.name;
}

class CommandLineCases : public ::testing::TestWithParam<CLineCase> {};

TEST_P(CommandLineCases, GiveTheirActionDebugSwitchAndError) {
    const CLineCase& test = GetParam();
    // The variable's value is handed in as a parameter, so no row has to change the environment of
    // the test process.
    const CCommandLine command = parseCommandLine(test.arguments, test.debugVariable);
    EXPECT_EQ(command.action, test.action);
    EXPECT_EQ(command.debug, test.debug);
    EXPECT_EQ(command.error, test.error);
}

// The first argument that settles the matter wins: "--help --bogus" gives Help with no error,
// while "-x --help" is refused and names '-x'. A dash with text after it counts as an option, a
// dash alone as an argument.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    ::testing::Values(
        CLineCase{"Nothing", {}, nullptr, CommandAction::Play, false, ""},
        CLineCase{"DebugOption", {"--debug"}, nullptr, CommandAction::Play, true, ""},
        CLineCase{"DebugVariableOne", {}, "1", CommandAction::Play, true, ""},
        // Only "1" switches it on.
        CLineCase{"DebugVariableZero", {}, "0", CommandAction::Play, false, ""},
        CLineCase{"DebugVariableEmpty", {}, "", CommandAction::Play, false, ""},
        CLineCase{"DebugVariableYes", {}, "yes", CommandAction::Play, false, ""},
        CLineCase{"Help", {"--help"}, nullptr, CommandAction::Help, false, ""},
        CLineCase{"Version", {"--version"}, nullptr, CommandAction::Version, false, ""},
        CLineCase{"HelpBeforeUnknown", {"--help", "--bogus"}, nullptr, CommandAction::Help, false, ""},
        CLineCase{
            "UnknownOption", {"--bogus"}, nullptr, CommandAction::Refuse, false, "unknown option '--bogus'"},
        CLineCase{"UnknownBeforeHelp",
                  {"-x", "--help"},
                  nullptr,
                  CommandAction::Refuse,
                  false,
                  "unknown option '-x'"},
        CLineCase{
            "ShortHelpIsNotAnOption", {"-h"}, nullptr, CommandAction::Refuse, false, "unknown option '-h'"},
        CLineCase{
            "Argument", {"level2"}, nullptr, CommandAction::Refuse, false, "unexpected argument 'level2'"},
        CLineCase{"LoneDash", {"-"}, nullptr, CommandAction::Refuse, false, "unexpected argument '-'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, VersionComesFromTheProject) {
    // The macro must be a string literal, since it is joined to its neighbours at compile time.
    EXPECT_EQ(versionText(), "varnel-kodrax " VK_PROJECT_VERSION "\n");
}

// The usage names every option, the environment variable, both files and the launcher's folder.
TEST(CommandLine, UsageNamesOptionsFilesAndTheLaunchersFolder) {
    const std::string usage = usageText();
    for (const char* part :
         {"--debug", "--help", "--version", "VARNEL_KODRAX_DEBUG=1", "bgm.mid", "hi-score.dat",
          "~/.local/share/varnel-kodrax", "$XDG_DATA_HOME/varnel-kodrax"}) {
        EXPECT_THAT(usage, ::testing::HasSubstr(part));
    }
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(usage.rfind("Usage: varnel-kodrax ", 0), 0U);
    EXPECT_EQ(usage.back(), '\n');
}

// A suite can't mix TEST and TEST_F, so the test that needs the game fixture has a suite name of
// its own.
class CommandLineVersionTest : public CGameTest {};

// The debug overlay's version line shows the same version as --version.
TEST_F(CommandLineVersionTest, OverlayShowsTheProjectVersion) {
    start();
    EXPECT_EQ(programVersion(), "Varnel Kodrax Win32(Native) " VK_PROJECT_VERSION);
}

} // namespace
