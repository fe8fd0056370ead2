/*
 * Runs the whole asset generator into temporary folders and checks what lands on disk and on the
 * console. The fixture generates once per suite, and its tests only read that folder: names
 * against the sprite and sound tables, then sizes and chosen pixels. The rerun and failure tests
 * change their folders, so each makes its own. Expected names come from the same tables the game's
 * view uses, while sizes and colours are written out here.
 */
#include "assetgen/generate_assets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "assetgen/asset_files.hpp"
#include "view/sound_table.hpp"
#include "view/sprite_table.hpp"

namespace orvel {
namespace {

using testing::Image;
using testing::read_png;
using testing::TempFolder;

// One generated asset folder shared by the read-only checks below.
class AssetPipeline : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so SpriteProbe, which inherits it, generates
    // a second folder of its own. All the sprite probes then share that one run instead of
    // generating once per probe.
    static void SetUpTestSuite() {
        dir_ = new TempFolder;
        std::ostringstream out;
        generate_all(dir_->path(), out);
        console_ = out.str();
    }
    // The pointer is not cleared here; the next suite's set-up assigns a new folder before
    // anything reads it.
    static void TearDownTestSuite() { delete dir_; }
    static std::filesystem::path assets() { return dir_->path() / "assets"; }
    static std::filesystem::path sprites() { return assets() / "sprites"; }
    static Image sprite(const char* name) { return read_png(sprites() / name); }

    // Static, because the set-up runs before any test object exists and its result must outlive
    // each of them.
    static inline TempFolder* dir_ = nullptr;
    static inline std::string console_;
};

// The sprite files the sprite table names, the effects the sound table names
// and the tune: no more, no fewer.
std::vector<std::string> sprite_files() {
    std::vector<std::string> names;
    for (const SpriteFile& sprite : SPRITE_KEYS) names.emplace_back(sprite.file);
    // Same order as file_names gives, so the two lists can be compared directly.
    std::ranges::sort(names);
    return names;
}
std::vector<std::string> sound_files() {
    // The tune's constant is already a full file name, while the effect keys still need their
    // extension.
    std::vector<std::string> names{std::string(BGM_FILE)};
    for (std::string_view key : SFX_KEYS) names.push_back(std::string(key) + ".wav");
    std::ranges::sort(names);
    return names;
}

TEST_F(AssetPipeline, WritesExactlyTheSpritesAndSoundsOfTheTables) {
    // Whole lists are compared, so a missing file and a stray one both fail.
    EXPECT_EQ(testing::file_names(sprites()), sprite_files());
    EXPECT_EQ(testing::file_names(assets() / "sfx"), sound_files());
    EXPECT_EQ(testing::file_names(assets()), (std::vector<std::string>{"sfx", "sprites"}));
    const std::vector<std::string> files = sprite_files();
    // The comparison above follows the table wherever it goes; this fixed name also fails if the
    // table itself loses or renames the entry.
    EXPECT_NE(std::ranges::find(files, "drone_siege.png"), files.end()) << "a sprite under its own file name";
}

// Every sprite in load order, but the particle (too small to announce).
TEST_F(AssetPipeline, ConsoleListsTheSpritesInOrderThenTheSoundsThenTheFolder) {
    // The expected text is built from the table's own order, unsorted, so a change in the order of
    // writing shows up here.
    std::string expected;
    for (const SpriteFile& sprite : SPRITE_KEYS) {
        if (sprite.key != "particle") expected += "wrote " + (sprites() / sprite.file).string() + "\n";
    }
    expected += "Synthesized SFX → " + (assets() / "sfx").string() + "\n";
    expected += "Asset pipeline complete → " + assets().string() + "\n";
    EXPECT_EQ(console_, expected);
}

TEST_F(AssetPipeline, EverySpriteHasItsCanvasSize) {
    // The balloon is a strip: its 256 pixels hold four frames of 64, which is why the probes below
    // reach frame 3 at x = 192.
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"freshman.png", {48, 48}}, {"athlete.png", {48, 48}},      {"professor.png", {56, 56}},
        {"swarm.png", {36, 36}},    {"glider.png", {64, 56}},       {"balloon.png", {256, 80}},
        {"shield.png", {52, 52}},   {"car.png", {72, 48}},          {"boss.png", {72, 72}},
        {"drone_patrol.png", {56, 48}}, {"drone_siege.png", {72, 56}}, {"cannon.png", {48, 48}},
        {"spikes.png", {48, 32}},   {"banner.png", {320, 64}},      {"particle.png", {16, 16}},
    };
    for (const auto& [name, size] : sizes) {
        const Image img = read_png(sprites() / name);
        EXPECT_EQ(std::make_pair(img.width, img.height), size) << name;
    }
}

// A pixel expected in a sprite; colour channels within `tolerance` (premultiplied
// storage loses a little colour precision under low alpha), alpha exact.
struct Probe {
    const char* file;
    int x, y;
    Rgba colour;
    int tolerance;
    const char* what;
};

// GoogleTest finds this by its name and signature and prints a failing parameter with it, as file
// and feature instead of raw bytes.
void PrintTo(const Probe& p, std::ostream* os) { *os << p.file << " " << p.what; }

// Takes the generated folder from the fixture and the probe from the parameter interface; the
// fixture is already a Test, so TestWithParam would bring in a second one.
class SpriteProbe : public AssetPipeline, public ::testing::WithParamInterface<Probe> {};

TEST_P(SpriteProbe, PixelHasTheShapesColourAndAlpha) {
    const Probe& p = GetParam();
    const Rgba got = sprite(p.file).at(p.x, p.y);
    // Alpha is stored as it is, so it gets no tolerance; only the colours pass through the
    // premultiplied form.
    EXPECT_EQ(got.a, p.colour.a);
    EXPECT_NEAR(got.r, p.colour.r, p.tolerance);
    EXPECT_NEAR(got.g, p.colour.g, p.tolerance);
    EXPECT_NEAR(got.b, p.colour.b, p.tolerance);
}

// read_png gives zero colours wherever alpha is 0, so transparent pixels match this exactly.
constexpr Rgba CLEAR{0, 0, 0, 0};

// Opaque pixels keep their colours exactly and need no tolerance. At alpha 180 one stored step is
// worth about 1.4 in colour: 116 reads back as 116 from a stored 82 but as 115 from 81, hence a
// tolerance of 1. At alpha 56 a step is worth about 4.6, hence 3. Many points sit where two shapes
// overlap, so they also fix the drawing order. Offsets such as 192 + 29 are a frame's start plus
// the place inside it.
INSTANTIATE_TEST_SUITE_P(
    Sprites, SpriteProbe,
    ::testing::Values(
        Probe{"freshman.png", 24, 30, {51, 154, 240, 255}, 0, "torso"},
        Probe{"freshman.png", 21, 13, {255, 80, 80, 255}, 0, "left eye"},
        Probe{"freshman.png", 24, 3, {200, 40, 40, 255}, 0, "cap button over the cap"},
        Probe{"freshman.png", 0, 0, CLEAR, 0, "transparent background"},
        Probe{"athlete.png", 24, 4, {40, 40, 40, 255}, 0, "head outline at the top"},
        Probe{"athlete.png", 24, 9, {250, 80, 80, 255}, 0, "headband"},
        Probe{"professor.png", 22, 14, {20, 20, 20, 255}, 0, "glasses frame"},
        Probe{"boss.png", 29, 8, {255, 212, 59, 255}, 0, "crown"},
        Probe{"shield.png", 22 + 11, 28 + 3, {134, 142, 150, 255}, 0, "shield plate"},
        Probe{"glider.png", 32, 20, {52, 58, 64, 255}, 0, "strut over the wing"},
        Probe{"glider.png", 20, 22, {116, 192, 252, 255}, 0, "wing"},
        Probe{"car.png", 24, 12, {116, 192, 252, 180}, 1, "window translucent over the body"},
        Probe{"car.png", 35, 17, {138, 201, 38, 255}, 0, "driver's head over the window"},
        Probe{"car.png", 8, 16, CLEAR, 0, "rounded body corner"},
        Probe{"drone_patrol.png", 44, 24, {230, 230, 230, 200}, 1, "rotor over the arm"},
        Probe{"drone_patrol.png", 28, 24, {20, 20, 20, 255}, 0, "body window"},
        Probe{"drone_patrol.png", 28, 30, {32, 201, 151, 255}, 0, "body colour"},
        Probe{"drone_siege.png", 36, 42, {230, 230, 230, 200}, 1, "lower rotor"},
        Probe{"drone_siege.png", 36, 36, {255, 212, 59, 255}, 0, "lamp"},
        Probe{"cannon.png", 24, 20, {225, 112, 85, 255}, 0, "barrel over the base"},
        Probe{"spikes.png", 11, 10, {200, 200, 210, 255}, 0, "spike"},
        Probe{"spikes.png", 4, 28, {99, 110, 114, 255}, 0, "base corner"},
        Probe{"banner.png", 0, 0, CLEAR, 0, "rounded corner"},
        Probe{"banner.png", 160, 1, {232, 185, 35, 255}, 0, "outline inside the box"},
        Probe{"banner.png", 160, 32, {20, 40, 70, 220}, 1, "translucent fill"},
        // Balloon strip after the mask composite: 120 x 120 / 255 = 56.
        Probe{"balloon.png", 28, 13, {120, 120, 120, 56}, 3, "frame 0 highlight"},
        Probe{"balloon.png", 192 + 29, 13, {120, 120, 120, 56}, 3, "frame 3 highlight, swayed"},
        Probe{"balloon.png", 32, 20, {255, 146, 43, 255}, 0, "frame 0 balloon"},
        Probe{"balloon.png", 28, 79, {28, 61, 110, 255}, 0, "frame 0 left leg reaches the bottom"},
        Probe{"balloon.png", 35, 79, {28, 61, 110, 255}, 0, "frame 0 right leg reaches the bottom"},
        Probe{"balloon.png", 192 + 28, 79, CLEAR, 0, "frame 3 left leg kicked up"},
        Probe{"balloon.png", 192 + 28, 77, {28, 61, 110, 255}, 0, "frame 3 left leg end"},
        Probe{"balloon.png", 192 + 35, 79, {28, 61, 110, 255}, 0, "frame 3 right leg clipped at the bottom"}));

TEST_F(AssetPipeline, ParticleIsASoftGlowKeepingItsColour) {
    const Image img = sprite("particle.png");
    // The sprite is 16 x 16, so (8, 8) is beside its exact middle. The later samples walk up
    // column 8 from there to row 1, just inside the border.
    const Rgba centre = img.at(8, 8);
    EXPECT_GT(centre.a, 100);
    EXPECT_LE(centre.a, 180);
    // Alpha falls off smoothly towards the border, never a hard edge.
    EXPECT_GT(img.at(8, 1).a, 0);
    EXPECT_LT(img.at(8, 1).a, img.at(8, 3).a);
    EXPECT_LT(img.at(8, 3).a, centre.a);
    // Blurred on premultiplied values: the soft rim is not darkened.
    for (const Rgba p : {centre, img.at(8, 2), img.at(2, 8)}) {
        // Averaging straight colours with the transparent black around the glow would pull these
        // channels down towards the rim, while premultiplied averaging changes the alpha and keeps
        // the colour.
        EXPECT_NEAR(p.r, 255, 3);
        EXPECT_NEAR(p.g, 200, 3);
        EXPECT_NEAR(p.b, 80, 3);
    }
}

// Catches output that depends on time, random seeds or leftovers: the second run writes over the
// first in the same folder.
TEST(AssetPipelineRerun, SecondRunWritesByteIdenticalFiles) {
    TempFolder dir;
    std::ostringstream quiet;
    generate_all(dir.path(), quiet);
    std::map<std::filesystem::path, std::string> first;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file()) first[entry.path()] = testing::read_bytes(entry.path());
    // Without this count, an empty or partial first run would leave the loop below with little to
    // compare and let the test pass.
    ASSERT_EQ(first.size(), sprite_files().size() + sound_files().size());
    generate_all(dir.path(), quiet);
    // Comparing inside EXPECT_TRUE keeps whole binary files out of the failure message; only the
    // path is printed.
    for (const auto& [path, bytes] : first) EXPECT_TRUE(testing::read_bytes(path) == bytes) << path;
}

// Something in the way of a folder or file the pipeline must write.
struct Blocker {
    const char* path;  // relative to the root
    bool is_folder;    // a folder where a file should go, else a file where a folder should go
};

// Covers both kinds of obstacle at different depths: a plain file where a folder must be made, and
// a folder where a sprite or the tune must be written.
class AssetPipelineFailure : public ::testing::TestWithParam<Blocker> {};

TEST_P(AssetPipelineFailure, ThrowsAMessageNamingThePath) {
    TempFolder dir;
    const auto blocked = dir.path() / GetParam().path;
    // The parents are made first, so the last part of the path is the only obstacle.
    std::filesystem::create_directories(blocked.parent_path());
    if (GetParam().is_folder) {
        std::filesystem::create_directory(blocked);
    } else {
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // the generator starts.
        std::ofstream(blocked) << "x";
    }
    std::ostringstream out;
    try {
        generate_all(dir.path(), out);
        FAIL() << "expected an exception";
    } catch (const std::exception& e) {
        // A substring is enough: for the blocker "assets", a message about assets/sprites also
        // passes, since it contains the blocked path.
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Blocked, AssetPipelineFailure,
                         ::testing::Values(Blocker{"assets", false}, Blocker{"assets/sprites", false},
                                           Blocker{"assets/sprites/car.png", true},
                                           Blocker{"assets/sprites/particle.png", true},
                                           Blocker{"assets/sfx", false}, Blocker{"assets/sfx/bgm.wav", true}));

}  // namespace
}  // namespace orvel
