// The saved-game offer at start-up and the progress bar of a long resume.

#include <algorithm>
#include <string>

#include "lang/text_format.hpp"
#include "view/renderer.hpp"

namespace orvel {

namespace {

constexpr Rgb DIM{10, 16, 24};
constexpr int DIM_ALPHA = 190;
constexpr Rgb TITLE{235, 210, 120};
constexpr Rgb HINT{200, 210, 220};
constexpr Rgb BAR_FRAME{200, 210, 220};
constexpr Rgb BAR_FILL{90, 170, 230};
constexpr int BAR_W = 420;
constexpr int BAR_H = 22;

}  // namespace

// A save that can't be resumed gets the message alone; its wave, gold and score are left out.
std::string resume_offer_title(const ResumeOffer& offer) {
    if (!offer.resumable) return std::string(tr("저장된 게임은 다른 버전의 게임이라 이어할 수 없습니다"));
    return trf("저장된 게임 — Wave {}, 골드 {}, 점수 {}", offer.wave, offer.gold, offer.score);
}

std::string resume_offer_hint(const ResumeOffer& offer) {
    // Enter is offered only for a resumable save, in step with resume_offer_title.
    return std::string(offer.resumable ? tr("Enter = 이어하기  |  N = 새 게임") : tr("N = 새 게임"));
}

void Renderer::_draw_resume_offer(const ResumeOffer& offer) {
    // Blended, so the frame underneath stays faintly visible; draw_progress paints the same colour
    // opaque instead.
    canvas_.blend_rect({0, 0, w, h}, DIM, DIM_ALPHA);
    _text_centred(*font_lg, resume_offer_title(offer), TITLE, h / 2 - 40);
    _text_centred(*font, resume_offer_hint(offer), HINT, h / 2 + 10);
}

void Renderer::draw_progress(double fraction, std::string_view text) {
    canvas_.fill_rect({0, 0, w, h}, DIM);
    _text_centred(*font_lg, text, HINT, h / 2 - 50);
    const ScreenRect bar{w / 2 - BAR_W / 2, h / 2, BAR_W, BAR_H};
    canvas_.outline_rect(bar, BAR_FRAME, 2);
    // The fill keeps 3 pixels clear of the frame on each side, so a full bar is 414 wide and a
    // fraction of 0.5 gives 207. The clamp stops a fraction above 1 from running past the frame.
    const int filled = static_cast<int>((BAR_W - 6) * std::clamp(fraction, 0.0, 1.0));
    if (filled > 0) canvas_.fill_rect({bar.x + 3, bar.y + 3, filled, BAR_H - 6}, BAR_FILL);
    // Shows the frame at once; _draw_resume_offer only draws and leaves presenting to others.
    _present_canvas();
}

}  // namespace orvel
