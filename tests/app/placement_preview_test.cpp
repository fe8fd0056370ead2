// The placement preview and the placement commands answer from one check:
// for every refusal the ring is red (amber when only the gold is missing), and
// a green ring is a placement the click makes. Asking the preview changes nothing.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "app/app_fixture.hpp"
#include "support/game_test_access.hpp"

namespace orvel {
namespace {

using testing::AppFixture;
using testing::GROUND;

// What the player sees of a PlacementGhost. Amber is a refusal too, one that more gold alone would
// lift.
enum class Ring { green, amber, red };

using PlacementPreview = AppFixture;

// A point `t` of the way along the road from node `a` to node `b`.
Point along(const GameState& game, const char* a, const char* b, double t) {
    // A straight line between the two nodes: t of 0 gives a, 1 gives b and 0.5 the middle. Both
    // names must be nodes of the map in play, since at() throws for an unknown one.
    const Point pa = game.map()->nodes.at(a);
    const Point pb = game.map()->nodes.at(b);
    return {pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t};
}

void add_megaphone(GameState& game, double x, double y) {
    // Puts the tower straight into the list, past the checks and the price of place_tower, so a
    // setup can block a spot without touching the gold.
    GameTestAccess::towers(game).push_back(std::make_shared<Tower>("megaphone", x, y));
}

Ring ring_of(const PlacementGhost& ghost) {
    // Success is asked first, as only_gold has a meaning only for a refused placement.
    if (ghost.ok) return Ring::green;
    return ghost.only_gold ? Ring::amber : Ring::red;
}

TEST_F(PlacementPreview, PreviewAndCommandAgreeOnEveryRefusal) {
    // One row holds both expectations: `reason` for the command and `ring` for the preview. They
    // are separate because the two can name different things about the same spot.
    struct Case {
        const char* name;
        const char* key;
        std::function<Point(GameState&)> setup;  // prepares the game, gives the point
        const char* reason;                              // nullptr: it builds
        Ring ring;
    };
    const auto ground = [](GameState&) { return Point{double(GROUND.x), double(GROUND.y)}; };
    // Gives a setup for open ground with the given gold. With 199 the megaphone is refused for its
    // price and nothing else, which makes the ring amber.
    const auto poor = [](int gold) {
        return [gold](GameState& g) {
            GameTestAccess::set_gold(g, gold);
            return Point{double(GROUND.x), double(GROUND.y)};
        };
    };
    // Where gold is short and the spot is bad as well, the command answers "gold" but the ring
    // stays red, since earning more would not make the spot usable. The rows for a wrong zone and
    // for an overlap, each with too little gold, hold that difference.
    const std::vector<Case> cases{
        {"open ground", "megaphone", ground, nullptr, Ring::green},
        {"only the gold", "megaphone", poor(199), "gold", Ring::amber},
        {"wrong zone", "cannon", ground, "placement", Ring::red},
        {"wrong zone and no gold: the command names the gold", "cannon", poor(0), "gold", Ring::red},
        {"locked kind", "siegeDrone", ground, "locked", Ring::red},
        {"unknown kind", "nonsense", ground, "invalid", Ring::red},
        {"overlapping another pad", "megaphone",
         [](GameState& g) {
             add_megaphone(g, GROUND.x, GROUND.y);
             return Point{GROUND.x + 20.0, double(GROUND.y)};
         },
         "occupied", Ring::red},
        {"overlapping, and poor", "megaphone",
         [](GameState& g) {
             add_megaphone(g, GROUND.x, GROUND.y);
             GameTestAccess::set_gold(g, 10);
             return Point{GROUND.x + 20.0, double(GROUND.y)};
         },
         "gold", Ring::red},
        {"spike belts too close", "spikes",
         [](GameState& g) {
             // e4->s2 runs straight down: 40 px apart is clear of the pads
             // but inside the belts' own spacing.
             const Point first = along(g, "e4", "s2", 0.2);
             // A real placement, so the first belt is one the game itself accepts. EXPECT is used
             // because an ASSERT returns nothing and cannot stand in a lambda that returns a
             // Point.
             EXPECT_TRUE(g.place_tower("spikes", first.x, first.y).ok);
             return Point{first.x, first.y + 40.0};
         },
         "occupied", Ring::red},
        {"barricade on a road", "barricade", [](GameState& g) { return along(g, "tower", "c1", 0.5); },
         nullptr, Ring::green},
        {"barricade, only the gold", "barricade",
         [](GameState& g) {
             GameTestAccess::set_gold(g, 99);
             return along(g, "tower", "c1", 0.5);
         },
         "gold", Ring::amber},
        {"barricade off the road", "barricade", ground, "road", Ring::red},
        {"barricade on a closed edge", "barricade",
         [](GameState& g) {
             // The first barricade closes the edge at its middle. The second point, 5 px to the
             // side, still falls on that same edge and is refused.
             const Point spot = along(g, "tower", "c1", 0.5);
             EXPECT_TRUE(g.place_barricade(spot.x, spot.y).ok);
             return Point{spot.x + 5.0, spot.y};
         },
         "occupied", Ring::red},
        {"barricade closing the last route", "barricade",
         [](GameState& g) { return along(g, "spawn", "gate", 0.5); }, "softlock", Ring::red},
        {"game over", "megaphone",
         [](GameState& g) {
             GameTestAccess::set_status(g, GameStatus::gameover);
             return Point{double(GROUND.x), double(GROUND.y)};
         },
         "not_playing", Ring::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each row, so towers, gold or a game over from one setup do not reach
        // the next.
        app->reset();
        // The setup runs before the counts below are taken, so what it builds or spends is not
        // mistaken for a change made by the preview.
        const Point at = c.setup(game());
        const int gold = game().gold();
        const std::size_t towers = game().towers().size();
        const std::size_t bars = game().barricades().size();
        const std::size_t events = game().events().size();

        // The preview is asked before the command and on the same state. The other way round, a
        // placement that succeeded would occupy the spot and turn the ring red.
        const PlacementGhost ghost = app->_ghost_at(at.x, at.y, c.key);
        EXPECT_EQ(ring_of(ghost), c.ring);
        EXPECT_EQ(game().gold(), gold) << "the preview changes nothing";
        EXPECT_EQ(game().towers().size(), towers);
        EXPECT_EQ(game().barricades().size(), bars);
        EXPECT_EQ(game().events().size(), events);

        const std::string key = c.key;
        // The preview takes a barricade by key like a tower, but the game has a command for each
        // with its own result type. The lambda brings both down to one pair.
        const auto [ok, reason] = [&]() -> std::pair<bool, std::optional<Refusal>> {
            if (key == "barricade") {
                const auto placed = game().place_barricade(at.x, at.y);
                return {placed.ok, placed.reason};
            }
            const auto placed = game().place_tower(key, at.x, at.y);
            return {placed.ok, placed.reason};
        }();
        // The heart of the test: for each row, a green ring and a successful command must go
        // together.
        EXPECT_EQ(ok, ghost.ok);
        if (c.reason) {
            EXPECT_EQ(reason, parse<Refusal>(c.reason)) << c.reason;
        } else {
            EXPECT_FALSE(reason);
        }
    }
}

TEST_F(PlacementPreview, TheFrameShowsAmberWhenOnlyTheGoldIsShort) {
    GameTestAccess::set_gold(game(), 150);
    press(SDLK_1);
    // The ghost follows the pointer, so the pointer is set and a frame run before it is read.
    mouse = GROUND;
    app->frame(0.0);
    // An ASSERT, because the lines below dereference the ghost.
    ASSERT_TRUE(ui().ghost);
    EXPECT_FALSE(ui().ghost->ok);
    EXPECT_TRUE(ui().ghost->only_gold);
}

}  // namespace
}  // namespace orvel
