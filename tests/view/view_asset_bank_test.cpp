// Loading the asset folder: what is found, what is skipped, and the balloon frames.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "game/enemy_types.hpp"
#include "game/tower_types.hpp"
#include "view/asset_bank.hpp"
#include "view/asset_files.hpp"
#include "view/sprite_table.hpp"
#include "view/tower_sounds.hpp"
#include "support/temp_folder.hpp"
#include "view_fixture.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Every kind in the catalogues can be seen: each enemy has a sprite, each
// tower a sprite or a shape of its own; and every row of the look tables
// names a kind (or one of the two interface pictures).
TEST(SpriteTable, EveryKindHasASpriteOrADrawnShape) {
    for (const auto& [key, type] : ENEMY_TYPES) EXPECT_NE(find_sprite(key), nullptr) << key;
    for (const auto& [key, type] : TOWER_TYPES) {
        // A disc counts as having no shape of its own, so a tower without a sprite must have
        // another shape.
        EXPECT_TRUE(find_sprite(key) != nullptr || tower_shape(key) != TowerShape::disc) << key;
    }
    // The loops above go from the kinds to the tables; these two go the other way and catch rows
    // whose kind is gone.
    for (const TowerLook& look : TOWER_SHAPES) {
        EXPECT_TRUE(TOWER_TYPES.contains(to_string(look.kind))) << to_string(look.kind);
    }
    for (const SpriteFile& sprite : SPRITE_KEYS) {
        const std::string key(sprite.key);
        EXPECT_TRUE(TOWER_TYPES.contains(key) || ENEMY_TYPES.contains(key) || key == "particle" || key == "banner")
            << key;
    }
}

// Every kind that shoots plays a sound the bank loads; a kind that hurts by
// contact never shoots and has none.
TEST(TowerSounds, EveryShootingKindHasASoundOfTheBank) {
    for (const TowerSound& row : TOWER_SOUNDS) {
        // contact decides which way the row must go: a contact kind with a sound fails just as a
        // shooting kind without one does.
        if (TOWER_TYPES[row.kind].contact) {
            EXPECT_FALSE(row.shot) << to_string(row.kind);
        } else {
            EXPECT_TRUE(row.shot) << to_string(row.kind);
        }
    }
}

// A tiny valid mono 16-bit WAV file.
void write_wav(const fs::path& file) {
    // 64 samples of 2 bytes make 128 data bytes, and the whole file is 172 bytes long.
    const std::uint32_t samples = 64;
    const std::uint32_t data_bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes as they lie in memory, which matches the little-endian WAV layout on a
    // little-endian machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own 8 byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, so 164 with the samples.
    u32(36 + data_bytes);
    out << "WAVEfmt ";
    // The format chunk has 16 bytes: plain PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample. They must agree with each other, here 22050 x 2
    // = 44100 bytes per second.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(data_bytes);
    // A rising ramp; the last value is 63 x 300 = 18900, which still fits a signed 16-bit sample.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(i * 300));
}

// Starts with an empty root and leaves the folders to each test, because some tests need them to
// be absent.
class AssetBankTest : public ::testing::Test {
protected:
    test::SdlVideo video;
    test::TempFolder root;
    fs::path sprites() const { return sprites_dir(root.path()); }
    fs::path sfx() const { return sfx_dir(root.path()); }
    void make_folders() {
        fs::create_directories(sprites());
        fs::create_directories(sfx());
    }
};

// The bank is built over a root without an assets folder, so construction has to manage without
// one; only the paths are set until load() is called.
TEST_F(AssetBankTest, ConstructionTouchesNothing) {
    AssetBank bank(root.path());
    EXPECT_FALSE(bank.ready);
    EXPECT_TRUE(bank.images.empty());
    EXPECT_EQ(bank.bgm_path, root.path() / "assets" / "sfx" / "bgm.wav");
}

TEST_F(AssetBankTest, MissingSpriteFolderNamesTheFolderAndTheGenerator) {
    AssetBank bank(root.path());
    // A try block rather than EXPECT_THROW, because the message itself is compared. FAIL() leaves
    // the test if nothing was thrown.
    try {
        bank.load();
        FAIL() << "expected AssetsMissingError";
    } catch (const AssetsMissingError& e) {
        EXPECT_EQ(std::string(e.what()), "Missing assets at " + sprites().string() + ". Run: generate_assets");
    }
    EXPECT_FALSE(bank.ready);
}

TEST_F(AssetBankTest, MissingSpriteFolderIsNamedByItsFullPathEvenFromARelativeRoot) {
    // Expresses the temporary folder relative to the working directory, which usually brings in
    // ".." steps.
    const fs::path relative = fs::relative(root.path(), fs::current_path());
    ASSERT_TRUE(relative.is_relative());
    AssetBank bank(relative);
    try {
        bank.load();
        FAIL() << "expected AssetsMissingError";
    } catch (const AssetsMissingError& e) {
        // The expected path is absolute with its ".." steps folded away: the root ../x seen from
        // /a/b would be named as /a/x/assets/sprites.
        EXPECT_EQ(std::string(e.what()),
                  "Missing assets at " + fs::absolute(sprites_dir(relative)).lexically_normal().string() + ". Run: generate_assets");
    }
}

// An empty folder counts as loaded, and lookups then give null, which callers must be ready for.
TEST_F(AssetBankTest, EmptySpriteFolderLoadsNothingWithoutError) {
    make_folders();
    AssetBank bank(root.path());
    bank.load();
    EXPECT_TRUE(bank.ready);
    EXPECT_TRUE(bank.images.empty());
    EXPECT_FALSE(bank.frames.contains("balloon"));
    EXPECT_EQ(bank.enemy_sprite("freshman"), nullptr);
    EXPECT_EQ(bank.enemy_sprite("balloon", 1.0), nullptr);
}

TEST_F(AssetBankTest, SpritesAreStoredUnderTheirKeysWithAlpha) {
    make_folders();
    // The file's name and its key differ here: the picture is looked up as patrolDrone. The
    // unrelated file is in no table row, so two images are loaded, not three.
    test::write_png(sprites() / "drone_patrol.png", 56, 48);
    test::write_png(sprites() / "freshman.png", 48, 48);
    test::write_png(sprites() / "unrelated.png", 8, 8);
    AssetBank bank(root.path());
    bank.load();
    ASSERT_EQ(bank.images.size(), 2u);
    SDL_Surface* drone = bank.image("patrolDrone");
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->w, 56);
    // A nonzero alpha mask shows that the surface kept a transparency channel.
    EXPECT_NE(drone->format->Amask, 0u);
    EXPECT_EQ(bank.enemy_sprite("freshman"), bank.image("freshman"));
    EXPECT_EQ(bank.enemy_sprite("boss"), nullptr);
}

// The frames share the strip's memory instead of copying it, so the strip has to live as long as
// they are used.
TEST_F(AssetBankTest, BalloonFramesAreWholeSixtyFourPixelViewsOfTheStrip) {
    make_folders();
    test::write_png(sprites() / "balloon.png", 256, 80);
    AssetBank bank(root.path());
    bank.load();
    SDL_Surface* strip = bank.image("balloon");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(bank.frames.contains("balloon"));
    const auto& frames = bank.frames.at("balloon");
    ASSERT_EQ(frames.size(), 4u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SDL_Surface* frame = frames[i].get();
        EXPECT_EQ(frame->w, 64);
        EXPECT_EQ(frame->h, 80);
        // A view: its pixels are the strip's, 64 x i columns in.
        EXPECT_EQ(frame->pixels, static_cast<Uint8*>(strip->pixels) + 64 * 4 * i);
        // A view must step by the strip's row length, not by its own 64 pixels, or its rows would
        // drift. Frame 3 starts 64 x 4 x 3 = 768 bytes into each row.
        EXPECT_EQ(frame->pitch, strip->pitch);
    }
}

// Sprites of another size than the generator draws are refused by name before
// anything is drawn with them (a very tall one once overflowed a scaled copy).
struct WrongSizeCase {
    const char* file;
    int width;
    int height;
};

// Combines the folder fixture with a table of cases, so each wrong size runs as a test of its own
// with a fresh folder.
class WrongSizeSprite : public AssetBankTest, public ::testing::WithParamInterface<WrongSizeCase> {};

TEST_P(WrongSizeSprite, IsRefusedByName) {
    make_folders();
    test::write_png(sprites() / GetParam().file, GetParam().width, GetParam().height);
    AssetBank bank(root.path());
    try {
        bank.load();
        FAIL() << "expected AssetLoadError";
    } catch (const AssetLoadError& e) {
        // The message must carry both the file's name and the size that was found, such as "200 x
        // 80".
        EXPECT_NE(std::string(e.what()).find(GetParam().file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::to_string(GetParam().width) + " x " + std::to_string(GetParam().height)),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(bank.ready);
}

// The balloon cases cover a strip that is no multiple of 64, one that is exactly one frame, and
// one narrower than a frame. The rest are too narrow and tall, too small, or too wide.
INSTANTIATE_TEST_SUITE_P(Table, WrongSizeSprite,
                         ::testing::Values(WrongSizeCase{"balloon.png", 200, 80}, WrongSizeCase{"balloon.png", 64, 80},
                                           WrongSizeCase{"balloon.png", 50, 80}, WrongSizeCase{"car.png", 1, 1200},
                                           WrongSizeCase{"freshman.png", 20, 24},
                                           WrongSizeCase{"banner.png", 5000, 64}));

// A small file whose header claims a vast image: refused from the header, in
// no time, without decoding a pixel.
TEST_F(AssetBankTest, HugeImageIsRefusedFromItsHeader) {
    make_folders();
    test::write_png(sprites() / "boss.png", 72, 72);
    std::string bytes = testing::read_bytes(sprites() / "boss.png");
    // The two writes below end at byte 24, so the file has to be longer than that.
    ASSERT_GT(bytes.size(), 24u);
    // Stores a number with its highest byte first, as PNG does: 60000 becomes 00 00 ea 60.
    const auto put = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // The width stands at byte 16, after the 8 byte signature and the chunk's 4 byte length and 4
    // byte type; the height follows at 20. The chunk's checksum is left as it was and no longer
    // matches.
    put(16, 60000);
    put(20, 60000);
    testing::write_bytes(sprites() / "boss.png", bytes);
    // png_size reports the numbers as they stand, even though the checksum no longer fits them.
    EXPECT_EQ(png_size(sprites() / "boss.png")->width, 60000);
    AssetBank bank(root.path());
    try {
        bank.load();
        FAIL() << "expected AssetLoadError";
    } catch (const AssetLoadError& e) {
        // The complaint must be about the size, which shows that the size is judged before the
        // chunk checksums.
        EXPECT_NE(std::string(e.what()).find("boss.png: it is 60000 x 60000 pixels"), std::string::npos) << e.what();
    }
}

TEST_F(AssetBankTest, PngSizeReadsOnlyPngHeaders) {
    make_folders();
    test::write_png(sprites() / "a.png", 7, 3);
    ASSERT_TRUE(png_size(sprites() / "a.png"));
    EXPECT_EQ(png_size(sprites() / "a.png")->width, 7);
    EXPECT_EQ(png_size(sprites() / "a.png")->height, 3);
    // Only the 8 byte signature is present, so there is no size to read. The next file is long
    // enough but lacks the signature, and the last one does not exist; each gives an empty result,
    // not an exception.
    testing::write_bytes(sprites() / "b.png", "\x89PNG\r\n\x1a\n");  // cut inside the header
    EXPECT_FALSE(png_size(sprites() / "b.png"));
    testing::write_bytes(sprites() / "c.png", std::string(64, 'x'));
    EXPECT_FALSE(png_size(sprites() / "c.png"));
    EXPECT_FALSE(png_size(sprites() / "missing.png"));
}

// The frame is the whole part of t x 6, modulo 4: 0.7 gives 4 and wraps to 0, and 1.0 gives 6 and
// so 2. The pair 0.16 and 0.17 straddles the first change, at one sixth of a second.
TEST_F(AssetBankTest, BalloonAnimatesAtSixFramesPerSecondOfGameTime) {
    make_folders();
    test::write_png(sprites() / "balloon.png", 256, 80);
    AssetBank bank(root.path());
    bank.load();
    const struct {
        double t;
        std::size_t frame;
    } cases[] = {{0.0, 0}, {0.5, 3}, {0.7, 0}, {1.0, 2}, {0.16, 0}, {0.17, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(bank.enemy_sprite("balloon", c.t), bank.frames.at("balloon")[c.frame].get());
    }
}

TEST_F(AssetBankTest, UndecodableImageStopsLoadingNamingTheFile) {
    make_folders();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // bank looks at it.
    std::ofstream(sprites() / "cannon.png") << "not a png";
    AssetBank bank(root.path());
    try {
        bank.load();
        FAIL() << "expected AssetLoadError";
    } catch (const AssetLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("cannon.png"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(bank.ready);
}

// Something other than the game's own file in an asset's place: refused by
// name at once, never waited on or read without end.
struct HostileAssetCase {
    const char* label;
    const char* file;  // under the assets folder
    std::function<void(const fs::path&)> make;
};

// Opens the mixer for each case, because the bank loads sounds only when it is open and the sound
// cases would otherwise go unnoticed.
class HostileAssetFile : public AssetBankTest, public ::testing::WithParamInterface<HostileAssetCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    }
    // Runs after the test body, so the bank declared there is already gone when the mixer closes.
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

// A valid sprite of its size with one byte changed at `at` bytes from the start
// of its first IDAT chunk.
std::function<void(const fs::path&)> png_changed_in_idat(std::size_t at, char value) {
    // Captures by value, because the returned function runs long after these parameters are gone.
    return [at, value](const fs::path& file) {
        // The picture has the right size, so the bank cannot refuse it for its size before it
        // reaches the changed byte.
        test::write_png(file, 48, 32);  // the spikes sprite's size
        std::string bytes = testing::read_bytes(file);
        const std::size_t idat = bytes.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        // The search finds the chunk's type, and its length begins 4 bytes earlier. Offset 1 is
        // therefore the second byte of the length, where 0x10 stands for 0x100000 bytes, and
        // offset 9 is the second byte of the data.
        bytes[idat - 4 + at] = value;
        testing::write_bytes(file, bytes);
    };
}

TEST_P(HostileAssetFile, IsRefusedByNameAtOnce) {
    make_folders();
    const fs::path file = assets_dir(root.path()) / GetParam().file;
    // Runs after make_folders, since the file is created inside one of those folders.
    GetParam().make(file);
    AssetBank bank(root.path());
    try {
        bank.load();
        FAIL() << "expected AssetLoadError";
    } catch (const AssetLoadError& e) {
        EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(bank.ready);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileAssetFile,
    ::testing::Values(
        HostileAssetCase{"pipe_as_sprite", "sprites/spikes.png",
                         [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        HostileAssetCase{"pipe_as_sound", "sfx/hit.wav",
                         [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        HostileAssetCase{"endless_device_as_sound", "sfx/hit.wav",
                         [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        HostileAssetCase{"endless_device_as_sprite", "sprites/spikes.png",
                         [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        HostileAssetCase{"empty_sound", "sfx/leak.wav", [](const fs::path& file) { testing::write_bytes(file, ""); }},
        HostileAssetCase{"sound_past_its_bound", "sfx/ui.wav",
                         [](const fs::path& file) {
                             // One byte over the limit, so this is the smallest file that must be
                             // refused for its length.
                             testing::write_bytes(file, std::string(MAX_SOUND_FILE_BYTES + 1, '\0'));
                         }},
        // A flipped bit in a chunk's length sent the decoder round for ever.
        HostileAssetCase{"chunk_length_flipped", "sprites/spikes.png", png_changed_in_idat(1, '\x10')},
        HostileAssetCase{"chunk_data_flipped", "sprites/spikes.png", png_changed_in_idat(9, '\x55')}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AssetBankTest, WithoutTheMixerNoSoundIsLoadedAndPlayIsSilent) {
    // A result of 0 means that no mixer is open. This guards the premise of the test, as one left
    // open by another test would let the sounds load.
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    make_folders();
    for (const auto key : SFX_KEYS) write_wav(sfx() / (std::string(key) + ".wav"));
    AssetBank bank(root.path());
    bank.load();
    EXPECT_TRUE(bank.sounds.empty());
    // Has no result to check; with nothing loaded the call simply has to return.
    bank.play(Sound::shoot);
}

TEST_F(AssetBankTest, WithTheMixerEveryFoundEffectIsLoadedAtReducedVolume) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    make_folders();
    for (const auto key : SFX_KEYS) {
        // Leaving out one effect shows that a missing sound file is skipped rather than treated as
        // an error, unlike a damaged one.
        if (key != "ui") write_wav(sfx() / (std::string(key) + ".wav"));
    }
    write_wav(sfx() / "bgm.wav");
    {
        // The bank must be gone before the mixer closes, because its chunks are freed through the
        // mixer.
        AssetBank bank(root.path());
        bank.load();
        EXPECT_EQ(bank.sounds.size(), SFX_KEYS.size() - 1);
        EXPECT_EQ(bank.sounds.count("ui"), 0u);
        EXPECT_EQ(bank.sounds.count("bgm"), 0u);
        // A volume of -1 only asks for the current value. 0.45 x 128 is 57.6, cut down to 57.
        EXPECT_EQ(Mix_VolumeChunk(bank.sounds.at("hit").get(), -1), static_cast<int>(0.45 * MIX_MAX_VOLUME));
        bank.play(Sound::hit);
        bank.play(Sound::ui);  // not loaded: silent
        // Stops playback before the bank frees the chunk that may still be sounding.
        Mix_HaltChannel(-1);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace orvel
