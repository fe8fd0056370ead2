// The help overlay's keys, and the pointer position the frame hands to the
// hover boxes.

#include <gtest/gtest.h>

#include "app/app_fixture.hpp"

namespace orvel {
namespace {

using testing::AppFixture;
using testing::GROUND;

using HelpOverlay = AppFixture;

// F1 opens the keys, turns to the enemy codex, then closes; Esc closes from
// either page, and the next F1 opens on the keys again.
TEST_F(HelpOverlay, F1TurnsThePagesAndF1OrEscapeCloses) {
    EXPECT_FALSE(ui().show_help) << "the first frame stays as it was";
    press(SDLK_F1);
    EXPECT_TRUE(ui().show_help);
    EXPECT_EQ(ui().help_page, HelpPage::keys);
    press(SDLK_F1);
    EXPECT_TRUE(ui().show_help);
    EXPECT_EQ(ui().help_page, HelpPage::codex);
    press(SDLK_F1);
    EXPECT_FALSE(ui().show_help);
    press(SDLK_F1);
    press(SDLK_F1);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(ui().show_help);
    press(SDLK_F1);
    EXPECT_EQ(ui().help_page, HelpPage::keys);
}

TEST_F(HelpOverlay, AClickOnlyClosesIt) {
    press(SDLK_1);
    press(SDLK_F1);
    const int gold = game().gold();
    click(GROUND);
    EXPECT_FALSE(ui().show_help);
    EXPECT_EQ(game().gold(), gold) << "nothing was placed through the overlay";
    EXPECT_TRUE(game().towers().empty());
}

TEST_F(HelpOverlay, EachFrameRecordsThePointerForTheHoverBoxes) {
    mouse = {321, 123};
    app->frame(0.0);
    EXPECT_EQ(ui().mouse, (ScreenPoint{321, 123}));
}

TEST_F(HelpOverlay, ANewGameClosesIt) {
    press(SDLK_F1);
    app->reset();
    EXPECT_FALSE(ui().show_help);
}

}  // namespace
}  // namespace orvel
