#include "game/kinds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/enemy_types.hpp"
#include "game/tower_types.hpp"

namespace orvel {
namespace {

// The catalogues are keyed by text, the side tables by kind: both must list
// the kinds in the same order under the same names.
template <class Kind, class Catalogue>
void expect_catalogue_in_kind_order(const Catalogue& catalogue) {
    ASSERT_EQ(catalogue.size(), KIND_COUNT<Kind>);
    std::size_t index = 0;
    for (const auto& [key, type] : catalogue) {
        const Kind kind = all_kinds<Kind>()[index++];
        EXPECT_EQ(key, to_string(kind));
        EXPECT_EQ(&catalogue[kind], &type) << key;
        EXPECT_EQ(parse<Kind>(key), kind) << key;
    }
}

TEST(Kinds, TowerCatalogueRowsAreTheKindsInOrder) { expect_catalogue_in_kind_order<TowerKind>(TOWER_TYPES); }

TEST(Kinds, EnemyCatalogueRowsAreTheKindsInOrder) { expect_catalogue_in_kind_order<EnemyKind>(ENEMY_TYPES); }

TEST(Kinds, KindTextsAreDistinctAndUnknownTextsParseToNothing) {
    for (const TowerKind kind : all_kinds<TowerKind>()) EXPECT_EQ(parse<TowerKind>(to_string(kind)), kind);
    for (const EnemyKind kind : all_kinds<EnemyKind>()) EXPECT_EQ(parse<EnemyKind>(to_string(kind)), kind);
    EXPECT_EQ(parse<TowerKind>("barricade"), std::nullopt);
    EXPECT_EQ(parse<EnemyKind>("dean"), std::nullopt);
}

struct Sample {
    EnemyKind kind;
    int value;
};

TEST(Kinds, KindTableReadsTheRowOfAKind) {
    constexpr auto table = kind_table<EnemyKind, Sample>({
        {EnemyKind::freshman, 1},
        {EnemyKind::athlete, 2},
        {EnemyKind::professor, 3},
        {EnemyKind::swarm, 4},
        {EnemyKind::glider, 5},
        {EnemyKind::balloon, 6},
        {EnemyKind::shield, 7},
        {EnemyKind::car, 8},
        {EnemyKind::boss, 9},
    });
    static_assert(table.size() == KIND_COUNT<EnemyKind>);
    EXPECT_EQ(table[EnemyKind::freshman].value, 1);
    EXPECT_EQ(table[EnemyKind::car].value, 8);
    EXPECT_EQ(table[EnemyKind::boss].value, 9);
}

}  // namespace
}  // namespace orvel
