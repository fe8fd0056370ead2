// The renderer with the real generated sprites and sounds: loading counts, a
// sprite scaled to its enemy's size, and a busy frame written to a PNG file.

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "assetgen/generate_assets.hpp"
#include "support/file_size_limit.hpp"
#include "view/asset_files.hpp"
#include "busy_scene.hpp"
#include "renderer_fixture.hpp"
#include "support/barricade_test_access.hpp"
#include "support/enemy_test_access.hpp"
#include "support/game_test_access.hpp"
#include "support/tower_test_access.hpp"
#include "view/hud_layout.hpp"
#include "view/info_texts.hpp"

namespace orvel {
namespace {

// Draws the full asset set into a fresh temporary folder for each test, so a test may damage the
// files without affecting the next. The member order matters: video is set up before screen and
// torn down after it, and root exists by the time the constructor body generates into it.
class GeneratedAssetsTest : public ::testing::Test {
protected:
    GeneratedAssetsTest() {
        std::ostringstream quiet;
        generate_all(root.path(), quiet);
    }
    test::SdlVideo video;
    test::TempFolder root;
    SurfacePtr screen{make_surface(1280, 720, false)};
};

// Gives the smallest box around the pixels that differ between two pictures, which is how the
// tests find where a sprite landed. It walks the size of a, so b must be at least as large.
SDL_Rect changed_box(SDL_Surface* a, SDL_Surface* b) {
    // The bounds start inside out, so the first differing pixel sets all four. If none differs, x1
    // stays at -1 and the result is an empty box.
    int x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (test::pixel(a, x, y) == test::pixel(b, x, y)) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // Both bounds are inclusive, hence the + 1: changes in columns 480 to 514 make a width of 35.
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Width of the columns of an image that hold any visible pixel.
int content_width(SDL_Surface* image) {
    int x0 = image->w, x1 = -1;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            // Alpha below 8 of 255 counts as invisible, so a faint fringe does not widen the
            // result.
            if (test::alpha_at(image, x, y) < 8) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        }
    }
    return x1 < 0 ? 0 : x1 - x0 + 1;
}

TEST_F(GeneratedAssetsTest, BankHoldsEveryImageFrameAndSound) {
    // The mixer has to be open before the bank loads, because without it the bank loads no sounds.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    {
        // The inner block destroys the bank, and with it the loaded chunks, before Mix_CloseAudio
        // runs.
        AssetBank bank(root.path());
        bank.load();
        EXPECT_TRUE(bank.ready);
        EXPECT_EQ(bank.images.size(), SPRITE_KEYS.size());
        ASSERT_TRUE(bank.frames.contains("balloon"));
        ASSERT_EQ(bank.frames.at("balloon").size(), 4u);
        for (const auto& frame : bank.frames.at("balloon")) {
            EXPECT_EQ(frame->w, 64);
            EXPECT_EQ(frame->h, 80);
        }
        EXPECT_EQ(bank.sounds.size(), 7u);
        // The music is not held among the effects; the bank keeps only its path.
        EXPECT_EQ(bank.sounds.count("bgm"), 0u);
        EXPECT_TRUE(std::filesystem::exists(bank.bgm_path));
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// What a full disk, a kill or a stray hand can leave in an asset's place is
// found before any decoder sees it, and a new generation makes it whole.
TEST_F(GeneratedAssetsTest, EveryKindOfDamageIsFoundAndDrawnAgain) {
    namespace fs = std::filesystem;
    // damaged_asset gives nothing for an intact set, and otherwise the damaged file's path
    // relative to the assets folder. Starting from an intact set makes each later answer
    // attributable to the damage just done.
    ASSERT_EQ(damaged_asset(root.path()), std::nullopt);
    const fs::path assets = assets_dir(root.path());
    // Returns a function that inverts one bit of the byte at the given offset; XOR guarantees that
    // the byte changes whatever it held. In a PNG the signature takes 8 bytes and the header chunk
    // 25, so the next chunk's length fills bytes 33 to 36 and offset 34 is its second byte, where
    // this bit is worth 0x100000.
    const auto flip = [](std::size_t at) {
        return [at](const fs::path& file) {
            std::string bytes = testing::read_bytes(file);
            bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
            testing::write_bytes(file, bytes);
        };
    };
    const struct {
        const char* file;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"sprites/boss.png", flip(34)},   // the length of the chunk after the header
        {"sprites/car.png", flip(200)},   // inside the picture data
        {"sprites/banner.png", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 1); }},
        {"sprites/freshman.png", [](const fs::path& file) { fs::remove(file); }},
        {"sfx/ui.wav", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"sfx/bgm.wav", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"sfx/hit.wav",
         [](const fs::path& file) {
             // The real file goes first, because a link cannot be created over an existing name.
             // The device has no end, so a check that read the target until its end would not
             // return.
             fs::remove(file);
             fs::create_symlink("/dev/zero", file);
         }},
        {"sprites/spikes.png",
         [](const fs::path& file) {
             // Opening a pipe to read blocks until something opens it to write, so the check has
             // to recognise it without a plain open. A failed assertion here leaves only this
             // lambda, not the test.
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         }},
    };
    std::ostringstream quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // One file is damaged per round, and the previous round has already repaired its own, so
        // the reported name must be exactly this one.
        c.damage(assets / c.file);
        EXPECT_EQ(damaged_asset(root.path()), std::optional<std::string>(c.file));
        // Generation has to replace whatever stands in the asset's place, including the link and
        // the pipe.
        generate_all(root.path(), quiet);
        EXPECT_EQ(damaged_asset(root.path()), std::nullopt);
    }
}

// A disk that fills up while the assets are written leaves no file cut short:
// each is there whole or not at all.
TEST(AssetGeneration, AFullDiskLeavesNoAssetCutShort) {
    namespace fs = std::filesystem;
    test::TempFolder root;
    std::ostringstream quiet;
    {
        // The limit is scoped to this block, since the generation at the end of the test has to
        // succeed.
        testing::FileSizeLimit full(4096);
        EXPECT_ANY_THROW(generate_all(root.path(), quiet));
    }
    for (const fs::path& folder : {sprites_dir(root.path()), sfx_dir(root.path())}) {
        // With an error code, a folder that was not created before the failure yields an empty
        // loop instead of an exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            // A leading dot marks a file still being written, so one found here was not cleaned up
            // after the failure.
            EXPECT_FALSE(name.starts_with(".")) << name << ": a temporary left behind";
            const std::uintmax_t size = entry.file_size();
            EXPECT_GT(size, 0u) << name;
            // Whatever is not a PNG is checked as a sound, so these two folders may hold no third
            // type of file.
            if (name.ends_with(".png")) {
                EXPECT_TRUE(png_chunks_intact(testing::read_bytes(entry.path()))) << name;
            } else {
                EXPECT_TRUE(wav_frame_intact(testing::read_bytes(entry.path()))) << name;
            }
        }
    }
    // A later run over the partial set must complete it without the folders being emptied first.
    generate_all(root.path(), quiet);
    EXPECT_EQ(damaged_asset(root.path()), std::nullopt);
}

// Draws the scene without and then with one enemy and measures what changed. Expected widths come
// from the visible part of the sprite, because its transparent margins leave the screen untouched.
TEST_F(GeneratedAssetsTest, EnemySpritesAreScaledToTheirTargetWidth) {
    AssetBank bank(root.path());
    bank.load();
    Renderer renderer(screen.get(), bank);
    GameState state;
    UiState ui;
    const struct {
        const char* kind;
        int target;  // max(28, int(radius x 3.2))
    } cases[] = {{"swarm", 28}, {"glider", 35}, {"balloon", 51}, {"boss", 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Removes the previous case's enemy, so the picture drawn next is a true background for
        // this one.
        GameTestAccess::enemies(state).clear();
        renderer.draw(state, ui);
        // A real copy is needed, because the next draw overwrites the screen.
        SurfacePtr empty(SDL_ConvertSurface(screen.get(), screen->format, 0));
        auto enemy = state.add_enemy(c.kind, 1);
        EnemyTestAccess::place(*enemy, 500, 420);
        renderer.draw(state, ui);
        const SDL_Rect box = changed_box(empty.get(), screen.get());
        // Asks with the same game time as the draw above, so an animated kind gives the very frame
        // that was drawn.
        SDL_Surface* image = bank.enemy_sprite(c.kind, state.time());
        ASSERT_NE(image, nullptr);
        // The scale maps the full image width, margins included, to the target: a 64 pixel balloon
        // frame drawn 51 wide gives about 0.80. The tolerance below leaves room for rounding at
        // both edges.
        const double f = static_cast<double>(c.target) / image->w;
        EXPECT_NEAR(box.w, content_width(image) * f, 2.5);
        // The change must lie within the target width centred on x = 500, give or take a pixel:
        // for the boss, between 464 and 536.
        EXPECT_GE(box.x, 500 - c.target / 2 - 1);
        EXPECT_LE(box.x + box.w, 500 + c.target / 2 + 1);
        // Not the fallback circle in the enemy's colour.
        EXPECT_FALSE(test::pixel(screen.get(), 500, 420) == enemy->color() &&
                     test::pixel(screen.get(), 501, 421) == enemy->color() &&
                     test::pixel(screen.get(), 499, 419) == enemy->color());
    }
}

// Uses the same before and after comparison as the enemy test, but towers are not scaled, so the
// changed width is compared with the image directly.
TEST_F(GeneratedAssetsTest, SpriteTowersUseTheirImages) {
    AssetBank bank(root.path());
    bank.load();
    Renderer renderer(screen.get(), bank);
    GameState state;
    UiState ui;
    renderer.draw(state, ui);
    SurfacePtr empty(SDL_ConvertSurface(screen.get(), screen->format, 0));
    GameTestAccess::towers(state).push_back(std::make_shared<Tower>("cannon", 500.0, 420.0));
    renderer.draw(state, ui);
    const SDL_Rect box = changed_box(empty.get(), screen.get());
    SDL_Surface* image = bank.image("cannon");
    ASSERT_NE(image, nullptr);
    // Blitted at its own size, centred on the tower.
    EXPECT_NEAR(box.w, content_width(image), 1);
    // The right bound is counted from the left one because halving drops the remainder: an image
    // 45 wide would start at 478 and end at 523, not 522.
    EXPECT_GE(box.x, 500 - image->w / 2);
    EXPECT_LE(box.x + box.w, 500 - image->w / 2 + image->w);
    // Shaded artwork, not the two-colour fallback circle.
    std::set<std::uint32_t> colours;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Rgb c = test::pixel(screen.get(), x, y);
            // Packs the three channels into one number so that a set can count distinct colours;
            // {80, 200, 120} becomes 0x50c878.
            colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    }
    EXPECT_GT(colours.size(), 8u);
}

// Writes the frame to the build folder and reads it back, so a fault in either the drawing or the
// saving shows up.
TEST_F(GeneratedAssetsTest, BusyFrameIsWrittenToAPngFile) {
    AssetBank bank(root.path());
    bank.load();
    Renderer renderer(screen.get(), bank);
    GameState state;
    UiState ui;
    test::fill_busy_scene(state, renderer, ui);
    ui.ghost = PlacementGhost{330, 410, true, 120.0};
    GameTestAccess::set_combo(state, 4);
    renderer.draw(state, ui);

    const std::filesystem::path file = std::filesystem::path(ORVEL_BINARY_DIR) / "view_frame.png";
    ASSERT_EQ(IMG_SavePNG(screen.get(), file.c_str()), 0) << IMG_GetError();
    SurfacePtr loaded(IMG_Load(file.c_str()));
    ASSERT_NE(loaded, nullptr);
    // Brings the loaded image to the screen's pixel format, so that test::pixel reads both the
    // same way.
    SurfacePtr back(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
    ASSERT_EQ(back->w, 1280);
    ASSERT_EQ(back->h, 720);
    // Compares every ninth pixel in both directions, 80 rows of 143, rather than all 921600.
    for (int y = 0; y < 720; y += 9)
        for (int x = 0; x < 1280; x += 9) ASSERT_EQ(test::pixel(back.get(), x, y), test::pixel(screen.get(), x, y));
    // The shop's first row and the ghost's ring are where they belong.
    EXPECT_EQ(test::pixel(back.get(), 1264, 114), (Rgb{50, 70, 90}));
    // The ghost's centre is (330, 410), so this looks at the ring 15 pixels to its right.
    EXPECT_EQ(test::pixel(back.get(), 330 + 15, 410), (Rgb{80, 200, 120}));
    EXPECT_EQ(ui.shop_rects.size(), test::SHOP_ROW_COUNT);
}

// ---- Reference pictures and words ----------------------------------------
// Scenes drawn pixel for pixel against pictures committed beside the tests, and
// every tooltip's words against a committed text. A change meant to alter the
// look replaces the reference with the file the failing test writes into the
// build folder.

const std::filesystem::path REFERENCE_DIR = std::filesystem::path(ORVEL_TESTS_DIR) / "view" / "reference";

// The build folder's copy of a reference file, written when the two differ.
std::filesystem::path actual_path(const std::string& file) {
    return std::filesystem::path(ORVEL_BINARY_DIR) / ("actual_" + file);
}

// One row per picture. The callback runs between two draws and is handed the shop rows that the
// first one laid out, so it can aim the mouse at them.
struct ReferenceScene {
    const char* file;
    bool sprites;                               // the generated sprites, or every piece drawn
    std::function<void(GameState&, UiState&, const KeyedRects& shop)> extra;  // after the busy scene
};

const ReferenceScene REFERENCE_SCENES[] = {
    {"busy_frame.png", true, [](GameState&, UiState&, const KeyedRects&) {}},
    {"busy_frame_drawn.png", false, [](GameState&, UiState&, const KeyedRects&) {}},
    {"busy_frame_tower_box.png", true,
     [](GameState&, UiState& ui, const KeyedRects&) {
         // Relies on the busy scene having selected a tower, which it does whenever it places at
         // least one; the default is 30.
         ui.selected_tower->upgrade(UpgradeStat::damage);
         ui.mouse = ScreenPoint{static_cast<int>(ui.selected_tower->x()), static_cast<int>(ui.selected_tower->y())};
         ui.paused = true;
         ui.speed = 3;
     }},
    {"busy_frame_shop_tip.png", true,
     [](GameState&, UiState& ui, const KeyedRects& shop) {
         // The row's place is looked up rather than written down, so the mouse follows if the shop
         // layout moves. The tesla kind must have a shop row for this.
         const ScreenRect* row = find_rect(shop, "tesla");
         ui.mouse = ScreenPoint{row->x + 20, row->y + 10};
         ui.selected_tower.reset();
         ui.speed = 2;
     }},
};

TEST_F(GeneratedAssetsTest, BusyFramesMatchTheirReferencePictures) {
    // The folder exists but holds no sprites: the bank then loads without error and everything
    // falls back to drawn shapes, whereas a missing folder would make load() throw.
    const test::TempFolder empty;
    std::filesystem::create_directories(sprites_dir(empty.path()));
    for (const ReferenceScene& scene : REFERENCE_SCENES) {
        SCOPED_TRACE(scene.file);
        AssetBank bank(scene.sprites ? root.path() : empty.path());
        bank.load();
        Renderer renderer(screen.get(), bank);
        // Pins the renderer's clock at zero, so nothing timed by it can differ between runs.
        renderer.ticks = [] { return std::uint64_t{0}; };
        GameState state;
        UiState ui;
        test::fill_busy_scene(state, renderer, ui);
        ui.ghost = PlacementGhost{330, 410, true, 120.0};
        GameTestAccess::set_combo(state, 4);
        renderer.draw(state, ui);  // lays out the shop rows
        scene.extra(state, ui, ui.shop_rects);
        renderer.draw(state, ui);

        const std::filesystem::path reference = REFERENCE_DIR / scene.file;
        const std::filesystem::path actual = actual_path(scene.file);
        SurfacePtr loaded(IMG_Load(reference.c_str()));
        // The frame is saved before the assertion, because a failed ASSERT leaves the test at
        // once. A missing reference therefore also stops the scenes after it, while differing
        // pixels do not.
        if (!loaded) IMG_SavePNG(screen.get(), actual.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError() << "; this frame is in " << actual;
        SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
        // The loop below reads both surfaces over the screen's size, so equal sizes must be
        // settled first.
        ASSERT_EQ(expected->w, screen->w);
        ASSERT_EQ(expected->h, screen->h);
        int differing = 0;
        SDL_Point first{-1, -1};
        for (int y = 0; y < screen->h; ++y) {
            for (int x = 0; x < screen->w; ++x) {
                if (test::pixel(expected.get(), x, y) == test::pixel(screen.get(), x, y)) continue;
                // The post-increment counts every difference but is 0 only once, which keeps the
                // first position in reading order.
                if (differing++ == 0) first = {x, y};
            }
        }
        if (differing != 0) {
            IMG_SavePNG(screen.get(), actual.c_str());
            ADD_FAILURE() << differing << " pixels differ from " << reference << ", the first at (" << first.x
                          << ", " << first.y << "); this frame is in " << actual;
        }
    }
}

// Writes a box as a title line and then "text | r,g,b" for each line, so a change of colour alone
// also shows up. The int conversions make the channels print as numbers even when their type is a
// character type.
void write_box(std::ostream& out, const InfoBox& box) {
    out << "# " << box.title << '\n';
    for (const InfoLine& line : box.lines) {
        out << line.text << " | " << int{line.color.r} << ',' << int{line.color.g} << ',' << int{line.color.b}
            << '\n';
    }
}

// Every shop tooltip before and after its unlock, every kind's box at every
// level and target mode, and every barricade tier's box.
TEST(ReferenceTexts, TooltipsSayWhatTheyAlwaysSaid) {
    GameState state;
    std::ostringstream out;
    for (const ShopRow& row : shop_rows()) {
        for (const int wave : {1, 12}) write_box(out, shop_info(row, wave, *state.map()));
    }
    const std::array<UpgradeStat, 3> stats{UpgradeStat::range, UpgradeStat::damage, UpgradeStat::fire};
    // The text follows the table's order, so adding or moving a kind changes the reference too.
    for (const auto& [key, type] : TOWER_TYPES) {
        Tower tower(key, 500, 300);
        for (int step = 0; step < 4; ++step) {
            write_box(out, tower_info(tower));
            // Upgrades go range, damage, fire, then range again. The box is written first, so the
            // four boxes show 0 to 3 upgrades and the last upgrade is not seen.
            tower.upgrade(stats[static_cast<std::size_t>(step) % stats.size()]);
            // Adds 0, 3 and 6 kills between the boxes, so they show 0, 0, 3 and 9 more than the
            // tower began with.
            TowerTestAccess::set_kills(tower, tower.kills() + step * 3);
            tower.set_target_mode(next_target_mode(tower.target_mode()));
        }
    }
    Barricade bar("tower->c1", 365, 190);
    for (int tier = 0; tier < 4; ++tier) {
        write_box(out, barricade_info(bar));
        BarricadeTestAccess::set_hp(bar, bar.max_hp() * 0.5);
        write_box(out, barricade_info(bar));
        bar.upgrade();
    }

    const std::filesystem::path reference = REFERENCE_DIR / "tooltips.txt";
    // A missing reference reads as empty text, so it fails like any other difference and still
    // leaves the current text in the build folder. Binary mode keeps the comparison exact to the
    // line ends.
    std::ifstream in(reference, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected != out.str()) {
        std::ofstream(actual_path("tooltips.txt"), std::ios::binary) << out.str();
        ADD_FAILURE() << "the tooltips differ from " << reference << "; what they say now is in "
                      << actual_path("tooltips.txt");
    }
}

}  // namespace
}  // namespace orvel
