// Where the window goes on a screen's available area, where the form goes in
// a window grown beyond it, and which word of a window manager on its frame
// is believed.
#include <gtest/gtest.h>

#include "qt/frame_extents.h"
#include "qt/window_placement.h"

namespace {

struct Placed {
    const char* what;
    QRectF area;
    QSizeF frame;
    QPointF corner;
};

class FrameCorner : public ::testing::TestWithParam<Placed> {};

TEST_P(FrameCorner, CentredWhereItFitsOnTheAreaWhereNot)
{
    EXPECT_EQ(forms::qt::frame_corner(GetParam().area, GetParam().frame), GetParam().corner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameCorner,
    ::testing::Values(Placed{"Fits", {0, 0, 1280, 1024}, {326, 262}, {477, 381}},
                      Placed{"FitsExactly", {0, 0, 326, 262}, {326, 262}, {0, 0}},
                      Placed{"BelowAPanel", {0, 30, 1280, 994}, {326, 262}, {477, 396}},
                      Placed{"TooWideAndTooHigh", {0, 0, 320, 240}, {326, 262}, {0, 0}},
                      Placed{"TooWideOnly", {0, 30, 300, 994}, {326, 262}, {0, 396}},
                      Placed{"TooHighOnly", {0, 0, 1280, 200}, {326, 262}, {477, 0}},
                      // a second screen to the right of the first, below its panel
                      Placed{"AnotherScreen", {1280, 24, 100, 76}, {326, 262}, {1280, 24}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(FormOrigin, CentredInAGrownWindowAndNeverCutOffAtTheTopOrLeft)
{
    EXPECT_EQ(forms::qt::form_origin({323, 241}, {323, 241}), QPoint(0, 0));
    EXPECT_EQ(forms::qt::form_origin({1000, 768}, {323, 241}), QPoint(338, 263));
    EXPECT_EQ(forms::qt::form_origin({200, 768}, {323, 241}), QPoint(0, 263));
}

TEST(FrameExtents, NoSideBiggerThanBothTheScreenAndTheWindowIsBelieved)
{
    using forms::qt::plausible_extents;
    EXPECT_TRUE(plausible_extents(1, 20, 1, 1, {1280, 1024}, {323, 241}));
    EXPECT_TRUE(plausible_extents(0, 0, 0, 0, {1, 1}, {323, 241}));
    // A title bar taller than a tiny screen, but not than the window.
    EXPECT_TRUE(plausible_extents(1, 20, 1, 1, {1, 1}, {323, 241}));
    EXPECT_TRUE(plausible_extents(1280, 1024, 1280, 1024, {1280, 1024}, {323, 241}));
    // openbox on a 1 x 1 screen.
    EXPECT_FALSE(plausible_extents(1, 1753096, 1, 1, {1, 1}, {323, 241}));
    EXPECT_FALSE(plausible_extents(1281, 0, 0, 0, {1280, 1024}, {323, 241}));
    EXPECT_FALSE(plausible_extents(0, 0, 0, 1025, {1280, 1024}, {323, 241}));
    EXPECT_FALSE(plausible_extents(0xFFFFFFFF, 0, 0, 0, {1280, 1024}, {323, 241}));
}

} // namespace
