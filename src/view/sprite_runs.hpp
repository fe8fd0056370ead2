#pragma once
// Sprites are drawn many times a frame and never change. Cut once into runs
// per row (see-through pixels left out, solid ones copied, the partly
// see-through ones blended), a sprite is drawn at a fraction of SDL's cost:
// its see-through part costs nothing and no blit is set up per draw. The
// pixels are SDL's own, bit for bit.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace orvel {

class SpriteRuns {
public:
    // No runs: `draw` refuses.
    SpriteRuns() = default;
    // The runs of `image` as SDL would blit it now: an ARGB8888 surface with
    // alpha blending and no colour key or colour or alpha modulation. Any
    // other image gets no runs. The runs keep copies of the pixels they
    // draw: the image may change or go afterwards.
    explicit SpriteRuns(SDL_Surface* image);

    // Blends the sprite onto `dst` (RGB888) with its top-left corner at
    // (x, y), clipped to dst's clip rectangle: bit for bit the colours
    // SDL_BlitSurface gives. Returns false, drawing nothing, without runs or
    // for another target (the caller blits with SDL then).
    bool draw(SDL_Surface* dst, int x, int y) const;

    bool usable() const { return usable_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Run {
        int x;               // first column
        int length;          // pixels
        std::uint32_t first; // its first pixel in pixels_
        bool solid;          // every pixel opaque: copied, not blended
    };
    bool usable_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;    // every pixel that is not see-through, row by row
    std::vector<Run> runs_;                // row by row, left to right
    std::vector<std::uint32_t> row_runs_;  // row y's runs are runs_[row_runs_[y], row_runs_[y + 1])
};

// SDL's blend of `n` partly see-through ARGB8888 pixels onto RGB888 ones, per
// channel: (s * a >> 8) + (d * (255 - a) >> 8). Fully see-through and opaque
// pixels SDL treats apart (left, copied): they must not reach this.
void blend_partly_see_through(const std::uint32_t* src, std::uint32_t* dst, int n);

}  // namespace orvel
