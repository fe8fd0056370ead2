#pragma once
// Presents the game's frame in a window of another size: smoothly (bilinear)
// scaled into the letterbox's area, black bars around it. A large area is
// scaled in two bands of rows, the lower one on a helper thread, so that the
// frame loop's thread spends half the time on it.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "view/helper_thread.hpp"
#include "view/letterbox.hpp"

namespace orvel {

// Whether the lower band of rows goes to a helper thread.
enum class ScaleHelp {
    if_worth_it,  // when the machine runs two threads at once
    always,
    never,
};

class FrameScaler {
public:
    explicit FrameScaler(ScaleHelp help = ScaleHelp::if_worth_it);
    // Areas of fewer rows are scaled on the caller's thread alone: handing
    // them over would cost about what it saves.
    static constexpr int MIN_ROWS_TO_SHARE = 128;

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
    // The last two frame rows scaled across, and which rows they are; a
    // band of rows has its own.
    struct ScaledRows {
        std::vector<std::uint32_t> row[2];
        int y[2] = {-1, -1};
    };
    void _prepare(int frame_w, int frame_h, const ScreenRect& area);
    // Frame row `y` scaled to the area's width, in one of `rows`' buffers.
    const std::uint32_t* _row(ScaledRows& rows, const SDL_Surface* frame, int y) const;
    // The area's rows [first, last) of `screen`, from `frame`.
    void _scale_band(const SDL_Surface* frame, SDL_Surface* screen, int first, int last, ScaledRows& rows) const;

    ScreenRect area_;
    int frame_w_ = 0;
    int frame_h_ = 0;
    std::vector<Tap> columns_;
    // The column weights as 16-bit lanes, eight to a pair of area columns:
    // (1 - w) four times for the left neighbour, w four times for the right.
    std::vector<std::uint16_t> column_lanes_;
    std::vector<Tap> rows_;
    ScaledRows bands_[2];  // the upper band's, the lower band's

    ScaleHelp help_;
    std::unique_ptr<HelperThread> helper_;  // made on the first area large enough to share
};

}  // namespace orvel
