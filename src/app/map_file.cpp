/*
 * Turns the JSON text of a player's map into a MapLayout and writes a MapLayout back as text meant
 * for reading and editing. Small readers each check one kind of value and throw Refused with the
 * path of the offending member, such as "buildings[2].w"; layout_of calls them over the whole
 * document, and parse_map catches the throw and hands back its text as the error. The order inside
 * layout_of matters: the canvas comes first because coordinates are held to it, then buildings and
 * nodes, whose ids the edges, spawn, fork, gate and goal must name, then the edges, which the
 * spine rule names. The writer uses the same member names as the reader.
 */
#include "app/map_file.hpp"

#include <cmath>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/record_file.hpp"
#include "app/utf8.hpp"
#include "game/campus_map.hpp"

namespace orvel {

namespace {

using nlohmann::json;

// Thrown inside the reader only; parse_map turns it into its error line.
struct Refused {
    // Path and reason in one line, as in "nodes[0].x: missing"; parse_map returns it unchanged as
    // the error.
    std::string why;
};

// The path of a list entry: at("edges", 3) gives "edges[3]".
std::string at(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }
// The path of a member. The root has an empty path, so its members stand alone: "canvas", not
// ".canvas".
std::string at(const std::string& path, const char* member) { return path.empty() ? member : path + "." + member; }

// An object whose every member is one of `known`: a misspelt member would
// otherwise be dropped without a word.
const json& object(const json& value, const std::string& path, std::initializer_list<const char*> known) {
    // Checked before anything is looked up by name, so member() and required() can rely on having
    // an object.
    if (!value.is_object()) throw Refused{path + ": not an object"};
    for (const auto& [key, member] : value.items()) {
        bool listed = false;
        for (const char* name : known) listed = listed || key == name;
        if (!listed) throw Refused{at(path, key.c_str()) + ": not a member of a map file"};
    }
    return value;
}

// Null when the member is absent, which is how optional members are told from required ones. The
// pointer leads into the parsed document and lives no longer than it.
const json* member(const json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

const json& required(const json& object, const std::string& path, const char* name) {
    if (const json* value = member(object, name)) return *value;
    throw Refused{at(path, name) + ": missing"};
}

// Both bounds are allowed values. The finite test is needed besides them because NaN compares
// false with both lo and hi and would pass.
double number(const json& value, const std::string& path, double lo, double hi) {
    if (!value.is_number()) throw Refused{path + ": not a number"};
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        throw Refused{path + ": out of range (" + json(lo).dump() + " to " + json(hi).dump() + ")"};
    }
    return v;
}

// Goes by how the number is written: 70.0 is a floating-point value to the JSON library and is
// refused although it is whole.
long long integer(const json& value, const std::string& path, long long lo, long long hi) {
    if (!value.is_number_integer()) throw Refused{path + ": not a whole number"};
    // Large positive numbers are compared unsigned, before the signed conversion:
    // 18446744073709551615 would otherwise turn into -1. The cast of hi needs a hi that is not
    // negative.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(hi))
        throw Refused{path + ": out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")"};
    const long long v = value.get<long long>();
    if (v < lo || v > hi) throw Refused{path + ": out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")"};
    return v;
}

// The type is tested first, since get<std::string>() on another type throws a json exception,
// which parse_map does not catch.
std::string id(const json& value, const std::string& path) {
    if (!value.is_string() || !is_layout_id(value.get<std::string>()))
        throw Refused{path + ": not an id (1 to 32 of a-z, 0-9, - and _)"};
    return value.get<std::string>();
}

// The length is counted in decoded characters, not bytes, so a Korean syllable of three UTF-8
// bytes counts as one. The text is returned as it was read.
std::string name(const json& value, const std::string& path) {
    if (!value.is_string()) throw Refused{path + ": not a text"};
    const std::string text = value.get<std::string>();
    const std::u32string chars = utf8_decode(text);
    if (chars.empty() || chars.size() > MAX_MAP_NAME_CHARS)
        throw Refused{path + ": 1 to " + std::to_string(MAX_MAP_NAME_CHARS) + " characters"};
    for (const char32_t c : chars)
        if (!is_printable(c)) throw Refused{path + ": holds a character that cannot be shown"};
    return text;
}

// Both limits are allowed lengths; equal ones demand an exact length, as 3 and 3 for a colour or 2
// and 2 for a road.
const json& array(const json& value, const std::string& path, std::size_t least, std::size_t most) {
    if (!value.is_array()) throw Refused{path + ": not a list"};
    if (value.size() < least || value.size() > most)
        throw Refused{path + ": " + std::to_string(least) + " to " + std::to_string(most) + " entries"};
    return value;
}

// Braces evaluate left to right, so with several bad channels the error names the first, as in
// "buildings[0].color[1]".
Rgb colour(const json& value, const std::string& path) {
    const json& list = array(value, path, 3, 3);
    const auto channel = [&](std::size_t i) { return static_cast<int>(integer(list[i], at(path, i), 0, 255)); };
    return {channel(0), channel(1), channel(2)};
}

// Tests the right and bottom edges alone, as the callers' ranges already keep x and y from being
// negative. On a canvas 1600 wide, x 1500 with w 200 reaches 1700 and is refused.
void inside(double x, double y, double w, double h, const MapLayout& m, const std::string& path) {
    if (x + w > m.width || y + h > m.height) throw Refused{path + ": reaches past the canvas"};
}

// Needs the canvas size already in m. An absent rooftop or color leaves the value BuildingSpec
// starts with.
BuildingSpec building(const json& value, const std::string& path, const MapLayout& m) {
    object(value, path, {"id", "name", "x", "y", "w", "h", "rooftop", "color"});
    BuildingSpec b;
    b.id = id(required(value, path, "id"), at(path, "id"));
    b.name = name(required(value, path, "name"), at(path, "name"));
    b.x = number(required(value, path, "x"), at(path, "x"), 0, m.width);
    b.y = number(required(value, path, "y"), at(path, "y"), 0, m.height);
    b.w = number(required(value, path, "w"), at(path, "w"), MIN_BUILDING_SIDE, m.width);
    b.h = number(required(value, path, "h"), at(path, "h"), MIN_BUILDING_SIDE, m.height);
    // Position and size can each be in range and still reach past the canvas together, so the sum
    // is tested too.
    inside(b.x, b.y, b.w, b.h, m, path);
    if (const json* roof = member(value, "rooftop")) {
        if (!roof->is_boolean()) throw Refused{at(path, "rooftop") + ": not true or false"};
        b.rooftop = roof->get<bool>();
    }
    if (const json* c = member(value, "color")) b.color = colour(*c, at(path, "color"));
    return b;
}

RoadNode road_node(const json& value, const std::string& path, const MapLayout& m) {
    object(value, path, {"id", "x", "y"});
    RoadNode n;
    n.id = id(required(value, path, "id"), at(path, "id"));
    n.x = number(required(value, path, "x"), at(path, "x"), 0, m.width);
    n.y = number(required(value, path, "y"), at(path, "y"), 0, m.height);
    return n;
}

Decoration decoration(const json& value, const std::string& path, const MapLayout& m) {
    object(value, path, {"kind", "x", "y", "size"});
    Decoration d;
    const json& kind = required(value, path, "kind");
    // A kind that is not a string becomes nullopt without get() being called, so it meets the same
    // refusal as an unknown word.
    const std::optional<DecorationKind> parsed = kind.is_string() ? parse<DecorationKind>(kind.get<std::string>()) : std::nullopt;
    if (!parsed) throw Refused{at(path, "kind") + ": not \"tree\" or \"pond\""};
    d.kind = *parsed;
    d.x = number(required(value, path, "x"), at(path, "x"), 0, m.width);
    d.y = number(required(value, path, "y"), at(path, "y"), 0, m.height);
    d.size = number(required(value, path, "size"), at(path, "size"), MIN_DECORATION_SIZE, MAX_DECORATION_SIZE);
    return d;
}

// The ends stay in the order the file gives them, so the road ["a","b"] is "a->b" and never
// "b->a".
std::string edge_id(const RoadEdge& e) { return e.a + "->" + e.b; }

// Whether `to` can be reached from `from` along the roads.
bool connected(const MapLayout& m, const NodeId& from, const NodeId& to) {
    // A breadth-first walk. A node enters the queue only when it is new to seen, so loops in the
    // roads cannot keep the walk going; from equal to to is true at once.
    std::set<NodeId> seen{from};
    std::deque<NodeId> queue{from};
    while (!queue.empty()) {
        const NodeId node = queue.front();
        queue.pop_front();
        if (node == to) return true;
        for (const RoadEdge& e : m.edges) {
            // Roads run both ways: whichever end matches the node, the other end is next, and null
            // means the road does not touch it.
            const NodeId* next = e.a == node ? &e.b : e.b == node ? &e.a : nullptr;
            if (next && seen.insert(*next).second) queue.push_back(*next);
        }
    }
    return false;
}

// Builds the layout step by step and throws at the first fault, so a caller never gets a
// half-checked one.
MapLayout layout_of(const json& root) {
    object(root, "", {"id", "name", "canvas", "scale", "buildings", "nodes", "edges", "spawn", "fork", "gate", "goal",
                      "spine_rule", "grass", "decorations"});
    MapLayout m;
    m.id = id(required(root, "", "id"), "id");
    m.name = name(required(root, "", "name"), "name");
    const json& canvas = object(required(root, "", "canvas"), "canvas", {"width", "height"});
    m.width = number(required(canvas, "canvas", "width"), "canvas.width", MIN_CANVAS_WIDTH, MAX_CANVAS_WIDTH);
    // The bounds here are loose because the shape test that follows fixes the height to within one
    // unit: 1366 by 768 gives 12288 against 12294 and passes, 1360 by 768 gives 12288 against
    // 12240 and does not.
    m.height = number(required(canvas, "canvas", "height"), "canvas.height", 0, MAX_CANVAS_WIDTH);
    // Stretched over a 16:9 window, as the game is drawn.
    if (std::abs(m.height * 16.0 - m.width * 9.0) > 16.0) throw Refused{"canvas: not 16:9 (height = width × 9 / 16)"};
    if (const json* scale = member(root, "scale")) m.scale = number(*scale, "scale", MIN_MAP_SCALE, MAX_MAP_SCALE);

    const json& buildings = array(required(root, "", "buildings"), "buildings", 1, MAX_MAP_BUILDINGS);
    // Finds repeated ids now and answers later whether the goal names a building.
    std::set<std::string> building_ids;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        m.buildings.push_back(building(buildings[i], at("buildings", i), m));
        if (!building_ids.insert(m.buildings.back().id).second) throw Refused{at("buildings", i) + ".id: used twice"};
    }

    const json& nodes = array(required(root, "", "nodes"), "nodes", 2, CampusMap::MAX_NODES);
    // Kept for the rest of the function: edges, spawn, fork, gate, goal and the spine rule's first
    // node are looked up here.
    std::set<NodeId> node_ids;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        m.nodes.push_back(road_node(nodes[i], at("nodes", i), m));
        if (!node_ids.insert(m.nodes.back().id).second) throw Refused{at("nodes", i) + ".id: used twice"};
    }

    const json& edges = array(required(root, "", "edges"), "edges", 1, CampusMap::MAX_EDGES);
    std::set<std::pair<NodeId, NodeId>> roads;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const std::string path = at("edges", i);
        const json& pair = array(edges[i], path, 2, 2);
        // The index is spelt std::size_t{0} because a bare 0 also converts to a null const char*,
        // which would make the call to at() ambiguous.
        RoadEdge e{id(pair[0], at(path, std::size_t{0})), id(pair[1], at(path, std::size_t{1}))};
        for (const NodeId* end : {&e.a, &e.b})
            if (!node_ids.contains(*end)) throw Refused{path + ": no node \"" + *end + "\""};
        if (e.a == e.b) throw Refused{path + ": a road from a node to itself"};
        // minmax puts the two ids in order, so ["b","a"] after ["a","b"] is found as a repeat. The
        // set stores copies, which must be made before e is moved from below.
        if (!roads.insert(std::minmax(e.a, e.b)).second) throw Refused{path + ": a second road between the same nodes"};
        m.edges.push_back(std::move(e));
    }

    // For members of the root, where the name is also the whole path in an error.
    const auto node_named = [&](const char* member_name) {
        const NodeId node = id(required(root, "", member_name), member_name);
        if (!node_ids.contains(node)) throw Refused{std::string(member_name) + ": no node \"" + node + "\""};
        return node;
    };
    m.spawn = node_named("spawn");
    m.fork = node_named("fork");
    // The gate is optional, but node_named refuses an absent member, so its presence is tested
    // first.
    if (member(root, "gate")) m.gate = node_named("gate");
    // The goal is one id used twice: it must name a building and also the road node that stands
    // for it.
    m.goal = id(required(root, "", "goal"), "goal");
    if (!building_ids.contains(m.goal)) throw Refused{"goal: no building \"" + m.goal + "\""};
    if (!node_ids.contains(m.goal)) throw Refused{"goal: no road node \"" + m.goal + "\" at the goal building"};
    if (m.spawn == m.goal) throw Refused{"spawn: the goal itself"};
    // Counts the roads touching the fork in either direction, the one arriving from the spawn
    // included. Roads from a node to itself were refused above, so none has the fork at both ends.
    std::size_t fork_roads = 0;
    for (const RoadEdge& e : m.edges) fork_roads += (e.a == m.fork || e.b == m.fork) ? 1 : 0;
    if (fork_roads > CampusMap::MAX_BRANCHES)
        throw Refused{"fork: over " + std::to_string(CampusMap::MAX_BRANCHES) + " roads leave it"};
    // Two walks, so that the error tells which stretch is broken. A spawn that is itself the fork
    // passes the first.
    if (!connected(m, m.spawn, m.fork)) throw Refused{"fork: no road leads to it from the spawn"};
    if (!connected(m, m.fork, m.goal)) throw Refused{"goal: no road leads to it from the fork"};

    std::set<EdgeId> edge_ids;
    for (const RoadEdge& e : m.edges) edge_ids.insert(edge_id(e));
    if (const json* rule = member(root, "spine_rule")) {
        object(*rule, "spine_rule", {"first", "spine", "shortcut"});
        SpineRule r;
        r.first = id(required(*rule, "spine_rule", "first"), "spine_rule.first");
        if (!node_ids.contains(r.first)) throw Refused{"spine_rule.first: no node \"" + r.first + "\""};
        // Takes the edge exactly as the list spells it: for the road ["a","b"], "a->b" is found
        // and "b->a" refused.
        const auto edge_named = [&](const json& value, const std::string& path) {
            if (!value.is_string() || !edge_ids.contains(value.get<std::string>()))
                throw Refused{path + ": not an edge \"a->b\" of the list"};
            return value.get<std::string>();
        };
        const json& spine = array(required(*rule, "spine_rule", "spine"), "spine_rule.spine", 1, CampusMap::MAX_EDGES);
        for (std::size_t i = 0; i < spine.size(); ++i) r.spine.push_back(edge_named(spine[i], at("spine_rule.spine", i)));
        r.shortcut = edge_named(required(*rule, "spine_rule", "shortcut"), "spine_rule.shortcut");
        m.spine_rule = std::move(r);
    }
    if (const json* grass = member(root, "grass")) {
        object(*grass, "grass", {"seed", "patches"});
        if (const json* seed = member(*grass, "seed")) {
            // Not read through integer(), whose long long limit would cut off the upper half of
            // the 64-bit range. A negative seed or one written 1.0 is refused.
            if (!seed->is_number_unsigned()) throw Refused{"grass.seed: not a whole number from 0"};
            m.grass.seed = seed->get<std::uint64_t>();
        }
        if (const json* patches = member(*grass, "patches"))
            m.grass.patches = static_cast<int>(integer(*patches, "grass.patches", 0, MAX_GRASS_PATCHES));
    }
    // An absent list and an empty one both leave the map without added decorations.
    if (const json* list = member(root, "decorations")) {
        array(*list, "decorations", 0, MAX_MAP_DECORATIONS);
        for (std::size_t i = 0; i < list->size(); ++i) m.decorations.push_back(decoration((*list)[i], at("decorations", i), m));
    }
    return m;
}

}  // namespace

MapRead parse_map(std::string_view text) {
    // Arrays are not bounded by the shape check; the file's size bounds them.
    if (text.size() > MAX_MAP_FILE_BYTES) return {std::nullopt, "over 64 KB"};
    // Comes before the parse, so text nested too deep is turned away before a document is built
    // from it.
    if (!json_shape_within(text)) return {std::nullopt, "not JSON, or nested too deep"};
    // With exceptions off, bad JSON comes back as a discarded value, tested next, instead of a
    // throw.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return {std::nullopt, "not JSON"};
    try {
        // Only Refused is caught here, so a reader must test a value's type before calling get().
        // On success the error stays empty.
        return {layout_of(root), {}};
    } catch (const Refused& refused) {
        return {std::nullopt, refused.why};
    }
}

// A missing file gets its own message; the other failures share one. The text is judged by
// parse_map just like text from elsewhere.
MapRead read_map_file(const std::filesystem::path& path) {
    const RecordText file = read_record_file(path, MAX_MAP_FILE_BYTES);
    if (file.status == RecordStatus::missing) return {std::nullopt, "no such file"};
    if (file.status != RecordStatus::read) return {std::nullopt, "cannot read the file (unreadable, or over 64 KB)"};
    return parse_map(file.text);
}

namespace {

// Whole numbers as such: a player's file says 70, not 70.0.
nlohmann::ordered_json written(double value) {
    // 70.0 is written 70, while 70.5 stays as it is. The limit keeps the cast within long long,
    // and infinities and NaN fail the test and are never cast.
    if (value == std::trunc(value) && std::abs(value) < 1e15) return static_cast<long long>(value);
    return value;
}

}  // namespace

// The ordered JSON type keeps members in the order they are set here, which is the order in the
// file. Scale, gate and spine_rule are left out when unset, as the reader allows.
std::string map_file_text(const MapLayout& m) {
    const auto num = written;
    nlohmann::ordered_json root;
    root["id"] = m.id;
    root["name"] = m.name;
    root["canvas"] = {{"width", num(m.width)}, {"height", num(m.height)}};
    if (m.scale) root["scale"] = *m.scale;
    root["buildings"] = nlohmann::ordered_json::array();
    for (const BuildingSpec& b : m.buildings) {
        root["buildings"].push_back({{"id", b.id}, {"name", b.name}, {"x", num(b.x)}, {"y", num(b.y)}, {"w", num(b.w)}, {"h", num(b.h)},
                                     {"rooftop", b.rooftop}, {"color", {b.color.r, b.color.g, b.color.b}}});
    }
    root["nodes"] = nlohmann::ordered_json::array();
    for (const RoadNode& n : m.nodes) root["nodes"].push_back({{"id", n.id}, {"x", num(n.x)}, {"y", num(n.y)}});
    root["edges"] = nlohmann::ordered_json::array();
    // Two plain strings in braces become the list ["a","b"], the pair layout_of expects, and not
    // an object member.
    for (const RoadEdge& e : m.edges) root["edges"].push_back({e.a, e.b});
    root["spawn"] = m.spawn;
    root["fork"] = m.fork;
    if (m.gate) root["gate"] = *m.gate;
    root["goal"] = m.goal;
    if (m.spine_rule) {
        root["spine_rule"] = {{"first", m.spine_rule->first}, {"spine", m.spine_rule->spine},
                              {"shortcut", m.spine_rule->shortcut}};
    }
    root["grass"] = {{"seed", m.grass.seed}, {"patches", m.grass.patches}};
    // Set to a list even when nothing follows: a map without decorations then writes [], where an
    // untouched member would be null, which the reader refuses.
    root["decorations"] = nlohmann::ordered_json::array();
    for (const Decoration& d : m.decorations)
        root["decorations"].push_back({{"kind", to_string(d.kind)}, {"x", num(d.x)}, {"y", num(d.y)}, {"size", num(d.size)}});
    // One member a line, and a list's entries a line each: a file a player
    // reads and edits row by row.
    std::string text = "{\n";
    bool first = true;
    for (const auto& [key, value] : root.items()) {
        // The separator goes before a member, not after, so the last one has no trailing comma,
        // which JSON forbids. Dumping the key adds its quotes.
        text += (first ? "  " : ",\n  ") + nlohmann::ordered_json(key).dump() + ": ";
        first = false;
        if (!value.is_array() || value.empty()) {
            text += value.dump(-1, ' ', false);
            continue;
        }
        text += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ",\n    " : "    ") + value[i].dump(-1, ' ', false);
        text += "\n  ]";
    }
    return text + "\n}\n";
}

}  // namespace orvel
