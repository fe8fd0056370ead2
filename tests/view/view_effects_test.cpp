// Sparks, floating texts, projectile streaks and screen shake.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/random.hpp"
#include "renderer_fixture.hpp"

namespace orvel {
namespace {

using EffectsTest = test::RendererFixture;

TEST_F(EffectsTest, ParticleTakesDirectionSpeedAndLifeFromThreeDraws) {
    // Three draws per particle, in the order direction, speed, life. The second particle takes
    // 0.75 of a turn, which is straight up, the lowest speed of 40 and almost the longest life:
    // 0.35 + 0.999999 x 0.45.
    SequenceRng rng{0.25, 0.5, 0.0, 0.75, 0.0, 0.999999};
    renderer->burst(100, 200, {1, 2, 3}, 2, 1.0, rng.fn());
    EXPECT_EQ(rng.draws(), 6u);
    ASSERT_EQ(renderer->particles.size(), 2u);
    const Particle& p = renderer->particles[0];
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 200);
    EXPECT_NEAR(p.vx, 0.0, 1e-9);           // straight down at a quarter turn
    EXPECT_NEAR(p.vy, 100.0 - 30.0, 1e-9);  // speed 40 + 0.5 x 120, minus the upward kick
    EXPECT_DOUBLE_EQ(p.life, 0.35);
    EXPECT_DOUBLE_EQ(p.max_life, 0.35);
    EXPECT_EQ(p.size, 5);
    const Particle& q = renderer->particles[1];
    EXPECT_NEAR(q.vx, 0.0, 1e-9);
    EXPECT_NEAR(q.vy, -40.0 - 30.0, 1e-9);
    EXPECT_NEAR(q.life, 0.8, 1e-6);
}

// Power 1.2 gives the same size as 1.0, yet the speed keeps growing with it: 160 x 1.2 = 192.
TEST_F(EffectsTest, ParticleSizeFollowsPowerAndSpeedScalesWithIt) {
    const struct {
        double power;
        int size;
    } cases[] = {{1.0, 5}, {1.2, 5}, {0.9, 4}, {0.5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        // Emptied so that index 0 is the particle of this case.
        renderer->particles.clear();
        // Direction 0 points right, so vx carries the whole speed; a draw just under 1 gives the
        // top of the range, 160 at power 1.
        SequenceRng rng{0.0, 1.0 - 1e-12, 0.5};
        renderer->burst(0, 0, {9, 9, 9}, 1, c.power, rng.fn());
        EXPECT_EQ(renderer->particles[0].size, c.size);
        EXPECT_NEAR(renderer->particles[0].vx, 160.0 * c.power, 1e-6);
    }
}

TEST_F(EffectsTest, BurstsLiveWithinTheirRange) {
    RandomSource source(3);
    renderer->burst(0, 0, {1, 1, 1}, 200, 1.0, source.fn());
    for (const Particle& p : renderer->particles) {
        EXPECT_GE(p.life, 0.35);
        EXPECT_LT(p.life, 0.8);
        // Adding 30 takes the upward kick back out, which leaves the speed as drawn, between 40
        // and 160.
        const double speed = std::hypot(p.vx, p.vy + 30);
        EXPECT_GE(speed, 40 - 1e-9);
        EXPECT_LT(speed, 160);
    }
}

TEST_F(EffectsTest, ParticlesFallDieAndKeepTheirOrder) {
    renderer->particles = {Particle{0, 0, 10, -20, 0.5, 0.5, {1, 1, 1}, 5},
                           Particle{0, 0, 0, 0, 0.1, 0.5, {2, 2, 2}, 5},
                           Particle{5, 5, 0, 0, 0.3, 0.5, {3, 3, 3}, 5}};
    SequenceRng rng{0.5};
    // The step of 0.2 outlasts the second particle's 0.1 seconds, so only that one goes. The first
    // moves 10 x 0.2 = 2 across and -20 x 0.2 = -4 down before its vy changes.
    renderer->update_fx(0.2, rng.fn());
    ASSERT_EQ(renderer->particles.size(), 2u);
    EXPECT_EQ(renderer->particles[0].color, (Rgb{1, 1, 1}));
    EXPECT_EQ(renderer->particles[1].color, (Rgb{3, 3, 3}));
    const Particle& p = renderer->particles[0];
    EXPECT_NEAR(p.x, 2.0, 1e-9);
    EXPECT_NEAR(p.y, -4.0, 1e-9);  // moved with the old velocity, then gravity
    EXPECT_NEAR(p.vy, -20 + 180 * 0.2, 1e-9);
    EXPECT_EQ(rng.draws(), 0u);  // no shake, no draw
}

TEST_F(EffectsTest, ParticleShrinksWithLifeButNeverBelowOnePixel) {
    test::fill(screen.get(), {0, 0, 0});
    renderer->particles = {Particle{100, 100, 0, 0, 0.5, 0.5, {255, 0, 0}, 5},
                           Particle{300, 100, 0, 0, 0.01, 0.5, {0, 255, 0}, 5}};
    // The first particle has its full life and keeps its size of 5, so it reaches 4 pixels out but
    // not 6. The second has 2% left, which would be a tenth of a pixel, and must still show at its
    // centre.
    renderer->_draw_particles(0, 0);
    EXPECT_EQ(at(104, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(106, 100), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(300, 100), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(302, 100), (Rgb{0, 0, 0}));
}

TEST_F(EffectsTest, ShakeKeepsTheStrongestAndNeverAddsUp) {
    renderer->add_shake(2.0);
    renderer->add_shake(1.0);
    EXPECT_DOUBLE_EQ(renderer->shake, 2.0);
    renderer->add_shake(2.5);
    EXPECT_DOUBLE_EQ(renderer->shake, 2.5);
}

TEST_F(EffectsTest, ShakeOffsetsStayWithinFiveTimesTheLoweredStrength) {
    RandomSource source(5);
    int widest = 0;
    for (int i = 0; i < 400; ++i) {
        renderer->shake = 0;
        renderer->add_shake(2.5);
        // A step of 0 leaves the strength at 2.5, so offsets stay below 12.5 and truncate to 12 at
        // most.
        renderer->update_fx(0.0, source.fn());
        EXPECT_LE(std::abs(renderer->shake_x), 12);
        EXPECT_LE(std::abs(renderer->shake_y), 12);
        widest = std::max({widest, std::abs(renderer->shake_x), std::abs(renderer->shake_y)});
    }
    // Guards against a shake that passes the limits above by barely moving.
    EXPECT_GE(widest, 10);
    // Extremes of the draws, with the strength lowered first: 2.5 - 8 x 0.0625 = 2.
    renderer->shake = 2.5;
    // The first draw sets x and the second y: 0 maps to the full negative offset, -5 x 2 = -10,
    // and a draw near 1 to just under +10.
    SequenceRng rng{0.0, 1.0 - 1e-12};
    renderer->update_fx(0.0625, rng.fn());
    EXPECT_DOUBLE_EQ(renderer->shake, 2.0);
    EXPECT_EQ(renderer->shake_x, -10);
    EXPECT_EQ(renderer->shake_y, 9);  // 9.99... truncated toward zero
    EXPECT_EQ(rng.draws(), 2u);
}

TEST_F(EffectsTest, NoShakeMeansNoOffsetAndNoDraw) {
    renderer->shake = 0.1;
    SequenceRng rng{0.0};
    // 0.1 - 8 x 0.1 is negative, so the strength must be held at 0. Whether to draw depends on the
    // strength before it is lowered, which is why only the next update goes without.
    renderer->update_fx(0.1, rng.fn());  // decays to 0 within this update, still draws
    EXPECT_EQ(renderer->shake, 0.0);
    EXPECT_EQ(rng.draws(), 2u);
    renderer->update_fx(0.1, rng.fn());
    EXPECT_EQ(renderer->shake_x, 0);
    EXPECT_EQ(renderer->shake_y, 0);
    EXPECT_EQ(rng.draws(), 2u);
}

TEST_F(EffectsTest, ShakeShiftsTheWorldButNotTheHud) {
    draw();
    // A separate copy is needed because the second draw() paints over the same screen.
    SurfacePtr still(SDL_ConvertSurface(screen.get(), screen->format, 0));
    renderer->shake = 1.0;
    // Set by hand instead of through update_fx, so the shift is known exactly.
    renderer->shake_x = 5;
    renderer->shake_y = 3;
    draw();
    // A building clear of the panels moved by the offset...
    const Building& b = *std::find_if(state.map()->buildings.begin(), state.map()->buildings.end(),
                                      [](const Building& b) { return b.y > 200 && b.x + b.w < 1000; });
    const int bx = static_cast<int>(b.x) + 2;
    const int by = static_cast<int>(b.y + b.h) - 3;
    EXPECT_EQ(at(bx + 5, by + 3), test::pixel(still.get(), bx, by));
    // The probe is 2 pixels inside the building's left edge. After a shift of 5 it shows what used
    // to lie 3 pixels left of the building, so its colour has to differ.
    EXPECT_NE(at(bx, by), test::pixel(still.get(), bx, by));
    // ...the shop rows did not.
    EXPECT_EQ(at(1224, 102), test::pixel(still.get(), 1224, 102));
    // Pins the colour too, since two equal pixels alone would not show that the probe is on a shop
    // row.
    EXPECT_EQ(at(1224, 102), (Rgb{50, 70, 90}));
}

TEST_F(EffectsTest, FloatingTextFadesByItsSecondsLeft) {
    renderer->float_text(100, 100, "+10");
    ASSERT_EQ(renderer->floats.size(), 1u);
    EXPECT_EQ(renderer->floats[0].color, (Rgb{255, 220, 100}));
    renderer->update_fx(0.016);
    // A text starts with 0.9 seconds, so 0.884 are left; it rises 36 pixels a second.
    EXPECT_NEAR(renderer->floats[0].life, 0.884, 1e-12);
    EXPECT_NEAR(renderer->floats[0].y, 100 - 36 * 0.016, 1e-12);
    test::fill(screen.get(), {0, 0, 0});
    renderer->_draw_floats(0, 0);
    // Glyph edges are only partly covered, so the brightest red in the area stands for the text's
    // full strength.
    int brightest = 0;
    for (int y = 95; y < 130; ++y)
        for (int x = 95; x < 140; ++x) brightest = std::max(brightest, at(x, y).r);
    EXPECT_NEAR(brightest, 225, 1);  // int(255 x 0.884) over black
}

TEST_F(EffectsTest, FloatingTextRisesAndIsDroppedWhenItsTimeRunsOut) {
    renderer->float_text(0, 100, "+5", {1, 2, 3});
    // 56 steps make 0.875 seconds, just short of the text's 0.9, and two more make 0.90625. Steps
    // of 1/64 are exact in binary, so the sum picks up no rounding of its own.
    for (int i = 0; i < 56; ++i) renderer->update_fx(1.0 / 64);
    ASSERT_EQ(renderer->floats.size(), 1u);
    EXPECT_NEAR(renderer->floats[0].y, 100 - 36 * 56.0 / 64, 1e-9);
    for (int i = 0; i < 2; ++i) renderer->update_fx(1.0 / 64);
    EXPECT_TRUE(renderer->floats.empty());
}

TEST_F(EffectsTest, ProjectileHeadMovesEvenlyToItsEndPoint) {
    renderer->spawn_projectile(0, 0, 100, 50, {1, 2, 3});
    ASSERT_EQ(renderer->projectiles.size(), 1u);
    EXPECT_FALSE(renderer->projectiles[0].cx.has_value());
    EXPECT_DOUBLE_EQ(renderer->projectiles[0].max, 0.18);
    // A quarter of the 0.18 seconds, so the head is a quarter of the way: 25 of 100 and 12.5 of
    // 50. Before this first update the head has no position.
    renderer->update_fx(0.045);
    ASSERT_TRUE(renderer->projectiles[0].cx.has_value());
    EXPECT_NEAR(*renderer->projectiles[0].cx, 25, 1e-9);
    EXPECT_NEAR(*renderer->projectiles[0].cy, 12.5, 1e-9);
    // Brings the total to exactly 0.18, and the projectile must be gone at that point, not one
    // update later.
    renderer->update_fx(0.135);
    EXPECT_TRUE(renderer->projectiles.empty());
}

TEST_F(EffectsTest, ProjectileDrawsAStreakWithADotAtItsHead) {
    test::fill(screen.get(), {0, 0, 0});
    const Rgb c{200, 40, 40};
    renderer->spawn_projectile(100, 100, 300, 100, c);
    renderer->_draw_projectiles(0, 0);  // before any update: a dot at the origin
    EXPECT_EQ(at(100, 100), c);
    EXPECT_EQ(at(150, 100), (Rgb{0, 0, 0}));
    // Half of 0.18 seconds puts the head at x = 200. The screen is not cleared in between, which
    // works because the first dot leaves x = 150 black.
    renderer->update_fx(0.09);
    renderer->_draw_projectiles(0, 0);
    EXPECT_EQ(at(150, 100), c);  // the streak
    EXPECT_EQ(at(203, 100), c);  // the dot around the head at 200
    EXPECT_EQ(at(210, 100), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace orvel
