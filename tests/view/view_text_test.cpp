// Every character the game shows renders with visible pixels, including the
// ones the main font lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "view/text.hpp"
#include "view_fixture.hpp"

namespace orvel {
namespace {

struct Ink {
    int visible = 0;   // pixels with any coverage
    int coloured = 0;  // pixels whose hue differs clearly from the text colour (white)
};

// Measures what a render left on the surface, which must not be null. Pixels with alpha below 40
// are skipped, so faint antialiased edges don't count: 39 is ignored, 40 counts.
Ink ink_of(SDL_Surface* s) {
    Ink ink;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (test::alpha_at(s, x, y) < 40) continue;
            ++ink.visible;
            const Rgb c = test::pixel(s, x, y);
            // White or grey text has equal channels, so both differences are 0. A yellow such as
            // (255, 200, 50) gives 205 and 150 and counts. Text drawn in gold would count too, so
            // this field tells an emoji apart only when the text colour is neutral.
            if (std::abs(c.r - c.b) > 60 || std::abs(c.g - c.b) > 60) ++ink.coloured;
        }
    }
    return ink;
}

class TextTest : public ::testing::Test {
protected:
    // One font serves the whole suite, so its cache and kept texts carry over from test to test. A
    // test that needs a fresh render must use a text no other test has drawn.
    static void SetUpTestSuite() {
        test::SdlVideo video;
        font = new Font(18, false);
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    // Static because gtest builds a new fixture object for each test, while the font has to
    // outlive them.
    static Font* font;
};
Font* TextTest::font = nullptr;

struct Sample {
    const char* text;
    bool from_colour_face;  // drawn by the colour emoji fallback
};

TEST_F(TextTest, EveryShownCharacterRendersVisiblePixels) {
    const Sample samples[] = {
        {"역사관 28/28", false}, {"★", false}, {"·", false}, {"₩", false}, {"🔒", true}, {"🔒 W5  $580", true},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.text);
        // The surface stays with the font, which may hand out the same pointer again, so the tests
        // never free it.
        SDL_Surface* s = font->render(sample.text, {255, 255, 255});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        const Ink ink = ink_of(s);
        EXPECT_GE(ink.visible, 4);
        // The lock comes from the colour emoji face, not as a tofu box in the text colour.
        if (sample.from_colour_face) EXPECT_GT(ink.coloured, 10);
        else EXPECT_EQ(ink.coloured, 0);
    }
}

TEST_F(TextTest, FallbackGlyphsFitTheLine) {
    SDL_Surface* lock = font->render("🔒", {255, 255, 255});
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->h, font->height());
    EXPECT_LE(lock->w, font->height() * 2);
    SDL_Surface* mixed = font->render("🔒 W2", {255, 255, 255});
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->h, font->height());
    // Wider than "W2" alone, so the lock takes up room in the line instead of being dropped.
    EXPECT_GT(mixed->w, font->width("W2"));
}

TEST_F(TextTest, RenderedTextIsTransparentAroundTheGlyphs) {
    SDL_Surface* s = font->render("가", {255, 0, 0});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(test::alpha_at(s, 0, 0), 0);
    // Empty text yields no surface at all, so callers must check for null before drawing.
    EXPECT_EQ(font->render("", {255, 0, 0}), nullptr);
}

TEST_F(TextTest, CacheGivesTheSameSurfaceAndStaysBounded) {
    SDL_Surface* first = font->render("골드 520", {212, 160, 48});
    EXPECT_EQ(font->render("골드 520", {212, 160, 48}), first);
    EXPECT_NE(font->render("골드 520", {245, 245, 242}), first);  // colour is part of the key
    // Distinct texts push the cache past its limit. After this loop `first` may point to a freed
    // surface, so it is not read or compared again.
    for (int i = 0; i < static_cast<int>(Font::CACHE_LIMIT) + 50; ++i) font->render(std::to_string(i) + " gold", {1, 2, 3});
    SDL_Surface* again = font->render("골드 520", {212, 160, 48});
    ASSERT_NE(again, nullptr);
    EXPECT_GT(ink_of(again).visible, 10);
}

TEST_F(TextTest, CacheGrowsToHoldEveryTextOfTheLastFrame) {
    const int count = static_cast<int>(Font::CACHE_LIMIT) + 100;  // a crowd of floating rewards
    // Plays one frame: it opens the frame, then renders the same `count` texts and passes each
    // surface to `check`.
    const auto each_text = [&](const auto& check) {
        font->next_frame();
        for (int i = 0; i < count; ++i) check(font->render("+" + std::to_string(i), {255, 220, 100}));
    };
    int marker = 0;
    // The first pass only shows the cache a frame this large. Surfaces are marked in the second
    // pass, and two more frames must find each mark still there.
    each_text([](SDL_Surface*) {});
    each_text([&](SDL_Surface* s) { s->userdata = &marker; });  // a fresh render has none
    for (int frame = 0; frame < 2; ++frame) each_text([&](SDL_Surface* s) { ASSERT_EQ(s->userdata, &marker); });
}

TEST_F(TextTest, AKeptTextOutlastsTheCache) {
    font->render("역사관 방어", {212, 160, 48});  // already in the cache when kept
    font->keep("역사관 방어", {212, 160, 48});
    font->keep("게임 요약", {212, 160, 48});
    SDL_Surface* kept = font->render("게임 요약", {212, 160, 48});
    ASSERT_NE(kept, nullptr);
    int marker = 0;
    kept->userdata = &marker;
    // Recording starts after both kept texts were drawn, so any later entry for them would mean
    // they had been dropped and rendered again.
    font->fresh_renders.emplace();
    for (int i = 0; i < 3 * static_cast<int>(Font::CACHE_LIMIT); ++i) {
        // A new frame for each text means no frame needs more than one, so the cache has no reason
        // to grow and older entries can go.
        font->next_frame();
        font->render(std::to_string(i) + " kills", {1, 2, 3});
    }
    // The mark is a stronger proof than comparing pointers, since a new surface could be given the
    // address of a freed one.
    EXPECT_EQ(font->render("게임 요약", {212, 160, 48})->userdata, &marker);
    ASSERT_NE(font->render("역사관 방어", {212, 160, 48}), nullptr);
    // Copied first, because the reset below destroys the recorded list and ends the recording.
    const std::vector<std::string> fresh = *font->fresh_renders;
    font->fresh_renders.reset();
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "역사관 방어"), 0);
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "게임 요약"), 0);
}

TEST_F(TextTest, WidthIsTheRenderedWidthInAnyColour) {
    const std::string text = "웨이브 25 · 🔒";
    const int measured_first = font->width(text);  // nothing held yet: rendered for the asking
    SDL_Surface* gold = font->render(text, {212, 160, 48});
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(measured_first, gold->w);
    font->fresh_renders.emplace();
    // The two arguments may be evaluated in either order, so the widths must agree whether
    // measuring or rendering comes first.
    EXPECT_EQ(font->width("최고의 타워"), font->render("최고의 타워", {170, 180, 190})->w);
    font->keep("피해량 (HP)", {170, 180, 190});
    EXPECT_EQ(font->width("피해량 (HP)"), font->render("피해량 (HP)", {170, 180, 190})->w);
    const std::vector<std::string> fresh = *font->fresh_renders;
    font->fresh_renders.reset();
    // Measuring what the font holds in some colour renders nothing more.
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "피해량 (HP)"), 1);
    EXPECT_EQ(font->width(""), 0);
}

// Families are tried in list order, and the space after the comma does not spoil the match. DejaVu
// Sans must be installed where this runs.
TEST(FontLookup, PrefersTheFirstInstalledFamilyOfTheList) {
    const FontChoice dejavu = find_font("nosuchfamily, DejaVu Sans", false);
    EXPECT_NE(dejavu.file.find("DejaVuSans"), std::string::npos) << dejavu.file;
}

// With no listed family found, the bold request must yield a different file from the regular one.
// This needs NanumGothic installed in both weights.
TEST(FontLookup, FallsBackToAKoreanFontWithItsBoldFace) {
    const FontChoice regular = find_font("nosuchfamily,nootherfamily", false);
    const FontChoice bold = find_font("nosuchfamily,nootherfamily", true);
    EXPECT_NE(regular.file.find("NanumGothic"), std::string::npos) << regular.file;
    EXPECT_NE(bold.file, regular.file);
    EXPECT_TRUE(bold.bold_face);
    EXPECT_FALSE(regular.bold_face);
}

TEST(FontLookup, FindsAFaceForTheLockMark) {
    EXPECT_FALSE(find_font_for(U'\U0001F512').empty());
}

}  // namespace
}  // namespace orvel
