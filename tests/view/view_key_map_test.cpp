// The keys in effect: the table's, with the keys the player moved in place.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "view/hud_layout.hpp"
#include "view/info_texts.hpp"
#include "view/key_map.hpp"

namespace orvel {
namespace {

// A table of chosen keys, entry name to key name, goes through KeyMap::with(), which returns
// either a key map or a text naming the problem. This helper serves the tests that expect success:
// a problem is recorded as a failure and the plain table is returned, so the test can run on. The
// refusal test calls KeyMap::with() itself, because there the text is the result. The last test
// puts a moved map into use for the help, the hint and the shop, then puts the default back for
// whatever runs after it.
KeyMap moved(const std::map<std::string, std::string>& chosen) {
    auto keys = KeyMap::with(chosen);
    if (const auto* problem = std::get_if<std::string>(&keys)) ADD_FAILURE() << *problem;
    return std::get_if<KeyMap>(&keys) != nullptr ? std::get<KeyMap>(keys) : KeyMap();
}

TEST(KeyMap, TheTablesKeysUntilThePlayerMovesOne) {
    const KeyMap table;
    EXPECT_EQ(table, moved({}));
    EXPECT_EQ(table.action(SDLK_u, false), KeyAction::upgrade);
    EXPECT_EQ(table.action(SDLK_z, false, KMOD_LCTRL), KeyAction::take_back);
    // Ctrl is part of the match, so Z alone maps to no action.
    EXPECT_EQ(table.action(SDLK_z, false), std::nullopt);
    EXPECT_EQ(table.label(KeyAction::fullscreen), "F11 · Alt+Enter");
    EXPECT_EQ(table.label(KeyAction::build), "1~8");
    EXPECT_EQ(table.build_label("cannon"), "2");
    EXPECT_EQ(table.build_label("tesla"), std::nullopt);
    EXPECT_EQ(table.build_key(SDLK_6), BARRICADE_KEY);
}

TEST(KeyMap, AMovedActionAnswersToItsNewKeyOnlyAndIsShownSo) {
    const KeyMap keys = moved({{"upgrade", "J"}, {"take_back", "y"}, {"pause", "F5"}});
    EXPECT_EQ(keys.action(SDLK_j, false), KeyAction::upgrade);
    EXPECT_EQ(keys.action(SDLK_u, false), std::nullopt) << "the old key is free";
    EXPECT_EQ(keys.label(KeyAction::upgrade), "J");
    EXPECT_EQ(keys.action(SDLK_y, false, KMOD_RCTRL), KeyAction::take_back);
    EXPECT_EQ(keys.action(SDLK_y, false), std::nullopt) << "still with Ctrl";
    // The lower-case y is shown as a capital, and Ctrl stays although only the key itself was
    // chosen.
    EXPECT_EQ(keys.label(KeyAction::take_back), "Ctrl+Y");
    EXPECT_EQ(keys.action(SDLK_F5, true), KeyAction::pause) << "in a replay too";
    EXPECT_EQ(keys.label(KeyAction::sell), "X") << "the rest as they were";
}

TEST(KeyMap, MovedBuildKeysChooseTheirBuildingAndAreListedInShopOrder) {
    const KeyMap keys = moved({{"megaphone", "Q"}, {"tesla", "W"}});
    EXPECT_EQ(keys.build_key(SDLK_q), "megaphone");
    EXPECT_EQ(keys.build_key(SDLK_1), std::nullopt);
    EXPECT_EQ(keys.build_key(SDLK_w), "tesla");
    EXPECT_EQ(keys.build_label("megaphone"), "Q");
    // One key out of line ends the short form 1~8, so the keys are listed one by one. The
    // barricade's 6 stands last, and tesla, which has no key in the table, now adds W.
    EXPECT_EQ(keys.label(KeyAction::build), "Q 2 3 4 5 W 7 8 6");
}

TEST(KeyMap, KeysThatMakeNoSenseAreRefusedNamingTheEntry) {
    struct Case {
        std::map<std::string, std::string> chosen;
        std::string problem;
    };
    // A problem in one entry is reported under that entry's name, a clash of two under the key's
    // name. Clashes count against unmoved keys as well: 1 is already megaphone's.
    const Case cases[] = {
        {{{"upgrade", "NoSuchKey"}}, "keys.upgrade: no key is named 'NoSuchKey'"},
        {{{"jump", "J"}}, "keys.jump: no action or building is named so"},
        {{{"place_or_select", "J"}}, "keys.place_or_select: has no key to move"},
        {{{"upgrade", "Return"}}, "keys.upgrade: 'Return' is kept for typing"},
        {{{"upgrade", "X"}}, "keys: 'X' would do two things"},
        {{{"upgrade", "J"}, {"sell", "J"}}, "keys: 'J' would do two things"},
        {{{"cannon", "1"}}, "keys: '1' would do two things"},
        {{{"megaphone", "P"}}, "keys: 'P' would do two things"},
        // Esc leaves a replay: pause may not take it, though play frees it.
        {{{"cancel", "F3"}, {"pause", "Escape"}}, "keys: 'Escape' would do two things"},
    };
    for (const Case& c : cases) {
        const auto keys = KeyMap::with(c.chosen);
        // Asserted first, since std::get would throw on a key map.
        ASSERT_TRUE(std::holds_alternative<std::string>(keys)) << c.problem;
        EXPECT_EQ(std::get<std::string>(keys), c.problem);
    }
}

TEST(KeyMap, TheHelpAndTheShopFollowTheKeysInUse) {
    use_keys(moved({{"upgrade", "J"}, {"megaphone", "Q"}, {"pause", "F5"}}));
    const std::vector<HelpKey> help = help_keys();
    const auto listed = [&](const std::string& key) {
        return std::ranges::any_of(help, [&](const HelpKey& row) { return row.key == key; });
    };
    EXPECT_TRUE(listed("J"));
    EXPECT_FALSE(listed("U"));
    EXPECT_TRUE(listed("Q 2 3 4 5 7 8 6")) << "the build keys in the shop's order";
    EXPECT_NE(hint_text().find("F5=일시정지"), std::string::npos) << hint_text();
    EXPECT_EQ(hint_text().find("P=일시정지"), std::string::npos) << hint_text();
    EXPECT_NE(hint_text().find("Q 2 3 4 5 7 8 6=단축키"), std::string::npos) << hint_text();
    const std::vector<ShopRow> rows = shop_rows();
    // A search backwards from position 0 can match only at the start, so the label has to begin
    // with the key.
    EXPECT_EQ(shop_label(rows.front(), true).rfind("Q ", 0), 0u) << shop_label(rows.front(), true);
    // The expectations above don't end the test, so the default keys come back even after one
    // fails.
    use_keys(KeyMap());
    EXPECT_TRUE(std::ranges::any_of(help_keys(), [](const HelpKey& row) { return row.key == "1~8"; }));
}

}  // namespace
}  // namespace orvel
