// Loading the asset folder: what is found, what is skipped, and the balloon frames.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>

#include "view/asset_bank.hpp"
#include "view_fixture.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A tiny valid mono 16-bit WAV file.
void write_wav(const fs::path& file) {
    const std::uint32_t samples = 64;
    const std::uint32_t data_bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + data_bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(data_bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(i * 300));
}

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

TEST_F(AssetBankTest, ConstructionTouchesNothing) {
    AssetBank bank(root.path());
    EXPECT_FALSE(bank.ready);
    EXPECT_TRUE(bank.images.empty());
    EXPECT_EQ(bank.bgm_path, root.path() / "assets" / "sfx" / "bgm.wav");
}

TEST_F(AssetBankTest, MissingSpriteFolderNamesTheFolderAndTheGenerator) {
    AssetBank bank(root.path());
    try {
        bank.load();
        FAIL() << "expected AssetsMissingError";
    } catch (const AssetsMissingError& e) {
        EXPECT_EQ(std::string(e.what()), "Missing assets at " + sprites().string() + ". Run: generate_assets");
    }
    EXPECT_FALSE(bank.ready);
}

TEST_F(AssetBankTest, MissingSpriteFolderIsNamedByItsFullPathEvenFromARelativeRoot) {
    const fs::path relative = fs::relative(root.path(), fs::current_path());
    ASSERT_TRUE(relative.is_relative());
    AssetBank bank(relative);
    try {
        bank.load();
        FAIL() << "expected AssetsMissingError";
    } catch (const AssetsMissingError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Missing assets at " + fs::absolute(sprites_dir(relative)).lexically_normal().string() + ". Run: generate_assets");
    }
}

TEST_F(AssetBankTest, EmptySpriteFolderLoadsNothingWithoutError) {
    make_folders();
    AssetBank bank(root.path());
    bank.load();
    EXPECT_TRUE(bank.ready);
    EXPECT_TRUE(bank.images.empty());
    EXPECT_TRUE(bank.balloon_frames.empty());
    EXPECT_EQ(bank.enemy_sprite("freshman"), nullptr);
    EXPECT_EQ(bank.enemy_sprite("balloon", 1.0), nullptr);
}

TEST_F(AssetBankTest, SpritesAreStoredUnderTheirKeysWithAlpha) {
    make_folders();
    test::write_png(sprites() / "drone_patrol.png", 40, 30);
    test::write_png(sprites() / "freshman.png", 20, 24);
    test::write_png(sprites() / "unrelated.png", 8, 8);
    AssetBank bank(root.path());
    bank.load();
    ASSERT_EQ(bank.images.size(), 2u);
    SDL_Surface* drone = bank.image("patrolDrone");
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->w, 40);
    EXPECT_NE(drone->format->Amask, 0u);
    EXPECT_EQ(bank.enemy_sprite("freshman"), bank.image("freshman"));
    EXPECT_EQ(bank.enemy_sprite("boss"), nullptr);
}

struct StripCase {
    int width;
    std::size_t frames;
};

class BalloonStripTest : public AssetBankTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(BalloonStripTest, FramesAreWholeSixtyFourPixelViewsOfTheStrip) {
    make_folders();
    test::write_png(sprites() / "balloon.png", GetParam().width, 80);
    AssetBank bank(root.path());
    bank.load();
    SDL_Surface* strip = bank.image("balloon");
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(bank.balloon_frames.size(), GetParam().frames);
    for (std::size_t i = 0; i < bank.balloon_frames.size(); ++i) {
        SDL_Surface* frame = bank.balloon_frames[i].get();
        EXPECT_EQ(frame->w, 64);
        EXPECT_EQ(frame->h, 80);
        // A view: its pixels are the strip's, 64 x i columns in.
        EXPECT_EQ(frame->pixels, static_cast<Uint8*>(strip->pixels) + 64 * 4 * i);
        EXPECT_EQ(frame->pitch, strip->pitch);
    }
    if (GetParam().frames == 0) {
        EXPECT_EQ(bank.enemy_sprite("balloon", 0.5), strip);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, BalloonStripTest,
                         ::testing::Values(StripCase{256, 4}, StripCase{200, 3}, StripCase{64, 1}, StripCase{50, 0}));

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
        EXPECT_EQ(bank.enemy_sprite("balloon", c.t), bank.balloon_frames[c.frame].get());
    }
}

TEST_F(AssetBankTest, ThreeFrameStripCyclesThroughThree) {
    make_folders();
    test::write_png(sprites() / "balloon.png", 200, 80);
    AssetBank bank(root.path());
    bank.load();
    EXPECT_EQ(bank.enemy_sprite("balloon", 0.5), bank.balloon_frames[0].get());  // int(3.0) mod 3
    EXPECT_EQ(bank.enemy_sprite("balloon", 0.7), bank.balloon_frames[1].get());  // int(4.2) mod 3
}

TEST_F(AssetBankTest, UndecodableImageStopsLoadingNamingTheFile) {
    make_folders();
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

TEST_F(AssetBankTest, WithoutTheMixerNoSoundIsLoadedAndPlayIsSilent) {
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    make_folders();
    for (const auto key : SFX_KEYS) write_wav(sfx() / (std::string(key) + ".wav"));
    AssetBank bank(root.path());
    bank.load();
    EXPECT_TRUE(bank.sounds.empty());
    bank.play("shoot");
    bank.play("not-an-effect");
}

TEST_F(AssetBankTest, WithTheMixerEveryFoundEffectIsLoadedAtReducedVolume) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    make_folders();
    for (const auto key : SFX_KEYS) {
        if (key != "ui") write_wav(sfx() / (std::string(key) + ".wav"));
    }
    write_wav(sfx() / "bgm.wav");
    {
        AssetBank bank(root.path());
        bank.load();
        EXPECT_EQ(bank.sounds.size(), SFX_KEYS.size() - 1);
        EXPECT_EQ(bank.sounds.count("ui"), 0u);
        EXPECT_EQ(bank.sounds.count("bgm"), 0u);
        EXPECT_EQ(Mix_VolumeChunk(bank.sounds.at("hit").get(), -1), static_cast<int>(0.45 * MIX_MAX_VOLUME));
        bank.play("hit");
        bank.play("ui");
        bank.play("not-an-effect");
        Mix_HaltChannel(-1);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace orvel
