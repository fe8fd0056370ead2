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

// A kind of the test's own, so that the table's reading is tested apart from
// the game's kinds (which grow).
enum class Shade { light, middle, dark };
inline constexpr EnumText<Shade, 3> SHADE_TEXT{{
    {Shade::light, "light"},
    {Shade::middle, "middle"},
    {Shade::dark, "dark"},
}};
constexpr const auto& enum_text(Shade) { return SHADE_TEXT; }

struct Sample {
    Shade kind;
    int value;
};

TEST(Kinds, KindTableReadsTheRowOfAKind) {
    constexpr auto table = kind_table<Shade, Sample>({
        {Shade::light, 1},
        {Shade::middle, 2},
        {Shade::dark, 3},
    });
    static_assert(table.size() == KIND_COUNT<Shade>);
    EXPECT_EQ(table[Shade::light].value, 1);
    EXPECT_EQ(table[Shade::middle].value, 2);
    EXPECT_EQ(table[Shade::dark].value, 3);
    int sum = 0;
    for (const Sample& row : table) sum += row.value;
    EXPECT_EQ(sum, 6) << "every row once, in kind order";
}

}  // namespace
}  // namespace orvel
