/*
 * Finds a font through fontconfig, renders text with it through SDL_ttf, and keeps the results.
 * The constructor settles the main face. After that a text passes through rendered, which looks in
 * the cache and then among the kept texts, and only on a miss goes on to render_uncached. There
 * the text is split into runs by face, with face_for remembering its choice for each looked-up
 * character, and mixed runs are pasted onto one line. Cached entries live in a list ordered by use
 * with a map of iterators into it, so both must change together.
 */
#include "view/text.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace orvel {

namespace {

// Family names are compared in this form on both sides, so "Malgun Gothic" and "malgungothic" are
// equal. The cast to unsigned char is needed because tolower is undefined for negative values,
// which bytes of UTF-8 names can be.
std::string normalized(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '-' || c == '_') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::vector<std::string> split_list(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The last name has no comma after it, so the end of the list stands in for one. In "Malgun
    // Gothic,Arial" (19 characters) the comma is at 13, the second name runs from 14 to 19, and
    // start becomes 20, which ends the loop. Empty names, as in "a,,b", are dropped.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string name = normalized(list.substr(start, comma - start));
        if (!name.empty()) names.push_back(std::move(name));
        start = comma + 1;
    }
    return names;
}

struct InstalledFace {
    std::vector<std::string> families;  // normalized
    std::string file;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

std::vector<InstalledFace> installed_faces() {
    std::vector<InstalledFace> faces;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    // The empty pattern places no condition on the fonts, so every installed one is listed, with
    // just the four properties asked for.
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            InstalledFace face;
            FcChar8* value = nullptr;
            // A font can carry several family names, for instance one per language, so all of them
            // are collected and a preference may match any.
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &value) == FcResultMatch; ++n)
                face.families.push_back(normalized(reinterpret_cast<const char*>(value)));
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &value) != FcResultMatch) continue;
            face.file = reinterpret_cast<const char*>(value);
            // When the property is missing or is not an integer, the call leaves the field alone
            // and the regular or upright default stands.
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &face.weight);
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &face.slant);
            faces.push_back(std::move(face));
        }
        // The strings read above belong to the set, which is why they were copied into the faces
        // before this point.
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Stable order whatever the font cache's order.
    std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return faces;
}

// The upright face of an installed family closest to the wanted weight.
std::optional<FontChoice> family_face(const std::vector<InstalledFace>& faces, const std::string& family, bool bold) {
    const InstalledFace* best = nullptr;
    const int wanted = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    for (const auto& face : faces) {
        if (face.slant != FC_SLANT_ROMAN) continue;
        if (std::find(face.families.begin(), face.families.end(), family) == face.families.end()) continue;
        // The strict comparison lets the first face win a tie, which is the lowest file name since
        // the faces are sorted. For bold (200), a family with weights 80 and 180 has distances 120
        // and 20, so 180 is taken and counts as a bold face. With only 80 installed, that face is
        // returned with bold_face false.
        if (!best || std::abs(face.weight - wanted) < std::abs(best->weight - wanted)) best = &face;
    }
    if (!best) return std::nullopt;
    return FontChoice{best->file, bold && best->weight >= FC_WEIGHT_DEMIBOLD};
}

// The file of the best match for `pattern` that covers `codepoint`.
std::string best_match(FcPattern* pattern, char32_t codepoint, bool* bold_face, std::string_view except = {}) {
    // Fontconfig needs both substitutions done on the pattern before it sorts. They change the
    // caller's pattern, which is used for one search and then destroyed.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    std::string file;
    if (set) {
        for (int i = 0; i < set->nfont && file.empty(); ++i) {
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
            // Sorting only ranks the fonts by closeness, so coverage of the character still has to
            // be checked for each one.
            if (!FcCharSetHasChar(charset, codepoint)) continue;
            FcChar8* value = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &value) != FcResultMatch) continue;
            if (!except.empty() && except == reinterpret_cast<const char*>(value)) continue;
            file = reinterpret_cast<const char*>(value);
            int weight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            // Written only along with a file, so a failed search leaves the caller's value as it
            // was. The pointer may be null when the weight is of no interest.
            if (bold_face) *bold_face = weight >= FC_WEIGHT_DEMIBOLD;
        }
        FcFontSetDestroy(set);
    }
    return file;
}

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<std::pair<char32_t, std::string_view>> code_points(std::string_view text) {
    std::vector<std::pair<char32_t, std::string_view>> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length of the sequence; 0 marks a byte that
        // cannot start one, such as a stray continuation byte.
        std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t cp = 0xFFFD;
        if (len == 0 || i + len > text.size()) {
            len = 1;
        } else {
            // The mask keeps the payload bits of the lead byte. For EA B0 80 the length is 3 and
            // the mask 0x0F, giving 0xA, then 0x2B0, then 0xAC00.
            cp = len == 1 ? lead : lead & (0x7F >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) ok = false;
                cp = (cp << 6) | (next & 0x3F);
            }
            if (!ok) {
                cp = 0xFFFD;
                // Only the one byte is consumed, so decoding resumes at the next one and a valid
                // character after a broken sequence is not lost. The views in the result, joined,
                // give back the whole input.
                len = 1;
            }
        }
        out.emplace_back(cp, text.substr(i, len));
        i += len;
    }
    return out;
}

// Starts fontconfig once, and shuts it down at exit so that its configuration
// is not left behind as a leak.
void start_fontconfig() {
    // The initializer of a static local runs once, so later calls do nothing and the exit handler
    // is registered a single time.
    static const bool started = [] {
        FcInit();
        std::atexit(FcFini);
        return true;
    }();
    (void)started;
}

}  // namespace

FontChoice find_font(std::string_view preference, bool bold) {
    start_fontconfig();
    const auto faces = installed_faces();
    for (const std::string& family : split_list(preference)) {
        if (auto choice = family_face(faces, family, bold)) return *choice;
    }
    // None of the wished-for families: NanumGothic renders Korean fast; else
    // whatever fontconfig finds for Korean.
    if (auto choice = family_face(faces, "nanumgothic", bold)) return *choice;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FontChoice choice;
    choice.file = best_match(pattern, U'\uAC00', &choice.bold_face);
    FcPatternDestroy(pattern);
    if (choice.file.empty()) {
        // Not even a Korean font: any font fontconfig offers.
        pattern = FcPatternCreate();
        choice.file = best_match(pattern, U'A', &choice.bold_face);
        FcPatternDestroy(pattern);
    }
    // A heavy face may turn up although a regular one was asked for; as in family_face, the flag
    // is set only when bold was wanted.
    choice.bold_face = choice.bold_face && bold;
    return choice;
}

std::string find_font_for(char32_t codepoint, std::string_view except) {
    start_fontconfig();
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, codepoint);
    // The character in the pattern steers the sort towards fonts that have it. The pattern holds
    // its own reference to the set, so both are released below.
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    std::string file = best_match(pattern, codepoint, nullptr, except);
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return file;
}

void ensure_ttf() {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
}

// Each throw here happens while main_ is still null, so no open face is left behind even though
// the destructor does not run for a half-built font.
Font::Font(int size, bool bold, std::string_view preference) : size_(size), bold_(bold) {
    ensure_ttf();
    const FontChoice choice = find_font(preference, bold);
    file_ = choice.file;
    if (file_.empty()) throw std::runtime_error("no usable font found (" + std::string(FONT_PACKAGE_HINT) + ")");
    main_ = TTF_OpenFont(file_.c_str(), size);
    if (!main_) {
        throw std::runtime_error("cannot open the font " + file_ + " for size " + std::to_string(size) + ": " +
                                 TTF_GetError() + " (" + std::string(FONT_PACKAGE_HINT) + ")");
    }
    // A family without a bold face is emboldened.
    if (bold && !choice.bold_face) TTF_SetFontStyle(main_, TTF_STYLE_BOLD);
}

Font::~Font() {
    lru_.clear();
    index_.clear();
    if (!TTF_WasInit()) return;  // the library is gone, and its faces with it
    for (auto& [file, face] : fallbacks_) TTF_CloseFont(face);
    TTF_CloseFont(main_);
}

int Font::height() const { return TTF_FontHeight(main_); }

namespace {

// Glyphs narrower than this are not checked for lost strokes (a dot is a dot).
constexpr int MIN_CHECKED_GLYPH_WIDTH = 4;
// A pixel column counts as inked from this coverage on.
constexpr Uint8 INK_ALPHA = 64;

// Whether `face` draws `cp` as its outline says: some faces carry glyphs (the
// arrows of a Korean face, for one) whose strokes the hinter wipes out at small
// sizes, leaving a speck where the character should be.
bool draws_faithfully(TTF_Font* face, char32_t cp) {
    // Compares the width the outline claims with the number of pixel columns that got ink. When
    // the glyph can't be measured or rendered, the face gets the benefit of the doubt.
    if (!TTF_GlyphIsProvided32(face, cp)) return false;
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, cp, &min_x, &max_x, &min_y, &max_y, &advance) != 0) return true;
    const int box = max_x - min_x;
    if (box < MIN_CHECKED_GLYPH_WIDTH) return true;
    SurfacePtr glyph(TTF_RenderGlyph32_Blended(face, cp, SDL_Color{255, 255, 255, 255}));
    if (!glyph || SDL_LockSurface(glyph.get()) != 0) return true;
    int inked = 0;
    for (int x = 0; x < glyph->w; ++x) {
        for (int y = 0; y < glyph->h; ++y) {
            // The pitch is in bytes and the blended surface has 4 bytes per pixel, hence the
            // division to step by rows of Uint32.
            const auto* row = static_cast<const Uint32*>(glyph->pixels) + y * (glyph->pitch / 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], glyph->format, &r, &g, &b, &a);
            if (a >= INK_ALPHA) {
                ++inked;
                // One inked pixel is enough for a column, so each column counts at most once.
                break;
            }
        }
    }
    SDL_UnlockSurface(glyph.get());
    // At least half the columns must be inked: a box 12 wide passes with 6, while a speck covering
    // 2 fails.
    return inked * 2 >= box;
}

// Hangul syllables and ASCII are what the main (Korean) face is chosen for.
bool main_face_covers_by_choice(char32_t cp) { return cp < 0x80 || (cp >= 0xAC00 && cp <= 0xD7A3); }

}  // namespace

bool Font::draws(char32_t cp) {
    if (cp < 0x20 || cp == ' ') return true;
    // Any face but main_ was chosen by face_for for this character. Getting main_ back is
    // ambiguous, since it is also the answer when no fallback was found, so the glyph is tested
    // again.
    TTF_Font* face = face_for(cp);
    return face != main_ ? true : main_face_covers_by_choice(cp) ? TTF_GlyphIsProvided32(main_, cp) != 0
                                                                 : draws_faithfully(main_, cp);
}

// Goes from cheap to costly: characters the main face is chosen for, then the remembered choice,
// then a trial rendering, and last a fontconfig search. Never returns null.
TTF_Font* Font::face_for(char32_t cp) {
    if (cp < 0x20 || cp == ' ') return main_;
    if (main_face_covers_by_choice(cp) && TTF_GlyphIsProvided32(main_, cp)) return main_;
    // A stored null means the search already ran and found nothing, so it isn't repeated for every
    // text with that character.
    if (const auto known = face_of_.find(cp); known != face_of_.end()) return known->second ? known->second : main_;
    if (draws_faithfully(main_, cp)) {
        face_of_[cp] = main_;
        return main_;
    }
    TTF_Font* face = nullptr;
    const std::string file = find_font_for(cp, file_);
    if (!file.empty() && file != file_) {
        if (const auto open = fallbacks_.find(file); open != fallbacks_.end()) {
            face = open->second;
        } else if ((face = TTF_OpenFont(file.c_str(), size_)) != nullptr) {
            if (bold_) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
            // Keyed by file, so characters that share a fallback font share one open face, which
            // the destructor closes.
            fallbacks_[file] = face;
        }
    }
    face_of_[cp] = face;
    return face ? face : main_;
}

std::vector<Font::Run> Font::split_runs(std::string_view text) {
    std::vector<Run> runs;
    for (const auto& [cp, bytes] : code_points(text)) {
        TTF_Font* face = face_for(cp);
        // A run grows while the face stays the same. "A", a lock mark and "B" make three runs when
        // only the mark needs a fallback. The original bytes are copied, so the runs joined equal
        // the text.
        if (runs.empty() || runs.back().face != face) runs.push_back(Run{face, {}});
        runs.back().text += bytes;
    }
    return runs;
}

SDL_Surface* Font::render_run(const Run& run, Rgb color) {
    const SDL_Color fg{static_cast<Uint8>(color.r), static_cast<Uint8>(color.g), static_cast<Uint8>(color.b), 255};
    return TTF_RenderUTF8_Blended(run.face, run.text.c_str(), fg);
}

SDL_Surface* Font::render_uncached(std::string_view text, Rgb color) {
    const std::vector<Run> runs = split_runs(text);
    if (runs.size() == 1 && runs[0].face == main_) return render_run(runs[0], color);

    // Mixed faces: render each run, fit fallback glyphs to the line, and paste
    // the runs side by side on one transparent line.
    const int line = TTF_FontHeight(main_);
    const int ascent = TTF_FontAscent(main_);
    struct Piece {
        SurfacePtr surface;
        int y;
    };
    std::vector<Piece> pieces;
    int total = 0;
    for (const Run& run : runs) {
        SurfacePtr surface(render_run(run, color));
        // A run that fails to render is left out and takes no width; the others still show.
        if (!surface) continue;
        int y = 0;
        if (run.face != main_) {
            if (surface->h > line) {
                // Colour bitmap faces come in one large size.
                const int width = std::max(1, surface->w * line / surface->h);
                surface = scale_smooth(surface.get(), width, line);
            } else {
                // Lines up the baselines: with a main ascent of 18 and a fallback ascent of 15 the
                // run starts 3 pixels down. A fallback with the larger ascent starts at the top.
                y = std::max(0, ascent - TTF_FontAscent(run.face));
            }
        }
        total += surface->w;
        pieces.push_back(Piece{std::move(surface), y});
    }
    if (total == 0) return nullptr;
    SDL_Surface* out = make_surface(total, line, true);
    SDL_FillRect(out, nullptr, 0);
    int x = 0;
    for (auto& piece : pieces) {
        // Copies colour and alpha unchanged. Blending onto the transparent line would darken the
        // soft edges, and they would be blended a second time when the text is drawn.
        SDL_SetSurfaceBlendMode(piece.surface.get(), SDL_BLENDMODE_NONE);
        SDL_Rect at{x, piece.y, piece.surface->w, piece.surface->h};
        SDL_BlitSurface(piece.surface.get(), nullptr, out, &at);
        // The blit may overwrite the rectangle with its clipped version, so the advance comes from
        // the piece itself.
        x += piece.surface->w;
    }
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

void Font::next_frame() {
    // After a frame with 200 renders the limit is 400; after one with 50 it stays at 256. Cache
    // hits and kept texts count as renders too. A lower limit takes effect when the next new text
    // is added, not here.
    limit_ = std::max(CACHE_LIMIT, 2 * renders_this_frame_);
    renders_this_frame_ = 0;
}

const SpriteRuns& RenderedText::runs() const {
    // Needs a surface: rendered hands out only entries that have one, and keep checks before
    // calling.
    if (!runs_) runs_.emplace(surface_.get());
    return *runs_;
}

SDL_Surface* Font::render(std::string_view text, Rgb color) {
    const RenderedText* text_image = rendered(text, color);
    return text_image ? text_image->surface() : nullptr;
}

Font::Key Font::key_of(std::string_view text, Rgb color) {
    // The channels are narrowed just as in render_run, so colours with equal keys also draw alike.
    return Key{std::string(text), static_cast<std::uint8_t>(color.r), static_cast<std::uint8_t>(color.g),
               static_cast<std::uint8_t>(color.b)};
}

SurfacePtr Font::_render_fresh(std::string_view text, Rgb color) {
    // Noted before rendering, so a text that renders to nothing is listed as well.
    if (fresh_renders) fresh_renders->emplace_back(text);
    SurfacePtr surface(render_uncached(text, color));
    if (surface) SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    return surface;
}

const RenderedText* Font::rendered(std::string_view text, Rgb color) {
    if (text.empty()) return nullptr;
    ++renders_this_frame_;
    Key key = key_of(text, color);
    const RenderedText* cached = nullptr;
    // Most texts are in the cache; the kept ones never are.
    if (const auto found = index_.find(key); found != index_.end()) {
        // Moves the entry to the front without copying it; the iterators in index_ stay valid.
        lru_.splice(lru_.begin(), lru_, found->second);
        cached = &found->second->second;
    } else if (const auto kept = kept_.find(key); kept != kept_.end()) {
        cached = &kept->second;
    }
    if (cached) {
        // Texts that render to nothing are cached too, so they are not tried again on each call.
        if (!cached->surface()) return nullptr;
        // The surface is shared between callers, and an earlier one may have left it faded.
        SDL_SetSurfaceAlphaMod(cached->surface(), 255);
        return cached;
    }
    SurfacePtr surface = _render_fresh(text, color);
    const bool drawn = surface != nullptr;
    // The key is copied here because the next line moves it into the index.
    lru_.emplace_front(key, RenderedText(std::move(surface)));
    index_[std::move(key)] = lru_.begin();
    while (lru_.size() > limit_) {
        // The index goes first, since the key it is erased by lives in the list entry. The limit
        // is at least CACHE_LIMIT, so the entry just added at the front survives the loop.
        index_.erase(lru_.back().first);
        lru_.pop_back();
    }
    return drawn ? &lru_.front().second : nullptr;
}

void Font::keep(std::string_view text, Rgb color) {
    if (text.empty()) return;
    Key key = key_of(text, color);
    if (kept_.contains(key)) return;
    std::optional<RenderedText> held;
    if (const auto found = index_.find(key); found != index_.end()) {
        // Already rendered: taken out of the cache's reach.
        held.emplace(std::move(found->second->second));
        // The list entry goes first, because its iterator is read from the index entry erased
        // next. A RenderedText pointer handed out earlier for this text ends here.
        lru_.erase(found->second);
        index_.erase(found);
    }
    const auto [at, added] =
        kept_.emplace(std::move(key), held ? std::move(*held) : RenderedText(_render_fresh(text, color)));
    if (at->second.surface()) at->second.runs();  // cut now, not on the first showing
}

const SDL_Surface* Font::_any_colour(std::string_view text) const {
    // Keys order by text first: the first key at or after (text, black) is
    // this text in some colour, when the font holds one.
    const Key first{std::string(text), 0, 0, 0};
    // The search may land on the next text in order, so the text itself must be compared. Looking
    // here does not count as a use of the entry.
    if (const auto kept = kept_.lower_bound(first); kept != kept_.end() && std::get<0>(kept->first) == text)
        return kept->second.surface();
    if (const auto found = index_.lower_bound(first); found != index_.end() && std::get<0>(found->first) == text)
        return found->second->second.surface();
    return nullptr;
}

int Font::width(std::string_view text) {
    if (text.empty()) return 0;
    // Colour doesn't change the width, so measuring a text already held costs no rendering.
    // Otherwise a white copy is rendered and enters the cache.
    if (const SDL_Surface* held = _any_colour(text)) return held->w;
    SDL_Surface* surface = render(text, Rgb{255, 255, 255});
    return surface ? surface->w : 0;
}

}  // namespace orvel
