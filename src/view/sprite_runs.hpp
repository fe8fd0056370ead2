#pragma once
// Sprites are drawn many times a frame and never change. Cut once into runs
// per row (wide see-through stretches left out, wide opaque ones copied, the
// rest blended four pixels at a time), a sprite is drawn at a fraction of
// SDL's cost: its see-through part costs nothing and no blit is set up per
// draw. The colours are SDL's own, bit for bit.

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
    void cut_row(const std::uint32_t* row);
    bool usable_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;    // the runs' pixels, row by row
    std::vector<Run> runs_;                // row by row, left to right
    std::vector<std::uint32_t> row_runs_;  // row y's runs are runs_[row_runs_[y], row_runs_[y + 1])
};

// SDL's blend of `n` ARGB8888 pixels onto RGB888 ones: a see-through pixel
// (alpha 0) leaves the target, an opaque one (255) replaces it, and any other
// gives per channel (s * a >> 8) + (d * (255 - a) >> 8).
void blend_like_sdl(const std::uint32_t* src, std::uint32_t* dst, int n);

}  // namespace orvel
