#pragma once
// Anti-aliased text with SDL2_ttf. Fonts are found with fontconfig: the first
// installed family of a preference list, else a font that covers Korean. A
// character the main face lacks (the lock mark, for one) is drawn with a
// fallback face that fontconfig finds for it; colour bitmap faces are scaled to
// the line height. Rendered texts are kept in a cache per font, sized by use.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "game/types.hpp"
#include "view/canvas.hpp"
#include "view/sprite_runs.hpp"

namespace orvel {

// Said when fontconfig knows no font at all ("no usable font found (...)"),
// and after a font that cannot be opened: the package that gives one.
inline constexpr std::string_view FONT_PACKAGE_HINT = "install the Debian package fonts-nanum";

// Family names tried in order, compared without case and spaces ("Malgun Gothic").
inline constexpr std::string_view FONT_PREFERENCE = "malgungothic,applegothic,segoeui,arial";

// The font file fontconfig picks: the first installed family of the
// comma-separated `preference`, else NanumGothic, else the best font for Korean
// text. With `bold` the family's bold face when there is one (`bold_face` tells
// whether one was found). `file` is empty when nothing is found.
struct FontChoice {
    std::string file;
    bool bold_face = false;
};
FontChoice find_font(std::string_view preference, bool bold);

// The file of a font that has `codepoint`, or empty; never `except`.
std::string find_font_for(char32_t codepoint, std::string_view except = {});

// Starts SDL2_ttf once for the process (it stays up until exit).
void ensure_ttf();

// A text as a font's cache holds it: the rendered surface (null for a text
// that renders to nothing) and the runs that draw it at full strength, cut on
// first use (a text that only ever fades never needs them).
class RenderedText {
public:
    explicit RenderedText(SurfacePtr surface) : surface_(std::move(surface)) {}
    SDL_Surface* surface() const { return surface_.get(); }
    const SpriteRuns& runs() const;

private:
    SurfacePtr surface_;
    mutable std::optional<SpriteRuns> runs_;
};

class Font {
public:
    // Throws std::runtime_error when no font is found or the one found cannot
    // be opened; the message names FONT_PACKAGE_HINT.
    Font(int size, bool bold, std::string_view preference = FONT_PREFERENCE);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The text rendered anti-aliased on a transparent ARGB surface, or null for
    // empty text. The surface belongs to the font's cache and stays valid
    // until the next `render` of this font; callers blit it right away and may
    // change its alpha mod.
    SDL_Surface* render(std::string_view text, Rgb color);
    // The same, with its runs; null for empty text or a text that renders to
    // nothing. Valid as long as the surface is.
    const RenderedText* rendered(std::string_view text, Rgb color);

    // Renders `text` now, with its runs, and keeps it for the font's life
    // whatever the cache lets go: a text the game will surely show later,
    // prepared while a frame has time to spare so that its first showing
    // costs nothing.
    void keep(std::string_view text, Rgb color);
    // Texts rendered anew (not found kept or cached), in order, while set;
    // the tests set it.
    std::optional<std::vector<std::string>> fresh_renders;

    // Whether the face this font draws `codepoint` with has a faithful glyph
    // for it (a blank, a box or a speck is not one).
    bool draws(char32_t codepoint);

    // Width and height the rendered text would have (the width of a text
    // rendered in any colour, or of one rendered for the asking).
    int width(std::string_view text);
    int height() const;

    // A new frame begins. The cache then keeps at least twice as many texts
    // as the last frame rendered, so that a frame drawing more different texts
    // than CACHE_LIMIT (a crowd of floating rewards) still finds last frame's
    // renders instead of missing on every one of them.
    void next_frame();

    int size() const { return size_; }
    const std::string& file() const { return file_; }

    static constexpr std::size_t CACHE_LIMIT = 256;  // texts kept at least

private:
    struct Run {
        TTF_Font* face;
        std::string text;
    };
    TTF_Font* face_for(char32_t codepoint);
    std::vector<Run> split_runs(std::string_view text);
    SDL_Surface* render_uncached(std::string_view text, Rgb color);
    // A text rendered anew, as the cache and the kept texts hold it.
    SurfacePtr _render_fresh(std::string_view text, Rgb color);
    SDL_Surface* render_run(const Run& run, Rgb color);

    int size_;
    bool bold_;
    std::string file_;
    TTF_Font* main_ = nullptr;
    std::map<std::string, TTF_Font*> fallbacks_;  // by file
    std::unordered_map<char32_t, TTF_Font*> face_of_;  // chosen face per code point (null: none has it)

    std::size_t limit_ = CACHE_LIMIT;
    std::size_t renders_this_frame_ = 0;
    using Key = std::tuple<std::string, std::uint8_t, std::uint8_t, std::uint8_t>;
    std::list<std::pair<Key, RenderedText>> lru_;
    std::map<Key, decltype(lru_)::iterator> index_;
    std::map<Key, RenderedText> kept_;  // never let go
    static Key key_of(std::string_view text, Rgb color);
    // The surface the font holds for `text` in some colour, or null.
    const SDL_Surface* _any_colour(std::string_view text) const;
};

}  // namespace orvel
