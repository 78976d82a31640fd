/*
 * Checks how CParamIO finds, changes, renames and appends records after a load, and how its static
 * file helpers report. The ParamStore tests start from the same three records, a=1, t=text and
 * a=2, so a result shows which of the two records named a was touched. Captures opened before the
 * calls under test collect the debug messages, so a test can require an exact list of them or
 * silence.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/ParamIO.h"
#include "platform/os/DebugOutput.h"
#include "tests/persist/ExpectedMessages.h"
#include "tests/persist/ParamTestSupport.h"

namespace {

using platform::CDebugCapture;
using testing::ElementsAre;
using testing::IsEmpty;

// A store loaded from a file that names a twice, with a text record between.
class ParamStore : public CParamFileTest {
protected:
    void SetUp() override {
        writeBytes(file, "a=1/t=text/a=2/");
        // Ends with SetUp, so whatever the load logs never reaches a capture that a test opens
        // later.
        CDebugCapture swallow;
        io.loadStateFromFile(file);
    }

    CParamIO io;
};

TEST_F(ParamStore, SetParamUpdatesTheFirstMatchOrAppendsAndAlwaysLogs) {
    CDebugCapture capture;
    io.setParam("a", 10);
    // The record t was loaded as text; it is expected back as a number, still in second place.
    io.setParam("t", -1);
    io.setParam("new", 7);
    EXPECT_THAT(capture.messages(), ElementsAre("setParam()dig\n", "setParam()dig\n", "setParam()dig\n"));
    EXPECT_EQ(recordsOf(io),
              (std::vector<CParam>{number("a", 10), number("t", -1), number("a", 2), number("new", 7)}));
}

TEST_F(ParamStore, GetParamCopiesTheFirstMatchOrGivesTheDefault) {
    CDebugCapture capture;
    // The argument carries both the name to look for and the fallback, so 99 comes back only where
    // no record has that name.
    EXPECT_EQ(io.getParam(CParam("a", 99)), number("a", 1));
    EXPECT_EQ(io.getParam(CParam("t", 99)), text("t", "text"));
    EXPECT_EQ(io.getParam(CParam("missing", 99)), number("missing", 99));
    EXPECT_EQ(io.getParam(CParam("A", 99)), number("A", 99)) << "names are case-sensitive";
    EXPECT_THAT(capture.messages(), IsEmpty());
    // The two failed lookups must not have added their defaults to the store.
    EXPECT_EQ(io.params().size(), 3u);
}

TEST_F(ParamStore, RenameParamRenamesOnlyTheFirstMatch) {
    CDebugCapture capture;
    EXPECT_FALSE(io.renameParam("missing", "b"));
    EXPECT_TRUE(io.renameParam("a", "b"));
    EXPECT_THAT(capture.messages(), IsEmpty());
    EXPECT_EQ(recordsOf(io), (std::vector<CParam>{number("b", 1), text("t", "text"), number("a", 2)}));
    // With the first a renamed, the second one becomes the first match; a result of 0 would mean
    // it was not found.
    EXPECT_EQ(io.getParam(CParam("a", 0)), number("a", 2));
}

TEST_F(ParamStore, LoadingAgainAppendsAndLookupsKeepFindingTheOlderRecord) {
    writeBytes(file, "a=5/");
    CDebugCapture swallow;
    EXPECT_EQ(io.loadStateFromFile(file), 1);
    EXPECT_EQ(recordsOf(io),
              (std::vector<CParam>{number("a", 1), text("t", "text"), number("a", 2), number("a", 5)}));
    // The new a=5 stands behind a=1, so a reload does not override a value that is already stored.
    EXPECT_EQ(io.getParam(CParam("a", 0)), number("a", 1));
}

class ParamStoreFileHelpers : public CParamFileTest {};

TEST_F(ParamStoreFileHelpers, FileExistsTellsWhetherTheFileOpensAndLogsNothing) {
    CDebugCapture capture;
    EXPECT_FALSE(CParamIO::fileExists(file));
    // An empty file still counts as existing.
    writeBytes(file, "");
    EXPECT_TRUE(CParamIO::fileExists(file));
    EXPECT_THAT(capture.messages(), IsEmpty());
}

TEST_F(ParamStoreFileHelpers, DeleateFileRemovesQuietlyAndReportsAFailure) {
    writeBytes(file, "a=1/");
    CDebugCapture capture;
    CParamIO::deleateFile(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_THAT(capture.messages(), IsEmpty());

    // The file is already gone, so this second call takes the failure path and logs exactly one
    // message.
    CParamIO::deleateFile(file);
    EXPECT_THAT(capture.messages(), ElementsAre(expected::deleteFailure(file)));
}

} // namespace
