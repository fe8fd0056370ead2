/*
 * Checks the number helpers and the text tables behind the enums. Rounding and truncation run on
 * the same inputs, so a mix-up of the two shows. One template walks a type's table through
 * writing, reading back and rejection, and the last test follows the target modes around their
 * cycle.
 */
#include "game/types.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/state.hpp"

namespace orvel {
namespace {

// Halves such as 82.5 are exact in binary, so these are true ties: 82.5 goes down to 82, 97.5 up
// to 98. The negative cases tell truncation from flooring, since -2.7 truncates to -2.
TEST(GameNumbers, RoundingSendsExactHalvesToTheEvenNeighbour) {
    struct Case { double value; long long rounded; long long truncated; };
    const Case cases[] = {
        {82.5, 82, 82}, {15.5, 16, 15}, {110.5, 110, 110}, {97.5, 98, 97},
        {401.5, 402, 401}, {655.5, 656, 655}, {0.4, 0, 0}, {-2.5, -2, -2}, {-2.7, -3, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_half_even(c.value), c.rounded) << c.value;
        EXPECT_EQ(truncate_toward_zero(c.value), c.truncated) << c.value;
    }
}


// Every closed set: each value has its own text, the text reads back as the
// value, and texts outside the table (or in the wrong case) read as nothing.
template <class E>
void expect_names_round_trip() {
    std::set<std::string_view> seen;
    for (const auto& [value, text] : enum_text(E{})) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(seen.insert(text).second) << "two values share a text";
        EXPECT_EQ(to_string(value), text);
        EXPECT_EQ(parse<E>(text), value);
        std::string upper(text);
        // Relies on the text starting with a lowercase ASCII letter: 'f' is 102, and 102 - 97 + 65
        // = 70 is 'F'.
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        EXPECT_FALSE(parse<E>(upper));
    }
    EXPECT_FALSE(parse<E>(""));
    EXPECT_FALSE(parse<E>("sideways"));
}

TEST(EnumText, EveryClosedSetReadsBackWhatItWrites) {
    expect_names_round_trip<ZoneType>();
    expect_names_round_trip<Placement>();
    expect_names_round_trip<TowerCategory>();
    expect_names_round_trip<TowerSpecial>();
    expect_names_round_trip<TargetMode>();
    expect_names_round_trip<UpgradeStat>();
    expect_names_round_trip<Refusal>();
    expect_names_round_trip<GameStatus>();
    expect_names_round_trip<WavePhase>();
    expect_names_round_trip<EnemyState>();
}

TEST(EnumText, TargetModesCycleInTheirTableOrder) {
    TargetMode mode = TargetMode::first;
    std::vector<std::string_view> order;
    // Five steps over four modes, so the fifth entry shows the wrap back to the start.
    for (int i = 0; i < 5; ++i) {
        order.push_back(to_string(mode));
        mode = next_target_mode(mode);
    }
    EXPECT_EQ(order, (std::vector<std::string_view>{"first", "strongest", "weakest", "closest", "first"}));
}

}  // namespace
}  // namespace orvel
