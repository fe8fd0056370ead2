// Every text of the game's tables is drawn with a face that has each of its
// characters: a character the chosen face lacks, or draws as a speck (the
// arrows of some Korean faces at 14 px), goes to a face that has it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_tables.hpp"
#include "app/hall_of_fame.hpp"
#include "app/utf8.hpp"
#include "game/enemy_types.hpp"
#include "game/state.hpp"
#include "game/tower_types.hpp"
#include "view/hof_panel.hpp"
#include "view/hud_layout.hpp"
#include "view/info_texts.hpp"
#include "view/key_table.hpp"
#include "view/text.hpp"

namespace orvel {
namespace {

// Gathers the game's texts into one list, from constants, tables and functions that build a text
// from sample values, and the first test asks four fonts about each character in it. The second
// test does not take the font's word: it renders one glyph and counts the columns that hold ink.
// Both call ensure_ttf() before they make a Font, an order to keep in a new test. The list is put
// together by hand, so a text from a table or constant not named in it goes unchecked.
std::vector<std::string> game_texts() {
    std::vector<std::string> texts{
        std::string(CAPTION), hint_text(), std::string(PLACEMENT_HINT), replay_hint_text(), std::string(END_HINT_UNRECORDED),
        std::string(END_HINT_RECORDED), std::string(CONFIRM_NEW_GAME_TOAST), std::string(CONFIRM_LEVEL_TOAST),
        std::string(HOF_CLOSE_HINT), std::string(HOF_END_HINT), std::string(HOF_REPLAY_HINT), std::string(REPLAY_END_HINT),
        std::string(REPLAY_MARK_TEXT), std::string(HOF_SET_ASIDE_TOAST), std::string(SETTINGS_SET_ASIDE_TOAST),
        std::string(SETTINGS_SAVE_FAILED_TOAST), std::string(FORECAST_SHOWN_TOAST), std::string(FORECAST_HIDDEN_TOAST), std::string(MUTED_TOAST), std::string(UNMUTED_TOAST),
        std::string(STILL_MUTED_SUFFIX), std::string(SAVE_SET_ASIDE_TOAST), std::string(SAVE_FAILED_TOAST),
        std::string(RESUMED_TOAST), std::string(RESUME_PROGRESS_TEXT), std::string(REPLAY_SAVE_FAILED_TOAST),
        std::string(REPLAY_UNREADABLE_TOAST), std::string(REPLAY_STARTED_TOAST), std::string(PLACEMENT_FAILED),
        std::string(ANONYMOUS_NAME), "★ · ×"};
    for (const KeyBinding& binding : KEY_TABLE) {
        texts.emplace_back(binding.keys);
        texts.emplace_back(binding.does);
    }
    for (const HudButton& button : HUD_BUTTONS) texts.emplace_back(button.label);
    for (const auto& [reason, text] : PLACEMENT_REFUSALS) texts.emplace_back(text);
    for (const ShopRow& row : shop_rows()) {
        // Both values of the flag are taken, so that wording used for only one of them is covered
        // too.
        texts.push_back(shop_label(row, true));
        texts.push_back(shop_label(row, false));
        texts.emplace_back(build_role(row.key));
    }
    for (HofView view : HOF_VIEWS) texts.emplace_back(hof_view_label(view));
    // The levels are spelled out here, unlike the enemy kinds below: a new one has to be added by
    // hand.
    for (Difficulty level : {Difficulty::easy, Difficulty::normal, Difficulty::hard})
        texts.push_back(status_difficulty_text(level, true));
    for (const auto& [key, kind] : TOWER_TYPES) texts.push_back(kind.name);
    for (const auto& [key, kind] : ENEMY_TYPES) texts.push_back(kind.name);
    for (const EnemyDescription& row : ENEMY_DESCRIPTIONS) texts.emplace_back(row.text);
    // Sample numbers only: wording that forecast_text() or forecast_info() keeps for other values
    // is not reached.
    const WaveForecast forecast{.wave = 10, .museum_before = 28, .museum_min = 22, .museum_max = 26};
    texts.push_back(forecast_text(forecast));
    for (const InfoLine& line : forecast_info(forecast).lines) texts.push_back(line.text);
    // emplace_back, because a string_view does not convert to std::string implicitly, as push_back
    // would need.
    for (const std::string_view text : HELP_PAGE_TEXTS) texts.emplace_back(text);
    texts.push_back(codex_subtitle(12, Difficulty::hard));
    const GameState game;
    // A reference into `game`, which therefore has to outlive the loop below.
    const WaveManager& wm = game.wm();
    for (EnemyKind kind : all_kinds<EnemyKind>())
        for (const InfoLine& line : enemy_codex(kind, wm, 12).lines) texts.push_back(line.text);
    return texts;
}

TEST(TextCoverage, EveryCharacterOfTheGamesTextsHasAFaithfulGlyph) {
    ensure_ttf();
    // The four fonts the renderer draws with.
    Font normal(18, false), small(14, false), large(28, true), huge(42, true);
    for (const std::string& text : game_texts()) {
        SCOPED_TRACE(text);
        // Goes by code point, not by byte: "→" is three bytes in UTF-8 but one character here,
        // U+2192.
        for (char32_t c : utf8_decode(text)) {
            for (Font* font : {&normal, &small, &large, &huge}) {
                EXPECT_TRUE(font->draws(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " at "
                                            << std::dec << font->size() << " px";
            }
        }
    }
}

// The arrow of the end screen's hint, at the hint's size: a full arrow, not
// the speck of its head alone.
TEST(TextCoverage, TheArrowIsDrawnAsWideAsItsAdvance) {
    ensure_ttf();
    Font small(14, false);
    SDL_Surface* arrow = small.render("→", Rgb{255, 255, 255});
    ASSERT_NE(arrow, nullptr);
    // The pixels of a surface may be read only while it is locked; 0 means the lock succeeded.
    ASSERT_EQ(SDL_LockSurface(arrow), 0);
    int inked = 0;
    for (int x = 0; x < arrow->w; ++x) {
        for (int y = 0; y < arrow->h; ++y) {
            // The pitch is the length of a row in bytes, padding included, so the step down is
            // pitch / 4 pixels of 32 bits, not the width.
            const auto* row = static_cast<const Uint32*>(arrow->pixels) + y * (arrow->pitch / 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], arrow->format, &r, &g, &b, &a);
            // Alpha runs from 0 to 255, so fainter edge pixels, below about a quarter, do not
            // count as ink. The break counts a column once, however many of its pixels are inked.
            if (a >= 64) {
                ++inked;
                break;
            }
        }
    }
    SDL_UnlockSurface(arrow);
    // At least half the columns, without the rounding of a division: a width of 15 needs 8 (16 >=
    // 15), as 7 gives only 14.
    EXPECT_GE(inked * 2, arrow->w) << "inked columns of " << arrow->w;
}

}  // namespace
}  // namespace orvel
