// The data folder: which folder each situation picks, and its creation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "folders/folders.hpp"
#include "support/temp_folder.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// One row of the choice table; `what` labels a failure through SCOPED_TRACE.
struct ChoiceCase {
    const char* what;
    DataFolderFacts facts;
    fs::path expected;
};

// The order is chosen folder, marked build folder, absolute XDG data home, then the home's
// .local/share. Each row supplies facts for lower-ranked choices too, so a wrong order shows up as
// a wrong path.
TEST(DataFolder, ChoiceFollowsTheOrderOfPreference) {
    const fs::path program = "/opt/game";
    // Relative choices are resolved against the working directory. Paths compare element by
    // element, so "saves/../mine" must also be normalised to equal cwd / "mine".
    const fs::path cwd = fs::current_path();
    const std::vector<ChoiceCase> cases{
        {"chosen folder wins over a build folder",
         {fs::path("/srv/mine"), program, true, "/xdg", "/home/p"}, "/srv/mine"},
        {"a relative chosen folder is made absolute", {fs::path("saves/../mine"), program, false, "", "/home/p"},
         cwd / "mine"},
        {"build folder", {std::nullopt, program, true, "/xdg", "/home/p"}, program},
        {"an installed program's folder: XDG data home", {std::nullopt, program, false, "/xdg", "/home/p"},
         "/xdg/orvel-defense"},
        {"XDG data home unset: the home's .local/share", {std::nullopt, program, false, "", "/home/p"},
         "/home/p/.local/share/orvel-defense"},
        {"a relative XDG data home is ignored", {std::nullopt, program, false, "rel/data", "/home/p"},
         "/home/p/.local/share/orvel-defense"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(choose_data_folder(c.facts), c.expected);
    }
}

// The user's own data folder keeps its settings where the desktop keeps
// settings; a folder of the player's choosing and a build folder keep theirs
// inside, as every other file of theirs.
TEST(SettingsFile, UsersSettingsLieInTheConfigurationFolder) {
    // The sixth fact is the XDG config home, which the data folder cases above leave at its
    // default.
    const fs::path program = "/opt/game";
    struct Case {
        const char* what;
        DataFolderFacts facts;
        fs::path expected;
    };
    const std::vector<Case> cases{
        {"XDG config home", {std::nullopt, program, false, "/xdg", "/home/p", "/conf"},
         "/conf/orvel-defense/settings.json"},
        {"XDG config home unset: the home's .config", {std::nullopt, program, false, "", "/home/p", ""},
         "/home/p/.config/orvel-defense/settings.json"},
        {"a relative XDG config home is ignored", {std::nullopt, program, false, "", "/home/p", "rel"},
         "/home/p/.config/orvel-defense/settings.json"},
        {"a chosen folder keeps its own", {fs::path("/srv/mine"), program, false, "", "/home/p", "/conf"},
         "/srv/mine/data/settings.json"},
        {"a build folder keeps its own", {std::nullopt, program, true, "", "/home/p", "/conf"},
         "/opt/game/data/settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings choice takes the data folder picked from the same facts. For a chosen or
        // build folder the result is data/settings.json inside it; otherwise the configuration
        // folder decides and the data folder plays no part in the path.
        EXPECT_EQ(choose_settings_file(c.facts, choose_data_folder(c.facts)), c.expected);
    }
}

TEST(DataFolder, NoHomeAndNoOtherChoiceIsAnErrorThatSaysWhatToDo) {
    // A relative home counts as no home at all, just as a relative XDG path does, so both values
    // leave nothing to fall back on.
    for (const char* home : {"", "relative/home"}) {
        SCOPED_TRACE(home);
        try {
            choose_data_folder({std::nullopt, "/opt/game", false, "", home});
            FAIL() << "expected an error";
        } catch (const std::runtime_error& error) {
            // The message has to name the option that gets the player out of this situation.
            EXPECT_NE(std::string(error.what()).find("--data-dir"), std::string::npos) << error.what();
        }
    }
}

TEST(DataFolder, ThisProcessUsesItsOwnFolderAsABuildFolder) {
    // The test program lives in a build folder, which the build marked.
    const DataFolderFacts facts = data_folder_facts(std::nullopt);
    // /proc/self/exe is a link to the running executable; canonical resolves it, so the comparison
    // holds wherever the tests are started from.
    EXPECT_EQ(facts.program_folder, fs::canonical("/proc/self/exe").parent_path());
    EXPECT_TRUE(facts.build_folder);
    EXPECT_EQ(open_game_folders(std::nullopt).shared_data, std::nullopt) << "a build folder has its own assets";
}

TEST(DataFolder, TheSharedAssetsLieUnderTheInstallationsPrefix) {
    // The last component is dropped to get the prefix, then share/games/orvel-defense is added:
    // /usr/local/games gives /usr/local, then /usr/local/share/games/orvel-defense.
    EXPECT_EQ(shared_data_folder("/usr/games"), "/usr/share/games/orvel-defense");
    EXPECT_EQ(shared_data_folder("/usr/local/games"), "/usr/local/share/games/orvel-defense");
}

TEST(DataFolder, OpeningAChosenFolderCreatesItWithItsParents) {
    testing::TempFolder dir;
    const fs::path chosen = dir / "a/b/orvel";
    // Neither "a" nor "a/b" exists beforehand, so the call must create the whole chain, and it
    // returns the chosen path unchanged.
    EXPECT_EQ(open_data_folder(chosen), chosen);
    EXPECT_TRUE(fs::is_directory(chosen));
}

TEST(DataFolder, AFileInTheWayIsAnErrorNamingTheFolder) {
    testing::TempFolder dir;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // folder is opened.
    std::ofstream(dir / "taken") << "a file";
    try {
        open_data_folder(dir / "taken");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((dir / "taken").string()), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace orvel
