#pragma once
// Text names of the game's closed sets. Each set is an enum class with one
// table of (value, text) pairs beside it, made known by an overload found
// through the enum's namespace:
//
//     enum class Placement { ground, rooftop, road, building };
//     inline constexpr EnumText<Placement, 4> PLACEMENT_TEXT{{{Placement::ground, "ground"}, ...}};
//     constexpr const auto& enum_text(Placement) { return PLACEMENT_TEXT; }
//
// and read through the one pair below: `to_string(value)` for what is shown,
// written or reported, `parse<E>(text)` for what is read.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orvel {

template <class E, std::size_t N>
using EnumText = std::array<std::pair<E, std::string_view>, N>;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { enum_text(value); };

template <NamedEnum E>
constexpr std::string_view to_string(E value) {
    for (const auto& [entry, text] : enum_text(value)) {
        if (entry == value) return text;
    }
    return {};
}

// Nothing for a text outside the table.
template <NamedEnum E>
constexpr std::optional<E> parse(std::string_view text) {
    for (const auto& [entry, name] : enum_text(E{})) {
        if (name == text) return entry;
    }
    return std::nullopt;
}

}  // namespace orvel
