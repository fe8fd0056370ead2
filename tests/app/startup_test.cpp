// Start-up: the assets (a build folder's own, an installed game's shared
// copy), and a start that cannot succeed.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "app/app.hpp"
#include "app/game_log_file.hpp"
#include "assetgen/generate_assets.hpp"
#include "folders/folders.hpp"
#include "support/temp_folder.hpp"
#include "view/asset_files.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

TEST(Startup, UndecodableSpriteNamesTheFile) {
    TempFolder root;
    write_bytes(root / "assets/sprites/freshman.png", "this is not a PNG");
    try {
        App app(root.path());
        FAIL() << "expected AssetLoadError";
    } catch (const AssetLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("freshman.png"), std::string::npos) << error.what();
    }
}

TEST(Startup, EmptySpriteFolderStartsWithFallbacksAndLoadsTheHall) {
    TempFolder root;
    fs::create_directories(root / "assets/sprites");
    write_bytes(root / "data/hall_of_fame.json", R"([{"name": "kept", "score": 7}])");
    App app(root.path());
    EXPECT_TRUE(app.assets.ready);
    ASSERT_EQ(app.ui.hof_entries.size(), 1u);
    EXPECT_EQ(app.ui.hof_entries[0].score, 7);
    EXPECT_EQ(app.ui.mode, UiMode::select);
    EXPECT_TRUE(app.state->playing());
}

// The game program itself, copied into a fresh build folder (its program folder).
class ProgramCopy : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(built())) GTEST_SKIP() << "the game program is not built";
        fs::copy_file(built(), root / "orvel");
        write_bytes(root.path() / BUILD_FOLDER_MARKER, "");
    }
    static fs::path built() { return fs::path(ORVEL_BINARY_DIR) / "orvel"; }

    // Runs `environment` (a prefix such as "env -u DISPLAY"), the program
    // (the copy unless told), then `arguments`, with the output in out.txt
    // and err.txt; the wait status.
    int run(const std::string& environment, const std::string& arguments = "", fs::path program = {}) {
        if (program.empty()) program = root / "orvel";
        const std::string command = environment + " '" + program.string() + "' " + arguments + " >'" +
                                    (root / "out.txt").string() + "' 2>'" + (root / "err.txt").string() + "'";
        return std::system(command.c_str());
    }

    // An environment in which the start gets past the assets, then ends: on
    // SDL's dummy driver, without a single font.
    std::string until_the_fonts() {
        write_bytes(root / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
        return "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 FONTCONFIG_FILE='" +
               (root / "fonts.conf").string() + "' timeout 60";
    }

    TempFolder root;
};

constexpr std::string_view NO_FONT_LINE = "ORVEL DEFENSE: no usable font found (install the Debian package fonts-nanum)\n";

// The assets are the game's own: a damaged one is drawn again at the start,
// with one line, before anything decodes it. (Without a font the start then
// ends, which lets the test see the files.)
TEST_F(ProgramCopy, DrawsADamagedAssetAgainWithOneLine) {
    std::ostringstream quiet;
    generate_all(root.path(), quiet);
    write_bytes(root / "assets/sprites/car.png", "\x89PNG broken");
    const int status = run(until_the_fonts());
    ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
    EXPECT_EQ(WEXITSTATUS(status), 1) << read_bytes(root / "err.txt");
    EXPECT_EQ(read_bytes(root / "out.txt"), std::string(ASSETS_REDRAWN_LINE) + " (sprites/car.png)\n");
    EXPECT_EQ(damaged_asset(root.path()), std::nullopt);
    EXPECT_EQ(read_bytes(root / "err.txt"), NO_FONT_LINE);
}

// A data folder of an older game (no manifest, or another version's) is drawn
// anew once, so that the player gains new art; the next start leaves it be.
TEST_F(ProgramCopy, AnOlderGamesAssetsAreDrawnAnewOnce) {
    std::ostringstream quiet;
    generate_all(root.path(), quiet);
    const std::string command = until_the_fonts();
    const struct {
        std::string manifest;  // empty: none
        std::string said;
    } cases[] = {
        {"", std::string(ASSETS_RENEWED_LINE) + " (no manifest)\n"},
        {"orvel-assets 0\nsprites/car.png\n", std::string(ASSETS_RENEWED_LINE) + " (another version)\n"},
        {asset_manifest_text(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        fs::remove(asset_manifest_path(root.path()));
        if (!c.manifest.empty()) write_bytes(asset_manifest_path(root.path()), c.manifest);
        const int status = run(command);
        ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
        EXPECT_EQ(read_bytes(root / "out.txt"), c.said);
        EXPECT_EQ(stale_assets(root.path()), std::nullopt) << "the manifest is this game's afterwards";
        EXPECT_EQ(damaged_asset(root.path()), std::nullopt);
    }
}

// A machine without a single font: the start says so, and which package gives one.
TEST_F(ProgramCopy, WithoutAnyFontNamesThePackageThatGivesOne) {
    fs::create_directories(root / "assets/sprites");
    const int status = run(until_the_fonts());
    ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
    EXPECT_EQ(WEXITSTATUS(status), 1) << read_bytes(root / "err.txt");
    const std::string err = read_bytes(root / "err.txt");
    EXPECT_NE(err.find(NO_FONT_LINE), std::string::npos) << err;
}

// An installed game (no build folder: <prefix>/games/orvel) reads the assets
// its package made, under <prefix>/share/games/orvel-defense, and writes none;
// with that copy damaged it draws its own into the player's data folder, and
// the shared copy is left as it is.
TEST_F(ProgramCopy, AnInstalledGameReadsItsSharedAssetsAndDrawsItsOwnOnlyWhenThoseAreDamaged) {
    const fs::path program = root / "usr/games/orvel";
    const fs::path shared = root / "usr" / SHARED_DATA_FOLDER;
    const fs::path home = root / "home";
    fs::create_directories(program.parent_path());
    fs::copy_file(built(), program);
    std::ostringstream quiet;
    generate_all(shared, quiet);
    write_asset_manifest(shared);
    const std::string environment = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home.string() + "' " +
                                    until_the_fonts();
    const fs::path own = home / ".local/share/orvel-defense";

    int status = run(environment, "", program);
    ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
    EXPECT_EQ(read_bytes(root / "err.txt"), NO_FONT_LINE);
    EXPECT_EQ(read_bytes(root / "out.txt"), "");
    EXPECT_FALSE(fs::exists(own / "assets")) << "the shared assets are used as they are";
    EXPECT_EQ(std::distance(fs::directory_iterator(program.parent_path()), fs::directory_iterator()), 1)
        << "nothing beside the program";

    write_bytes(shared / "assets/sfx/bgm.wav", "RIFF cut short");
    status = run(environment, "", program);
    ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
    EXPECT_EQ(read_bytes(root / "err.txt"), NO_FONT_LINE);
    EXPECT_EQ(read_bytes(root / "out.txt").rfind("Assets missing — generating…\n", 0), 0u);
    EXPECT_EQ(damaged_asset(own), std::nullopt);
    EXPECT_EQ(stale_assets(own), std::nullopt);
    EXPECT_EQ(read_bytes(shared / "assets/sfx/bgm.wav"), "RIFF cut short");
    EXPECT_EQ(std::distance(fs::directory_iterator(program.parent_path()), fs::directory_iterator()), 1)
        << "nothing beside the program";
}

// --help, --version and a wrong option answer without starting the game (no
// display is needed) and without making a data folder; they speak Korean
// under a Korean locale, English under any other, as --lang chooses first.
TEST_F(ProgramCopy, AnswersItsCommandLineWithoutStarting) {
    fs::copy(built().parent_path() / "locale", root / "locale", fs::copy_options::recursive);
    struct Case {
        const char* arguments;
        const char* lang;
        int status;
        const char* out_starts;
        const char* err_starts;
    };
    const Case cases[] = {
        {"--help", "ko_KR.UTF-8", 0, "사용법: orvel [옵션]\n", ""},
        {"--help", "C.UTF-8", 0, "Usage: orvel [OPTION]...\n", ""},
        {"-h", "en_GB.UTF-8", 0, "Usage: orvel [OPTION]...\n", ""},
        {"--version", "C.UTF-8", 0, "ORVEL DEFENSE ", ""},
        {"-V", "C.UTF-8", 0, "ORVEL DEFENSE ", ""},
        {"--vers", "C.UTF-8", 0, "ORVEL DEFENSE ", ""},
        {"--fullscreeen", "ko_KR.UTF-8", 2, "", "orvel: 알 수 없는 옵션 '--fullscreeen'\n사용법: orvel [옵션]\n"},
        {"--data-dir", "ko_KR.UTF-8", 2, "", "orvel: '--data-dir' 옵션에는 값이 필요합니다\n사용법: "},
        {"--data-dir", "C.UTF-8", 2, "", "orvel: option '--data-dir' needs a value\nUsage: "},
        {"--lang=en --help", "ko_KR.UTF-8", 0, "Usage: orvel [OPTION]...\n", ""},
        {"--help --lang ko", "C.UTF-8", 0, "사용법: orvel [옵션]\n", ""},
        {"--lang fr", "ko_KR.UTF-8", 2, "", "orvel: '--lang' 옵션의 값이 맞지 않습니다\n사용법: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + " " + c.lang);
        const int status = run(std::string("env -u DISPLAY -u SDL_VIDEODRIVER -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=") +
                                   c.lang,
                               c.arguments);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string out = read_bytes(root / "out.txt");
        const std::string err = read_bytes(root / "err.txt");
        EXPECT_EQ(out.rfind(c.out_starts, 0), 0u) << out;
        EXPECT_EQ(err.rfind(c.err_starts, 0), 0u) << err;
        EXPECT_TRUE(out.empty() || err.empty()) << "one stream only";
    }
    EXPECT_FALSE(fs::exists(root / "assets"));
    EXPECT_FALSE(fs::exists(root / "data"));
}

// --nosound opens no audio device: SDL's disk driver, which writes what it
// plays to a file, makes none.
TEST_F(ProgramCopy, NoSoundOpensNoAudioDevice) {
    const fs::path played = root / "played.raw";
    const std::string environment =
        until_the_fonts() + " env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + played.string() + "'";
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "with sound" : "--nosound");
        fs::remove(played);
        const int status = run(environment, sound ? "" : "--nosound");
        ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
        // (The disk driver says where it writes.)
        const std::string err = read_bytes(root / "err.txt");
        EXPECT_TRUE(err.ends_with(NO_FONT_LINE)) << err;
        EXPECT_EQ(fs::exists(played), sound);
    }
}

// A replay that cannot be played is refused in one line, with status 2,
// before any window opens (none is needed) and without a data folder.
TEST_F(ProgramCopy, RefusesAReplayThatCannotBePlayedInOneLine) {
    GameLog finished;
    finished.seed = 5;
    finished.add_tick(0.02);
    finished.result = GameResult{10, 1, false};
    GameLog unfinished = finished;
    unfinished.result.reset();
    GameLog other = finished;
    other.simulation_version = SIMULATION_VERSION + 1;
    const std::string good = game_log_bytes(finished);
    write_bytes(root / "logs/unfinished.orvlog", game_log_bytes(unfinished));
    write_bytes(root / "logs/other.orvlog", game_log_bytes(other));
    write_bytes(root / "logs/truncated.orvlog", good.substr(0, good.size() - 3));
    write_bytes(root / "logs/flipped.orvlog", good.substr(0, 20) + char(good[20] ^ 0x5a) + good.substr(21));
    write_bytes(root / "logs/text.orvlog", "[{\"name\": \"not a log\"}]");
    fs::create_directories(root / "logs/folder.orvlog");
    struct Case {
        const char* file;
        std::string says;
    };
    const Case cases[] = {
        {"missing.orvlog", "리플레이를 열 수 없습니다 (no such file)"},
        {"text.orvlog", "리플레이를 열 수 없습니다 (not a game log)"},
        {"truncated.orvlog", "리플레이를 열 수 없습니다 (damaged"},
        {"flipped.orvlog", "리플레이를 열 수 없습니다 ("},
        {"folder.orvlog", "리플레이를 열 수 없습니다 (cannot read the file"},
        {"unfinished.orvlog", "끝나지 않은 게임의 기록입니다"},
        {"other.orvlog", "다른 버전의 리플레이입니다 (버전 " + std::to_string(SIMULATION_VERSION + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = (root / "logs" / c.file).string();
        const int status = run("env -u DISPLAY -u SDL_VIDEODRIVER timeout 60", "--replay '" + file + "'");
        ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string err = read_bytes(root / "err.txt");
        EXPECT_EQ(err.rfind("orvel: " + file + ": " + c.says, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(read_bytes(root / "out.txt"), "");
    }
    EXPECT_FALSE(fs::exists(root / "data"));
}

// A map that cannot be played, or a replay whose map is gone, is refused in
// one line with status 2, before any window opens and before anything is written.
TEST_F(ProgramCopy, RefusesAMapThatCannotBePlayedInOneLine) {
    write_bytes(root / "maps/broken.json", "{\"id\": \"broken\"}");
    GameLog elsewhere;
    elsewhere.seed = 5;
    elsewhere.map = MapStamp{"gone", 1};
    elsewhere.add_tick(0.02);
    elsewhere.result = GameResult{10, 1, false};
    write_bytes(root / "logs/elsewhere.orvlog", game_log_bytes(elsewhere));
    const std::string broken = (root / "maps/broken.json").string();
    struct Case {
        std::string arguments;
        std::string says;
    };
    const Case cases[] = {
        {"--map moon", "orvel: --map moon: 지도를 열 수 없습니다 (no map named 'moon' (maps: campus))"},
        {"--map '" + broken + "'", "orvel: --map " + broken + ": 지도를 열 수 없습니다 (" + broken + ": name: missing)"},
        {"--replay '" + (root / "logs/elsewhere.orvlog").string() + "'",
         "orvel: " + (root / "logs/elsewhere.orvlog").string() + ": 지도 'gone'이(가) 없습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const int status = run("env -u DISPLAY -u SDL_VIDEODRIVER timeout 60", c.arguments);
        ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(read_bytes(root / "err.txt"), c.says + "\n");
        EXPECT_EQ(read_bytes(root / "out.txt"), "");
    }
    EXPECT_FALSE(fs::exists(root / "data"));
    EXPECT_FALSE(fs::exists(root / "assets"));
}

// A good replay plays in the window and, stopped, leaves the player's files alone.
TEST_F(ProgramCopy, AReplayWritesNothing) {
    fs::create_directories(root / "assets/sprites");
    GameLog finished;
    finished.seed = 5;
    finished.add_tick(0.02);
    finished.result = GameResult{10, 1, false};
    write_bytes(root / "game.orvlog", game_log_bytes(finished));
    const int status = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout -s TERM 3",
                           "--replay '" + (root / "game.orvlog").string() + "'");
    ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
    EXPECT_EQ(WEXITSTATUS(status), 124) << "it played until told to stop: " << read_bytes(root / "err.txt");
    EXPECT_FALSE(fs::exists(root / "data/savegame"));
    EXPECT_FALSE(fs::exists(root / "data/hall_of_fame.json"));
    EXPECT_FALSE(fs::exists(root / "data/replays"));
}

// Without a display SDL would fall back to a driver that shows nothing, and the
// game would run unseen forever: it says so in one line and stops, before it
// has written a file (the assets are missing here).
TEST_F(ProgramCopy, WithoutADisplaySaysSoInOneLineAndWritesNothing) {
    // A desktop login without a display still has its runtime folder (without
    // one the Wayland library prints a complaint of its own).
    const int status = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" +
                           root.path().string() + "' ASAN_OPTIONS=detect_leaks=0 timeout 60");
    ASSERT_TRUE(WIFEXITED(status)) << "the program crashed";
    EXPECT_EQ(WEXITSTATUS(status), 1) << "124 means it ran on without a window";
    EXPECT_EQ(read_bytes(root / "err.txt"), "ORVEL DEFENSE: no display (set DISPLAY or start it from a desktop)\n");
    EXPECT_EQ(read_bytes(root / "out.txt"), "");
    EXPECT_FALSE(fs::exists(root / "assets"));
    EXPECT_FALSE(fs::exists(root / "data"));
}

TEST(Startup, ADriverAskedForByNameIsUsedEvenWithoutADisplay) {
    // The test main names SDL's dummy driver; the game runs on it as asked.
    ASSERT_NE(SDL_getenv("SDL_VIDEODRIVER"), nullptr);
    PlatformLibraries platform;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
}

}  // namespace
}  // namespace orvel
