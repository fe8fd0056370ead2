#pragma once
// The first game's guide: what each step says and what its plate points at.

#include <string_view>

#include "game/kinds.hpp"
#include "lang/text_mark.hpp"
#include "view/ui_state.hpp"

namespace orvel {

// What a step's plate stands beside, its arrow pointing there.
enum class GuideAnchor { shop, map, start_button, selection, time_buttons };

struct GuideText {
    GuideStep kind;
    std::string_view text;
    GuideAnchor anchor;
};

inline constexpr auto GUIDE_TEXTS = kind_table<GuideStep, GuideText>({
    {GuideStep::choose, N_("상점에서 방어 시설을 고르세요 (1~8 키 또는 클릭)"), GuideAnchor::shop},
    {GuideStep::place, N_("지붕 위나 도로 옆에 놓으세요: 고리에 ✓가 보이면 놓을 수 있는 자리"), GuideAnchor::map},
    {GuideStep::start_wave, N_("Space로 웨이브를 일찍 시작하면 보너스 골드를 받습니다"), GuideAnchor::start_button},
    {GuideStep::upgrade, N_("놓은 시설을 눌러 고르고 U · I · O로 강화하세요"), GuideAnchor::selection},
    {GuideStep::time, N_("P로 멈추고 생각하세요, F로 빨리 감기"), GuideAnchor::time_buttons},
});

}  // namespace orvel
