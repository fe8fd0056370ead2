#include "view/letterbox.hpp"

#include <algorithm>
#include <cstdint>

namespace orvel {

Letterbox Letterbox::fit(int frame_w, int frame_h, int window_w, int window_h) {
    Letterbox box{frame_w, frame_h, {}};
    if (frame_w <= 0 || frame_h <= 0 || window_w <= 0 || window_h <= 0) return box;
    const std::int64_t fw = frame_w;
    const std::int64_t fh = frame_h;
    int w = window_w;
    int h = window_h;
    // Rounded to the nearest pixel; the window's shorter side (relative to the
    // frame's aspect) is filled exactly.
    if (std::int64_t{window_w} * fh <= std::int64_t{window_h} * fw) {
        h = static_cast<int>((std::int64_t{window_w} * fh * 2 + fw) / (2 * fw));
    } else {
        w = static_cast<int>((std::int64_t{window_h} * fw * 2 + fh) / (2 * fh));
    }
    w = std::clamp(w, 1, window_w);
    h = std::clamp(h, 1, window_h);
    box.area = {(window_w - w) / 2, (window_h - h) / 2, w, h};
    return box;
}

std::optional<ScreenPoint> Letterbox::to_frame(int x, int y) const {
    if (!area.contains(x, y)) return std::nullopt;
    const auto along = [](int offset, int frame_side, int area_side) {
        return static_cast<int>(std::int64_t{offset} * frame_side / area_side);
    };
    return ScreenPoint{along(x - area.x, frame_w, area.w), along(y - area.y, frame_h, area.h)};
}

ScreenPoint Letterbox::to_window(int x, int y) const {
    // Centre of the frame pixel, (x + 0.5) / frame side of the area, then the
    // window pixel holding that point.
    const auto along = [](int frame_pos, int frame_side, int area_side) {
        return static_cast<int>((std::int64_t{2 * frame_pos + 1} * area_side) / (2 * std::int64_t{frame_side}));
    };
    if (frame_w <= 0 || frame_h <= 0) return {area.x, area.y};
    return {area.x + along(x, frame_w, area.w), area.y + along(y, frame_h, area.h)};
}

}  // namespace orvel
