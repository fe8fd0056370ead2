// The words of the tooltips, detail boxes, next-wave strip and help.

#include "view/info_texts.hpp"
#include "lang/text_format.hpp"
#include "view/key_map.hpp"

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "game/commands.hpp"
#include "game/enemy_types.hpp"
#include "game/kinds.hpp"
#include "game/state.hpp"
#include "game/tower_effects.hpp"
#include "game/tower_types.hpp"
#include "view/hud_layout.hpp"
#include "view/palette.hpp"

namespace orvel {

namespace {

constexpr Rgb LOCKED_NOTE{240, 120, 100};
// Shares such as slow and armor are held as fractions where 1.0 is the whole, and are scaled by
// this only when written out.
constexpr double PERCENT = 100.0;

// Whole numbers, an exact half to even, as the selection box writes them.
std::string whole(double value) { return std::to_string(round_half_even(value)); }

// At most two decimals, without trailing zeros: 7.5, 0.75, 51.
std::string short_number(double value) {
    // Room for the sign, the digits, the point and two decimals of ordinary game numbers. snprintf
    // is given the size, so a longer number would be cut short rather than written past the end.
    char buffer[32];
    // The fixed two decimals guarantee a point in the text, and the trimming below relies on it:
    // 100 becomes "100.00", loses its zeros down to "100." and then the point. With no point, the
    // same loop would eat the zeros of 100 itself.
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
    return text;
}

// Scaled first and rounded after, so 0.25 gives "25%" and the exact half 0.125 gives "12%", the
// even neighbour.
std::string percent(double share) { return whole(share * PERCENT) + "%"; }

struct Role {
    TowerKind kind;
    std::string_view text;
};

// Indexed by kind in build_role. The texts are only marked with N_ here and stay in the source
// language; whoever draws them passes them through tr, so a language change needs no rebuild of
// the table.
constexpr auto ROLES = kind_table<TowerKind, Role>({
    {TowerKind::megaphone, N_("빠른 연사로 가까운 적을 막는 기본 방어")},
    {TowerKind::cannon, N_("옥상에서 포탄을 쏘아 주변까지 범위 피해")},
    {TowerKind::cryo, N_("냉기로 맞힌 적을 느리게 만든다")},
    {TowerKind::laser, N_("방어를 무시하는 멀리 닿는 강한 한 발")},
    {TowerKind::spikes, N_("도로 위를 지나는 지상 적을 모두 찌른다")},
    {TowerKind::tesla, N_("번개가 적 사이를 튀며 기절시킨다")},
    {TowerKind::bookCannon, N_("책 더미로 범위 피해를 주고 느리게 한다")},
    {TowerKind::debugger, N_("방어를 무시하는 빔이 여러 적을 잇는다")},
    {TowerKind::gavel, N_("느리지만 가장 센 한 방, 방어 무시")},
    {TowerKind::tuitionTrap, N_("이것이 처치한 적은 골드를 더 준다")},
    {TowerKind::bassCannon, N_("음파 범위 피해, 맞힌 적을 기절시킨다")},
    {TowerKind::patrolDrone, N_("자리 주변을 돌며 쏘는 순찰 드론")},
    {TowerKind::siegeDrone, N_("적을 쫓아가 범위 폭격하는 드론")},
});
// The barricade is sold beside the towers but is no tower kind.
constexpr std::string_view BARRICADE_ROLE = N_("도로를 막아 지상 적의 발을 묶는다");

// The first entry doubles as the fallback of target_mode_name, so its place in the list matters.
constexpr std::array<std::pair<TargetMode, std::string_view>, 4> MODE_NAMES{{
    {TargetMode::first, N_("선두")},
    {TargetMode::strongest, N_("최강")},
    {TargetMode::weakest, N_("최약")},
    {TargetMode::closest, N_("최근접")},
}};

// Turns a building's id into its translated name on the given map. An id the map does not have
// comes back unchanged, so the placement line still names something.
std::string building_name(const CampusMap& map, const std::string& id) {
    for (const Building& b : map.buildings) {
        if (b.id == id) return std::string(tr(b.name));
    }
    return id;
}

// Three placements have a fixed sentence and return at once. Only the building placement leaves
// the switch, because its sentence has to be put together from the kind's own list of buildings.
std::string where_it_stands(const TowerType& kind, const CampusMap& map) {
    switch (kind.placement) {
    case Placement::road:
        return std::string(tr("배치: 도로 위"));
    case Placement::rooftop:
        return std::string(tr("배치: 아무 건물 옥상"));
    case Placement::ground:
        return std::string(tr("배치: 도로 밖 빈 땅 또는 옥상"));
    case Placement::building:
        break;
    }
    // The comma goes in front of every name but the first, which is why the text so far is tested:
    // two buildings A and B give "A, B", and one gives just "A".
    std::string names;
    for (const std::string& id : kind.buildings) {
        if (!names.empty()) names += ", ";
        names += building_name(map, id);
    }
    return trf("배치: {} 옥상", names);
}

// The lines of a kind's special abilities, each with its unit.
std::vector<std::string> specials(const TowerType& kind) {
    // A zero or unset ability adds no line, so the box's height follows what the kind can do. The
    // order of the tests is the order on screen.
    std::vector<std::string> out;
    if (kind.splash > 0) out.push_back(trf("범위 피해 반경 {}px", whole(kind.splash)));
    if (kind.slow > 0) out.push_back(trf("감속 {} · {}초", percent(kind.slow), short_number(kind.slow_dur)));
    // Stun and chain go through helpers that take the special as well as the number, so the value
    // shown is the effective one and not simply the field of the type.
    if (const double stun = stun_seconds(kind.special, kind.stun); stun > 0) {
        out.push_back(trf("기절 {}초", short_number(stun)));
    }
    if (const int hops = chain_hops(kind.special, kind.chain); hops > 0) out.push_back(trf("연쇄 {}회", hops));
    if (kind.pierce) out.push_back(std::string(tr("방어 무시")));
    if (kind.contact) out.push_back(std::string(tr("닿은 지상 적 모두 공격 (공중 제외)")));
    if (kind.special == TowerSpecial::convert) out.push_back(trf("처치 골드 ×{}", short_number(kind.convert)));
    if (kind.mobile) {
        // A chasing drone is described by its leash, the others by their orbit; the field that
        // does not apply is never shown.
        out.push_back(kind.chase ? trf("비행 드론: 적 추격 (최대 {}px)", whole(kind.leash))
                                 : trf("비행 드론: 반경 {}px 순찰", whole(kind.orbit)));
    }
    return out;
}

// The title's price comes from the shop row, while the lines below take theirs from TIERS, the
// first as the price to build and the later ones as the price of strengthening to that tier.
InfoBox barricade_shop_info(const ShopRow& row) {
    InfoBox box{std::string(tr(row.name)) + "  $" + std::to_string(row.cost), {}};
    box.lines.push_back({std::string(tr(build_role(row.key))), TEXT});
    for (std::size_t i = 0; i < TIERS.size(); ++i) {
        const BarricadeTier& tier = TIERS[i];
        // Tiers count from 0 in the code and from 1 for the player, so i = 0 is written as tier 1.
        std::string line = i == 0 ? trf("{}단계 {}: 체력 {} · 설치 ${}", i + 1, tr(tier.name), tier.max_hp, tier.cost)
                                  : trf("{}단계 {}: 체력 {} · 강화 ${}", i + 1, tr(tier.name), tier.max_hp, tier.cost);
        if (tier.thorns > 0) line += trf(" · 가시 {}", tier.thorns);
        box.lines.push_back({std::move(line), MUTED});
    }
    box.lines.push_back({std::string(tr("배치: 도로 위, 마지막 남은 길은 막을 수 없음")), MUTED});
    return box;
}

}  // namespace

// Gives the untranslated role, so callers wrap it in tr. A key that is neither a tower kind nor
// the barricade yields an empty view. The views point at constants and stay valid after the call.
std::string_view build_role(std::string_view build_key) {
    if (const std::optional<TowerKind> kind = parse<TowerKind>(build_key)) return ROLES[*kind].text;
    return build_key == BARRICADE_KEY ? BARRICADE_ROLE : std::string_view{};
}

// Unlike build_role, the label is already translated and can be drawn as it is. The return after
// the switch covers a value outside the listed rows.
std::string_view setting_label(SettingRow row) {
    switch (row) {
    case SettingRow::effects_volume: return tr("효과음 볼륨");
    case SettingRow::music_volume: return tr("음악 볼륨");
    case SettingRow::shake: return tr("화면 흔들림");
    case SettingRow::text_size: return tr("글자 크기 (설명·도움말·명예의 전당)");
    }
    return "";
}

std::string setting_value(const SettingsShown& shown, SettingRow row) {
    switch (row) {
    case SettingRow::effects_volume: return std::to_string(shown.effects_volume) + "%";
    case SettingRow::music_volume: return std::to_string(shown.music_volume) + "%";
    case SettingRow::shake: return std::string(shown.shake ? tr("켜짐") : tr("꺼짐"));
    case SettingRow::text_size: return std::to_string(shown.text_size) + "%";
    }
    return "";
}

// A mode missing from the table is shown under the first entry's name instead of as a blank.
std::string_view target_mode_name(TargetMode mode) {
    for (const auto& [key, name] : MODE_NAMES) {
        if (key == mode) return tr(name);
    }
    return tr(MODE_NAMES.front().second);
}

InfoBox shop_info(const ShopRow& row, int shop_wave, const CampusMap& map) {
    const TowerType* kind = TOWER_TYPES.find(row.key);
    // A row whose key is no tower type is taken for the barricade, and its box arrives complete.
    // The tower lines below are then skipped, and only the unlock note can still be added.
    InfoBox box = kind ? InfoBox{std::string(tr(row.name)) + "  $" + std::to_string(row.cost), {}} : barricade_shop_info(row);
    if (kind) {
        box.lines.push_back({std::string(tr(build_role(row.key))), TEXT});
        // The reach a tower placed on this map gets (road kinds follow the map's scale).
        const double range = kind->range * range_scale(*kind, map.scale);
        box.lines.push_back({trf("피해 {} · 사거리 {}px", short_number(kind->damage), whole(range)), MUTED});
        box.lines.push_back(
            {trf("연사 {}회/초 · 초당 피해 {}", short_number(kind->fire_rate), short_number(damage_per_second(*kind))),
             MUTED});
        // The strings are moved out of the temporary list, which lives until the loop ends.
        for (std::string& line : specials(*kind)) box.lines.push_back({std::move(line), MUTED});
        box.lines.push_back({where_it_stands(*kind, map), MUTED});
    }
    // Added last and for both sorts of row. With an unlock of 5 the note shows for shop waves up
    // to 4 and is gone at 5.
    if (shop_wave < row.unlock) box.lines.push_back({trf("Wave {}부터 해금", row.unlock), LOCKED_NOTE});
    return box;
}

namespace {

// A present refund replaces the ordinary sell value and adds the remark; the test is for presence,
// so a refund of 0 would count too.
std::string sale_line(int sell_value, std::optional<int> full_refund) {
    if (full_refund) return trf("판매 [X] +{}G", *full_refund) + " " + std::string(tr(FULL_REFUND_TEXT));
    return trf("판매 [X] +{}G", sell_value);
}

}  // namespace

InfoBox tower_info(const Tower& tower, std::optional<int> full_refund) {
    InfoBox box{std::string(tr(tower.kind().name)) + "  Lv" + std::to_string(tower.level()), {}};
    // The U key's upgrade, tried on a copy: the numbers come from the tower's own rules.
    Tower next = tower;
    // Must run before the rows are built, since they read the copy's raised stats. If the upgrade
    // is refused, the rows show the present values alone. The real tower is const and stays
    // untouched.
    const bool can_upgrade = next.upgrade(UpgradeStat::damage).ok;
    // Writes "label 10  ->  12" while an upgrade is possible and "label 10" otherwise. Both values
    // come in as finished text, so each caller picks its own rounding and unit.
    const auto row = [&](std::string_view label, const std::string& now, const std::string& after) {
        box.lines.push_back({std::string(label) + " " + now + (can_upgrade ? "  ->  " + after : ""), TEXT});
    };
    const auto per_second = [](double rate) { return trf("{}회/초", short_number(rate)); };
    row(tr("피해"), short_number(tower.damage()), short_number(next.damage()));
    row(tr("사거리"), whole(tower.range()) + "px", whole(next.range()) + "px");
    row(tr("연사"), per_second(tower.fire_rate()), per_second(next.fire_rate()));
    // Asked of the tower and not of the copy, which is already a level further and would quote the
    // price after this one. No price means the top level is reached.
    const std::optional<int> price = tower.upgrade_cost();
    box.lines.push_back({price ? trf("강화 [U] ${}", *price) : std::string(tr("최대 레벨")), MUTED});
    box.lines.push_back({sale_line(tower.sell_value(), full_refund), MUTED});
    box.lines.push_back({trf("타겟 [T] {}", target_mode_name(tower.target_mode())), MUTED});
    box.lines.push_back(
        {trf("처치 {} · 준 피해 {}", tower.kills(), whole(tower.damage_dealt())), ACCENT});
    return box;
}

InfoBox barricade_info(const Barricade& bar, std::optional<int> full_refund) {
    InfoBox box{std::string(tr(bar.name())), {}};
    box.lines.push_back(
        {trf("{}/{}단계 · 체력 {}/{}", bar.tier() + 1, TIERS.size(), whole(bar.hp()), bar.max_hp()), TEXT});
    // An absent price has two meanings, told apart by whether the barricade still stands: nothing
    // to repair, or destroyed.
    const std::optional<int> repair = repair_price(bar);
    box.lines.push_back(
        {repair ? trf("수리 [R] ${}", *repair) : std::string(bar.is_alive() ? tr("수리 필요 없음") : tr("파괴됨")),
         MUTED});
    const std::optional<int> upgrade = bar.upgrade_cost();
    box.lines.push_back({upgrade ? trf("강화 [U] ${}", *upgrade) : std::string(tr("최고 단계")), MUTED});
    box.lines.push_back({sale_line(bar.sell_value(), full_refund), MUTED});
    return box;
}

InfoBox enemy_info(const Enemy& enemy) {
    InfoBox box{std::string(tr(enemy.name())), {}};
    box.lines.push_back({trf("체력 {}/{}", whole(enemy.hp()), enemy.max_hp()), TEXT});
    std::string speed = trf("속도 {}", whole(enemy.speed()));
    // The original speed is added in brackets only while something changes it, so an unaffected
    // enemy shows a single number.
    if (enemy.speed() != enemy.base_speed()) speed += trf(" (원래 {})", whole(enemy.base_speed()));
    box.lines.push_back({std::move(speed) + trf(" · 방어 {}", percent(enemy.armor())), MUTED});
    std::string status(enemy.flying() ? tr("비행") : tr("지상"));
    // Both the strength and the remaining time must be above zero, so a strength left over from an
    // expired slow is not reported.
    if (enemy.slow() > 0 && enemy.slow_timer() > 0) status += trf(" · 감속 {}", percent(enemy.slow()));
    if (enemy.stun_timer() > 0) status += tr(" · 기절");
    box.lines.push_back({std::move(status), MUTED});
    return box;
}

std::optional<WaveStrip> wave_strip(const GameState& state) {
    const WaveManager& wm = state.wm();
    const std::vector<KindCount> coming = wm.upcoming();
    // No enemies means no strip at all, and the renderer then draws no panel and records no icons.
    if (coming.empty()) return std::nullopt;
    // Between waves the list is for the wave after the current one, hence the + 1; during a wave
    // it is labelled as the enemies left.
    WaveStrip strip{wm.in_intermission ? trf("다음 Wave {}", wm.current + 1) : std::string(tr("남은 적")), {}};
    for (const KindCount& entry : coming) {
        const EnemyType* kind = ENEMY_TYPES.find(entry.kind);
        // The kind's text is kept as the key the renderer later uses for the sprite and the codex
        // lookup. A kind not found in the table still appears with its count, but with neither
        // mark.
        strip.items.push_back({entry.kind, entry.count, kind != nullptr && kind->flying, kind != nullptr && kind->boss});
    }
    return strip;
}

std::vector<HelpKey> help_keys() {
    std::vector<HelpKey> keys;
    for (const KeyBinding& binding : KEY_TABLE) {
        // The help page gives each key kept here one row in table order, so a new binding in
        // KEY_TABLE makes the left column longer.
        if (!works_in(binding.scope, false)) continue;
        keys.push_back({keys_in_use().label(binding.action), tr(binding.does)});
    }
    return keys;
}

// The codex page and the strip's hover box share this entry. The page draws the first line beside
// the name and the rest below it, so at least one line must exist and the health has to stay
// first.
InfoBox enemy_codex(EnemyKind kind, const WaveManager& wm, int wave) {
    const EnemyType& type = ENEMY_TYPES[kind];
    // Each stat the wave leaves unset falls back to the type's base value on its own. Flying has
    // no such override here and is read straight from the type.
    const EnemyOverrides stats = wm.enemy_stats(std::string(to_string(kind)), wave);
    InfoBox box{std::string(tr(stats.name.value_or(type.name))), {}};
    box.lines.push_back({trf("체력 {} (Wave {})", stats.max_hp.value_or(type.max_hp), wave), TEXT});
    box.lines.push_back({trf("속도 {} · 방어 {} · 처치 {}G · {}", whole(stats.speed.value_or(type.speed)),
                             percent(stats.armor.value_or(type.armor)), stats.gold.value_or(type.gold),
                             type.flying ? tr("비행") : tr("지상")),
                         MUTED});
    box.lines.push_back({std::string(tr(ENEMY_DESCRIPTIONS[kind].text)), TEXT});
    return box;
}

std::string codex_subtitle(int wave, Difficulty level) {
    return trf("Wave {} · {} 기준", wave, tr(difficulty_label(level)));
}

std::string forecast_text(const WaveForecast& forecast) {
    std::string after = std::to_string(forecast.museum_min);
    // The runs may end differently: 12 and 15 give "12~15", while equal ends give the single
    // number.
    if (forecast.museum_max != forecast.museum_min) after += "~" + std::to_string(forecast.museum_max);
    return trf("예상: 역사관 {} → {}", forecast.museum_before, after);
}

InfoBox forecast_info(const WaveForecast& forecast) {
    return {trf("Wave {} 예상", forecast.wave),
            {{trf("지금의 방어로 이 웨이브를 {}번 미리 싸워 본 뒤 남은 역사관 체력의 범위입니다.", FORECAST_RUNS), TEXT},
             {std::string(tr("V = 예상과 적의 길 보이기 / 숨기기")), MUTED}}};
}

}  // namespace orvel
