#pragma once
// The daily challenge: one game a day, the same for every player. Its seed
// comes from the date alone by integer arithmetic that every platform does
// the same way: the date's number yyyymmdd (2026-12-16 is 20261216) through
// the SplitMix64 finaliser:
//     z = yyyymmdd + 0x9E3779B97F4A7C15
//     z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//     z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//     seed = z ^ (z >> 31)
// all modulo 2^64. The application passes the date (UTC); the core reads no clock.

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/difficulty.hpp"

namespace orvel {

// Every daily challenge is played at this level.
inline constexpr Difficulty DAILY_LEVEL = Difficulty::normal;

// The date's number yyyymmdd, for a "YYYY-MM-DD" that names a real day of a
// year from 1 to 9999; nothing for any other text.
constexpr std::optional<std::uint32_t> date_number(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    std::uint32_t parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (date[i] < '0' || date[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + static_cast<std::uint32_t>(date[i] - '0');
        }
    }
    const std::uint32_t year = parts[0], month = parts[1], day = parts[2];
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr std::uint32_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::uint32_t days = DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > days) return std::nullopt;
    return year * 10000 + month * 100 + day;
}

// The seed of the day's game; nothing for a text that is not a date.
constexpr std::optional<std::uint64_t> daily_seed(std::string_view date) {
    const std::optional<std::uint32_t> number = date_number(date);
    if (!number) return std::nullopt;
    std::uint64_t z = *number + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Whether a game was the daily challenge of the day it began: its level and
// seed are the day's. (A game of a drawn seed matches by chance once in 2^64.)
constexpr bool is_daily(std::uint64_t seed, Difficulty level, std::string_view start_date) {
    return level == DAILY_LEVEL && daily_seed(start_date) == seed;
}

}  // namespace orvel
