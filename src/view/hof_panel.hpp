#pragma once
// What the hall-of-fame panel lists: the records of one level (or of all), in
// the hall of fame's order, with their places, the game just recorded marked.
// Plain data for the drawing code and its tests.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "game/difficulty.hpp"
#include "view/hof_entry.hpp"
#include "view/ui_state.hpp"

namespace orvel {

// The panel opens on the level of the game being played or just ended.
HofView hof_view_of(Difficulty level);
// Tab's order: 쉬움 → 보통 → 어려움 → 전체 → 쉬움.
HofView next_hof_view(HofView view);
// The tab's label: "쉬움", "보통", "어려움" or "전체".
std::string_view hof_view_label(HofView view);
inline constexpr std::array<HofView, 4> HOF_VIEWS{HofView::easy, HofView::normal, HofView::hard, HofView::all};

struct HofLine {
    std::size_t place = 1;               // 1 for the best of the view
    const HofEntry* entry = nullptr;     // points into the entries or the fresh record given
    std::optional<std::size_t> index;    // in the entries; absent for a record left out of them
    bool fresh = false;                  // the game just recorded
};

// The first `shown` records of `view`, then the fresh record on a line of its
// own when it ranks below them or was left out of the list. The pointers
// live as long as `entries` and `fresh`. With `map`, only the records of
// that map count.
std::vector<HofLine> hof_lines(const std::vector<HofEntry>& entries, HofView view,
                               const std::optional<HofFresh>& fresh, std::size_t shown,
                               std::optional<std::string_view> map = std::nullopt);

}  // namespace orvel
