#pragma once
// Presents the game's frame in a window of another size: smoothly (bilinear)
// scaled into the letterbox's area, black bars around it.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "view/letterbox.hpp"

namespace orvel {

class FrameScaler {
public:
    // Draws `frame` scaled into `box.area` of `screen` and fills the rest of
    // `screen` black. Both surfaces 32 bits per pixel with the same channel
    // layout scale smoothly; any other pair goes through SDL's own scaled
    // blit (nearest pixel).
    void present(SDL_Surface* frame, SDL_Surface* screen, const Letterbox& box);

private:
    // Per column of the area: the two neighbouring frame columns, and the
    // weight of the right one in 1/256.
    struct Tap {
        int x0;
        std::uint32_t weight;
    };
    void _prepare(int frame_w, int frame_h, const ScreenRect& area);
    // Frame row `y` scaled to the area's width, in one of the two row buffers.
    const std::uint32_t* _row(const SDL_Surface* frame, int y);

    ScreenRect area_;
    int frame_w_ = 0;
    int frame_h_ = 0;
    std::vector<Tap> columns_;
    // The column weights as 16-bit lanes, eight to a pair of area columns:
    // (1 - w) four times for the left neighbour, w four times for the right.
    std::vector<std::uint16_t> column_lanes_;
    std::vector<Tap> rows_;
    // The last two frame rows scaled across, and which rows they are.
    std::vector<std::uint32_t> scaled_[2];
    int scaled_y_[2] = {-1, -1};
};

}  // namespace orvel
