/*
 * Checks sound synthesis in three stages: the signal builders against formulas and each other, the
 * WAV writer by reading its samples back, and the files left by a full synthesize_all run. The
 * last stage rebuilds parts of the sounds with tone, so a file is compared with the same signals
 * that the first stage pins down. Signals are doubles with full level at 1.0, and SR turns seconds
 * into sample counts.
 */
#include "assetgen/sound_synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "assetgen/asset_files.hpp"

namespace orvel {
namespace {

using testing::read_wav;
using testing::TempFolder;

TEST(Tone, LengthTruncatesAndStartsAtFullLevelWithoutAttack) {
    EXPECT_EQ(tone(700, 0.05).size(), 1102u);  // 1102.5 truncated
    EXPECT_EQ(tone(700, 0.0).size(), 0u);
    const Signal s = tone(700, 0.05, 0.15, 18);
    // A sine starts at phase zero, so sample 0 is silent with or without a fade-in. Sample 10
    // settles it: the envelope there is exp(-18 x 10 / 22050), about 0.992, and an attack ramp
    // would lower the value.
    EXPECT_DOUBLE_EQ(s[0], 0.0);
    const double t = 10.0 / SR;
    EXPECT_DOUBLE_EQ(s[10], std::sin(2 * M_PI * 700 * t) * std::exp(-18 * t) * 0.15);
}

TEST(NoiseBurst, ReseededOnEveryCallSoBurstsShareTheirStart) {
    const Signal a = noise_burst(0.35, 0.4);
    const Signal b = noise_burst(0.08, 0.15);
    ASSERT_EQ(a.size(), 7717u);  // 22050 x 0.35 falls just below 7717.5
    ASSERT_EQ(b.size(), 1764u);
    // Dividing by the level leaves noise times envelope, equal for both bursts since they share
    // seed and default decay. The tolerance absorbs the rounding of multiplying and dividing.
    for (std::size_t k = 0; k < b.size(); ++k) ASSERT_NEAR(a[k] / 0.4, b[k] / 0.15, 1e-12) << k;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double envelope = std::exp(-6.0 * static_cast<double>(k) / SR) * 0.4;
        // The noise range is half-open: -1 may occur, +1 may not, hence GE below and LT above.
        ASSERT_GE(a[k], -envelope);
        ASSERT_LT(a[k], envelope);
    }
    // Silence would pass both loops, so two differing samples prove there is noise.
    EXPECT_NE(a[0], a[1]);
}

TEST(Mix, SumsFromTheStartAsLongAsTheLongestPart) {
    // No parts still give one silent sample, not an empty signal.
    EXPECT_EQ(mix({}), Signal{0.0});
    EXPECT_EQ(mix({{0.5, 0.25, 0.125}, {0.5}}), (Signal{1.0, 0.25, 0.125}));
    EXPECT_EQ(mix({{0.75}, {0.75}}), Signal{1.5});  // no normalisation
}

TEST(WriteWav, ClipsScalesAndTruncatesTowardZero) {
    TempFolder dir;
    const auto path = dir.path() / "deep" / "er" / "clip.wav";  // parents are created
    // Clipping comes before scaling: 1.2 becomes 1.0, then 32767. 0.5 x 32767 = 16383.5 loses its
    // fraction in both signs, where rounding down would give -16384 for -0.5.
    _write_wav(path, {1.2, -1.2, 1.0, 0.5, -0.5, 0.0, 1e-6, -1e-6, mix({{0.8}, {0.4}})[0]});
    const auto wav = read_wav(path);
    EXPECT_EQ(wav.frames, (std::vector<short>{32767, -32767, 32767, 16383, -16383, 0, 0, 0, 32767}));
}

TEST(WriteWav, UnwritablePathThrowsNamingIt) {
    TempFolder dir;
    const auto path = dir.path() / "taken.wav";
    std::filesystem::create_directory(path);  // a folder where the file should go
    try {
        _write_wav(path, {0.0});
        FAIL() << "expected an exception";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
}

// One synthesis run serves every test of the suite, so the tests must only read the files and the
// captured console text.
class SynthesizeAll : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempFolder;
        std::ostringstream out;
        synthesize_all(dir_->path(), out);
        console_ = out.str();
    }
    static void TearDownTestSuite() { delete dir_; }
    static std::filesystem::path sfx() { return dir_->path() / "sfx"; }

    static inline TempFolder* dir_ = nullptr;
    static inline std::string console_;
};

TEST_F(SynthesizeAll, PrintsOneLineNamingTheSfxFolder) {
    EXPECT_EQ(console_, "Synthesized SFX → " + sfx().string() + "\n");
}

TEST_F(SynthesizeAll, EveryFileIsMono16BitPcmAtTheGameRateWithItsLength) {
    const std::pair<const char*, sf_count_t> files[] = {
        {"shoot.wav", 1764}, {"place.wav", 2646}, {"explode.wav", 7717}, {"hit.wav", 2646},
        {"leak.wav", 6615},  {"wave.wav", 4410},  {"ui.wav", 1102},      {"bgm.wav", 142880},
    };
    // Comparing the count as well rules out files beyond the table.
    EXPECT_EQ(testing::file_names(sfx()).size(), std::size(files));
    for (const auto& [name, frames] : files) {
        SCOPED_TRACE(name);
        const auto wav = read_wav(sfx() / name);
        EXPECT_EQ(wav.info.channels, 1);
        EXPECT_EQ(wav.info.samplerate, SR);
        EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(wav.info.frames, frames);
        // RIFF header, "fmt " and "data" only: 44 bytes before the samples.
        EXPECT_EQ(std::filesystem::file_size(sfx() / name), 44u + 2u * static_cast<std::uintmax_t>(frames));
    }
}

TEST_F(SynthesizeAll, UiSamplesFollowTheToneFormula) {
    const auto wav = read_wav(sfx() / "ui.wav");
    ASSERT_EQ(wav.frames.size(), 1102u);
    for (std::size_t k = 0; k < wav.frames.size(); ++k) {
        const double t = static_cast<double>(k) / SR;
        const double s = std::sin(2 * M_PI * 700 * t) * std::exp(-18 * t) * 0.15;
        ASSERT_EQ(wav.frames[k], static_cast<short>(std::trunc(s * 32767))) << k;
    }
}

TEST_F(SynthesizeAll, BgmIsTheBeatsLaidEndToEnd) {
    const auto wav = read_wav(sfx() / "bgm.wav");
    // Beat 0 (110 Hz), then its 220 Hz blip, then beat 1 (130 Hz).
    const Signal beat0 = tone(110, 0.18, 0.18, 10);
    const Signal blip0 = tone(220, 0.09, 0.1, 16);
    const Signal beat1 = tone(130, 0.18, 0.18, 10);
    // Needs no clipping, as the beats and the blip peak at 0.18 and 0.1.
    auto pcm = [](double s) { return static_cast<short>(s * 32767); };
    // Each part begins with a zero sample, so index 0 would not tell them apart; index 100 lies
    // inside the sound.
    EXPECT_EQ(wav.frames[100], pcm(beat0[100]));
    EXPECT_EQ(wav.frames[beat0.size() + 100], pcm(blip0[100]));
    EXPECT_EQ(wav.frames[beat0.size() + blip0.size() + 100], pcm(beat1[100]));
}

}  // namespace
}  // namespace orvel
