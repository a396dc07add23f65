/*
 * Checks how a layout in design points is scaled and centred on a surface of pixels: one
 * parameterised test runs a table of fits, and a second maps two points through a hand-made view,
 * turning y from upward to downward.
 */
#include "engine/render/View.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::View;

struct FitCase {
    const char* what;
    Size layout;
    int width;
    int height;
    // Pixels per point, then the offsets from the left and bottom edges in pixels.
    View expected;
};

class ViewFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewFitTest, PlacesTheLayoutOnThePixels) {
    const FitCase& c = GetParam();
    View view = View::fit(c.layout, c.width, c.height);
    EXPECT_FLOAT_EQ(view.scale, c.expected.scale) << c.what;
    EXPECT_FLOAT_EQ(view.left, c.expected.left) << c.what;
    EXPECT_FLOAT_EQ(view.bottom, c.expected.bottom) << c.what;
}

// With odd bars, 641 - 320 leaves 321 pixels, and half of that, 160.5, is expected as 161.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ViewFitTest,
    ::testing::Values(
        FitCase{"made for the surface", {1340, 640}, 1340, 640, {1, 0, 0}},
        FitCase{"half the size", {1340, 640}, 670, 320, {0.5f, 0, 0}},
        FitCase{"narrower: bars left and right", {320, 640}, 640, 640, {1, 160, 0}},
        // 640 / 1340 per point; 305.67 pixels high, centred to whole pixels.
        FitCase{"wider: bars above and below", {1340, 640}, 640, 640, {640.0f / 1340, 0, 167}},
        FitCase{"wider by less than half a pixel keeps the height", {1340.4f, 640}, 1340, 640, {1, 0, 0}},
        FitCase{"odd bars round to whole pixels", {320, 640}, 641, 640, {1, 161, 0}},
        FitCase{"no layout: a pixel per point", {0, 0}, 800, 600, {1, 0, 0}},
        FitCase{"a layout without height", {1340, 0}, 800, 600, {1, 0, 0}}));

TEST(ViewTest, MapsDesignPointsToPixelsFromTheTop) {
    View view{0.5f, 10, 20};
    engine::Affine toPixels = view.designToPixels(340);
    // The layout's bottom-left corner sits 10 pixels from the left and 20 from the bottom.
    EXPECT_EQ(toPixels.apply({0, 0}), engine::Point(10, 320));
    // 640 * 0.5 + 20 is 340 pixels up, the full surface height, so y is 0 from the top; x is 100 *
    // 0.5 + 10.
    EXPECT_EQ(toPixels.apply({100, 640}), engine::Point(60, 0));
}

} // namespace
