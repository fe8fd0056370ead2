// The two stand-alone programs, run from a copy placed in a temporary folder:
// each writes into the assets folder beside itself in a build folder, into the
// user's data folder otherwise, or into the folder it is given.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "assetgen/asset_files.hpp"
#include "folders/folders.hpp"
#include "view/asset_files.hpp"
#include "view/sprite_table.hpp"

namespace orvel {
namespace {

using testing::TempFolder;

struct ProgramRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs `program` with `arguments` (already quoted for the shell) after the
// environment settings `environment` ("NAME=value ...").
ProgramRun run(const std::filesystem::path& program, const std::string& arguments = "",
               const std::string& environment = "") {
    ProgramRun r;
    std::string command = environment + " '";
    command += program.string();
    command += "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) r.output += buf.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class Program : public ::testing::Test {
protected:
    // A copy in a build folder of its own.
    std::filesystem::path install(const char* name) {
        const auto copy = folder() / name;
        std::filesystem::copy_file(std::filesystem::path(ORVEL_BINARY_DIR) / name, copy);
        std::ofstream(folder() / BUILD_FOLDER_MARKER) << "";
        return copy;
    }
    std::filesystem::path folder() const { return std::filesystem::canonical(dir_.path()); }

    TempFolder dir_;
};

TEST_F(Program, GenerateAssetsWritesTheWholeFolderBesideItself) {
    const ProgramRun r = run(install("generate_assets"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(testing::file_names(folder() / "assets" / "sprites").size(), SPRITE_KEYS.size());
    EXPECT_EQ(testing::file_names(folder() / "assets" / "sfx").size(), 8u);
    EXPECT_EQ(stale_assets(folder()), std::nullopt) << "the manifest is written last";
    EXPECT_EQ(damaged_asset(folder()), std::nullopt);
    const std::string last = "Asset pipeline complete → " + (folder() / "assets").string() + "\n";
    ASSERT_GE(r.output.size(), last.size());
    EXPECT_EQ(r.output.substr(r.output.size() - last.size()), last);
}

TEST_F(Program, SoundSynthWritesOnlyTheSounds) {
    const ProgramRun r = run(install("sound_synth"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "Synthesized SFX → " + (folder() / "assets" / "sfx").string() + "\n");
    EXPECT_EQ(testing::file_names(folder() / "assets"), std::vector<std::string>{"sfx"});
    EXPECT_EQ(testing::file_names(folder() / "assets" / "sfx").size(), 8u);
}

TEST_F(Program, UnwritableAssetsFolderFailsWithAMessageNamingIt) {
    std::ofstream(folder() / "assets") << "not a folder";
    for (const char* name : {"generate_assets", "sound_synth"}) {
        SCOPED_TRACE(name);
        const ProgramRun r = run(install(name));
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find((folder() / "assets").string()), std::string::npos) << r.output;
    }
}

TEST_F(Program, HelpAndBadOptions) {
    for (const char* name : {"generate_assets", "sound_synth"}) {
        SCOPED_TRACE(name);
        const auto program = install(name);
        const ProgramRun help = run(program, "--help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.output.rfind(std::string("usage: ") + name + " ", 0), 0u) << help.output;
        EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos) << help.output;

        const ProgramRun bad = run(program, "--frobnicate");
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.output.rfind(std::string(name) + ": unknown option '--frobnicate'\nusage: ", 0), 0u) << bad.output;
        EXPECT_FALSE(std::filesystem::exists(folder() / "assets")) << "nothing is written after a bad option";
    }
}

TEST_F(Program, ChosenDataFolderIsCreatedAndFilled) {
    const auto target = folder() / "chosen" / "data";
    const ProgramRun r = run(install("sound_synth"), "--data-dir '" + target.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(testing::file_names(target / "assets" / "sfx").size(), 8u);
    EXPECT_FALSE(std::filesystem::exists(folder() / "assets"));
}

// An installed program's folder: the assets go to the user's data folder.
// The folder is read-only, as /usr/games is to a player (root ignores
// permission bits, so as root the program runs without the capabilities that
// let it), or writable, as /usr/games is to root: without the build's marker
// it is never written.
TEST_F(Program, AnInstalledProgramWritesIntoTheUsersDataFolder) {
    const auto program = install("generate_assets");
    const auto home = folder() / "home";
    const auto bin = folder() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::rename(program, bin / "generate_assets");
    const std::string without_override =
        ::geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search,-fowner --" : "";
    struct Case {
        bool writable;
        std::optional<std::string> xdg;  // $XDG_DATA_HOME: unset, empty, or set
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {false, std::nullopt, home / ".local/share/orvel-defense"},
        {false, "", home / ".local/share/orvel-defense"},
        {false, (home / "xdg").string(), home / "xdg/orvel-defense"},
        {true, std::nullopt, home / ".local/share/orvel-defense"},
    };
    for (const Case& c : cases) {
        std::string environment = "env -u XDG_DATA_HOME HOME='" + home.string() + "' ";
        if (c.xdg) environment += "XDG_DATA_HOME='" + *c.xdg + "' ";
        SCOPED_TRACE(environment + (c.writable ? "(writable)" : "(read-only)"));
        std::filesystem::remove_all(home);
        std::filesystem::permissions(bin, c.writable ? std::filesystem::perms::owner_all
                                                     : std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
        const ProgramRun r = run(bin / "generate_assets", "", environment + (c.writable ? "" : without_override));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(testing::file_names(c.expected / "assets" / "sprites").size(), SPRITE_KEYS.size());
        EXPECT_FALSE(std::filesystem::exists(bin / "assets"));
    }
    std::filesystem::permissions(bin, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace orvel
