/*
 * Checks which answer screenInfo() gives as sources are registered and their registrations end. A
 * registration object ties a source to a scope, and the scopes nest, so the innermost one answers.
 */
#include "platform/window/ScreenInfo.h"

#include <gtest/gtest.h>

namespace {

using platform::CScreenInfo;
using platform::CScreenInfoRegistration;
using platform::CScreenInfoSource;
using platform::screenInfo;

// A source with a constant answer, so a result shows which source was asked.
class CFixedScreen : public CScreenInfoSource {
public:
    explicit CFixedScreen(CScreenInfo info) : info(info) {}
    CScreenInfo screenInfo() const override { return info; }

private:
    CScreenInfo info;
};

TEST(ScreenInfo, WithoutAWindowSystemTheDefaultStandsIn) {
    const CScreenInfo info = screenInfo();
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);
    EXPECT_EQ(info.bitsPerPixel, 32);
}

TEST(ScreenInfo, ARegisteredSourceAnswersUntilItsRegistrationEnds) {
    CFixedScreen outer({1920, 1080, 24});
    CFixedScreen inner({800, 600, 16});
    {
        // The source is declared before its registration and so outlives it.
        CScreenInfoRegistration outerScope(outer);
        EXPECT_EQ(screenInfo().width, 1920);
        {
            CScreenInfoRegistration innerScope(inner);
            const CScreenInfo info = screenInfo();
            EXPECT_EQ(info.width, 800);
            EXPECT_EQ(info.height, 600);
            EXPECT_EQ(info.bitsPerPixel, 16);
        }
        // Ending the inner registration brings the outer source back, not the default.
        const CScreenInfo info = screenInfo();
        EXPECT_EQ(info.height, 1080);
        EXPECT_EQ(info.bitsPerPixel, 24);
    }
    EXPECT_EQ(screenInfo().width, 0);
}

} // namespace
