// The settings file: what it holds, what a bad one gives, and the game's
// sound keys that change it.

#include "app/settings.hpp"

#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include "app/app_fixture.hpp"
#include "app/read_only_folder.hpp"
#include "app/record_file.hpp"
#include "support/game_test_access.hpp"
#include "view/hud_layout.hpp"
#include "view/key_map.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

// ---- the file ---------------------------------------------------------------

TEST(SettingsFile, RoundTripKeepsEveryMember) {
    // Three settings go through text and back: untouched defaults, changed values with a window
    // size, and a forecast turned off.
    const PlayerSettings defaults;
    PlayerSettings changed;
    changed.volume = 30;
    changed.muted = true;
    changed.fullscreen = true;
    changed.window = WindowSize{1600, 900};
    PlayerSettings forecast_hidden;
    // The forecast is optional, and false is a choice of its own: it must not come back as "not
    // chosen".
    forecast_hidden.forecast = false;
    for (const PlayerSettings& settings : {defaults, changed, forecast_hidden}) {
        const SettingsRead read = parse_settings(settings_file_text(settings));
        EXPECT_FALSE(read.damaged);
        EXPECT_EQ(read.settings, settings);
    }
}

TEST(SettingsFile, TextIsTheDocumentedObject) {
    PlayerSettings settings;
    settings.volume = 70;
    settings.window = WindowSize{800, 450};
    // Compares the whole text, so member order, the two-space indent and the final line break are
    // all fixed. The forecast has not been chosen and therefore does not appear.
    EXPECT_EQ(settings_file_text(settings),
              "{\n  \"volume\": 70,\n  \"muted\": false,\n  \"fullscreen\": false,\n"
              "  \"window\": {\n    \"width\": 800,\n    \"height\": 450\n  }\n}\n");
}

TEST(SettingsFile, MissingMembersAndUnknownOnesAreNoDamage) {
    // Only a member that is present and wrong counts as damage. The absent ones take their
    // defaults, and "later" is passed over whatever it holds.
    const SettingsRead read = parse_settings(R"({"muted": true, "later": [1, 2]})");
    EXPECT_FALSE(read.damaged);
    PlayerSettings expected;
    expected.muted = true;
    EXPECT_EQ(read.settings, expected);
}

struct BadSettingsCase {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    std::string text;
    PlayerSettings expected;  // the defaults for what is wrong, the rest as read
};

// Fills PlayerSettings by position, so the order of its first five members matters here. The
// fifth, the forecast, stays unchosen, and members after it keep their defaults.
PlayerSettings with(int volume, bool muted, bool fullscreen, std::optional<WindowSize> window) {
    return PlayerSettings{volume, muted, fullscreen, window, std::nullopt};
}

class BadSettingsFile : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadSettingsFile, GivesDefaultsForWhatIsWrong) {
    const SettingsRead read = parse_settings(GetParam().text);
    // Damage is reported even when most members were read well; the caller gets both the flag and
    // the usable values.
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.settings, GetParam().expected);
}

// The volume, then filler members up to `count`.
std::string many_members(std::size_t count) {
    // The volume is the first member, so the fillers start at 1: a count of 3 gives "volume", "m1"
    // and "m2".
    std::string text = R"({"volume": 40)";
    for (std::size_t i = 1; i < count; ++i) text += ", \"m" + std::to_string(i) + "\": 0";
    return text + "}";
}

// Good members to follow a bad volume, without the braces, which each case adds. They show that
// one wrong value does not cost the others.
const std::string GOOD_REST = R"("muted": true, "fullscreen": true, "window": {"width": 1600, "height": 900})";

// Text refused as a whole gives only defaults, even where a good volume of 40 stands in it.
// Otherwise just the wrong member is lost. A volume out of range is not clamped: -10 gives the
// default 100, not 0. The huge one is the largest unsigned 64-bit number, which would turn into -1
// if forced into a signed type. 70.0 is refused because it is not written as an integer. A window
// needs both sides valid, or there is none.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSettingsFile,
    ::testing::Values(
        BadSettingsCase{"empty", "", PlayerSettings{}},
        BadSettingsCase{"truncated", R"({"volume": 40, "muted": tr)", PlayerSettings{}},
        BadSettingsCase{"not_an_object", "[40, true]", PlayerSettings{}},
        BadSettingsCase{"invalid_utf8", "{\"volume\": 40, \"\xff\": 1}", PlayerSettings{}},
        BadSettingsCase{"too_deep", R"({"volume": 40, "x": )" + std::string(40, '[') + std::string(40, ']') + "}",
                        PlayerSettings{}},
        BadSettingsCase{"seventy_thousand_members", many_members(70000), PlayerSettings{}},
        BadSettingsCase{"volume_900", R"({"volume": 900, )" + GOOD_REST + "}", with(100, true, true, {{1600, 900}})},
        BadSettingsCase{"volume_negative", R"({"volume": -10, )" + GOOD_REST + "}",
                        with(100, true, true, {{1600, 900}})},
        BadSettingsCase{"volume_huge_unsigned", R"({"volume": 18446744073709551615, )" + GOOD_REST + "}",
                        with(100, true, true, {{1600, 900}})},
        BadSettingsCase{"volume_float", R"({"volume": 70.0, )" + GOOD_REST + "}", with(100, true, true, {{1600, 900}})},
        BadSettingsCase{"volume_text", R"({"volume": "70", )" + GOOD_REST + "}", with(100, true, true, {{1600, 900}})},
        BadSettingsCase{"muted_number", R"({"volume": 40, "muted": 1, "fullscreen": true})",
                        with(40, false, true, std::nullopt)},
        BadSettingsCase{"fullscreen_null", R"({"volume": 40, "muted": true, "fullscreen": null})",
                        with(40, true, false, std::nullopt)},
        BadSettingsCase{"negative_size", R"({"volume": 40, "window": {"width": -800, "height": 450}})",
                        with(40, false, false, std::nullopt)},
        BadSettingsCase{"zero_size", R"({"volume": 40, "window": {"width": 800, "height": 0}})",
                        with(40, false, false, std::nullopt)},
        BadSettingsCase{"absurd_size", R"({"volume": 40, "window": {"width": 99999, "height": 450}})",
                        with(40, false, false, std::nullopt)},
        BadSettingsCase{"size_half_given", R"({"volume": 40, "window": {"width": 800}})",
                        with(40, false, false, std::nullopt)},
        BadSettingsCase{"size_as_list", R"({"volume": 40, "window": [800, 450]})", with(40, false, false, std::nullopt)},
        // Not chosen: the level decides again.
        BadSettingsCase{"forecast_text", R"({"volume": 40, "forecast": "yes"})", with(40, false, false, std::nullopt)}),
    [](const auto& info) { return std::string(info.param.label); });

// An older game's settings move once to the configuration folder; a file
// already there always wins, and the old one is left alone then.
TEST(SettingsFile, AnOlderGamesFileMovesOnceAndNeverOverANewerOne) {
    // The old and the new place can each hold a file or not; the rows below go through all four
    // combinations.
    struct Case {
        const char* what;
        bool old_present;
        bool new_present;
        bool moved;
        const char* new_text;  // what the new place holds afterwards; null: nothing
    };
    const Case cases[] = {
        {"moved once", true, false, true, "old"},
        {"the newer file wins", true, true, false, "new"},
        {"nothing to move", false, false, false, nullptr},
        {"nothing to move, the new one stays", false, true, false, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so that no file of an earlier row decides the next one.
        testing::TempFolder folder;
        const std::filesystem::path old_file = folder / "data/data/settings.json";
        const std::filesystem::path new_file = folder / "config/orvel-defense/settings.json";
        if (c.old_present) write_bytes(old_file, "old");
        if (c.new_present) write_bytes(new_file, "new");
        EXPECT_EQ(adopt_settings_file(old_file, new_file), c.moved);
        if (c.new_text) {
            EXPECT_EQ(read_bytes(new_file), c.new_text);
        } else {
            EXPECT_FALSE(std::filesystem::exists(new_file));
        }
        // The old file is gone only in the row that moves it. Where the newer file wins, it must
        // still be there.
        EXPECT_EQ(std::filesystem::exists(old_file), c.old_present && !c.moved) << "moved, not copied";
    }
}

TEST(SettingsFile, MissingFileIsTheDefaultsAndNoDamage) {
    testing::TempFolder folder;
    // Not even the data folder exists here. A first start looks like this and must not be reported
    // as damage.
    const SettingsRead read = read_settings(folder / "data/settings.json");
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.settings, PlayerSettings{});
}

TEST(SettingsFile, UnreadableFileAndDirectoryAreDamaged) {
    testing::TempFolder folder;
    const fs::path path = folder / "settings.json";
    // A directory stands where the file should be. Something is there and cannot be read, which is
    // damage, unlike a missing file.
    fs::create_directories(path / "inside");
    EXPECT_TRUE(read_settings(path).damaged);
    fs::remove_all(path);
    // The content is good this time, so the damage reported below can come only from the file
    // being unreadable.
    write_bytes(path, settings_file_text(PlayerSettings{}));
    testing::UnreadableFile unreadable(path);
    // Some accounts, such as root, read a file whatever its permissions say, and then there is
    // nothing to test.
    if (!unreadable.effective()) GTEST_SKIP() << "cannot make a file unreadable here";
    EXPECT_TRUE(read_settings(path).damaged);
}

TEST(SettingsFile, SavingOverABadFileKeepsItAside) {
    testing::TempFolder folder;
    const fs::path path = folder / "data/settings.json";
    // The file is valid JSON with a value out of range. Saving has to notice this by itself, since
    // the test never reads the file first.
    write_bytes(path, R"({"volume": 900})");
    PlayerSettings settings;
    settings.volume = 20;
    save_settings(path, settings);
    EXPECT_EQ(read_bytes(path.string() + ".bad"), R"({"volume": 900})");
    EXPECT_EQ(read_settings(path).settings, settings);
}

// A step is ten, cut off at both ends: 5 down gives 0 and not -5, 95 up gives 100 and not 105.
TEST(SettingsValues, VolumeStepsStayWithinZeroAndHundred) {
    EXPECT_EQ(step_volume(100, +1), 100);
    EXPECT_EQ(step_volume(100, -1), 90);
    EXPECT_EQ(step_volume(5, -1), 0);
    EXPECT_EQ(step_volume(0, -1), 0);
    EXPECT_EQ(step_volume(95, +1), 100);
}

// Each side is clamped on its own and the proportions are not kept: 3840x900 on a 1920x1080
// desktop becomes 1920x900.
TEST(SettingsValues, WindowSizeIsClampedToTheDesktopAndTheMinimum) {
    const WindowSize desktop{1920, 1080};
    const WindowSize minimum{320, 180};
    EXPECT_EQ(clamp_window_size({1600, 900}, desktop, minimum), (WindowSize{1600, 900}));
    EXPECT_EQ(clamp_window_size({3840, 900}, desktop, minimum), (WindowSize{1920, 900}));
    EXPECT_EQ(clamp_window_size({3840, 2160}, desktop, minimum), (WindowSize{1920, 1080}));
    EXPECT_EQ(clamp_window_size({100, 50}, desktop, minimum), (WindowSize{320, 180}));
}

// ---- in the game ------------------------------------------------------------

class SoundSettings : public testing::AppFixture {
protected:
    fs::path file() const { return settings_path(folder.path()); }
    // The old App is destroyed before the new one is built. Assigning the new one directly would
    // construct it while the old one still lived. What the new App knows of the settings then
    // comes from the file.
    void restart() {
        app.reset();
        app = std::make_unique<App>(folder.path());
    }
    // A volume of -1 asks SDL_mixer for the present value without changing it, and channel -1
    // means all channels, for which it returns the average.
    static int effects_volume() { return Mix_Volume(-1, -1); }
    static int music_volume() { return Mix_VolumeMusic(-1); }
    // A pixel of the stroke through the speaker mark, in the status bar.
    Uint32 mark_pixel() {
        // A frame of zero seconds, so that the screen shows the present settings before the pixel
        // is read.
        app->frame(0.0);
        SDL_Surface* s = app->screen();
        // Counted from the right edge of the screen, half the mark's size in from the mark's own
        // right side.
        const int x = W - 8 - MUTE_MARK_MARGIN - MUTE_MARK_SIZE / 2;
        const int y = 8 + 22;
        Uint8 r = 0, g = 0, b = 0;
        // The pitch is in bytes and a pixel takes four, hence the division before x is added. This
        // holds for a 32-bit surface only.
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        // Packed as 0xRRGGBB, the form in which the mute test packs MUTE_STROKE for comparison.
        return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    }
};

// The game reads and writes its settings where it is told to (the
// configuration folder of an installed game), not in the data folder.
TEST_F(SoundSettings, ASettingsFileElsewhereIsReadAndWrittenThere) {
    const fs::path elsewhere = folder / "config/orvel-defense/settings.json";
    // The fixture's App, which uses the default settings place, has to go before one with its own
    // settings path is built.
    app.reset();
    app = std::make_unique<App>(folder.path(), std::nullopt, elsewhere);
    press(SDLK_m);
    ASSERT_TRUE(app->settings().muted);
    // The App is still running, so this also shows that a change is written at once and not when
    // the program ends.
    EXPECT_NE(testing::read_bytes(elsewhere).find("\"muted\": true"), std::string::npos);
    EXPECT_FALSE(fs::exists(file())) << "nothing in the data folder";
    app.reset();
    app = std::make_unique<App>(folder.path(), std::nullopt, elsewhere);
    EXPECT_TRUE(app->settings().muted) << "read back from there";
}

TEST_F(SoundSettings, StartsAtFullVolumeWithoutWritingAFile) {
    // Mix_QuerySpec returns 0 while no audio device is open, and the mixer's volumes say nothing
    // then.
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) GTEST_SKIP() << "no audio output";
    EXPECT_EQ(effects_volume(), MIX_MAX_VOLUME);
    // Even at 100% the music plays at MUSIC_VOLUME times the mixer's maximum, while effects use
    // the full range.
    EXPECT_EQ(music_volume(), static_cast<int>(std::lround(MUSIC_VOLUME * MIX_MAX_VOLUME)));
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SoundSettings, VolumeKeysScaleEffectsAndMusicTogetherAndAreKept) {
    press(SDLK_MINUS);
    EXPECT_EQ(toast(), "볼륨 90%");
    press(SDLK_MINUS);
    press(SDLK_MINUS);
    EXPECT_EQ(toast(), "볼륨 70%");
    EXPECT_EQ(app->settings().volume, 70);
    // Without audio only the mixer checks are left out; the toasts, the settings and the file are
    // still tested.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        EXPECT_EQ(effects_volume(), static_cast<int>(std::lround(0.7 * MIX_MAX_VOLUME)));
        EXPECT_EQ(music_volume(), static_cast<int>(std::lround(0.7 * MUSIC_VOLUME * MIX_MAX_VOLUME)));
    }
    // Three steps lead from 70 to 100, and the other two check that the volume stays there.
    for (int i = 0; i < 5; ++i) press(SDLK_EQUALS);
    EXPECT_EQ(toast(), "볼륨 100%");
    press(SDLK_MINUS);
    // Read from disk while the game runs: the key press itself must have written the file.
    EXPECT_EQ(read_settings(file()).settings.volume, 90);

    restart();
    EXPECT_EQ(app->settings().volume, 90);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        EXPECT_EQ(effects_volume(), static_cast<int>(std::lround(0.9 * MIX_MAX_VOLUME)));
    }
}

TEST_F(SoundSettings, MuteSilencesEverythingShowsTheMarkAndIsKept) {
    // Taken before muting, to show later that the stroke appears and that unmuting brings back the
    // same pixel.
    const Uint32 unmuted_pixel = mark_pixel();
    press(SDLK_m);
    EXPECT_EQ(toast(), "음소거");
    EXPECT_TRUE(ui().muted);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        EXPECT_EQ(effects_volume(), 0);
        EXPECT_EQ(music_volume(), 0);
    }
    EXPECT_EQ(mark_pixel(), (Uint32{MUTE_STROKE.r} << 16) | (Uint32{MUTE_STROKE.g} << 8) | MUTE_STROKE.b);
    EXPECT_NE(unmuted_pixel, mark_pixel());

    // The volume still moves while muted, and the toast says it is not heard.
    press(SDLK_MINUS);
    EXPECT_EQ(toast(), "볼륨 90% · 음소거 중");
    // The volume has gone down to 90, yet the mixer stays at 0 until the mute is lifted.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        EXPECT_EQ(effects_volume(), 0);
    }

    // Both the mute and the 90% set while muted have to survive the restart.
    restart();
    EXPECT_TRUE(app->settings().muted);
    EXPECT_TRUE(ui().muted);
    press(SDLK_m);
    EXPECT_EQ(toast(), "음소거 해제");
    EXPECT_FALSE(ui().muted);
    EXPECT_EQ(mark_pixel(), unmuted_pixel);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        // The step made in silence is heard now: effects come back at 90%, not at the 100% they
        // had before the mute.
        EXPECT_EQ(effects_volume(), static_cast<int>(std::lround(0.9 * MIX_MAX_VOLUME)));
    }
    EXPECT_FALSE(read_settings(file()).settings.muted);
}

TEST_F(SoundSettings, DamagedFileIsSetAsideAtStartAndWhatWasReadKept) {
    // The volume is good and only the mute has the wrong type, so 40 must survive while the mute
    // falls back to off.
    const std::string damaged = R"({"volume": 40, "muted": "yes"})";
    write_bytes(file(), damaged);
    restart();
    EXPECT_EQ(toast(), SETTINGS_SET_ASIDE_TOAST);
    EXPECT_EQ(read_bytes(file().string() + ".bad"), damaged);
    EXPECT_EQ(app->settings().volume, 40);
    EXPECT_FALSE(app->settings().muted);
    // A good file with the values that could be read has taken the damaged one's place, so the
    // next start finds no damage.
    const SettingsRead written = read_settings(file());
    EXPECT_FALSE(written.damaged);
    EXPECT_EQ(written.settings.volume, 40);

    // A second bad file never replaces the first copy.
    write_bytes(file(), "{");
    restart();
    EXPECT_EQ(read_bytes(file().string() + ".bad"), damaged);
    // The name ".bad" is taken, so the next copy gets a number and the player's first file stays
    // untouched.
    EXPECT_EQ(read_bytes(file().string() + ".bad.2"), "{");
}

TEST_F(SoundSettings, AFailedWriteIsToldAndTheChangeStillHolds) {
    // The folder has to exist before it can be locked, because no setting has been saved yet.
    fs::create_directories(file().parent_path());
    testing::ReadOnlyFolder locked(file().parent_path());
    if (!locked.effective()) GTEST_SKIP() << "cannot make a folder read-only here";
    press(SDLK_MINUS);
    EXPECT_EQ(toast(), SETTINGS_SAVE_FAILED_TOAST);
    // The failure costs only the file: the step from 100 to 90 holds for the running game.
    EXPECT_EQ(app->settings().volume, 90);
}

TEST_F(SoundSettings, SoundKeysAreLettersOnTheEndScreen) {
    // On the end screen the player types a name, so a letter must not act as a sound key as well.
    GameTestAccess::set_status(game(), GameStatus::gameover);
    press(SDLK_m);
    // A real keyboard sends a key press and then the text it makes. The press must not mute, and
    // the text must reach the name.
    type("m");
    EXPECT_FALSE(app->settings().muted);
    EXPECT_EQ(ui().name_input, "m");
}

// ---- the settings panel (S) -------------------------------------------------

TEST(SettingsFile, EffectsMusicShakeAndLanguageAreKeptOnceChangedAndCheckedWhenRead) {
    // Each of these members differs from its default, so a member lost on the way to the text or
    // back would show.
    PlayerSettings changed;
    changed.effects_volume = 30;
    changed.music_volume = 0;
    changed.shake = false;
    changed.language = Language::en;
    changed.text_size = 125;
    const SettingsRead read = parse_settings(settings_file_text(changed));
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.settings, changed);
    EXPECT_NE(settings_file_text(changed).find("\"language\": \"en\""), std::string::npos) << "its code, not a name";
    // Members that were never changed stay out of the file, so a missing one means the default.
    for (const char* member : {"effects_volume", "language", "text_size"}) {
        EXPECT_EQ(settings_file_text(PlayerSettings{}).find(member), std::string::npos)
            << member << ": a file of defaults reads as it did before these existed";
    }
    // Each row pairs one wrong member with a good one. The lambdas, called on the spot, build
    // settings in which only the good member differs from the defaults. A text size of 110 is a
    // number but still refused, while 125 is accepted above.
    const struct {
        const char* text;
        PlayerSettings kept;
    } bad[] = {
        {R"({"effects_volume": 101, "shake": false})", [] { PlayerSettings s; s.shake = false; return s; }()},
        {R"({"music_volume": -1, "effects_volume": 40})", [] { PlayerSettings s; s.effects_volume = 40; return s; }()},
        {R"({"shake": "no", "music_volume": 20})", [] { PlayerSettings s; s.music_volume = 20; return s; }()},
        {R"({"language": "English", "shake": false})", [] { PlayerSettings s; s.shake = false; return s; }()},
        {R"({"language": null, "music_volume": 20})", [] { PlayerSettings s; s.music_volume = 20; return s; }()},
        {R"({"text_size": 110, "shake": false})", [] { PlayerSettings s; s.shake = false; return s; }()},
        {R"({"text_size": "125%", "shake": false})", [] { PlayerSettings s; s.shake = false; return s; }()},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        const SettingsRead damaged = parse_settings(c.text);
        EXPECT_TRUE(damaged.damaged);
        EXPECT_EQ(damaged.settings, c.kept) << "the good members are kept";
    }
}

TEST_F(SoundSettings, ThePanelChangesEachSoundTheShakeAndTheTextSizeAndKeepsThem) {
    press(SDLK_s);
    // ASSERT and not EXPECT, since the panel's state is dereferenced further down.
    ASSERT_TRUE(ui().settings);
    EXPECT_TRUE(ui().clock_held()) << "the game waits while the player reads";
    EXPECT_EQ(ui().settings->chosen, SettingRow::effects_volume);
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    // The step must reach both the App's settings, which are saved, and the panel's own copy,
    // which is shown.
    EXPECT_EQ(app->settings().effects_volume, 80);
    EXPECT_EQ(ui().settings->effects_volume, 80);
    press(SDLK_DOWN);
    // Ten steps take the music from 100 to 0; the two further ones must not push it below.
    for (int i = 0; i < 12; ++i) press(SDLK_LEFT);
    EXPECT_EQ(app->settings().music_volume, 0) << "stops at silence";
    press(SDLK_DOWN);
    press(SDLK_RIGHT);
    EXPECT_FALSE(app->settings().shake);
    press(SDLK_DOWN);
    press(SDLK_LEFT);
    // Left from 100 gives 125, and Right from 125 goes back to 100. The choice runs in a circle,
    // so both keys lead to the other size.
    EXPECT_EQ(app->settings().text_size, 125) << "either way round";
    EXPECT_EQ(ui().text_size, 125) << "the boxes, the help and the hall of fame grow at once";
    EXPECT_EQ(ui().settings->text_size, 125);
    press(SDLK_RIGHT);
    EXPECT_EQ(ui().text_size, 100);
    press(SDLK_RIGHT);
    EXPECT_EQ(read_settings(file()).settings.text_size, 125) << "kept";
    press(SDLK_DOWN);
    // The text size is the last row, so Down goes on to the first one, and Up leads back from
    // there.
    EXPECT_EQ(ui().settings->chosen, SettingRow::effects_volume) << "round again";
    press(SDLK_UP);
    EXPECT_EQ(ui().settings->chosen, SettingRow::text_size);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        // Effects at 80 under an overall volume of 100 give 0.8 of the mixer's maximum.
        EXPECT_EQ(effects_volume(), static_cast<int>(std::lround(0.8 * MIX_MAX_VOLUME)));
        EXPECT_EQ(music_volume(), 0);
    }
    press(SDLK_ESCAPE);
    EXPECT_FALSE(ui().settings);

    // Without the shake a blow to the museum leaves the screen still.
    GameTestAccess::emit(game(), MuseumDamageEvent{3});
    // The event is handled directly, without running a frame, so the shake is read just as the
    // event left it.
    app->_process_events();
    EXPECT_EQ(app->renderer->shake, 0.0);

    restart();
    // The panel has no save step of its own: everything changed in it must already be in the file
    // that the new App reads.
    EXPECT_EQ(app->settings().effects_volume, 80);
    EXPECT_EQ(app->settings().music_volume, 0);
    EXPECT_FALSE(app->settings().shake);
    press(SDLK_s);
    click(testing::GROUND);
    EXPECT_FALSE(ui().settings) << "a click closes it, as it closes the help";
    // The click that closes the panel lands on open ground and must not build there too.
    EXPECT_TRUE(game().towers().empty());
}

// ---- moved keys ---------------------------------------------------------------

TEST_F(SoundSettings, KeysMovedInTheFileDriveThePlayAndTheOldOnesAreFree) {
    // Only two actions are moved. Keys that the file does not name keep working, as S and M do
    // elsewhere and M does below.
    testing::write_bytes(file(), R"({"keys": {"pause": "F5", "megaphone": "Q"}})");
    restart();
    press(SDLK_p);
    EXPECT_FALSE(ui().paused) << "P is free";
    press(SDLK_F5);
    EXPECT_TRUE(ui().paused);
    press(SDLK_q);
    EXPECT_EQ(ui().place_type, "megaphone");
    // Actions are stored under their names with the key as text, the same form as in the file.
    EXPECT_EQ(app->settings().keys, (std::map<std::string, std::string>{{"megaphone", "Q"}, {"pause", "F5"}}));
    // Any change rewrites the whole file, so muting here checks that the moved keys are written
    // along with it.
    press(SDLK_m);
    EXPECT_NE(testing::read_bytes(file()).find("\"pause\": \"F5\""), std::string::npos) << "kept when written again";
    app.reset();
    // The key map is set by a free function and not through an App, so it would outlast this test.
    // The default map is put back for the tests that follow.
    use_keys(KeyMap());
}

TEST_F(SoundSettings, KeysThatMakeNoSenseAreSetAsideAsADamagedFileAndTheTablesKeysHold) {
    // The mute is good and only the keys are wrong, so the one must hold while the other is
    // dropped.
    testing::write_bytes(file(), R"({"muted": true, "keys": {"pause": "X"}})");
    restart();
    // concat adds to the file name itself, where the / operator would look for ".bad" inside a
    // folder of that name.
    EXPECT_TRUE(fs::exists(fs::path(file()).concat(".bad"))) << "the file is kept for the player";
    EXPECT_EQ(toast(), tr(SETTINGS_SET_ASIDE_TOAST));
    EXPECT_TRUE(app->settings().muted) << "the rest still holds";
    EXPECT_TRUE(app->settings().keys.empty());
    press(SDLK_p);
    EXPECT_TRUE(ui().paused) << "the table's P";
    // The file written in place of the bad one carries no keys, so the refused choice does not
    // come back at the next start.
    EXPECT_EQ(read_settings(file()).settings.keys.size(), 0u);
}

}  // namespace
}  // namespace orvel
