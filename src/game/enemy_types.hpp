#pragma once
// The zombie catalogue, one row per EnemyKind, and wave scaling of their stats.

#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/kinds.hpp"
#include "game/types.hpp"
#include "lang/text_mark.hpp"

namespace orvel {

struct EnemyType {
    std::string name;
    int max_hp = 0;
    double speed = 0.0; // px/s, not multiplied by the map scale
    double armor = 0.0; // fraction of non-piercing damage ignored
    int gold = 0;
    int radius = 0;
    Rgb color;
    int bash = 0;       // damage of one blow against a barricade
    bool flying = false;
    double avoid_chance = 0.0;  // probability that the route chooser steers it away from spike-threatened roads
    int leak = 1;             // museum hit points one that gets through takes (a boss's grows, see leak_amount)
    double armor_cap = 0.68;  // most armour wave scaling may give it
    bool boss = false;        // scaled by its own table in early waves, hits the museum harder later
};

// Per-enemy replacements for catalogue values; a present field wins whatever
// its value. `hp` is the starting hit points (defaults to the resulting max_hp).
struct EnemyOverrides {
    std::optional<std::string> name;
    std::optional<bool> flying;
    std::optional<int> max_hp;
    std::optional<double> hp;
    std::optional<double> speed;
    std::optional<double> armor;
    std::optional<int> gold;
    std::optional<int> radius;
    std::optional<Rgb> color;
    std::optional<int> bash;
};

// An ordered key -> EnemyType table; iterates in catalogue order as
// (key, type) pairs. The keys are the EnemyKind texts, in kind order.
class EnemyCatalogue {
public:
    using Entry = std::pair<std::string, EnemyType>;

    template <std::size_t N>
    explicit EnemyCatalogue(const Entry (&entries)[N]) : entries_(std::begin(entries), std::end(entries)) {
        static_assert(N == KIND_COUNT<EnemyKind>, "the catalogue needs one row per enemy kind");
    }

    const EnemyType& operator[](EnemyKind kind) const { return entries_[static_cast<std::size_t>(kind)].second; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }

    // nullptr for an unknown key.
    const EnemyType* find(const std::string& key) const {
        for (const auto& entry : entries_) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    // Throws std::out_of_range for an unknown key.
    const EnemyType& at(const std::string& key) const {
        if (const EnemyType* type = find(key)) return *type;
        std::string message = "unknown enemy kind: ";
        message += key;  // append, not operator+: GCC 12 warns falsely on the latter
        throw std::out_of_range(message);
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& entry : entries_) out.push_back(entry.first);
        return out;
    }

private:
    std::vector<Entry> entries_;
};

inline const EnemyCatalogue ENEMY_TYPES{{
    {"freshman", {N_("좀비 새내기"), 55, 68, 0.0, 10, 8, {123, 237, 159}, 8, false, 0.72}},
    {"athlete", {N_("체육좀비"), 110, 108, 0.1, 15, 9, {255, 165, 2}, 12, false, 0.55}},
    {"professor", {N_("좀비 교수"), 320, 30, 0.42, 32, 14, {255, 107, 129}, 20, false, 0.48, 2}},
    {"swarm", {N_("수강신청 떼"), 24, 118, 0.0, 4, 5, {162, 155, 254}, 5, false, 0.82}},
    {"glider", {N_("행글라이더 좀비"), 95, 64, 0.05, 24, 11, {77, 171, 247}, 0, true, 0.0}},
    {"balloon", {N_("축제 풍선 좀비"), 240, 38, 0.12, 42, 16, {255, 146, 43}, 0, true, 0.0}},
    {"shield", {N_("학생회 방패병"), 200, 52, 0.62, 28, 12, {134, 142, 150}, 14, false, 0.4, 1, 0.78}},
    {"car", {N_("윤슬 질주 차량"), 380, 145, 0.18, 48, 15, {52, 58, 64}, 28, false, 0.28}},
    {"boss", {N_("졸업유예 보스"), 2800, 24, 0.32, 220, 22, {255, 71, 87}, 40, false, 0.18, 2, 0.68, true}},
}};

// What each kind does, in a line for the player (the codex).
struct EnemyDescription {
    EnemyKind kind;
    std::string_view text;
};
inline constexpr auto ENEMY_DESCRIPTIONS = kind_table<EnemyKind, EnemyDescription>({
    {EnemyKind::freshman, N_("수가 많고 약하다. 바리케이드를 두드려 부순다")},
    {EnemyKind::athlete, N_("빠르다. 스파이크가 깔린 길을 곧잘 피한다")},
    {EnemyKind::professor, N_("느리지만 갑옷이 두껍다. 새면 역사관이 2 깎인다")},
    {EnemyKind::swarm, N_("약한 떼. 스파이크 길을 가장 잘 피해 간다")},
    {EnemyKind::glider, N_("날아서 온다. 도로도 바리케이드도 무시한다")},
    {EnemyKind::balloon, N_("단단한 비행 풍선. 도로도 바리케이드도 무시한다")},
    {EnemyKind::shield, N_("방패 갑옷이 아주 두껍다. 관통 공격이 잘 듣는다")},
    {EnemyKind::car, N_("아주 빠르고 바리케이드를 세게 들이받는다")},
    {EnemyKind::boss, N_("거대한 보스. 웨이브가 갈수록 역사관을 더 크게 친다")},
});

// The boss's own stats for waves up to 9; absent from wave 10 on.
std::optional<EnemyOverrides> boss_scale(int wave);

// Stats of one enemy of `type_key` spawned in `wave` (max_hp, gold, speed,
// armor; the early boss also bash and possibly name). Throws
// std::out_of_range for a key outside ENEMY_TYPES.
EnemyOverrides scale_for_wave(const std::string& type_key, int wave);

// Museum hit points one leaked enemy of `type_key` takes in `wave`: the
// catalogue's leak, raised for a boss as the waves go on. Throws
// std::out_of_range for a key outside ENEMY_TYPES.
int leak_amount(const std::string& type_key, int wave);

}  // namespace orvel
