// The two stand-alone programs, run from a copy placed in a temporary folder:
// each writes into the assets folder beside itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "assetgen/asset_files.hpp"

namespace orvel {
namespace {

using testing::TempFolder;

struct ProgramRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

ProgramRun run(const std::filesystem::path& program) {
    ProgramRun r;
    std::string command = "'";
    command += program.string();
    command += "' 2>&1";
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
    std::filesystem::path install(const char* name) {
        const auto copy = folder() / name;
        std::filesystem::copy_file(std::filesystem::path(ORVEL_BINARY_DIR) / name, copy);
        return copy;
    }
    std::filesystem::path folder() const { return std::filesystem::canonical(dir_.path()); }

    TempFolder dir_;
};

TEST_F(Program, GenerateAssetsWritesTheWholeFolderBesideItself) {
    const ProgramRun r = run(install("generate_assets"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(testing::file_names(folder() / "assets" / "sprites").size(), 15u);
    EXPECT_EQ(testing::file_names(folder() / "assets" / "sfx").size(), 8u);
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

}  // namespace
}  // namespace orvel
