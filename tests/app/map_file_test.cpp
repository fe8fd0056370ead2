// Map files: the shipped maps read and play, a hostile file is refused with a
// line naming its member, and the shelf finds the maps a log names.

#include "app/map_file.hpp"
#include "app/map_shelf.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/campus_map.hpp"
#include "support/temp_folder.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempFolder;
using testing::write_bytes;

// The folder is fixed at compile time by a macro from the build, so the tests read the shipped
// files wherever they are run from.
const fs::path SHIPPED = ORVEL_MAPS_DIR;

TEST(ShippedMaps, TheCampusFileIsTheCampusTheGameWasTunedOn) {
    const MapRead read = read_map_file(SHIPPED / "campus.json");
    ASSERT_TRUE(read.layout) << read.error;
    // The campus exists twice, as a shipped file and built into the program. A change to one has
    // to be made in the other, or the layouts and their stamps part and this test fails.
    EXPECT_EQ(*read.layout, campus_layout());
    EXPECT_EQ(stamp_of(*read.layout), campus_stamp());
}

TEST(ShippedMaps, EachReadsWritesBackAndLeadsFromTheSpawnToTheGoal) {
    const MapShelf shelf = shelve_maps({SHIPPED});
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shelf.problems.empty()) << shelf.problems.front();
    // Keeps the loop below from passing over a nearly empty shelf, as it would if the maps folder
    // were wrong.
    ASSERT_GE(shelf.maps.size(), 3u);
    EXPECT_EQ(shelf.maps.front().layout->id, "campus");
    for (const ShelvedMap& shelved : shelf.maps) {
        const MapLayout& layout = *shelved.layout;
        SCOPED_TRACE(layout.id);
        // Writing a layout out and parsing it must give an equal layout, so a member that the
        // writer or the reader forgets is caught here for each shipped map that uses it.
        const MapRead again = parse_map(map_file_text(layout));
        ASSERT_TRUE(again.layout) << again.error;
        EXPECT_EQ(*again.layout, layout);
        const CampusMap map(layout);
        EXPECT_TRUE(map.is_path_possible());
        EXPECT_FALSE(map.route_candidates().empty()) << "no branch leaves the fork towards the goal";
        EXPECT_EQ(std::count_if(map.buildings.begin(), map.buildings.end(), [](const Building& b) { return b.is_goal; }), 1);
    }
}

// ---- hostile files ---------------------------------------------------------------

// The campus file with one change made by `edit`.
std::string campus_with(const std::function<void(json&)>& edit) {
    // Each call starts again from a valid file, so the edit is the only thing wrong with it and
    // the error can come from nothing else. The text is written from the built-in layout, not read
    // from the shipped file.
    json root = json::parse(map_file_text(campus_layout()));
    edit(root);
    return root.dump();
}

// `what` labels the case in a failure, `text` is the whole file as parsed, and `says` is a piece
// the error must contain, so the rest of the wording is free to change.
struct HostileCase {
    const char* what;
    std::string text;
    const char* says;
};

// Each case is meant to trip one check. The 16 by 9 canvas has the right shape and fails on size
// alone, the huge file is one byte over the limit, and the doubled road is given as gate to spawn,
// the reverse of the one already there, so direction does not make it a different road. The
// indexes in the expected errors follow the order of the built-in campus's lists.
std::vector<HostileCase> hostile_cases() {
    return {
        {"empty", "", "not JSON"},
        {"a list", "[]", ": not an object"},
        {"deep nesting", std::string(100, '[') + std::string(100, ']'), "nested too deep"},
        {"huge", std::string(MAX_MAP_FILE_BYTES + 1, ' '), "over 64 KB"},
        {"unknown member", campus_with([](json& m) { m["colour"] = 1; }), "colour: not a member"},
        {"no id", campus_with([](json& m) { m.erase("id"); }), "id: missing"},
        {"id with a slash", campus_with([](json& m) { m["id"] = "../etc"; }), "id: not an id"},
        {"empty name", campus_with([](json& m) { m["name"] = ""; }), "name: 1 to 12 characters"},
        {"control character", campus_with([](json& m) { m["name"] = "a\x01"; }), "name: holds a character"},
        {"canvas not 16:9", campus_with([](json& m) { m["canvas"]["height"] = 700; }), "canvas: not 16:9"},
        {"canvas tiny", campus_with([](json& m) { m["canvas"] = {{"width", 16}, {"height", 9}}; }), "canvas.width: out of range"},
        {"scale zero", campus_with([](json& m) { m["scale"] = 0; }), "scale: out of range"},
        {"no buildings", campus_with([](json& m) { m["buildings"] = json::array(); }), "buildings: 1 to 40 entries"},
        {"building off the canvas", campus_with([](json& m) { m["buildings"][2]["x"] = 950; }), "buildings[2]: reaches past the canvas"},
        {"building side NaN-like", campus_with([](json& m) { m["buildings"][0]["w"] = "wide"; }), "buildings[0].w: not a number"},
        {"building id twice", campus_with([](json& m) { m["buildings"][1]["id"] = "commerce"; }), "buildings[1].id: used twice"},
        {"colour channel", campus_with([](json& m) { m["buildings"][0]["color"][1] = 300; }), "buildings[0].color[1]: out of range"},
        {"rooftop a word", campus_with([](json& m) { m["buildings"][0]["rooftop"] = "yes"; }), "buildings[0].rooftop: not true or false"},
        {"node id twice", campus_with([](json& m) { m["nodes"][3]["id"] = "gate"; }), "nodes[3].id: used twice"},
        {"node off the canvas", campus_with([](json& m) { m["nodes"][0]["y"] = -1; }), "nodes[0].y: out of range"},
        {"too many nodes", campus_with([](json& m) {
             // Forty more nodes pass the limit of 32 however many the campus has. Each gets its
             // own id and a place on the canvas, so only their number is wrong.
             for (int i = 0; i < 40; ++i) m["nodes"].push_back({{"id", "x" + std::to_string(i)}, {"x", 1}, {"y", 1}});
         }), "nodes: 2 to 32 entries"},
        {"edge to nowhere", campus_with([](json& m) { m["edges"][0][1] = "moon"; }), "edges[0]: no node \"moon\""},
        {"edge to itself", campus_with([](json& m) { m["edges"][0][1] = "spawn"; }), "edges[0]: a road from a node to itself"},
        {"edge twice", campus_with([](json& m) { m["edges"].push_back({"gate", "spawn"}); }), "a second road between the same nodes"},
        {"edge of three", campus_with([](json& m) { m["edges"][4].push_back("w1"); }), "edges[4]: 2 to 2 entries"},
        {"spawn unknown", campus_with([](json& m) { m["spawn"] = "moon"; }), "spawn: no node \"moon\""},
        {"goal not a building", campus_with([](json& m) { m["goal"] = "gate"; }), "goal: no building \"gate\""},
        {"goal without its node", campus_with([](json& m) { m["goal"] = "library"; }), "goal: no road node \"library\""},
        {"spawn is the goal", campus_with([](json& m) { m["spawn"] = "museum"; }), "spawn: the goal itself"},
        {"goal cut off", campus_with([](json& m) {
             // Drops the roads whose second end is the museum, which is the goal. The goal keeps
             // its building and its node, so the refusal has to come from following the roads, not
             // from a missing name.
             json kept = json::array();
             for (const json& e : m["edges"])
                 if (e[1] != "museum") kept.push_back(e);
             // The kept roads are put back only after the loop, since changing the array while it
             // is walked would invalidate the iteration.
             m["edges"] = kept;
         }), "goal: no road leads to it"},
        {"spine edge unknown", campus_with([](json& m) { m["spine_rule"]["shortcut"] = "w1->moon"; }), "spine_rule.shortcut: not an edge"},
        {"grass seed negative", campus_with([](json& m) { m["grass"]["seed"] = -3; }), "grass.seed: not a whole number"},
        {"too much grass", campus_with([](json& m) { m["grass"]["patches"] = 100000; }), "grass.patches: out of range"},
        {"decoration kind", campus_with([](json& m) { m["decorations"] = {{{"kind", "castle"}, {"x", 1}, {"y", 1}, {"size", 5}}}; }),
         "decorations[0].kind: not \"tree\" or \"pond\""},
        {"decoration huge", campus_with([](json& m) { m["decorations"] = {{{"kind", "tree"}, {"x", 1}, {"y", 1}, {"size", 1e9}}}; }),
         "decorations[0].size: out of range"},
    };
}

TEST(MapFile, AHostileFileIsRefusedWithOneLineNamingTheMember) {
    for (const HostileCase& c : hostile_cases()) {
        SCOPED_TRACE(c.what);
        const MapRead read = parse_map(c.text);
        EXPECT_FALSE(read.layout);
        // A substring is looked for, and the whole error is printed when it is absent. The check
        // after it holds the error to a single line.
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos);
    }
}

TEST(MapFile, OptionalMembersTakeTheirDefaults) {
    // All the optional members go at once, from the root and from each building, so no default may
    // lean on another optional member being present.
    const MapRead read = parse_map(campus_with([](json& m) {
        m.erase("gate");
        m.erase("spine_rule");
        m.erase("grass");
        m.erase("decorations");
        for (json& b : m["buildings"]) {
            b.erase("rooftop");
            b.erase("color");
        }
    }));
    ASSERT_TRUE(read.layout) << read.error;
    EXPECT_FALSE(read.layout->gate);
    EXPECT_FALSE(read.layout->spine_rule);
    // A file without grass gets the plain GrassSpec, while a missing gate or spine rule stays
    // absent instead of being filled in.
    EXPECT_EQ(read.layout->grass, GrassSpec{});
    EXPECT_TRUE(read.layout->buildings.front().rooftop);
    // The bare layout must also make a map that can be played, not just parse.
    EXPECT_TRUE(CampusMap(*read.layout).is_path_possible());
}

// ---- the shelf --------------------------------------------------------------------

TEST(MapShelfTest, CampusFirstThenByIdAndTheBadOnesSaidNotShelved) {
    TempFolder folder;
    // Two layouts share the id "quiet" and differ in name, so the name on the shelf tells which
    // file won. Files are taken in name order: a.json fails to parse, b.json takes the id, and
    // c.json comes too late for it.
    MapLayout quiet = campus_layout();
    quiet.id = "quiet";
    quiet.name = "조용한 캠퍼스";
    write_bytes(folder / "b.json", map_file_text(quiet));
    MapLayout again = quiet;
    again.name = "또 다른";
    write_bytes(folder / "c.json", map_file_text(again));  // the same id
    write_bytes(folder / "a.json", "{ not json");
    write_bytes(folder / "notes.txt", "not a map");
    // The last entry is the first folder spelled another way. Reading it again would find "quiet"
    // already taken by b.json itself and add more problems than the two expected. The missing
    // folder adds none.
    const MapShelf shelf = shelve_maps({folder.path(), folder / "missing", folder / "." / ""});
    ASSERT_EQ(shelf.maps.size(), 2u);
    EXPECT_EQ(shelf.maps[0].layout->id, "campus");
    EXPECT_TRUE(shelf.maps[0].file.empty()) << "no campus file here: the one built in";
    EXPECT_EQ(shelf.maps[1].layout->name, "조용한 캠퍼스");
    // One problem for a.json and one for c.json, in that order. The text file is passed over
    // without a word because it is not a map file by name.
    ASSERT_EQ(shelf.problems.size(), 2u);
    EXPECT_NE(shelf.problems[0].find("a.json: not JSON"), std::string::npos) << shelf.problems[0];
    EXPECT_NE(shelf.problems[1].find("c.json: id 'quiet' is taken"), std::string::npos) << shelf.problems[1];
    // The same folder named twice (a build folder is the program's and the data folder) is read once.
}

TEST(MapShelfTest, ALogsMapIsFoundOnlyUnchanged) {
    // With no folders the shelf still holds the built-in campus, which is why campus_stamp() is
    // found below.
    MapShelf shelf = shelve_maps({});
    MapLayout quiet = campus_layout();
    quiet.id = "quiet";
    ASSERT_TRUE(shelf.add(std::make_shared<const MapLayout>(quiet), "quiet.json"));
    // A second map under a taken id is refused even though its layout is equal; the id alone
    // decides.
    EXPECT_FALSE(shelf.add(std::make_shared<const MapLayout>(quiet), "again.json"));

    EXPECT_TRUE(shelf.find(campus_stamp()).layout);
    EXPECT_TRUE(shelf.find(stamp_of(quiet)).layout);
    // A failed lookup gives no layout but a refusal to show the player. An unknown id and a known
    // id with another hash get different texts.
    const MapShelf::Found missing = shelf.find(MapStamp{"gone", 1});
    EXPECT_FALSE(missing.layout);
    EXPECT_NE(missing.refusal.find("'gone'이(가) 없습니다"), std::string::npos);
    // One more than the true hash stands for a map edited after the log was written: the id is
    // found, but the contents no longer answer to it.
    const MapShelf::Found changed = shelf.find(MapStamp{"quiet", stamp_of(quiet).hash + 1});
    EXPECT_FALSE(changed.layout);
    EXPECT_NE(changed.refusal.find("바뀌었습니다"), std::string::npos);
}

TEST(MapShelfTest, ChoosingByNameOrByFile) {
    TempFolder folder;
    MapLayout own = campus_layout();
    own.id = "own";
    write_bytes(folder / "own.json", map_file_text(own));
    // Valid as a file, but it claims the id of the built-in campus under another name.
    MapLayout impostor = campus_layout();
    impostor.name = "가짜 캠퍼스";
    write_bytes(folder / "campus.json", map_file_text(impostor));
    // Parses as JSON but fails the layout's own checks, so it tests that the reader's error
    // reaches the caller of choose_map.
    write_bytes(folder / "broken.json", campus_with([](json& m) { m["spawn"] = "moon"; }));

    MapShelf shelf = shelve_maps({});
    EXPECT_EQ(choose_map(shelf, "campus").layout->id, "campus");
    const MapShelf::Found unknown = choose_map(shelf, "moon");
    // The refusal lists the names that would have worked, here only the campus, as no folder was
    // shelved.
    EXPECT_EQ(unknown.refusal, "no map named 'moon' (maps: campus)");

    // The same argument takes a path as well as a name. A file chosen this way is added to the
    // shelf, so the shelf passed in changes.
    const MapShelf::Found file = choose_map(shelf, (folder / "own.json").string());
    ASSERT_TRUE(file.layout) << file.refusal;
    EXPECT_TRUE(shelf.find("own")) << "a chosen file joins the shelf, so its replays play";
    // Choosing a file by its path does not let it replace a map already on the shelf; the clash of
    // ids is refused as it is between files in a folder.
    EXPECT_NE(choose_map(shelf, (folder / "campus.json").string()).refusal.find("id 'campus' is taken"), std::string::npos);
    EXPECT_NE(choose_map(shelf, (folder / "broken.json").string()).refusal.find("spawn: no node \"moon\""), std::string::npos);
    EXPECT_NE(choose_map(shelf, (folder / "none.json").string()).refusal.find("no such file"), std::string::npos);
}

}  // namespace
}  // namespace orvel
