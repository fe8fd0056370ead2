#pragma once
// The scene renderer: draws the campus and everything on it from the game
// state, the short-lived effects, and the HUD, shop and overlays. It only reads
// the game state; the HUD writes the shop and button rectangles into the UI
// state. Presenting the frame is the caller's job.

#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "game/map_layout.hpp"
#include "game/random.hpp"
#include "game/types.hpp"
#include "lang/language.hpp"
#include "view/asset_bank.hpp"
#include "view/box_layout.hpp"
#include "view/canvas.hpp"
#include "view/effects.hpp"
#include "view/frame_scaler.hpp"
#include "view/hud_layout.hpp"
#include "view/key_map.hpp"
#include "view/palette.hpp"
#include "view/sprite_runs.hpp"
#include "view/text.hpp"
#include "view/ui_state.hpp"

namespace orvel {

class CampusMap;
class GameState;
class Tower;
struct HofEntry;
struct GameStats;
struct InfoBox;

inline constexpr int GRID_STEP = 48;
// The fonts' sizes, pixels.
inline constexpr int FONT_SM_SIZE = 14;
inline constexpr int FONT_SIZE = 18;
inline constexpr int FONT_LG_SIZE = 28;
inline constexpr double CARET_BLINK_MS = 400.0;

// What a frame drew on the screen, for the layout tests: every panel, and
// every text with the room it took, in drawing order.
struct DrawnText {
    std::string text;
    ScreenRect rect;
    std::size_t panels_before = 0;  // how many panels were drawn before it: it lies on those
};
struct DrawnLayout {
    std::vector<ScreenRect> panels;
    std::vector<DrawnText> texts;
};

// The saved-game offer's two lines (resume_screen.cpp).
std::string resume_offer_title(const ResumeOffer& offer);
std::string resume_offer_hint(const ResumeOffer& offer);

class Renderer {
public:
    // `screen` (the window surface) and `assets` must outlive the renderer.
    // The frame is `frame_w` x `frame_h`, or the screen's size when not given.
    Renderer(SDL_Surface* screen, const AssetBank& assets);
    Renderer(SDL_Surface* screen, const AssetBank& assets, int frame_w, int frame_h);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Recorded while set (the tests set it); nothing is recorded otherwise.
    std::optional<DrawnLayout> layout_trace;

    // ---- Effects ----
    void burst(double x, double y, Rgb color, int n = 10, double power = 1.0, const RandomFn& rng = shared_rng());
    void float_text(double x, double y, std::string text, Rgb color = FLOAT_COLOR);
    void add_shake(double amount);
    void spawn_projectile(double sx, double sy, double tx, double ty, Rgb color, double life = PROJECTILE_LIFE);
    void update_fx(double dt, const RandomFn& rng = shared_rng());

    // The window's surface changed (it is taken anew after a resize or an
    // expose): show the frame there from now on, drawn straight on it when it
    // is the frame's size, else scaled to fit with black bars (letterbox.hpp).
    // `screen` must outlive its use, as for the constructor.
    void set_screen(SDL_Surface* screen);

    // One frame: the scene, the HUD, the ghost, the end overlay, the saved-game
    // offer and the toast.
    void draw(const GameState& state, UiState& ui);
    // Whether the end screen's texts that do not hang on the game's numbers
    // are all prepared, in the language in use (see `_prepare_ahead`).
    bool end_screen_prepared() const;
    // A whole screen of its own: `text` over a bar filled to `fraction` (0 to 1).
    void draw_progress(double fraction, std::string_view text);

    SDL_Surface* screen;
    const AssetBank& assets;
    int w;
    int h;
    std::unique_ptr<Font> font;     // 18
    std::unique_ptr<Font> font_sm;  // 14
    std::unique_ptr<Font> font_lg;  // 28 bold
    std::unique_ptr<Font> font_xl;  // 42 bold

    // The fonts of what is read at leisure (the boxes, the help, the hall of
    // fame) at the player's text size: font_sm, font and font_lg at 100 %.
    struct ReadingFonts {
        Font& sm;
        Font& md;
        Font& lg;
    };
    ReadingFonts _reading_fonts();
    // `pixels` of such a panel's layout at the player's text size.
    int _read(int pixels) const;
    std::vector<Particle> particles;
    std::vector<FloatingText> floats;
    std::vector<Projectile> projectiles;
    double shake = 0.0;
    int shake_x = 0;
    int shake_y = 0;
    SurfacePtr bg;
    // Milliseconds since start-up, for the caret's blink (SDL's tick count).
    std::function<std::uint64_t()> ticks;

    // ---- Layers (called by draw, in this order) ----
    // The backdrop: the lawn, the roads and the buildings, drawn once per map.
    void _draw_roads(ScreenCanvas& on, const CampusMap& map);
    void _draw_buildings(ScreenCanvas& on, const CampusMap& map);
    void _draw_museum_bar(const GameState& state, int ox, int oy);
    void _draw_barricades(const GameState& state, int ox, int oy);
    void _draw_towers(const GameState& state, const UiState& ui, int ox, int oy);
    void _draw_procedural_tower(const Tower& tower, int ox, int oy);
    void _tower_fallback(int x, int y, Rgb color);
    void _draw_enemies(const GameState& state, int ox, int oy);
    void _draw_projectiles(int ox, int oy);
    void _draw_particles(int ox, int oy);
    void _draw_floats(int ox, int oy);
    void _panel(const ScreenRect& rect, int alpha = PANEL_ALPHA);
    void _draw_hud(const GameState& state, UiState& ui);
    // The struck-through speaker in a MUTE_MARK_SIZE square at (left, top).
    void _draw_mute_mark(int left, int top);
    void _draw_ghost(const PlacementGhost& ghost, int ox, int oy);
    // The panel, over everything but the toast; its lines' and tabs'
    // rectangles go to `ui.hof_rows` and `ui.hof_tabs`.
    void _draw_hof(UiState& ui);
    // A small "play" triangle, its left edge at `left`, centred on `centre_y`.
    void _draw_play_mark(int left, int centre_y, Rgb color);
    // "전액 환불" at the top right of the selection box, for a piece built in this countdown.
    template <class Piece>
    void _draw_full_refund(const GameState& state, const Piece& piece, const ScreenRect& box);
    void _draw_end_overlay(const GameState& state, const UiState& ui);
    // The game summary under the end overlay's name line (summary_panel.cpp).
    void _draw_summary(const GameStats& stats);
    void _draw_toast(const UiState& ui);
    // One text a frame until the game ends: the end screen's texts that do
    // not hang on the game's numbers (titles, hints, the summary's headings,
    // tower names, the hall of fame's title and tabs), kept by their fonts, so
    // that the frame that ends the game does not render them all at once.
    // Begins again in another language.
    void _prepare_ahead();
    struct TextAhead {
        Font* font;  // one of the renderer's own
        std::string text;
        Rgb colour;
    };
    std::vector<TextAhead> _end_screen_texts();  // hud.cpp
    std::vector<TextAhead> _summary_texts();     // summary_panel.cpp
    void _draw_pause();
    void _draw_resume_offer(const ResumeOffer& offer);  // resume_screen.cpp
    // Hands the finished canvas to the window's surface.
    void _present_canvas();

    // ---- Hover boxes, next-wave strip, help (info_layer.cpp) ----
    // The box of whatever is under the mouse (or of the selected tower), or
    // the help overlay when it is open; drawn after the ghost. Records the
    // box's rectangle in `info_box`.
    void _draw_info(const GameState& state, UiState& ui);
    // A box near `anchor`, inside `bounds` (the screen when not given) and off
    // the mouse point; where it went.
    ScreenRect _draw_box(const InfoBox& box, ScreenPoint anchor, int gap, BoxSide side, ScreenPoint mouse,
                         std::optional<ScreenRect> bounds = std::nullopt);
    // Under the toast's room: what the coming wave holds, or what is left to
    // spawn, right-aligned in `band`; where it went, when there was one.
    // Records its icons in `strip_icons`, and draws the forecast on a plate
    // under it when one is shown (`forecast_rect`).
    std::optional<ScreenRect> _draw_wave_strip(const GameState& state, UiState& ui, const ScreenRect& band);
    void _draw_forecast(const ShownForecast& shown, UiState& ui, const ScreenRect& band);
    // The forecast's mark: a tick, "!" or a cross on a disc of its colour.
    void _draw_forecast_mark(ForecastMark mark, int cx, int cy);
    void _draw_help(const GameState& state, HelpPage page);
    // The codex page in the help's `panel`: its title's top, its first row's and its bottom line's.
    void _draw_codex(const GameState& state, const ScreenRect& panel, int title_y, int first_row_y, int footer_y);
    // The guide's step: a plate beside what it names, an arrow towards it.
    void _draw_guide(GuideStep step);
    // The settings panel (S): its rows, the chosen one marked, and how to change them.
    void _draw_settings(const SettingsShown& shown);
    // The coming wave's roads: a band per ground route as strong as its
    // chance, with arrows; the fliers' line, dashed, over the buildings.
    void _draw_ground_routes(ScreenCanvas& on, const WaveRoutes& routes);
    void _draw_flight(ScreenCanvas& on, const WaveRoutes& routes);
    // The status bar, the shop panel and the button row: no map hover there.
    bool _over_hud(ScreenPoint p) const;

    // Text helpers: top-left at (x, y); the width drawn.
    int _text(Font& f, std::string_view text, Rgb color, int x, int y, int alpha = 255);
    // Centred horizontally (left = w div 2 - width div 2).
    void _text_centred(Font& f, std::string_view text, Rgb color, int y);

private:
    // The sky, the map's lawn (its own seed: the same on every start) and the grid.
    void _build_bg(const GrassSpec& grass = {});
    // A map's ponds (under the roads) or trees (over them, under the buildings).
    void _draw_decorations(ScreenCanvas& on, const CampusMap& map, DecorationKind kind);
    void _draw_damage_chart(const GameStats& stats, int top);
    void _draw_trend_chart(const GameStats& stats, int top);
    // The backdrop of `state`'s map with `routes` on its roads (under the
    // buildings, as the roads are), drawn on first use and again only for
    // another map or other routes.
    SDL_Surface* _backdrop(const GameState& state, const WaveRoutes& routes);
    int _text_on(ScreenCanvas& on, Font& f, std::string_view text, Rgb color, int x, int y, int alpha = 255);
    // `image` with its top-left corner at (x, y), drawn from `runs` when given.
    void _blit(SDL_Surface* image, const SpriteRuns* runs, int x, int y);
    void _blit_scaled(SDL_Surface* image, int cx, int cy, int tw, int th);

    // Where the frame is drawn: the screen itself, or, when the screen's pixel
    // layout is one the canvas cannot draw on or its size is not the frame's,
    // a persistent copy blitted to it.
    SurfacePtr back_;
    ScreenCanvas canvas_;
    // Roads and buildings never change during a game: they are drawn once
    // over the lawn, and the frame starts from this copy (shaken with it).
    SurfacePtr backdrop_;
    std::weak_ptr<const CampusMap> backdrop_map_;  // the map and the routes the backdrop shows
    WaveRoutes backdrop_routes_;
    Language backdrop_language_ = Language::ko;  // the buildings' names are written on it
    // The hint lines of play and of a replay, in `hint_language_`.
    std::string play_hint_;
    std::string replay_hint_;
    Language hint_language_ = Language::ko;
    int text_size_ = 100;  // the player's text size, percent, from the UI state of the frame drawn
    // The reading fonts above 100 %, made when first asked for.
    std::unique_ptr<Font> large_sm_;
    std::unique_ptr<Font> large_md_;
    std::unique_ptr<Font> large_lg_;
    KeyMap hint_keys_;
    // The end screen's texts prepared ahead, how many so far, and in which language.
    std::vector<TextAhead> texts_ahead_;
    std::size_t texts_ahead_done_ = 0;
    std::optional<Language> texts_ahead_language_;
    GrassSpec bg_grass_;  // the lawn `bg` shows
    // Sprites scaled to the sizes they are drawn at. The sprites never change
    // during the run, so a copy is made once per (sprite, size) instead of
    // once per enemy per frame; the pixels are the same either way.
    struct ScaledSprite {
        SurfacePtr image;
        SpriteRuns runs;
    };
    std::map<std::tuple<SDL_Surface*, int, int>, ScaledSprite> scaled_;
    static constexpr std::size_t SCALED_LIMIT = 256;
    FrameScaler scaler_;
    // Where the HUD's pieces stand on this frame's size, worked out once.
    HudLayout layout_;
};

}  // namespace orvel
