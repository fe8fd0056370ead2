/*
 * Builds the campus map as plain data and reduces a layout to a 64-bit number. campus_layout() and
 * campus_stamp() each make their value on the first call and return the same object afterwards;
 * making the stamp hashes the layout, so it builds that first if need be. layout_hash() passes the
 * fields through one Fingerprint in a fixed order. That order and the way each field becomes bytes
 * are part of the result: changing either gives unchanged maps new hashes, which no longer match
 * those kept in logs.
 */
#include "game/map_layout.hpp"

#include <bit>
#include <string_view>

#include "lang/text_mark.hpp"

namespace orvel {

namespace {

MapLayout make_campus() {
    MapLayout m;
    m.id = "campus";
    m.name = N_("가온 캠퍼스");
    // Each row gives id, label, left, top, width, height, rooftop and colour: the first covers x
    // 20 to 130 and y 20 to 90.
    m.buildings = {
        {"commerce", N_("윤슬 상가"), 20, 20, 110, 70, true, {196, 181, 160}},
        {"dental", N_("치과병원"), 200, 40, 100, 55, true, {216, 220, 230}},
        {"social", N_("사회과학관"), 155, 155, 82, 55, true, {208, 213, 224}},
        {"eng1", N_("제1공학관"), 95, 218, 70, 50, true, {207, 212, 222}},
        {"eng2", N_("제2공학관"), 95, 275, 70, 50, true, {200, 206, 218}},
        {"eng3", N_("제3공학관"), 195, 348, 70, 50, true, {200, 206, 218}},
        {"media", N_("미디어센터"), 400, 35, 90, 50, true, {213, 218, 228}},
        {"ict", N_("SW·ICT관"), 505, 90, 95, 55, true, {188, 200, 224}},
        {"human", N_("인문관"), 678, 130, 88, 55, true, {210, 214, 224}},
        {"library", N_("중앙도서관"), 400, 195, 130, 95, true, {168, 180, 200}},
        {"business", N_("상경관"), 648, 248, 85, 52, true, {204, 210, 220}},
        {"law", N_("법학관"), 648, 308, 85, 52, true, {208, 212, 220}},
        {"music", N_("물결음악관"), 530, 375, 95, 55, true, {216, 208, 200}},
        {"art", N_("미술관"), 755, 340, 78, 55, true, {224, 216, 208}},
        {"museum", N_("가온역사관"), 780, 440, 130, 80, false, {139, 164, 200}},
    };
    m.nodes = {
        {"spawn", 70, 110}, {"gate", 160, 130}, {"tower", 350, 140}, {"w1", 250, 180}, {"w2", 170, 250},
        {"w3", 180, 330},   {"w4", 280, 380},   {"e1", 450, 100},    {"e2", 560, 140}, {"e3", 660, 160},
        {"e4", 620, 260},   {"c1", 380, 240},   {"c2", 480, 280},    {"c3", 400, 340}, {"s1", 480, 400},
        {"s2", 620, 430},   {"museum", 820, 470}, {"mid", 340, 280},
    };
    // The order of the rows is hashed too, so even a pure reshuffle makes this a different map to
    // a log.
    m.edges = {
        {"spawn", "gate"}, {"gate", "tower"}, {"tower", "w1"}, {"tower", "e1"}, {"tower", "c1"}, {"w1", "w2"},
        {"w2", "w3"},      {"w3", "w4"},      {"w4", "s1"},    {"w1", "mid"},   {"mid", "c3"},   {"e1", "e2"},
        {"e2", "e3"},      {"e3", "e4"},      {"e4", "c2"},    {"e4", "s2"},    {"c1", "c2"},    {"c2", "c3"},
        {"c1", "mid"},     {"c3", "s1"},      {"c3", "w4"},    {"s1", "s2"},    {"s2", "museum"}, {"e4", "s1"},
    };
    m.spawn = "spawn";
    m.fork = "tower";
    m.gate = "gate";
    m.goal = "museum";
    // These ids join two node ids in the order their edge is listed above, as w1->w2 from the pair
    // w1, w2.
    m.spine_rule = SpineRule{"w1", {"w1->w2", "w2->w3", "w3->w4"}, "w1->mid"};
    return m;
}

// FNV-1a, fed field by field with a separator so that no two layouts share
// a byte stream.
class Fingerprint {
public:
    void bytes(std::string_view text) {
        for (const char c : text) byte(static_cast<unsigned char>(c));
    }
    // The length goes first, so the place where one string ends counts: "ab" then "c" feeds other
    // bytes than "a" then "bc".
    void text(std::string_view value) {
        number(static_cast<std::uint64_t>(value.size()));
        bytes(value);
    }
    // Low byte first by shifting, so the byte order of the machine has no effect.
    void number(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(value >> (8 * i)));
    }
    // Takes the exact bits, so 0.0 and -0.0 count as different values.
    void number(double value) { number(std::bit_cast<std::uint64_t>(value)); }
    // Widened with its sign: -1 becomes eight bytes of 255.
    void number(int value) { number(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    std::uint64_t value() const { return hash_; }

private:
    void byte(unsigned char c) { hash_ = (hash_ ^ c) * 1099511628211ULL; }
    std::uint64_t hash_ = 1469598103934665603ULL;
};

}  // namespace

const MapLayout& campus_layout() {
    static const MapLayout campus = make_campus();
    return campus;
}

std::uint64_t layout_hash(const MapLayout& m) {
    Fingerprint f;
    f.text(m.id);
    f.text(m.name);
    f.number(m.width);
    f.number(m.height);
    f.number(m.scale ? *m.scale : -1.0);
    // The count marks where the list ends and the next field begins; the cast picks the unsigned
    // overload whatever type size() has.
    f.number(static_cast<std::uint64_t>(m.buildings.size()));
    for (const BuildingSpec& b : m.buildings) {
        f.text(b.id);
        f.text(b.name);
        for (const double v : {b.x, b.y, b.w, b.h}) f.number(v);
        f.number(b.rooftop ? 1 : 0);
        for (const int c : {b.color.r, b.color.g, b.color.b}) f.number(c);
    }
    f.number(static_cast<std::uint64_t>(m.nodes.size()));
    for (const RoadNode& n : m.nodes) {
        f.text(n.id);
        f.number(n.x);
        f.number(n.y);
    }
    f.number(static_cast<std::uint64_t>(m.edges.size()));
    for (const RoadEdge& e : m.edges) {
        f.text(e.a);
        f.text(e.b);
    }
    f.text(m.spawn);
    f.text(m.fork);
    f.text(m.gate.value_or(""));
    f.text(m.goal);
    f.number(m.spine_rule ? 1 : 0);
    if (m.spine_rule) {
        f.text(m.spine_rule->first);
        f.number(static_cast<std::uint64_t>(m.spine_rule->spine.size()));
        for (const EdgeId& e : m.spine_rule->spine) f.text(e);
        f.text(m.spine_rule->shortcut);
    }
    f.number(m.grass.seed);
    f.number(m.grass.patches);
    f.number(static_cast<std::uint64_t>(m.decorations.size()));
    for (const Decoration& d : m.decorations) {
        // The enumerator's number is hashed, so renumbering DecorationKind changes the hash of
        // layouts that use the kinds moved.
        f.number(static_cast<int>(d.kind));
        for (const double v : {d.x, d.y, d.size}) f.number(v);
    }
    return f.value();
}

const MapStamp& campus_stamp() {
    static const MapStamp stamp = stamp_of(campus_layout());
    return stamp;
}

}  // namespace orvel
