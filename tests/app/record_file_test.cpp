// Record files: bounded reads, damaged files moved aside instead of replaced,
// and temporaries of killed saves cleaned away.

#include "app/record_file.hpp"

#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/atomic_file.hpp"
#include "support/temp_folder.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

// Checks what happens to a record file on disk and which JSON shapes are accepted. The RecordFiles
// tests work on one path in a temporary folder: a read sorts it into missing, read or damaged, a
// replacement moves unusable contents to a .bad copy first, and a cleanup deletes leftovers by
// their names. The JsonShape tests use no files and pass text straight to the depth and member
// limits. Steps within a file test build on the state left by earlier ones, so their order
// matters.
bool always_usable(std::string_view) { return true; }

class RecordFiles : public ::testing::Test {
protected:
    TempFolder root;
    // Built from root, so it must stay declared after it.
    fs::path file = root / "data/record.json";
};

TEST_F(RecordFiles, ReadsUpToTheLimitAndNothingLarger) {
    EXPECT_EQ(read_record_file(file).status, RecordStatus::missing);

    // Spaces are not a JSON document, yet the status is read: this step judges size, not content.
    write_bytes(file, std::string(MAX_RECORD_FILE_BYTES, ' '));
    const RecordText at_limit = read_record_file(file);
    EXPECT_EQ(at_limit.status, RecordStatus::read);
    EXPECT_EQ(at_limit.text.size(), MAX_RECORD_FILE_BYTES);

    write_bytes(file, std::string(MAX_RECORD_FILE_BYTES + 1, ' '));
    const RecordText over = read_record_file(file);
    EXPECT_EQ(over.status, RecordStatus::damaged);
    // No cut-off beginning is handed out, so a caller cannot take part of a record for the whole.
    EXPECT_TRUE(over.text.empty());
}

TEST_F(RecordFiles, SomethingElseInTheFilesPlaceIsDamaged) {
    fs::create_directories(file);
    EXPECT_EQ(read_record_file(file).status, RecordStatus::damaged);
    // The folder has to go first, as mkfifo fails on a path that exists.
    fs::remove(file);
    // A pipe would block a plain open until someone writes to it.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_EQ(read_record_file(file).status, RecordStatus::damaged);
}

TEST(JsonShape, RefusesDocumentsNestedPastTheLimit) {
    // nested(2) gives "[[]]", so the argument is exactly the depth.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(json_shape_within(nested(MAX_RECORD_DEPTH)));
    EXPECT_FALSE(json_shape_within(nested(MAX_RECORD_DEPTH + 1)));
    // Far past the limit the answer must still be a plain false.
    EXPECT_FALSE(json_shape_within(nested(100000)));
    // The outer object is level 1, the array 2, the object in it 3 and [2] is 4, so a limit of 4
    // passes and 3 does not. The empty object under "c" is only level 2.
    EXPECT_TRUE(json_shape_within(R"({"a": [1, {"b": [2]}], "c": {}})", 4));
    EXPECT_FALSE(json_shape_within(R"({"a": [1, {"b": [2]}], "c": {}})", 3));
    // Text that ends before its brackets close is refused, though its depth is only 1.
    EXPECT_FALSE(json_shape_within("[1, 2"));
}

TEST(JsonShape, RefusesObjectsOfMoreMembersThanTheLimit) {
    // object(2) gives {"0": {}, "1": {}}: distinct names, with empty objects as values that add no
    // members.
    const auto object = [](int members) {
        std::string text = "{";
        for (int i = 0; i < members; ++i) text += (i ? ", \"" : "\"") + std::to_string(i) + "\": {}";
        return text + "}";
    };
    EXPECT_TRUE(json_shape_within(object(3), MAX_RECORD_DEPTH, 3));
    EXPECT_FALSE(json_shape_within(object(4), MAX_RECORD_DEPTH, 3));
    // Members are counted per object: inner ones do not add to the outer one.
    EXPECT_TRUE(json_shape_within(R"({"a": {"x": 1, "y": 2}, "b": {"x": 1, "y": 2}})", MAX_RECORD_DEPTH, 2));
    // The limit holds for every object, not just the first or outermost: here the second one in
    // the array has three members.
    EXPECT_FALSE(json_shape_within(R"([{"a": 1}, {"a": 1, "b": 2, "c": 3}])", MAX_RECORD_DEPTH, 2));
    // Repeated names count as often as they stand.
    EXPECT_FALSE(json_shape_within(R"({"a": 1, "a": 2, "a": 3})", MAX_RECORD_DEPTH, 2));
    EXPECT_TRUE(json_shape_within(object(static_cast<int>(MAX_RECORD_MEMBERS))));
    EXPECT_FALSE(json_shape_within(object(70000)));
}

TEST_F(RecordFiles, SetAsideNumbersCopiesAndNeverReplacesOne) {
    const fs::path bad = file.string() + ".bad";
    // The copies become record.json.bad, then .bad.2 and .bad.3; there is no .bad.1.
    for (int copy = 1; copy <= 3; ++copy) {
        write_bytes(file, "copy " + std::to_string(copy));
        const auto moved = set_aside(file);
        ASSERT_TRUE(moved);
        EXPECT_EQ(*moved, copy == 1 ? bad : fs::path(bad.string() + "." + std::to_string(copy)));
        // The file is moved, not copied, which leaves the path free for the next round's write.
        EXPECT_FALSE(fs::exists(file));
    }
    // Read only after all three moves, so a later move that replaced an earlier copy would show.
    EXPECT_EQ(read_bytes(bad), "copy 1");
    EXPECT_EQ(read_bytes(bad.string() + ".2"), "copy 2");
    EXPECT_EQ(read_bytes(bad.string() + ".3"), "copy 3");
    EXPECT_FALSE(set_aside(file)) << "nothing there to move";
}

TEST_F(RecordFiles, ReplacingMovesOnlyAnUnusableFileAside) {
    write_bytes(file, "good");
    const RecordCheck is_good = [](std::string_view text) { return text == "good"; };
    // An empty result means nothing was moved aside: the old contents passed the check.
    EXPECT_FALSE(replace_record_file(file, "good", is_good));
    EXPECT_FALSE(fs::exists(file.string() + ".bad"));

    write_bytes(file, "spoilt");
    const auto moved = replace_record_file(file, "good", is_good);
    ASSERT_TRUE(moved);
    EXPECT_EQ(read_bytes(*moved), "spoilt");
    EXPECT_EQ(read_bytes(file), "good");

    // Unreadable in any reader's eyes: too large.
    write_bytes(file, std::string(MAX_RECORD_FILE_BYTES + 1, 'x'));
    // The check accepts any text, so size alone makes this file unusable. The name ends in .2
    // because .bad still holds "spoilt" from the step before.
    EXPECT_EQ(replace_record_file(file, "good", always_usable), fs::path(file.string() + ".bad.2"));
    EXPECT_EQ(read_bytes(file), "good");
}

TEST_F(RecordFiles, StaleTemporariesOfOurOwnNamingAreRemoved) {
    const fs::path folder = file.parent_path();
    // The pattern is a dot, the record's file name, another dot and exactly six letters or digits.
    const std::vector<std::string> ours{".record.json.Ab12Cd", ".record.json.XXXXXX", ".record.json.000000"};
    // Each name misses the pattern in one way: the record itself, five characters, seven, a
    // hyphen, no leading dot, another record's name, and a three-letter ending.
    const std::vector<std::string> others{"record.json", ".record.json.Ab12C", ".record.json.Ab12Cd7",
                                          ".record.json.Ab-2Cd", "record.json.Ab12Cd", ".other.json.Ab12Cd",
                                          ".record.json.bad"};
    for (const auto& name : ours) write_bytes(folder / name, "partial");
    for (const auto& name : others) write_bytes(folder / name, "keep");
    fs::create_directories(folder / ".record.json.Dir123");  // not a file we would have made

    remove_stale_temporaries(file);
    for (const auto& name : ours) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
    // Dir123 fits the six-character pattern, so only being a folder keeps it.
    EXPECT_TRUE(fs::is_directory(folder / ".record.json.Dir123"));

    remove_stale_temporaries(root / "no such folder/record.json");  // nothing to do, nothing raised
}

}  // namespace
}  // namespace orvel
