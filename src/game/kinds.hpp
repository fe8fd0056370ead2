#pragma once
// The kinds of tower and enemy as typed ids, and tables with one row per kind.
// The text of a kind is its catalogue key, the name logs and files use.
//
// A side table is built by kind_table, which refuses at compile time a table
// with a row missing, left over or out of kind order:
//
//     struct Look { TowerKind kind; int size; };
//     inline constexpr auto LOOKS = kind_table<TowerKind, Look>({{TowerKind::megaphone, 30}, ...});
//     LOOKS[TowerKind::cannon].size

#include <array>
#include <cstddef>
#include <stdexcept>

#include "game/enum_text.hpp"

namespace orvel {

// In shop order.
enum class TowerKind {
    megaphone,
    cannon,
    cryo,
    laser,
    spikes,
    tesla,
    bookCannon,
    debugger,
    gavel,
    tuitionTrap,
    bassCannon,
    patrolDrone,
    siegeDrone,
};
inline constexpr EnumText<TowerKind, 13> TOWER_KIND_TEXT{{
    {TowerKind::megaphone, "megaphone"},
    {TowerKind::cannon, "cannon"},
    {TowerKind::cryo, "cryo"},
    {TowerKind::laser, "laser"},
    {TowerKind::spikes, "spikes"},
    {TowerKind::tesla, "tesla"},
    {TowerKind::bookCannon, "bookCannon"},
    {TowerKind::debugger, "debugger"},
    {TowerKind::gavel, "gavel"},
    {TowerKind::tuitionTrap, "tuitionTrap"},
    {TowerKind::bassCannon, "bassCannon"},
    {TowerKind::patrolDrone, "patrolDrone"},
    {TowerKind::siegeDrone, "siegeDrone"},
}};
constexpr const auto& enum_text(TowerKind) { return TOWER_KIND_TEXT; }

// In catalogue order.
enum class EnemyKind {
    freshman,
    athlete,
    professor,
    swarm,
    glider,
    balloon,
    shield,
    car,
    boss,
};
inline constexpr EnumText<EnemyKind, 9> ENEMY_KIND_TEXT{{
    {EnemyKind::freshman, "freshman"},
    {EnemyKind::athlete, "athlete"},
    {EnemyKind::professor, "professor"},
    {EnemyKind::swarm, "swarm"},
    {EnemyKind::glider, "glider"},
    {EnemyKind::balloon, "balloon"},
    {EnemyKind::shield, "shield"},
    {EnemyKind::car, "car"},
    {EnemyKind::boss, "boss"},
}};
constexpr const auto& enum_text(EnemyKind) { return ENEMY_KIND_TEXT; }

template <class Kind>
inline constexpr std::size_t KIND_COUNT = enum_text(Kind{}).size();

// Every kind, in order.
template <class Kind>
constexpr std::array<Kind, KIND_COUNT<Kind>> all_kinds() {
    std::array<Kind, KIND_COUNT<Kind>> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = static_cast<Kind>(i);
    return kinds;
}

// The text tables list the kinds in enum order, so a kind's index is its place.
template <class Kind>
consteval bool text_in_kind_order() {
    const auto& text = enum_text(Kind{});
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i].first != static_cast<Kind>(i)) return false;
    }
    return true;
}
static_assert(text_in_kind_order<TowerKind>());
static_assert(text_in_kind_order<EnemyKind>());
static_assert(static_cast<std::size_t>(TowerKind::siegeDrone) + 1 == KIND_COUNT<TowerKind>);
static_assert(static_cast<std::size_t>(EnemyKind::boss) + 1 == KIND_COUNT<EnemyKind>);

// One row per kind, read by kind. Build it with kind_table.
template <class Kind, class Row>
struct KindTable {
    std::array<Row, KIND_COUNT<Kind>> rows;

    constexpr const Row& operator[](Kind kind) const { return rows[static_cast<std::size_t>(kind)]; }
    constexpr auto begin() const { return rows.begin(); }
    constexpr auto end() const { return rows.end(); }
    static constexpr std::size_t size() { return KIND_COUNT<Kind>; }
};

// Each row names its kind in a `kind` field, so a row in the wrong place is
// caught as surely as a missing one.
template <class Kind, class Row, std::size_t N>
consteval KindTable<Kind, Row> kind_table(const Row (&rows)[N]) {
    static_assert(N == KIND_COUNT<Kind>, "a kind table needs exactly one row per kind");
    KindTable<Kind, Row> table{};
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].kind != static_cast<Kind>(i)) throw std::logic_error("kind table rows out of kind order");
        table.rows[i] = rows[i];
    }
    return table;
}

}  // namespace orvel
