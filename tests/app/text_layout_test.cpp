// Every text the game draws stays in its room, in Korean and in English, at
// either text size: inside the frame, inside the panel it starts in, and clear
// of the other texts of that panel. In English no Korean is left on the screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_fixture.hpp"
#include "app/app_tables.hpp"
#include "app/utf8.hpp"
#include "support/game_test_access.hpp"
#include "support/spoken_language.hpp"
#include "view/guide.hpp"
#include "view/hof_panel.hpp"
#include "view/hud_layout.hpp"
#include "view/info_texts.hpp"
#include "view/key_table.hpp"

namespace orvel {
namespace {

// The room above and below the letters in a line's box, pixels.
constexpr int LEADING = 2;

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool has_hangul(std::string_view text) {
    for (char32_t c : utf8_decode(text))
        if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return true;
    return false;
}

std::string describe(const DrawnText& text) {
    return "\"" + text.text + "\" at (" + std::to_string(text.rect.x) + ", " + std::to_string(text.rect.y) + ") " +
           std::to_string(text.rect.w) + "x" + std::to_string(text.rect.h);
}

// A language, and a text size for the boxes, the help and the hall of fame.
struct Reading {
    Language language;
    int text_size;
};

class TextLayout : public testing::AppFixture, public ::testing::WithParamInterface<Reading> {
protected:
    void SetUp() override {
        spoken_.emplace(GetParam().language);
        AppFixture::SetUp();
        ui().text_size = GetParam().text_size;
        // As with more than one map: the status bar, the countdown and the
        // hall of fame name the map too.
        ui().maps_to_choose = true;
    }
    void TearDown() override { spoken_.reset(); }

    // Draws a frame and checks every text on it; `scene` names it in failures.
    void check_frame(const std::string& scene) {
        SCOPED_TRACE(scene);
        app->renderer->layout_trace.emplace();
        app->frame(0.0);
        const DrawnLayout drawn = *app->renderer->layout_trace;
        app->renderer->layout_trace.reset();
        ASSERT_FALSE(drawn.texts.empty());
        const ScreenRect frame{0, 0, W, H};
        // The panel a text is written on: the last one drawn before it where it starts.
        const auto room_of = [&](const DrawnText& text) -> const ScreenRect* {
            for (std::size_t i = text.panels_before; i > 0; --i)
                if (drawn.panels[i - 1].contains(text.rect.x, text.rect.y)) return &drawn.panels[i - 1];
            return nullptr;
        };
        // A line's box holds the font's leading above and below its letters:
        // lines set closer than that still stand clear of each other.
        const auto letters = [](ScreenRect rect) {
            return ScreenRect{rect.x, rect.y + LEADING, rect.w, rect.h - 2 * LEADING};
        };
        for (std::size_t i = 0; i < drawn.texts.size(); ++i) {
            const DrawnText& text = drawn.texts[i];
            EXPECT_TRUE(inside(text.rect, frame)) << describe(text) << " leaves the frame";
            const ScreenRect* room = room_of(text);
            if (room != nullptr) {
                EXPECT_TRUE(inside(text.rect, *room))
                    << describe(text) << " runs out of its panel at (" << room->x << ", " << room->y << ") " << room->w
                    << "x" << room->h;
            }
            if (GetParam().language == Language::en) {
                EXPECT_FALSE(has_hangul(text.text)) << describe(text) << " in English";
            }
            for (std::size_t j = i + 1; j < drawn.texts.size(); ++j) {
                const DrawnText& other = drawn.texts[j];
                if (room == nullptr || room != room_of(other)) continue;
                // The same text drawn again in its place (a number over its shadow).
                if (text.text == other.text && text.rect == other.rect) continue;
                EXPECT_FALSE(overlaps(letters(text.rect), letters(other.rect)))
                    << describe(text) << " runs into " << describe(other);
            }
        }
    }

    void hover(SDL_Point point) {
        mouse = point;
        app->frame(0.0);  // the hover box follows the pointer of the frame before
    }

private:
    std::optional<SpokenLanguage> spoken_;
};

TEST_P(TextLayout, PlayAndItsBoxes) {
    check_frame("the countdown");
    for (GuideStep step : all_kinds<GuideStep>()) {
        ui().guide = step;
        check_frame("the guide: " + std::string(GUIDE_TEXTS[step].text));
    }
    ui().guide.reset();
    for (const auto& [key, rect] : hud_layout(W, H).shop_rows) {
        hover({rect.x + rect.w / 2, rect.y + rect.h / 2});
        check_frame("the shop row " + key);
    }
    const auto tower = add_tower("cannon", testing::GROUND.x, testing::GROUND.y);
    hover(testing::GROUND);
    check_frame("a tower's box");
    ui().selected_tower = tower;
    hover({0, 0});
    check_frame("the selection box");
}

TEST_P(TextLayout, PanelsOverThePlay) {
    press(SDLK_F1);
    check_frame("the help");
    press(SDLK_F1);
    check_frame("the enemy codex");
    press(SDLK_ESCAPE);
    press(SDLK_s);
    check_frame("the settings");
    press(SDLK_ESCAPE);
    press(SDLK_h);
    check_frame("the hall of fame, empty");
    press(SDLK_h);
    press(SDLK_h);
    // The widest lines a record can make: a full name of wide letters, a
    // score of a long endless game, a replay each; a daily challenge (always
    // on normal) or a level named.
    for (int i = 0; i < 11; ++i) {
        HofEntry entry;
        entry.name = GetParam().language == Language::ko ? "가나다라마바사아자차카타파하가나" : "WWWWWWWWWWWWWWWW";
        entry.score = 9999999 - i;
        entry.wave = 25;
        entry.victory = true;
        entry.date = "2026-12-16";
        entry.replay = "replay.log";
        entry.endless_wave = 131;
        if (i % 2 == 0) {
            entry.daily = "2026-12-16";
        } else {
            entry.difficulty = Difficulty::hard;
        }
        ui().hof_entries.push_back(entry);
    }
    ui().hof_view = HofView::all;
    ui().hof_fresh = HofFresh{10, ui().hof_entries[10]};
    check_frame("the hall of fame, full");
    press(SDLK_h);
    press(SDLK_p);
    check_frame("the pause");
}

TEST_P(TextLayout, TheEndAndItsSummary) {
    for (GameStatus status : {GameStatus::gameover, GameStatus::victory}) {
        GameTestAccess::set_status(game(), status);
        GameTestAccess::set_score(game(), 123456);
        check_frame(status == GameStatus::victory ? "a victory" : "a defeat");
    }
}

TEST_P(TextLayout, EveryToast) {
    const std::vector<std::string_view> toasts{
        HOF_SET_ASIDE_TOAST,      SETTINGS_SET_ASIDE_TOAST, DATA_NOT_A_FOLDER_TOAST, SAVE_SET_ASIDE_TOAST,
        SAVE_OF_ENDED_GAME_TOAST, RESUMED_TOAST,            REPLAY_STARTED_TOAST,    CONFIRM_NEW_GAME_TOAST,
        CONFIRM_LEVEL_TOAST,      CONFIRM_MAP_TOAST,        CONFIRM_DAILY_TOAST,
    };
    for (std::string_view text : toasts) {
        app->toast(std::string(tr(text)));
        check_frame(std::string(text));
    }
}

// At 125 % the boxes, the help and the hall of fame are read in larger
// letters; the HUD around them keeps its size.
class TextSize : public testing::AppFixture {
protected:
    // The height of the last text drawn (the one on top) that is `text`, at `percent`.
    int height_of(std::string_view text, int percent) {
        ui().text_size = percent;
        app->renderer->layout_trace.emplace();
        app->frame(0.0);
        const DrawnLayout drawn = *app->renderer->layout_trace;
        app->renderer->layout_trace.reset();
        for (auto shown = drawn.texts.rbegin(); shown != drawn.texts.rend(); ++shown)
            if (shown->text == text) return shown->rect.h;
        ADD_FAILURE() << "\"" << text << "\" is not drawn";
        return 0;
    }
};

TEST_F(TextSize, TheHelpAndTheHallGrowWithTheTextAndTheHudDoesNot) {
    press(SDLK_F1);
    const std::string key_line(key_binding(KeyAction::start_wave).does);
    EXPECT_GT(height_of(key_line, 125), height_of(key_line, 100) * 6 / 5);
    EXPECT_GT(height_of(std::string(HELP_TITLE), 125), height_of(std::string(HELP_TITLE), 100) * 6 / 5);
    press(SDLK_F1);
    press(SDLK_F1);
    press(SDLK_h);
    EXPECT_GT(height_of("명예의 전당", 125), height_of("명예의 전당", 100) * 6 / 5);
    EXPECT_EQ(height_of(std::string(tr("방어 상점")), 125), height_of(std::string(tr("방어 상점")), 100));
}

TEST_F(TextSize, ABoxGrowsWithItsText) {
    add_tower("cannon", testing::GROUND.x, testing::GROUND.y);
    mouse = testing::GROUND;
    const auto box_at = [&](int percent) {
        ui().text_size = percent;
        app->frame(0.0);
        app->frame(0.0);
        return ui().info_box.value_or(ScreenRect{});
    };
    const ScreenRect small = box_at(100);
    const ScreenRect large = box_at(125);
    EXPECT_GT(large.w, small.w * 6 / 5);
    EXPECT_GT(large.h, small.h * 11 / 10) << "its padding stays as it is";
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesAndTextSizes, TextLayout,
                         ::testing::Values(Reading{Language::ko, 100}, Reading{Language::en, 100},
                                           Reading{Language::ko, 125}, Reading{Language::en, 125}),
                         [](const auto& info) {
                             return std::string(to_string(info.param.language)) + "_" +
                                    std::to_string(info.param.text_size);
                         });

}  // namespace
}  // namespace orvel
