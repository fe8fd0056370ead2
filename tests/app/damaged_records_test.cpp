// Start-up with damaged or half-written record files: nothing is lost, the
// player is told, and the leftovers of killed saves go.

#include <gtest/gtest.h>

#include "app/app_fixture.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

class DamagedRecords : public testing::AppFixture {
protected:
    // A fresh start of the game in the same folder.
    void restart() {
        app.reset();
        app = std::make_unique<App>(folder.path());
    }
    fs::path hof() const { return hof_path(folder.path()); }
};

TEST_F(DamagedRecords, DamagedHallIsSetAsideAtStartAndThePlayerTold) {
    const std::string damaged = "[{\"name\": \"kept\", \"score\": 5}, {\"na";
    write_bytes(hof(), damaged);
    restart();
    EXPECT_EQ(toast(), HOF_SET_ASIDE_TOAST);
    EXPECT_TRUE(ui().hof_entries.empty());
    EXPECT_FALSE(fs::exists(hof()));
    EXPECT_EQ(read_bytes(hof().string() + ".bad"), damaged);

    // A second damaged file later keeps the first copy and takes the next name.
    write_bytes(hof(), "[");
    press(SDLK_h);
    EXPECT_EQ(toast(), HOF_SET_ASIDE_TOAST);
    EXPECT_EQ(read_bytes(hof().string() + ".bad"), damaged);
    EXPECT_EQ(read_bytes(hof().string() + ".bad.2"), "[");
}

// A file named data where the records' folder belongs: no record file is
// damaged, none can ever be written, and that is what the player hears.
TEST_F(DamagedRecords, ADataFileInTheFoldersPlaceIsSaidToStopEverySave) {
    app.reset();
    fs::remove_all(data_path(folder.path()));
    write_bytes(data_path(folder.path()), "a file where the folder should be");
    restart();
    EXPECT_EQ(toast(), DATA_NOT_A_FOLDER_TOAST);
    EXPECT_EQ(read_bytes(data_path(folder.path())), "a file where the folder should be");
}

TEST_F(DamagedRecords, GoodHallIsReadWithoutAWord) {
    save_hof(hof(), add_entry({}, HofEntry{"kept", 5, 1, false, "2024-01-01", {}, {}}));
    restart();
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(ui().hof_entries.size(), 1u);
    EXPECT_FALSE(fs::exists(hof().string() + ".bad"));
}

TEST_F(DamagedRecords, TemporariesOfKilledSavesAreRemovedAtStart) {
    const fs::path data = hof().parent_path();
    write_bytes(data / ".hall_of_fame.json.q1W2e3", "[");
    write_bytes(data / ".save_data.json.Zz9Yy8", "{");
    write_bytes(data / ".hall_of_fame.json.notes", "mine");
    restart();
    EXPECT_FALSE(fs::exists(data / ".hall_of_fame.json.q1W2e3"));
    EXPECT_FALSE(fs::exists(data / ".save_data.json.Zz9Yy8"));
    EXPECT_TRUE(fs::exists(data / ".hall_of_fame.json.notes"));
}

}  // namespace
}  // namespace orvel
