/*
 * Checks a tower's rules outside combat: what the catalogue holds, how construction reads it, how
 * upgrades move level, stats and money together, what a sale returns, and where and when a kind
 * may be built. Expected values are mostly worked out by hand from catalogue numbers, so a balance
 * change there has to be repeated here. Tests that walk the whole catalogue cover a new kind
 * without being edited, while the tables keyed by name do not. Each test builds its own towers;
 * what they share is the read-only catalogue and the running id counter.
 */
#include "game/tower.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "game/campus_map.hpp"
#include "game/random.hpp"
#include "support/tower_test_access.hpp"

namespace orvel {
namespace {

using ::testing::ElementsAre;

// 4/3. The spike belt's catalogue range of 36 becomes 48 under it.
constexpr double STANDARD_SCALE = 1280.0 / 960.0;

// The generator is local to this call, and the tower is returned as a temporary, so it is built
// directly in the caller's variable without a copy or move. A draw of 0.5 puts the orbit angle at
// pi, which matters only to tests that read the angle. With default options the catalogue
// distances apply unscaled.
Tower make(const std::string& key, TowerOptions options = {}) {
    SequenceRng rng{0.5};
    return Tower(key, 400.0, 300.0, std::move(options), rng.fn());
}

TEST(TowerCatalogue, EveryKindInShopOrder) {
    std::vector<std::string> expected;
    // The expected order comes from the enum itself, so a kind added to the enum but not the
    // catalogue, or placed differently in the two, fails here.
    for (TowerKind kind : all_kinds<TowerKind>()) expected.emplace_back(to_string(kind));
    EXPECT_EQ(TOWER_TYPES.keys(), expected);
    EXPECT_EQ(TOWER_TYPES.keys().front(), "megaphone") << "the shop opens with the cheapest";
    EXPECT_THAT(UPGRADE_COSTS, ElementsAre(120, 220, 380));
}

TEST(TowerCatalogue, EntriesWithoutDroneOrSpecialFieldsGetTheDefaults) {
    const TowerType& megaphone = TOWER_TYPES.at("megaphone");
    EXPECT_EQ(megaphone.special, TowerSpecial::none);
    EXPECT_EQ(megaphone.chain, 0);
    EXPECT_EQ(megaphone.stun, 0.0);
    EXPECT_FALSE(megaphone.mobile);
    EXPECT_EQ(megaphone.orbit, 60.0);
    EXPECT_EQ(megaphone.orbit_speed, 1.2);
    EXPECT_EQ(megaphone.leash, 180.0);
    EXPECT_EQ(megaphone.chase_speed, 70.0);
    EXPECT_TRUE(megaphone.buildings.empty());

    // The bass cannon stuns but has no chain hops; the patrol drone keeps the
    // default leash it never uses.
    const TowerType& bass = TOWER_TYPES.at("bassCannon");
    EXPECT_EQ(bass.special, TowerSpecial::stun);
    EXPECT_EQ(bass.chain, 0);
    const TowerType& patrol = TOWER_TYPES.at("patrolDrone");
    EXPECT_EQ(patrol.orbit, 70.0);
    EXPECT_EQ(patrol.leash, 180.0);
    EXPECT_FALSE(patrol.chase);

    // A kind may spread damage by splash or by chain hops, but not both. This runs over the whole
    // catalogue, so it also binds entries added later.
    for (const auto& [key, type] : TOWER_TYPES) {
        EXPECT_FALSE(type.splash > 0 && type.chain > 0) << key << " combines splash with chain";
    }
    // The two lookups treat an unknown key differently: find gives null for callers that can cope,
    // at throws.
    EXPECT_EQ(TOWER_TYPES.find("barricade"), nullptr);
    EXPECT_THROW(TOWER_TYPES.at("barricade"), std::out_of_range);
}

TEST(TowerConstruction, RefersToItsKindAndStartsFresh) {
    SequenceRng rng{0.25};
    Tower tesla("tesla", 120.0, 310.0, {.building_id = "eng2"}, rng.fn());
    EXPECT_EQ(tesla.type(), "tesla");
    // Comparing addresses, not values: the tower must point at the catalogue's own entry, not hold
    // a copy of it.
    EXPECT_EQ(&tesla.kind(), &TOWER_TYPES.at("tesla"));
    EXPECT_EQ(tesla.kind().name, "고전압 코일");
    EXPECT_THAT(tesla.kind().buildings, ElementsAre("eng1", "eng2", "eng3"));
    EXPECT_EQ(tesla.building_id(), "eng2");
    EXPECT_FALSE(tesla.edge_id().has_value());
    EXPECT_EQ(tesla.x(), 120.0);
    EXPECT_EQ(tesla.pad_y(), 310.0);
    EXPECT_EQ(tesla.home_x(), 120.0);
    // The single draw is scaled to a full turn: 0.25 x 2 pi = 0.5 pi.
    EXPECT_DOUBLE_EQ(tesla.orbit_angle(), 0.5 * std::numbers::pi);
    EXPECT_EQ(tesla.level(), 1);
    EXPECT_EQ(tesla.target_mode(), TargetMode::first);
    EXPECT_EQ(tesla.cooldown(), 0.0);
    // The purchase price counts as invested from the start, which is what the sell value and later
    // upgrade sums build on.
    EXPECT_EQ(tesla.invested(), 420);
    EXPECT_EQ(tesla.kills(), 0);
    EXPECT_EQ(tesla.converted_gold(), 0);
}

TEST(TowerConstruction, IdsCountUpAcrossAllKinds) {
    const Tower a = make("megaphone");
    const Tower b = make("siegeDrone");
    ASSERT_EQ(a.id().front(), 't');
    // Only the difference is checked, because the absolute numbers depend on how many towers
    // earlier tests have built. The two must be constructed back to back: a tower made in between
    // would take the number.
    EXPECT_EQ(std::stoll(b.id().substr(1)), std::stoll(a.id().substr(1)) + 1);
}

TEST(TowerConstruction, EveryKindDrawsExactlyOneNumber) {
    for (const auto& [key, type] : TOWER_TYPES) {
        // Two different values are on offer so the angle shows which one was used: 0.1 gives 0.2
        // pi, while 0.9 would give 1.8 pi. Kinds that are not drones must draw as well, or the
        // random sequence after a purchase would depend on the kind bought.
        SequenceRng rng{0.1, 0.9};
        Tower tower(key, 10.0, 20.0, {}, rng.fn());
        EXPECT_EQ(rng.draws(), 1u) << key;
        EXPECT_DOUBLE_EQ(tower.orbit_angle(), 0.2 * std::numbers::pi) << key;
    }
}

TEST(TowerConstruction, RangeScaleGrowsRangeAndDroneDistancesOnly) {
    const Tower spikes = make("spikes", {.edge_id = "tower->c1", .range_scale = STANDARD_SCALE});
    EXPECT_DOUBLE_EQ(spikes.base_range(), 48.0);
    EXPECT_DOUBLE_EQ(spikes.damage(), 18.0);
    EXPECT_EQ(spikes.edge_id(), "tower->c1");

    // Chase speed is a distance per second, so it scales with the map like range, orbit and leash:
    // 90 x 2 = 180. The fire rate holds no distance and stays at 1.6.
    const Tower siege = make("siegeDrone", {.range_scale = 2.0});
    EXPECT_DOUBLE_EQ(siege.base_range(), 390.0);
    EXPECT_DOUBLE_EQ(siege.orbit(), 110.0);
    EXPECT_DOUBLE_EQ(siege.leash(), 440.0);
    EXPECT_DOUBLE_EQ(siege.chase_speed(), 180.0);
    EXPECT_DOUBLE_EQ(siege.fire_rate(), 1.6);
}

TEST(TowerUpgrade, SpikeRangeAfterOneUpgrade) {
    Tower spikes = make("spikes", {.range_scale = STANDARD_SCALE});
    ASSERT_TRUE(spikes.upgrade(UpgradeStat::range).ok);
    // Map scale and upgrade multiply: 36 x 4/3 = 48, then 48 x 1.15 = 55.2.
    EXPECT_DOUBLE_EQ(spikes.range(), 55.2);
}

TEST(TowerUpgrade, ThreeUpgradesOfOneStat) {
    struct Case {
        std::string stat;
        // Upgrades add up on the base and do not compound: three range upgrades give 1 + 3 x 0.15
        // = 1.45, where compounding would give about 1.52.
        double range, damage, fire;  // factors of the base after three upgrades
    };
    for (const Case& c : {Case{"range", 1.45, 1.0, 1.0}, Case{"damage", 1.0, 1.84, 1.0},
                          Case{"fire", 1.0, 1.0, 1.66}}) {
        Tower tower = make("laser");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(tower.upgrade(parse<UpgradeStat>(c.stat).value()).ok) << c.stat;
        EXPECT_DOUBLE_EQ(tower.range(), 220 * c.range) << c.stat;
        EXPECT_DOUBLE_EQ(tower.damage(), 145 * c.damage) << c.stat;
        EXPECT_DOUBLE_EQ(tower.fire_rate(), 0.42 * c.fire) << c.stat;
        EXPECT_EQ(tower.level(), 4);
    }
}

TEST(TowerUpgrade, LadderDoesNotDependOnTheStat) {
    // Nine pairs of first and second choice, with repeats such as damage twice. The price follows
    // the number of upgrades already taken, not the stat, so each pair must see the same 120, 220,
    // 380.
    for (const std::string first : {"range", "damage", "fire"}) {
        for (const std::string second : {"range", "damage", "fire"}) {
            Tower tower = make("megaphone");
            EXPECT_EQ(tower.upgrade_cost(), 120);
            const TowerUpgrade a = tower.upgrade(parse<UpgradeStat>(first).value());
            EXPECT_EQ(tower.upgrade_cost(), 220) << first;
            const TowerUpgrade b = tower.upgrade(parse<UpgradeStat>(second).value());
            EXPECT_EQ(tower.upgrade_cost(), 380) << first << second;
            const TowerUpgrade c = tower.upgrade(UpgradeStat::fire);
            EXPECT_TRUE(a.ok && b.ok && c.ok);
            EXPECT_EQ(a.cost, 120);
            EXPECT_EQ(b.cost, 220);
            EXPECT_EQ(c.cost, 380);
            // 200 for the tower itself plus 120 + 220 + 380.
            EXPECT_EQ(tower.invested(), 920);
            // An empty cost, not zero, marks the top of the ladder, so it cannot be mistaken for a
            // free upgrade.
            EXPECT_EQ(tower.upgrade_cost(), std::nullopt);
        }
    }
}

TEST(TowerUpgrade, RefusalsChangeNothing) {
    EXPECT_FALSE(parse<UpgradeStat>("speed")) << "no such stat to ask for";

    Tower maxed = make("cryo");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(maxed.upgrade(UpgradeStat::damage).ok);
    const TowerUpgrade bad = maxed.upgrade(UpgradeStat::damage);
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.cost.has_value());
    // The limit of three is shared between the stats: range is refused although it was never
    // upgraded.
    EXPECT_FALSE(maxed.upgrade(UpgradeStat::range).ok);
    EXPECT_EQ(maxed.level(), 4);
    EXPECT_EQ(maxed.up().damage, 3);
    // 300 for the tower plus 720 for the three paid upgrades; the two refused ones add nothing.
    EXPECT_EQ(maxed.invested(), 1020);
}

// Each stat's whole path, step by step: what the preview promises is what the
// catalogue's value grows to (damage 28 %, fire rate 22 %, range 15 % of it
// per upgrade, at 120, 220 and 380 gold), and what the upgrade then gives.
TEST(TowerUpgrade, EveryPathPreviewsWhatItGives) {
    // The function pointer picks the catalogue field that belongs to the stat. The lambdas below
    // convert to it because they capture nothing.
    struct Path {
        UpgradeStat stat;
        double per_up;
        double (*catalogue)(const TowerType&);
    };
    const Path paths[] = {
        {UpgradeStat::damage, 0.28, [](const TowerType& k) { return k.damage; }},
        {UpgradeStat::fire, 0.22, [](const TowerType& k) { return k.fire_rate; }},
        {UpgradeStat::range, 0.15, [](const TowerType& k) { return k.range; }},
    };
    const int prices[] = {120, 220, 380};
    for (const auto& [key, kind] : TOWER_TYPES) {
        for (const Path& path : paths) {
            SCOPED_TRACE(key + " " + std::string(to_string(path.stat)));
            // A fresh tower for each stat, since one path uses up all three upgrades.
            Tower tower = make(key);
            const double base = path.catalogue(kind);
            // n is the number of upgrades already taken. For the megaphone's damage of 9 at n = 1,
            // before is 9 x 1.28 = 11.52 and after is 9 x 1.56 = 14.04.
            for (int n = 0; n < 3; ++n) {
                const UpgradePreview preview = tower.preview_upgrade(path.stat);
                EXPECT_EQ(preview.cost, prices[n]);
                EXPECT_NEAR(preview.before, base * (1 + path.per_up * n), 1e-9);
                EXPECT_NEAR(preview.after, base * (1 + path.per_up * (n + 1)), 1e-9);
                EXPECT_NEAR(preview.dps_before, tower.damage() * tower.fire_rate(), 1e-9);
                const std::string id = tower.id();
                ASSERT_TRUE(tower.upgrade(path.stat).ok);
                EXPECT_EQ(tower.id(), id) << "a preview makes no tower";
                EXPECT_DOUBLE_EQ(tower.stat(path.stat), preview.after);
                EXPECT_DOUBLE_EQ(tower.dps(), preview.dps_after);
                // Damage per second is damage times fire rate, so a range upgrade must leave it
                // unchanged.
                if (path.stat == UpgradeStat::range) {
                    EXPECT_DOUBLE_EQ(preview.dps_after, preview.dps_before);
                }
            }
            // At the top the preview still answers, with an empty cost and equal values, so before
            // and after can be shown without a special case.
            const UpgradePreview top = tower.preview_upgrade(path.stat);
            EXPECT_FALSE(top.cost) << "level 4 has no next upgrade";
            EXPECT_EQ(top.after, top.before);
        }
    }
}

TEST(TowerUpgrade, TakingBackAnUpgradeRestoresLevelStatAndInvestment) {
    Tower tower = make("megaphone");
    ASSERT_TRUE(tower.upgrade(UpgradeStat::fire).ok);
    ASSERT_TRUE(tower.upgrade(UpgradeStat::range).ok);
    // The tower is at level 3 here, but through fire and range. Taking back looks at the count of
    // the named stat, not the level, and a refusal leaves the level alone.
    EXPECT_FALSE(tower.take_back_upgrade(UpgradeStat::damage, 220)) << "no damage upgrade to take back";
    EXPECT_EQ(tower.level(), 3);
    // The caller passes the price to take off the investment: 200 + 120 + 220 = 540 falls to 320.
    // The level drops with it, so the next upgrade costs 220 again.
    ASSERT_TRUE(tower.take_back_upgrade(UpgradeStat::range, 220));
    EXPECT_EQ(tower.level(), 2);
    EXPECT_EQ(tower.up().range, 0);
    EXPECT_EQ(tower.invested(), 320);
    EXPECT_DOUBLE_EQ(tower.range(), 120.0);
    EXPECT_EQ(tower.upgrade_cost(), 220);
    ASSERT_TRUE(tower.take_back_upgrade(UpgradeStat::fire, 120));
    EXPECT_EQ(tower.level(), 1);
    EXPECT_EQ(tower.invested(), 200);
    EXPECT_FALSE(tower.take_back_upgrade(UpgradeStat::fire, 120));
}

TEST(TowerSell, TruncatedShareOfInvested) {
    // The share is 55 %: 200 x 0.55 = 110.
    EXPECT_EQ(make("megaphone").sell_value(), 110);
    Tower upgraded = make("megaphone");
    for (UpgradeStat stat : {UpgradeStat::range, UpgradeStat::damage, UpgradeStat::fire}) upgraded.upgrade(stat);
    EXPECT_EQ(upgraded.invested(), 920);
    // Paid upgrades count towards the sale as well: 920 x 0.55 = 506.
    EXPECT_EQ(upgraded.sell_value(), 506);
    EXPECT_EQ(make("siegeDrone").sell_value(), 2750);
    EXPECT_EQ(make("tesla").sell_value(), 231);
    EXPECT_EQ(make("cannon").sell_value(), 220);
    EXPECT_EQ(make("bookCannon").sell_value(), 253);
    Tower odd = make("megaphone");
    TowerTestAccess::set_invested(odd, 201);  // 110.55: cut, not rounded
    EXPECT_EQ(odd.sell_value(), 110);
}

// An empty or unknown type gives the default zone.
PlacementZone zone(std::string_view type, const std::optional<std::string>& building = std::nullopt) {
    // Only the building's id is filled in, so the placement rules tested through this helper can
    // depend on nothing else about the building. Without a building argument the zone's building
    // stays unset.
    PlacementZone z;
    z.type = parse<ZoneType>(type).value_or(PlacementZone{}.type);
    if (building) {
        Building b;
        b.id = *building;
        z.building = b;
    }
    return z;
}

TEST(TowerPlacement, EachRuleAgainstEachZone) {
    const PlacementZone ground = zone("ground");
    const PlacementZone road = zone("road");
    const PlacementZone invalid = zone("invalid");
    const PlacementZone empty = zone("");
    const PlacementZone eng2 = zone("rooftop", "eng2");
    const PlacementZone library = zone("rooftop", "library");
    const PlacementZone bare_roof = zone("rooftop");  // a rooftop zone naming no building

    struct Case {
        std::string key;
        bool ground, road, invalid, empty, eng2, library, bare_roof;
    };
    // The rows fall into groups: ground and any roof, any roof only, road only, and kinds tied to
    // named buildings. The last group needs a matching id, so a roof naming no building refuses
    // them. The gavel is false throughout because its building, law, is not among these zones; the
    // next test places it there. An unknown key is refused everywhere.
    const std::vector<Case> cases = {
        {"megaphone", true, false, false, false, true, true, true},
        {"cryo", true, false, false, false, true, true, true},
        {"cannon", false, false, false, false, true, true, true},
        {"laser", false, false, false, false, true, true, true},
        {"patrolDrone", false, false, false, false, true, true, true},
        {"siegeDrone", false, false, false, false, true, true, true},
        {"spikes", false, true, false, false, false, false, false},
        {"tesla", false, false, false, false, true, false, false},
        {"bookCannon", false, false, false, false, false, true, false},
        {"gavel", false, false, false, false, false, false, false},
        {"nonsense", false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tower::can_place(c.key, ground), c.ground) << c.key;
        EXPECT_EQ(Tower::can_place(c.key, road), c.road) << c.key;
        EXPECT_EQ(Tower::can_place(c.key, invalid), c.invalid) << c.key;
        EXPECT_EQ(Tower::can_place(c.key, empty), c.empty) << c.key;
        EXPECT_EQ(Tower::can_place(c.key, eng2), c.eng2) << c.key;
        EXPECT_EQ(Tower::can_place(c.key, library), c.library) << c.key;
        EXPECT_EQ(Tower::can_place(c.key, bare_roof), c.bare_roof) << c.key;
        // Having no zone at all is a refusal for every row, including kinds that go almost
        // anywhere.
        EXPECT_FALSE(Tower::can_place(c.key, std::optional<PlacementZone>{})) << c.key;
    }
}

TEST(TowerPlacement, BuildingKindsOnTheirRealRooftops) {
    const CampusMap map;
    struct Case {
        std::string key;
        std::string building;
    };
    for (const Case& c : std::vector<Case>{{"tesla", "eng1"}, {"tesla", "eng3"}, {"bookCannon", "library"},
                                           {"debugger", "ict"}, {"gavel", "law"}, {"tuitionTrap", "business"},
                                           {"bassCannon", "music"}}) {
        // Points into the map's own building list, so it stays valid as long as the map does. It
        // remains null if the id is not found, and the assertion below then stops the test before
        // it is dereferenced.
        const Building* roof = nullptr;
        for (const Building& b : map.buildings) {
            if (b.id == c.building) roof = &b;
        }
        ASSERT_NE(roof, nullptr) << c.building;
        // The middle of the building's rectangle, well away from edges where the zone could turn
        // out to be something else.
        const PlacementZone z = map.get_placement_zone(roof->x + roof->w / 2, roof->y + roof->h / 2);
        ASSERT_EQ(z.type, ZoneType::rooftop) << c.building;
        EXPECT_TRUE(Tower::can_place(c.key, z)) << c.key << " on " << c.building;
        EXPECT_FALSE(Tower::can_place("spikes", z));
    }
}

TEST(TowerUnlock, BoundaryOfEveryKind) {
    for (const auto& [key, type] : TOWER_TYPES) {
        // The unlock value itself is included: the siege drone, at 12, is refused at 11 and
        // allowed at 12.
        EXPECT_FALSE(Tower::unlocked(key, type.unlock - 1)) << key;
        EXPECT_TRUE(Tower::unlocked(key, type.unlock)) << key;
    }
    EXPECT_FALSE(Tower::unlocked("siegeDrone", 11));
    EXPECT_TRUE(Tower::unlocked("siegeDrone", 12));
    for (const char* key : {"megaphone", "cannon", "cryo", "laser", "spikes"}) {
        EXPECT_TRUE(Tower::unlocked(key, 1)) << key;
    }
    EXPECT_FALSE(Tower::unlocked("tesla", 1));
    // An unknown key is simply not unlocked, however high the number; unlike the catalogue's at,
    // this does not throw.
    EXPECT_FALSE(Tower::unlocked("barricade", 25));
}

}  // namespace
}  // namespace orvel
