// The player's commands as values: every kind goes through the one entry,
// answers with its own result record, is logged as given (a place past the
// end of its list as none), and the log played back is the game played.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/log_player.hpp"
#include "support/game_snapshot.hpp"

namespace orvel {
namespace {

using orvel::testing::whole_state;

// One step of a game played in order. Whether it succeeds and what is logged depend on the state
// the earlier steps left, so a case moved or put in between can change what the places in later
// ones refer to.
struct CommandCase {
    const char* name;
    Command given;
    bool ok;
    // Differs from `given` when the place names no piece: once the second tower is refunded, place
    // 1 is past the end and is logged as none. A place that exists is kept even in a refusal, as
    // for the repair of a whole barricade.
    Command logged;  // what the log keeps
};

// Played in order on one game, a tick between each two; every kind at least once.
std::vector<CommandCase> command_cases(const GameState& game) {
    const Point tower = game.map()->nodes.at("tower");
    const Point c1 = game.map()->nodes.at("c1");
    // The middle of the edge from tower to c1, so the point is on a road.
    const PlaceBarricade on_road{(tower.x + c1.x) / 2, (tower.y + c1.y) / 2};
    const PlaceTower on_ground{"megaphone", 300, 620};
    return {
        {"a tower on open ground", on_ground, true, on_ground},
        {"the same spot again", on_ground, false, on_ground},
        {"a barricade on a road", on_road, true, on_road},
        {"a tower upgrade", UpgradeTower{0u, UpgradeStat::damage}, true, UpgradeTower{0u, UpgradeStat::damage}},
        {"a target mode", SetTargetMode{0u, TargetMode::strongest}, true, SetTargetMode{0u, TargetMode::strongest}},
        {"a target mode for no tower", SetTargetMode{5u, TargetMode::closest}, false,
         SetTargetMode{std::nullopt, TargetMode::closest}},
        {"a barricade upgrade", UpgradeBarricade{0u}, true, UpgradeBarricade{0u}},
        {"a repair of a whole barricade", RepairBarricade{0u}, false, RepairBarricade{0u}},
        {"a take-back of the countdown's tower upgrade", TakeBack{}, true, TakeBack{}},
        {"another tower", PlaceTower{"megaphone", 450, 620}, true, PlaceTower{"megaphone", 450, 620}},
        {"its full refund", RefundTower{1u}, true, RefundTower{1u}},
        {"a full refund of no tower", RefundTower{1u}, false, RefundTower{std::nullopt}},
        {"an early start", StartWaveEarly{}, true, StartWaveEarly{}},
        {"an early start while the wave runs", StartWaveEarly{}, false, StartWaveEarly{}},
        {"a take-back once the wave runs", TakeBack{}, false, TakeBack{}},
        {"playing on before any victory", ContinueEndless{}, false, ContinueEndless{}},
        {"a full refund once the wave runs", RefundBarricade{0u}, false, RefundBarricade{0u}},
        {"a barricade sale", SellBarricade{0u}, true, SellBarricade{0u}},
        {"a sale of no barricade", SellBarricade{0u}, false, SellBarricade{std::nullopt}},
        {"a tower sale", SellTower{0u}, true, SellTower{0u}},
        {"a sale of no tower", SellTower{std::nullopt}, false, SellTower{std::nullopt}},
    };
}

TEST(Command, EveryKindIsAppliedAndLoggedThroughTheOneEntry) {
    // The log keeps the level, not starting gold: the easy level's pays for every kind.
    GameState game{GameOptions{.difficulty = Difficulty::easy, .seed = 36}};
    const std::vector<CommandCase> cases = command_cases(game);
    // Gathers what was played, so that a kind listed in COMMAND_KIND_TEXT but not among the cases
    // fails the count at the end.
    std::set<CommandKind> kinds;
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t logged_before = game.log().commands.size();
        const CommandResult result = game.apply(c.given);
        EXPECT_EQ(succeeded(result), c.ok);
        // The answer is the record the command's kind names.
        std::visit([&]<class C>(const C&) { EXPECT_TRUE(std::holds_alternative<typename C::Result>(result)); },
                   c.given);
        // One entry per command, refused ones included. Asserted because back() is read next.
        ASSERT_EQ(game.log().commands.size(), logged_before + 1);
        // Compared before the update below moves the tick count on: the entry carries the tick at
        // which the command was given.
        EXPECT_EQ(game.log().commands.back(), (LogCommand{game.ticks_run(), c.logged}));
        kinds.insert(kind_of(c.given));
        game.update(0.05);
    }
    EXPECT_EQ(kinds.size(), COMMAND_KIND_TEXT.size()) << "every kind of command is played";

    // The player gets nothing but the log, so equal states at the end show that the log holds what
    // this play depended on, the refused commands among it.
    LogPlayer player(game.log());
    player.play_to_end();
    EXPECT_EQ(whole_state(player.game()), whole_state(game));
    EXPECT_TRUE(player.game().log().same_play(game.log()));
}

// Two games with the same gold and seed get the same commands, one as values that name a piece by
// its place, the other through wrappers that take its id. Each answer is compared on the way, the
// logs and whole states at the end.
TEST(Command, TheTypedEntryAndTheWrappersGoTheSameWay) {
    GameState by_value{GameOptions{.gold = 5000, .seed = 7}};
    GameState by_id{GameOptions{.gold = 5000, .seed = 7}};

    // Given a concrete command, apply returns that command's own result type, so ok and tower can
    // be read without unpacking a variant.
    const PlaceTowerResult placed = by_value.apply(PlaceTower{"megaphone", 300, 620});
    ASSERT_TRUE(placed.ok);
    EXPECT_EQ(by_value.towers().front(), placed.tower);
    const PlaceTowerResult placed_by_id = by_id.place_tower("megaphone", 300, 620);
    ASSERT_TRUE(placed_by_id.ok);

    const PaidResult paid = by_value.apply(UpgradeTower{0u, UpgradeStat::fire});
    const PaidResult paid_by_id = by_id.upgrade_tower(placed_by_id.tower->id(), UpgradeStat::fire);
    ASSERT_TRUE(paid.ok);
    EXPECT_EQ(paid.cost, paid_by_id.cost);
    const RefundResult refund = by_value.apply(SellTower{0u});
    EXPECT_EQ(refund.refund, by_id.sell_tower(placed_by_id.tower->id()).refund);
    // Interest depends on the gold held, so this also needs the upgrade and the sale before it to
    // have moved both games' gold alike.
    EXPECT_EQ(by_value.apply(StartWaveEarly{}).interest, by_id.start_wave_early().interest);

    EXPECT_TRUE(by_value.log().same_play(by_id.log()));
    EXPECT_EQ(whole_state(by_value), whole_state(by_id));
}

}  // namespace
}  // namespace orvel
