// The player's commands: refusal order and reasons, where towers end up,
// barricade rules, prices, refunds, the early start with interest, and that
// a refusal changes nothing at all.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/state.hpp"
#include "support/barricade_test_access.hpp"
#include "support/game_test_access.hpp"

namespace orvel {
namespace {

// Gives each test a new game in its first countdown with 520 gold, and helpers that put it into a
// wanted state without playing there. Commands go through the game's public calls, while wave,
// gold and status are written directly through GameTestAccess.
class CommandsTest : public ::testing::Test {
protected:
    // Declared before `game`, whose initializer calls fn() on it: members are built in the order
    // of their declaration. Some tests hand the same source to further games.
    RandomSource source{99};
    GameState game{GameOptions{.rng = source.fn()}};

    // Opens the shop of `wave` (a wave that is running).
    void open_shop(int wave) {
        // Skips the waves before it by writing the wave state. With a wave running, the shop wave
        // is `wave` itself; tests that need the countdown after it flip the two flags back.
        GameTestAccess::wm(game).current = wave;
        GameTestAccess::wm(game).in_intermission = false;
        GameTestAccess::wm(game).active = true;
    }

    // Runs `command` and checks that it was refused and left everything as it was.
    template <class Give>
    auto expect_refused(Give command) {
        // Plain auto copies the lists, so these are snapshots and not views of what the command
        // may change. The lists hold pointers: the comparison below tells whether the same pieces
        // are still there in the same order.
        const int gold = game.gold();
        const auto towers = game.towers();
        const auto barricades = game.barricades();
        const std::size_t events = game.events().size();
        const int current = game.wm().current;
        const auto result = command();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(game.gold(), gold);
        EXPECT_EQ(game.towers(), towers);
        EXPECT_EQ(game.barricades(), barricades);
        EXPECT_EQ(game.events().size(), events);
        EXPECT_EQ(game.wm().current, current);
        // Handed back so that the caller can go on to check the reason or the zone.
        return result;
    }

    Point node(const char* id) const { return game.map()->nodes.at(id); }

    // A point `t` of the way along the edge from node `a` to node `b`.
    Point along(const char* a, const char* b, double t) const {
        // Linear between the nodes: t = 0 is `a`, 1 is `b`, 0.5 the middle. No edge is looked up,
        // so the point is on a road only if the caller names neighbouring nodes.
        const Point pa = node(a);
        const Point pb = node(b);
        return {pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t};
    }

    const Building& building(const std::string& id) const {
        for (const Building& b : game.map()->buildings) {
            if (b.id == id) return b;
        }
        // There is no building to refer to, so an unknown id throws, which gtest reports as a
        // failure of the running test.
        throw std::out_of_range(id);
    }
};

// Gold and shop wave are set before the attempt, so one case can break several rules at once and
// show which of them is named.
struct RefusalCase {
    const char* name;
    const char* kind;
    int gold;
    int shop_wave;
    double x, y;
    Refusal reason;
    // Filled in for placement refusals, where it tells what kind of ground was hit; empty for the
    // other reasons.
    std::optional<ZoneType> zone;
};

// The order is kind, lock, gold, place. The first case breaks more than one rule, with no gold and
// an unknown kind, and must still answer invalid. The third has 199 gold, one short of the
// megaphone's 200, and a point on the road, and must answer gold.
TEST_F(CommandsTest, TowerRefusalsComeInOrder) {
    // The middle of spawn->gate is road; (600, 320) is on the library roof.
    const std::vector<RefusalCase> cases{
        {"unknown kind before gold", "nonsense", 0, 1, 600, 320, Refusal::invalid, std::nullopt},
        {"locked before gold", "siegeDrone", 0, 11, 600, 320, Refusal::locked, std::nullopt},
        {"gold before placement", "megaphone", 199, 1, 153.3, 160, Refusal::gold, std::nullopt},
        {"ground tower on a road", "megaphone", 520, 1, 153.3, 160, Refusal::placement, ZoneType::road},
        {"building tower on another roof", "tesla", 520, 2, 600, 320, Refusal::placement, ZoneType::rooftop},
        {"road tower on a roof, far from roads", "spikes", 520, 1, 333, 90, Refusal::placement, ZoneType::rooftop},
        {"rooftop tower on open ground", "cannon", 520, 1, 30, 400, Refusal::placement, ZoneType::ground},
        {"drone inside the museum", "patrolDrone", 5000, 8, 1180, 680, Refusal::placement, ZoneType::invalid},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case. The cases can share one game because a refusal leaves nothing
        // behind.
        open_shop(c.shop_wave);
        GameTestAccess::set_gold(game, c.gold);
        const auto result = expect_refused([&] { return game.place_tower(c.kind, c.x, c.y); });
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.zone, c.zone);
    }
}

// The end of the game is checked before anything else: even an unknown kind gets not_playing here,
// not invalid.
TEST_F(CommandsTest, PlacementsRefuseOnceTheGameHasEnded) {
    GameTestAccess::set_status(game, GameStatus::victory);
    EXPECT_EQ(expect_refused([&] { return game.place_tower("nonsense", 0, 0); }).reason, Refusal::not_playing);
    EXPECT_EQ(expect_refused([&] { return game.place_barricade(0, 0); }).reason, Refusal::not_playing);
}

TEST_F(CommandsTest, UnlocksFollowTheShopWave) {
    // 1 before wave 1, n while wave n runs, n + 1 in the countdown after it.
    EXPECT_EQ(game.shop_wave(), 1);
    open_shop(3);
    EXPECT_EQ(game.shop_wave(), 3);
    // The countdown after wave 3 already sells what wave 4 unlocks.
    GameTestAccess::wm(game).in_intermission = true;
    GameTestAccess::wm(game).active = false;
    EXPECT_EQ(game.shop_wave(), 4);

    GameTestAccess::wm(game).current = 1;  // shop of wave 2: tesla (unlock 2) is on sale, bookCannon (3) is not
    GameTestAccess::set_gold(game, 5000);
    const Building& eng1 = building("eng1");
    // The middle of eng1, because a tesla isn't accepted on just any roof: on the library it is
    // refused for its placement.
    EXPECT_TRUE(game.place_tower("tesla", eng1.x + eng1.w / 2, eng1.y + eng1.h / 2).ok);
    const Building& library = building("library");
    EXPECT_EQ(expect_refused([&] { return game.place_tower("bookCannon", library.x + 50, library.y + 50); })
                  .reason,
              Refusal::locked);
}

TEST_F(CommandsTest, ATowerOnARoofIsPulledInside) {
    const Building& library = building("library");
    // One pixel inside the left wall and right on the lower one. The tower is moved to 16 px from
    // both, so x + 1 becomes x + 16 and y + h becomes y + h - 16.
    const auto result = game.place_tower("megaphone", library.x + 1, library.y + library.h);
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(result.tower);
    EXPECT_EQ(result.tower->building_id(), "library");
    EXPECT_FALSE(result.tower->edge_id());
    EXPECT_NEAR(result.tower->x(), library.x + 16, 1e-9);
    EXPECT_NEAR(result.tower->y(), library.y + library.h - 16, 1e-9);
    // The pad is where the tower ended up, not the point that was asked for.
    EXPECT_DOUBLE_EQ(result.tower->pad_x(), result.tower->x());
    EXPECT_DOUBLE_EQ(result.tower->base_range(), 120.0);  // only spike belts grow with the map

    EXPECT_EQ(game.gold(), 320);
    ASSERT_EQ(game.towers().size(), 1u);
    EXPECT_EQ(game.towers()[0], result.tower);
    // Draining empties the queue, so exactly one event here means that placing the tower queued
    // nothing else.
    const auto events = game.drain_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<TowerPlacedEvent>().tower, result.tower);
    EXPECT_EQ(events[0].get<TowerPlacedEvent>().cost, 200);
}

TEST_F(CommandsTest, ASpikeBeltSnapsOntoTheRoad) {
    // Aims beside the road, 3 px across and 30 px up from the middle of the edge; the belt must
    // still end up on it.
    const Point near_road = along("gate", "tower", 0.5);
    const auto result = game.place_tower("spikes", near_road.x + 3, near_road.y - 30);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.tower->edge_id(), "gate->tower");
    EXPECT_FALSE(result.tower->building_id());
    // Projecting the belt's position onto the edge again moves it by nothing, so it lies on the
    // edge itself.
    const auto snap = game.map()->closest_point_on_edge("gate->tower", result.tower->x(), result.tower->y());
    ASSERT_TRUE(snap);
    EXPECT_NEAR(snap->distance, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(result.tower->base_range(), 48.0);  // 36 x the map scale
}

TEST_F(CommandsTest, SpikeBeltsKeepTheirDistance) {
    // e4->s2 runs straight down, so distances along it are exact.
    const Point first = along("e4", "s2", 0.2);
    ASSERT_TRUE(game.place_tower("spikes", first.x, first.y).ok);

    // 47 px apart is refused and 48 is accepted, so the limit itself is allowed. On a vertical
    // edge snapping leaves y alone, and the offsets asked for are the distances that count.
    const auto too_close =
        expect_refused([&] { return game.place_tower("spikes", first.x, first.y + 47); });
    EXPECT_EQ(too_close.reason, Refusal::occupied);
    const auto apart = game.place_tower("spikes", first.x, first.y + 48);
    ASSERT_TRUE(apart.ok);
    EXPECT_NEAR(apart.tower->y() - first.y, 48.0, 1e-9);
}

TEST_F(CommandsTest, NoTowerWithinReachOfAnotherPad) {
    open_shop(8);
    GameTestAccess::set_gold(game, 10000);
    const Building& library = building("library");
    const double cx = library.x + library.w / 2;
    const double cy = library.y + library.h / 2;
    // A drone is used because it leaves its pad, which separates the distance to the pad from the
    // distance to the tower.
    const auto drone = game.place_tower("patrolDrone", cx, cy);
    ASSERT_TRUE(drone.ok);
    game.update(1.0);  // the drone flies off its pad
    // Makes sure that the drone is well away, so the refusal below must come from the empty pad.
    // 34 px from the pad is too near, 35 is enough.
    ASSERT_GT(distance(drone.tower->x(), drone.tower->y(), cx, cy), 40.0);

    EXPECT_EQ(expect_refused([&] { return game.place_tower("megaphone", cx + 34, cy); }).reason, Refusal::occupied);
    EXPECT_TRUE(game.place_tower("megaphone", cx + 35, cy).ok);
}

// The steps build on each other: the centre is blocked first, then the east, so that the west
// becomes the last open branch and may not be closed.
TEST_F(CommandsTest, BarricadeRules) {
    const Point centre = along("tower", "c1", 0.5);
    const Point east = along("tower", "e1", 0.5);
    const Point west = along("tower", "w1", 0.5);

    // 10 px off the middle of the edge; the barricade is still assigned to tower->c1. It costs
    // 100, leaving 420 of the 520 gold.
    const auto placed = game.place_barricade(centre.x + 10, centre.y);
    ASSERT_TRUE(placed.ok);
    ASSERT_TRUE(placed.barricade);
    EXPECT_EQ(placed.barricade->edge_id(), "tower->c1");
    EXPECT_EQ(placed.barricade->invested(), 100);
    EXPECT_EQ(game.gold(), 420);
    const auto events = game.drain_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<BarricadePlacedEvent>().barricade, placed.barricade);

    EXPECT_EQ(expect_refused([&] { return game.place_barricade(centre.x, centre.y); }).reason, Refusal::occupied);
    EXPECT_EQ(expect_refused([&] { return game.place_barricade(20, 700); }).reason, Refusal::road);
    // spawn->gate comes before the fork, so a barricade there would cut off the museum at once.
    const Point gate = along("spawn", "gate", 0.5);
    EXPECT_EQ(expect_refused([&] { return game.place_barricade(gate.x, gate.y); }).reason, Refusal::softlock);

    ASSERT_TRUE(game.place_barricade(east.x, east.y).ok);
    // The same rule at the fork: with c1 and e1 blocked, w1 is the last way through.
    EXPECT_EQ(expect_refused([&] { return game.place_barricade(west.x, west.y); }).reason, Refusal::softlock);

    // A broken barricade no longer occupies its edge.
    placed.barricade->take_damage(1e9);
    EXPECT_TRUE(game.place_barricade(centre.x, centre.y).ok);

    // By now c1 and e1 are blocked again, so this spot would also be a softlock. The answer is
    // gold, which shows that the price is checked first.
    GameTestAccess::set_gold(game, 99);
    EXPECT_EQ(expect_refused([&] { return game.place_barricade(west.x, west.y); }).reason, Refusal::gold);
}

// Belts and barricades don't count as occupying each other's place: both go on the middle of
// tower->c1.
TEST_F(CommandsTest, ABarricadeMayShareASpotWithASpikeBelt) {
    const Point spot = along("tower", "c1", 0.5);
    ASSERT_TRUE(game.place_tower("spikes", spot.x, spot.y).ok);
    EXPECT_TRUE(game.place_barricade(spot.x, spot.y).ok);
}

// The prices fit 0.15 gold per missing hit point, rounded up and at least 5: 40 gives 6, 101 gives
// 15.15 and so 16, while 10 would give 1.5 and costs 5.
struct RepairCase {
    double missing;
    int price;
};

TEST_F(CommandsTest, RepairPrices) {
    for (const RepairCase& c : {RepairCase{10, 5}, RepairCase{40, 6}, RepairCase{100, 15}, RepairCase{101, 16},
                                RepairCase{0.5, 5}}) {
        SCOPED_TRACE(c.missing);
        auto bar = std::make_shared<Barricade>("tower->c1", 0, 0);
        BarricadeTestAccess::set_hp(*bar, bar->max_hp() - c.missing);
        // Replaces the whole list, so the barricade of the previous case is gone and this one was
        // never paid for.
        GameTestAccess::barricades(game) = {bar};
        EXPECT_EQ(repair_price(*bar), c.price) << "the price the command asks is the one shown";
        // One gold piece short must leave the barricade as damaged as it was, since the full price
        // is expected again below.
        GameTestAccess::set_gold(game, c.price - 1);
        expect_refused([&] { return game.repair_barricade(bar->id()); });  // no partial repair

        GameTestAccess::set_gold(game, 100);
        const auto result = game.repair_barricade(bar->id());
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.cost, c.price);
        EXPECT_EQ(game.gold(), 100 - c.price);
        EXPECT_DOUBLE_EQ(bar->hp(), bar->max_hp());
        expect_refused([&] { return game.repair_barricade(bar->id()); });  // nothing missing
        // No price at all, rather than a price of 0, when nothing is missing.
        EXPECT_FALSE(repair_price(*bar));
    }
}

TEST_F(CommandsTest, BarricadeUpgradeRepairAndSale) {
    // The last argument is the 100 gold counted as invested, from which the sale value follows.
    // The barricade goes straight into the list, so no placement event is queued.
    auto bar = std::make_shared<Barricade>("tower->c1", 0, 0, 100);
    GameTestAccess::barricades(game) = {bar};
    expect_refused([&] { return game.upgrade_barricade("b0"); });

    const auto up = game.upgrade_barricade(bar->id());
    ASSERT_TRUE(up.ok);
    EXPECT_EQ(up.cost, 200);
    EXPECT_EQ(bar->tier(), 1);
    EXPECT_EQ(game.gold(), 320);

    GameTestAccess::set_gold(game, 199);
    expect_refused([&] { return game.upgrade_barricade(bar->id()); });
    // Enough gold for the two upgrades left, so the refusal after them is due to the tier: three
    // upgrades are the limit.
    GameTestAccess::set_gold(game, 5000);
    ASSERT_TRUE(game.upgrade_barricade(bar->id()).ok);
    ASSERT_TRUE(game.upgrade_barricade(bar->id()).ok);
    expect_refused([&] { return game.upgrade_barricade(bar->id()); });  // top tier

    // Far more damage than it can take. Once broken it can't be repaired, although hit points are
    // missing and gold is there.
    bar->take_damage(1e9);
    expect_refused([&] { return game.upgrade_barricade(bar->id()); });
    expect_refused([&] { return game.repair_barricade(bar->id()); });

    // A broken barricade can still be sold, for nothing.
    const auto sold = game.sell_barricade(bar->id());
    ASSERT_TRUE(sold.ok);
    EXPECT_EQ(sold.refund, 0);
    EXPECT_TRUE(game.barricades().empty());
    expect_refused([&] { return game.sell_barricade(bar->id()); });

    auto fresh = std::make_shared<Barricade>("tower->e1", 0, 0, 100);
    GameTestAccess::barricades(game) = {fresh};
    const int before = game.gold();
    // A whole barricade brings back half of the 100 invested.
    EXPECT_EQ(game.sell_barricade(fresh->id()).refund, 50);
    EXPECT_EQ(game.gold(), before + 50);
    // Nothing was placed by command in this test, so an empty queue shows that upgrades and sales
    // of barricades queue no events.
    EXPECT_TRUE(game.events().empty());
}

TEST_F(CommandsTest, TowerUpgradeAndSale) {
    const auto placed = game.place_tower("megaphone", 30, 400);
    ASSERT_TRUE(placed.ok);
    // Kept as a copy, so it can still be used to ask for the tower after its sale.
    const std::string id = placed.tower->id();
    game.drain_events();

    EXPECT_FALSE(parse<UpgradeStat>("speed")) << "no such stat to ask for";
    expect_refused([&] { return game.upgrade_tower("t0", UpgradeStat::damage); });
    const auto up = game.upgrade_tower(id, UpgradeStat::damage);
    ASSERT_TRUE(up.ok);
    EXPECT_EQ(up.cost, 120);
    EXPECT_EQ(game.gold(), 200);
    // A new tower is level 1 and gains a level with each upgrade, whichever stat it goes to.
    EXPECT_EQ(placed.tower->level(), 2);

    // One short of the second upgrade's 220. The price rises with the level, not with the stat:
    // 120, 220, then 380, which together take 1000 gold down to 400.
    GameTestAccess::set_gold(game, 219);
    expect_refused([&] { return game.upgrade_tower(id, UpgradeStat::fire); });
    GameTestAccess::set_gold(game, 1000);
    ASSERT_TRUE(game.upgrade_tower(id, UpgradeStat::fire).ok);
    ASSERT_TRUE(game.upgrade_tower(id, UpgradeStat::range).ok);
    expect_refused([&] { return game.upgrade_tower(id, UpgradeStat::range); });  // top level
    EXPECT_EQ(game.gold(), 400);

    const auto sold = game.sell_tower(id);
    ASSERT_TRUE(sold.ok);
    // 200 + 120 + 220 + 380 = 920 invested, of which a sale returns 55 percent: 506.
    EXPECT_EQ(sold.refund, 506);  // 920 invested
    EXPECT_TRUE(game.towers().empty());
    EXPECT_TRUE(game.events().empty());
    expect_refused([&] { return game.sell_tower(id); });
}

// The two towers and the upgrade use up the 520 gold exactly. Selling returns 55 percent of what
// went into each: 110 of 200, 176 of 320. sell_tower pays this even in the countdown the tower was
// built in.
TEST_F(CommandsTest, RefundsFollowWhatWasInvested) {
    const auto plain = game.place_tower("megaphone", 30, 400);
    const auto upgraded = game.place_tower("megaphone", 30, 500);
    ASSERT_TRUE(plain.ok && upgraded.ok);
    ASSERT_TRUE(game.upgrade_tower(upgraded.tower->id(), UpgradeStat::range).ok);
    EXPECT_EQ(game.sell_tower(plain.tower->id()).refund, 110);
    EXPECT_EQ(game.sell_tower(upgraded.tower->id()).refund, 176);
}

// The results fit 1.2 percent rounded down and capped at 35: 2916 gives 34.99 and so 34, 2917
// gives 35.004, and 5000 would give 60 but gets 35.
struct InterestCase {
    int gold;
    int interest;
};

TEST_F(CommandsTest, EarlyStartPaysTheBonusAndInterest) {
    for (const InterestCase& c : {InterestCase{520, 6}, InterestCase{2916, 34}, InterestCase{2917, 35},
                                  InterestCase{5000, 35}, InterestCase{0, 0}}) {
        SCOPED_TRACE(c.gold);
        // A new game for each amount, because the first countdown can be cut short once.
        GameState fresh{GameOptions{.gold = c.gold, .rng = source.fn()}};
        fresh.update(5.7);  // 12.3 s of the first countdown left
        const auto result = fresh.start_wave_early();
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.interest, c.interest);
        EXPECT_EQ(result.early, 24);
        EXPECT_EQ(result.wave, 1);
        EXPECT_EQ(result.count, 4);
        // Interest is worked out on the gold held before the bonus: with the 24 added, 2916 would
        // already reach 35, not 34.
        EXPECT_EQ(fresh.gold(), c.gold + 24 + c.interest);
        EXPECT_EQ(fresh.wm().current, 1);
        const auto events = fresh.drain_events();
        ASSERT_EQ(events.size(), 1u);
        const auto& start = events[0].get<WaveStartEvent>();
        EXPECT_EQ(start.wave, 1);
        EXPECT_EQ(start.early, 24);
        EXPECT_EQ(start.interest, c.interest);
        EXPECT_DOUBLE_EQ(events[0].t, 5.7);
    }
}

TEST_F(CommandsTest, EarlyStartOnlyDuringACountdown) {
    ASSERT_TRUE(game.start_wave_early().ok);
    game.drain_events();
    expect_refused([&] { return game.start_wave_early(); });

    // After the last wave there is nothing left to start.
    GameState done{GameOptions{.total_waves = 0, .rng = source.fn()}};
    const int gold = done.gold();
    EXPECT_FALSE(done.start_wave_early().ok);
    EXPECT_EQ(done.gold(), gold);
    EXPECT_TRUE(done.events().empty());
}

// In the countdown a piece was built in, it goes back for everything put into
// it; from its wave on (or when built while a wave ran) the sale value applies.
TEST_F(CommandsTest, FreshPiecesSellForAllTheirGoldUntilTheirWaveStarts) {
    GameTestAccess::set_gold(game, 2000);
    const auto tower = game.place_tower("megaphone", 30, 400);
    ASSERT_TRUE(tower.ok);
    ASSERT_TRUE(game.upgrade_tower(tower.tower->id(), UpgradeStat::fire).ok);
    const auto bar = game.place_barricade(400, 560);
    ASSERT_TRUE(bar.ok);
    ASSERT_TRUE(game.upgrade_barricade(bar.barricade->id()).ok);
    EXPECT_TRUE(game.built_this_countdown(*tower.tower));
    // 200 for the tower and 120 for its upgrade, the whole sum put in. The same value is what
    // refund_tower pays below.
    EXPECT_EQ(game.sale_value(*tower.tower), 320);
    EXPECT_EQ(game.sale_value(*bar.barricade), bar.barricade->invested());
    expect_refused([&] { return game.refund_tower("t0"); });
    EXPECT_EQ(game.refund_tower(tower.tower->id()).refund, 320);
    EXPECT_EQ(game.refund_barricade(bar.barricade->id()).refund, bar.barricade->invested());
    EXPECT_EQ(game.gold(), 2000) << "every gold piece back";
    EXPECT_TRUE(game.towers().empty());
    EXPECT_TRUE(game.barricades().empty());

    // Once its wave starts, a piece is sold like any other.
    const auto kept = game.place_tower("megaphone", 30, 400);
    ASSERT_TRUE(game.start_wave_early().ok);
    game.drain_events();
    // Starting the wave ends the full refund: the value drops to 55 percent of 200 and
    // refund_tower refuses, while selling stays possible.
    EXPECT_FALSE(game.built_this_countdown(*kept.tower));
    EXPECT_EQ(game.sale_value(*kept.tower), 110);
    expect_refused([&] { return game.refund_tower(kept.tower->id()); });
    // Built while a wave runs, then in the next countdown: still not fresh.
    const auto late = game.place_tower("megaphone", 30, 500);
    ASSERT_TRUE(late.ok);
    // What counts is the countdown the piece was built in, so the flags set next, which open a
    // later countdown, don't make it fresh.
    EXPECT_FALSE(game.built_this_countdown(*late.tower));
    GameTestAccess::wm(game).in_intermission = true;
    GameTestAccess::wm(game).active = false;
    expect_refused([&] { return game.refund_tower(late.tower->id()); });
    EXPECT_EQ(game.sell_tower(late.tower->id()).refund, 110);
}

TEST_F(CommandsTest, TakeBackUndoesTheCountdownsMovesLastFirst) {
    GameTestAccess::set_gold(game, 2000);
    expect_refused([&] { return game.take_back(); });
    const auto tower = game.place_tower("megaphone", 30, 400);
    const auto bar = game.place_barricade(400, 560);
    ASSERT_TRUE(tower.ok && bar.ok);
    ASSERT_TRUE(game.upgrade_tower(tower.tower->id(), UpgradeStat::range).ok);
    ASSERT_TRUE(game.upgrade_tower(tower.tower->id(), UpgradeStat::damage).ok);
    // Clears the events of the placements, so the empty queue after the loop speaks for the
    // take-backs alone.
    game.drain_events();

    // The move that must be undone next, the gold it returns and the tower's level afterwards.
    struct Step {
        CountdownMoveKind what;
        int refund;
        int level;  // of the tower after it
    };
    // Read now, while the barricade is still in the game.
    const int bar_cost = bar.barricade->invested();
    // The reverse of the order given: the damage upgrade came last and cost 220, the range upgrade
    // before it 120, the barricade came before both. The tower's own placement is left for the
    // checks after the loop.
    for (const Step& step : {Step{CountdownMoveKind::upgrade_tower, 220, 2}, Step{CountdownMoveKind::upgrade_tower, 120, 1},
                             Step{CountdownMoveKind::place_barricade, bar_cost, 1}}) {
        SCOPED_TRACE(to_string(step.what));
        // next_take_back looks without undoing: the take_back that follows must report the same
        // move.
        EXPECT_EQ(game.next_take_back(), step.what);
        const int gold = game.gold();
        const TakeBackResult result = game.take_back();
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.what, step.what);
        EXPECT_EQ(result.refund, step.refund);
        EXPECT_EQ(game.gold(), gold + step.refund);
        EXPECT_EQ(tower.tower->level(), step.level);
    }
    EXPECT_EQ(tower.tower->up().range, 0);
    // Back to the bare price, so a later sale would no longer count the upgrades that were undone.
    EXPECT_EQ(tower.tower->invested(), 200);
    EXPECT_TRUE(game.barricades().empty());
    EXPECT_EQ(game.take_back().what, CountdownMoveKind::place_tower);
    EXPECT_TRUE(game.towers().empty());
    EXPECT_EQ(game.gold(), 2000);
    EXPECT_TRUE(game.events().empty()) << "a take-back queues nothing";
    expect_refused([&] { return game.take_back(); });

    // A piece sold is no longer the countdown's to take back.
    const auto sold = game.place_tower("megaphone", 30, 400);
    ASSERT_TRUE(game.sell_tower(sold.tower->id()).ok);
    game.drain_events();
    // The sale has taken the placement off the list, so the tower can't be paid for twice.
    expect_refused([&] { return game.take_back(); });

    // A tower from an earlier wave: its upgrade in this countdown comes back,
    // the tower stays.
    open_shop(1);
    const auto old = game.place_tower("megaphone", 30, 500);
    ASSERT_TRUE(old.ok);
    ASSERT_TRUE(game.upgrade_tower(old.tower->id(), UpgradeStat::fire).ok);
    EXPECT_EQ(game.next_take_back(), std::nullopt) << "nothing to take back while a wave runs";
    GameTestAccess::wm(game).in_intermission = true;
    GameTestAccess::wm(game).active = false;
    // The tower's second upgrade, hence the 220 returned below. The first was bought while the
    // wave ran and isn't on the list, so after one take-back nothing is left.
    ASSERT_TRUE(game.upgrade_tower(old.tower->id(), UpgradeStat::damage).ok);
    game.drain_events();
    EXPECT_EQ(game.take_back().refund, 220);
    EXPECT_EQ(old.tower->up().fire, 1) << "the wave's upgrade stays";
    expect_refused([&] { return game.take_back(); });

    // A wave's start closes the countdown's list.
    ASSERT_TRUE(game.place_tower("megaphone", 300, 620).ok);
    ASSERT_TRUE(game.start_wave_early().ok);
    game.drain_events();
    // Back in a countdown, yet the tower placed before the start can't be taken back: the list
    // doesn't carry over from one countdown to the next.
    GameTestAccess::wm(game).in_intermission = true;
    expect_refused([&] { return game.take_back(); });
}

}  // namespace
}  // namespace orvel
