/*
 * Draws one frame of the game, from a cached backdrop up to the overlays, and moves the
 * short-lived effects between frames. Still scenery is painted into a backdrop surface that is
 * kept; draw copies it, adds the changing things on top in a fixed order, then hands the canvas to
 * the window's surface. update_fx ages particles, floating texts and projectiles and sets the
 * shake offsets that the next draw reads. Canvas drawing and direct SDL blits share the same
 * pixels, so surface() comes before SDL touches them and sdl_wrote() after.
 */
#include "view/renderer.hpp"
#include "view/cached_copy.hpp"
#include "view/faded_blit.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/state.hpp"
#include "lang/language.hpp"
#include "view/sprite_table.hpp"

namespace orvel {

namespace {

// Drops the fraction towards zero on both sides: 0.5 and -0.5 both give 0.
int trunc_int(double v) { return static_cast<int>(truncate_toward_zero(v)); }

// Each channel stops at 255, so 240 raised by 28 gives 255. Only the upper end is capped: the
// amount is meant to be zero or more.
Rgb brighten(Rgb c, int amount) {
    return {std::min(255, c.r + amount), std::min(255, c.g + amount), std::min(255, c.b + amount)};
}

// A whole number from lo to hi inclusive.
int random_int(RandomSource& source, int lo, int hi) {
    // The + 1 counts both ends: 40 to 120 is 81 values, and a draw of 0.5 gives 40 + floor(40.5) =
    // 80. It takes exactly one draw from the source.
    return lo + static_cast<int>(std::floor(source.uniform() * (hi - lo + 1)));
}

}  // namespace

// Reads the surface's size before anything else, so the screen must not be null here.
Renderer::Renderer(SDL_Surface* screen_surface, const AssetBank& bank)
    : Renderer(screen_surface, bank, screen_surface->w, screen_surface->h) {}

// back_ stays null when the canvas can draw straight on a screen of the frame's size. canvas_ is
// set up from back_, so back_ must stay declared before canvas_ in the class: members are
// initialised in declaration order.
Renderer::Renderer(SDL_Surface* screen_surface, const AssetBank& bank, int frame_w, int frame_h)
    : screen(screen_surface),
      assets(bank),
      w(frame_w),
      h(frame_h),
      font(std::make_unique<Font>(FONT_SIZE, false)),
      font_sm(std::make_unique<Font>(FONT_SM_SIZE, false)),
      font_lg(std::make_unique<Font>(FONT_LG_SIZE, true)),
      font_xl(std::make_unique<Font>(42, true)),
      ticks([] { return static_cast<std::uint64_t>(SDL_GetTicks64()); }),
      back_(ScreenCanvas::can_draw_on(screen_surface) && screen_surface->w == frame_w && screen_surface->h == frame_h
                ? nullptr
                : make_surface(frame_w, frame_h, false)),
      canvas_(back_ ? back_.get() : screen_surface),
      layout_(hud_layout(frame_w, frame_h)) {
    // Needs w and h already set. It paints the default lawn; _backdrop paints it again if the map
    // asks for another.
    _build_bg();
}

// Moves between drawing straight on the screen and drawing on back_. When back_ is already in use
// and still needed, nothing but the screen pointer changes, because the canvas keeps drawing on
// the same frame-sized copy.
void Renderer::set_screen(SDL_Surface* screen_surface) {
    screen = screen_surface;
    const bool direct = ScreenCanvas::can_draw_on(screen) && screen->w == w && screen->h == h;
    if (direct) {
        // Before back_ is freed on the next line, or the canvas would still point at a surface
        // that is gone.
        canvas_.retarget(screen);
        back_.reset();
    } else if (!back_) {
        back_.reset(make_surface(w, h, false));
        canvas_.retarget(back_.get());
    }
}

Renderer::~Renderer() = default;

// Paints into a new surface of the frame's size and remembers the lawn in bg_grass_, which
// _backdrop compares to tell whether this has to run again.
void Renderer::_build_bg(const GrassSpec& lawn) {
    bg_grass_ = lawn;
    bg.reset(make_surface(w, h, false));
    ScreenCanvas canvas(bg.get());
    for (int y = 0; y < h; ++y) {
        // Runs from 0 on the top row to 1 on the last; in a frame of 101 rows, row 50 gives 0.5,
        // halfway between the two sky colours. The max avoids a division by zero when the frame is
        // one row high.
        const double t = static_cast<double>(y) / std::max(1, h - 1);
        const auto channel = [t](int top, int bottom) { return trunc_int(top + (bottom - top) * t); };
        const Rgb row{channel(SKY_TOP.r, SKY_BOT.r), channel(SKY_TOP.g, SKY_BOT.g), channel(SKY_TOP.b, SKY_BOT.b)};
        canvas.line(0, y, w, y, row, 1);
    }
    // A private generator: the same lawn on every start, and the game's own
    // draws stay untouched.
    RandomSource grass(lawn.seed);
    // Each patch takes its draws in the order x, y, colour, width, height. Adding, dropping or
    // reordering a draw shifts all later ones and changes what a given seed looks like.
    for (int i = 0; i < lawn.patches; ++i) {
        const int x = random_int(grass, 0, w);
        const int y = random_int(grass, 0, h);
        // With even draws about six patches in ten get GRASS.
        const Rgb colour = grass.uniform() > 0.4 ? GRASS : GRASS_DARK;
        const int pw = random_int(grass, 40, 120);
        const int ph = random_int(grass, 20, 50);
        // (x, y) is the corner of the ellipse's box, not its centre, so patches may hang over the
        // right and bottom edges.
        canvas.fill_ellipse(x, y, pw, ph, colour);
    }
    for (int x = 0; x < w; x += GRID_STEP) canvas.line(x, 0, x, h, WHITE, 1);
    for (int y = 0; y < h; y += GRID_STEP) canvas.line(0, y, w, y, WHITE, 1);
    // Called for its effect, not its result: bg is next read by an SDL blit, which needs the
    // canvas's drawing finished.
    canvas.surface();
}

// ---- Effects ----

void Renderer::burst(double x, double y, Rgb color, int n, double power, const RandomFn& rng) {
    // Three draws per particle: direction, speed, life. A count of zero or less adds nothing.
    for (int i = 0; i < n; ++i) {
        const double angle = rng() * 2 * std::numbers::pi;
        // Between 40 and 160 pixels a second at power 1; power scales the speed and, below, the
        // size, but not the life.
        const double speed = (40 + rng() * 120) * power;
        const double life = 0.35 + rng() * 0.45;
        // y grows downwards, so the kick taken off the vertical speed throws the burst upwards
        // before gravity pulls it back. Life is stored twice: one copy counts down, the other
        // stays as the full span for the shrinking. At power 1 the size is 2 + 3 = 5.
        particles.push_back(Particle{x, y, std::cos(angle) * speed, std::sin(angle) * speed - PARTICLE_KICK, life, life,
                                     color, 2 + trunc_int(3 * power)});
    }
}

void Renderer::float_text(double x, double y, std::string text, Rgb color) {
    floats.push_back(FloatingText{x, y, std::move(text), color, FLOAT_LIFE, FLOAT_SPEED});
}

// The stronger shake wins rather than the sum, so many hits at once cannot pile up into a larger
// one.
void Renderer::add_shake(double amount) { shake = std::max(shake, amount); }

// The target is a fixed point taken now; the shot does not follow an enemy that moves on. The two
// empty values are its current position, filled by the first update_fx; until then
// _draw_projectiles uses the start point.
void Renderer::spawn_projectile(double sx, double sy, double tx, double ty, Rgb color, double life) {
    projectiles.push_back(Projectile{sx, sy, tx, ty, color, life, life, std::nullopt, std::nullopt});
}

// dt is in the unit of the lives, and speeds are pixels per that unit. Each list is rebuilt from
// its survivors in their old order, so what was added later is still drawn later.
void Renderer::update_fx(double dt, const RandomFn& rng) {
    if (shake > 0) {
        // Decays before the offsets are drawn, so the step that brings the shake to zero also puts
        // the picture back in place.
        shake = std::max(0.0, shake - SHAKE_DECAY * dt);
        // The draw is centred on zero, so the picture moves to either side by at most half of
        // shake * SHAKE_PIXELS.
        shake_x = trunc_int((rng() - 0.5) * shake * SHAKE_PIXELS);
        shake_y = trunc_int((rng() - 0.5) * shake * SHAKE_PIXELS);
    } else {
        shake_x = 0;
        shake_y = 0;
    }

    std::vector<Particle> live_particles;
    live_particles.reserve(particles.size());
    for (Particle p : particles) {
        p.life -= dt;
        if (p.life <= 0) continue;
        // Moves with the speed from before this step; gravity then changes the speed for the next
        // one.
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.vy += PARTICLE_GRAVITY * dt;
        live_particles.push_back(p);
    }
    particles = std::move(live_particles);

    std::vector<FloatingText> live_floats;
    live_floats.reserve(floats.size());
    // By reference, unlike the other two loops, so that the text can be moved out instead of
    // copied; the old list is replaced right after.
    for (FloatingText& f : floats) {
        f.life -= dt;
        if (f.life <= 0) continue;
        f.y += f.vy * dt;
        live_floats.push_back(std::move(f));
    }
    floats = std::move(live_floats);

    std::vector<Projectile> live_projectiles;
    live_projectiles.reserve(projectiles.size());
    for (Projectile p : projectiles) {
        p.life -= dt;
        if (p.life <= 0) continue;
        // The share of the flight done: with 0.3 left of 0.4, t is 0.25 and the head is a quarter
        // of the way. An expired shot has already been skipped, so a life of zero does not reach
        // this division.
        const double t = 1 - p.life / p.max;
        p.cx = p.x + (p.tx - p.x) * t;
        p.cy = p.y + (p.ty - p.y) * t;
        live_projectiles.push_back(p);
    }
    projectiles = std::move(live_projectiles);
}

// ---- The frame ----

void Renderer::draw(const GameState& state, UiState& ui) {
    // The three large fonts are null until _reading_fonts first makes them.
    for (Font* f : {font.get(), font_sm.get(), font_lg.get(), font_xl.get(), large_sm_.get(), large_md_.get(), large_lg_.get()})
        if (f != nullptr) f->next_frame();
    // Set before any layer is drawn, because _read and _reading_fonts take the size from here and
    // not from the UI state.
    text_size_ = ui.text_size;
    const int ox = shake_x;
    const int oy = shake_y;
    // The screen is not cleared: while shaking, the uncovered strip keeps the last frame.
    static const WaveRoutes NO_ROUTES;
    // The routes are part of what the backdrop is cached by, so showing or hiding a forecast that
    // has routes repaints it once and not on each frame.
    SDL_Surface* backdrop = _backdrop(state, ui.show_forecast ? ui.wave_routes : NO_ROUTES);
    // When the direct copy declines, SDL does the same job, clipping what the shake pushes over
    // the edge.
    if (!copy_cached(backdrop, canvas_.surface(), ox, oy)) {
        SDL_Rect at{ox, oy, w, h};
        SDL_BlitSurface(backdrop, nullptr, canvas_.surface(), &at);
    }
    canvas_.sdl_wrote();
    _draw_museum_bar(state, ox, oy);
    _draw_barricades(state, ox, oy);
    _draw_towers(state, ui, ox, oy);
    _draw_enemies(state, ox, oy);
    _draw_projectiles(ox, oy);
    _draw_particles(ox, oy);
    _draw_floats(ox, oy);
    // Under the HUD: the map dims, the HUD stays bright and usable.
    if (ui.paused && state.playing()) _draw_pause();
    // Takes no shake offset: the HUD stands still while the map shakes, so its buttons stay where
    // they are clicked.
    _draw_hud(state, ui);
    if (ui.ghost) _draw_ghost(*ui.ghost, ox, oy);
    _draw_info(state, ui);
    if (ui.guide && state.playing() && !ui.replay && !ui.show_help && !ui.show_hof && !ui.settings) _draw_guide(*ui.guide);
    // A replay ends with its last recorded tick, even one whose game goes on.
    const bool ended = ui.replay ? ui.replay->ended
                                 : state.status() == GameStatus::gameover || state.status() == GameStatus::victory;
    if (ended) {
        _draw_end_overlay(state, ui);
    } else {
        // Spreads text rendering over the frames of play; once the game has ended, the end screen
        // asks for its texts itself.
        _prepare_ahead();
    }
    // Over the end screen's summary too: it shows the record just made.
    ui.hof_rows.clear();
    // Emptied on each frame and filled again only by an open panel, so a closed one leaves no
    // rectangles behind for the mouse to hit.
    ui.hof_tabs.clear();
    if (ui.show_hof) _draw_hof(ui);
    if (ui.resume_offer) _draw_resume_offer(*ui.resume_offer);
    // Last, over every overlay: a confirmation must never be dimmed or hidden.
    _draw_toast(ui);
    _present_canvas();
}

// With direct drawing the canvas's surface is the screen, and finishing the drawing is all that is
// left to do. Otherwise the copy is blitted when the sizes match, or scaled into the screen with
// its proportions kept.
void Renderer::_present_canvas() {
    SDL_Surface* drawn = canvas_.surface();  // hand the finished pixels back to SDL
    if (drawn != screen) {
        if (screen->w == w && screen->h == h) {
            SDL_BlitSurface(drawn, nullptr, screen, nullptr);  // only the pixel layout differs
        } else {
            scaler_.present(drawn, screen, Letterbox::fit(w, h, screen->w, screen->h));
        }
    }
}

// The cached picture is valid for one map, one set of routes and one language. The returned
// surface stays owned by the renderer and is overwritten by the next repaint.
SDL_Surface* Renderer::_backdrop(const GameState& state, const WaveRoutes& routes) {
    // A weak pointer does not keep an old map alive, and it gives null once that map is gone, so a
    // new map at the same address is not mistaken for it.
    if (backdrop_ && backdrop_map_.lock() == state.map() && backdrop_routes_ == routes &&
        backdrop_language_ == current_language())
        return backdrop_.get();
    if (!backdrop_) backdrop_.reset(make_surface(w, h, false));
    const CampusMap& map = *state.map();
    // The lawn is the slower layer and depends on the map alone, so a change of routes or language
    // reuses it.
    if (!(bg_grass_ == map.layout.grass)) _build_bg(map.layout.grass);
    SDL_BlitSurface(bg.get(), nullptr, backdrop_.get(), nullptr);
    // Made after the blit above, so the canvas starts from the finished lawn. The calls below go
    // from the ground up: each layer may cover those before it.
    ScreenCanvas on(backdrop_.get());
    _draw_decorations(on, map, DecorationKind::pond);
    _draw_roads(on, map);
    _draw_ground_routes(on, routes);
    _draw_decorations(on, map, DecorationKind::tree);
    _draw_buildings(on, map);
    _draw_flight(on, routes);
    on.surface();  // hand the finished pixels back to SDL
    // The three keys are stored together with the new picture; anything else that the backdrop
    // comes to depend on needs a key here and in the test at the top.
    backdrop_map_ = state.map();
    backdrop_routes_ = routes;
    backdrop_language_ = current_language();
    return backdrop_.get();
}

void Renderer::_draw_roads(ScreenCanvas& on, const CampusMap& m) {
    // Grows with the map but stays at least 10 pixels: scale 1 gives 14, while scale 0.5 would
    // give 7 and is raised to 10.
    const double width = std::max(10, trunc_int(14 * m.scale));
    for (const Edge& e : m.edges) {
        const Point& a = m.nodes.at(e.a);
        const Point& b = m.nodes.at(e.b);
        on.line(a.x, a.y, b.x, b.y, ROAD, width);
    }
    // A second pass over the roads: in one pass, the wide band of a later road would cover the
    // centre lines already drawn where roads meet.
    for (const Edge& e : m.edges) {
        const Point& a = m.nodes.at(e.a);
        const Point& b = m.nodes.at(e.b);
        on.line(a.x, a.y, b.x, b.y, ROAD_LINE, 2);
    }
    // The spawn and the goal may be missing and are then left unmarked, whereas an edge must name
    // existing nodes because at() is used above.
    if (const Point* spawn = m.nodes.find(m.spawn_id))
        on.fill_circle(trunc_int(spawn->x), trunc_int(spawn->y), 10, {230, 90, 70});
    if (const Point* goal = m.nodes.find(m.goal_id)) on.ring(trunc_int(goal->x), trunc_int(goal->y), 12, 3, {70, 160, 220});
}

void Renderer::_draw_decorations(ScreenCanvas& on, const CampusMap& m, DecorationKind kind) {
    // Laid out on the map's canvas, stretched over the frame as its buildings are.
    const double stretch = static_cast<double>(m.width) / m.layout.width;
    for (const Decoration& d : m.layout.decorations) {
        if (d.kind != kind) continue;
        const double x = d.x * stretch;
        const double y = d.y * stretch;
        const double r = d.size * stretch;
        switch (kind) {
        case DecorationKind::pond:
            // The rim is a larger ellipse drawn first, of which 2 pixels stay visible all round.
            // With r = 20 the pond is 40 by 24 and the rim 44 by 28.
            on.fill_ellipse(x - r - 2, y - r * 0.6 - 2, 2 * r + 4, r * 1.2 + 4, POND_EDGE);
            on.fill_ellipse(x - r, y - r * 0.6, 2 * r, r * 1.2, POND);
            break;
        case DecorationKind::tree:
            // Shade to the lower right, then the crown, then a highlight to the upper left: the
            // order leaves just the shade's edge showing.
            on.fill_circle(x + r * 0.25, y + r * 0.3, r, TREE_SHADE);
            on.fill_circle(x, y, r, TREE_CROWN);
            on.fill_circle(x - r * 0.3, y - r * 0.3, r * 0.45, brighten(TREE_CROWN, 24));
            break;
        }
    }
}

namespace {

// Shared by the cached building and the live health bar, so that both cut their fractions the same
// way and the bar stays on its building.
ScreenRect building_rect(const Building& b, int ox, int oy) {
    return {trunc_int(b.x + ox), trunc_int(b.y + oy), trunc_int(b.w), trunc_int(b.h)};
}

}  // namespace

void Renderer::_draw_buildings(ScreenCanvas& on, const CampusMap& m) {
    for (const Building& b : m.buildings) {
        const ScreenRect r = building_rect(b, 0, 0);
        // The shadow, drawn first so that the building covers all but its right and lower edges.
        on.fill_rect({r.x + 4, r.y + 5, r.w, r.h}, {40, 50, 40}, 6);
        on.fill_rect(r, b.color, 6);
        if (b.rooftop) {
            // A bit over a quarter of the height, and at least 8 pixels: 100 gives 28, while 20
            // would give 5.6 and is raised to 8.
            const int roof_h = trunc_int(std::max(8.0, r.h * 0.28));
            on.fill_rect({r.x + 3, r.y + 3, r.w - 6, roof_h}, brighten(b.color, 28), 4);
        }
        on.outline_rect(r, {50, 60, 70}, 2, 6);
        // The translated name becomes part of the cached picture, which is why a change of
        // language repaints the backdrop.
        _text_on(on, *font_sm, tr(b.name), {40, 48, 56}, r.x + 6, r.y + 6);
    }
}

// The museum's health bar, the one part of a building that changes.
void Renderer::_draw_museum_bar(const GameState& state, int ox, int oy) {
    for (const Building& b : state.map()->buildings) {
        if (!b.is_goal) continue;
        const ScreenRect r = building_rect(b, ox, oy);
        const ScreenRect frame{r.x + 8, r.y + r.h - 14, r.w - 16, 6};
        canvas_.fill_rect(frame, {40, 40, 40});
        // The cast keeps the fraction that whole-number division would lose, and the max guards
        // against a maximum of zero.
        const double ratio = static_cast<double>(state.museum_hp()) / std::max(1, state.max_museum_hp());
        const Rgb fill = ratio > 0.35 ? Rgb{70, 200, 120} : Rgb{230, 80, 70};
        // On a building 116 wide the frame is 100, so half the health fills 50 pixels.
        canvas_.fill_rect({frame.x, frame.y, trunc_int((r.w - 16) * ratio), 6}, fill);
    }
}

void Renderer::_draw_barricades(const GameState& state, int ox, int oy) {
    for (const auto& bar : state.barricades()) {
        // Entries can be empty or already broken; neither is drawn.
        if (!bar || !bar->is_alive()) continue;
        const ScreenRect b{trunc_int(bar->x() - 16 + ox), trunc_int(bar->y() - 10 + oy), 32, 20};
        canvas_.fill_rect(b, bar->color(), 3);
        canvas_.outline_rect(b, {30, 30, 30}, 2, 3);
        const double ratio = bar->hp() / std::max(1, bar->max_hp());
        canvas_.fill_rect({b.x, b.y - 5, 32, 3}, {40, 40, 40});
        canvas_.fill_rect({b.x, b.y - 5, trunc_int(32 * ratio), 3}, {80, 200, 120});
    }
}

void Renderer::_draw_towers(const GameState& state, const UiState& ui, int ox, int oy) {
    for (const auto& tower : state.towers()) {
        if (!tower) continue;
        SDL_Surface* image = assets.image(tower->type());
        const int cx = trunc_int(tower->x() + ox);
        const int cy = trunc_int(tower->y() + oy);
        if (image) {
            // The sprite's middle, not its corner, goes on the tower's position.
            _blit(image, assets.runs(image), cx - image->w / 2, cy - image->h / 2);
        } else {
            _draw_procedural_tower(*tower, ox, oy);
        }
        // Compared by id, not by address. The rings are drawn within the loop, so towers later in
        // the list can cover them.
        if (ui.selected_tower && ui.selected_tower->id() == tower->id()) {
            canvas_.ring(cx, cy, trunc_int(tower->range()), 1, WHITE);
            canvas_.ring(cx, cy, 18, 2, ACCENT);
            // The pointer on the range button: the reach it would buy.
            if (const std::optional<double> reach = previewed_range(*tower, ui, layout_))
                canvas_.ring(cx, cy, trunc_int(*reach), 2, ACCENT);
        }
    }
}

void Renderer::_draw_procedural_tower(const Tower& tower, int ox, int oy) {
    const int x = trunc_int(tower.x() + ox);
    const int y = trunc_int(tower.y() + oy);
    const Rgb c = tower.kind().color;
    // There is no default case: a new shape needs its own case here, or its tower is not drawn at
    // all.
    switch (tower_shape(tower.type())) {
    case TowerShape::megaphone:
        canvas_.fill_polygon({{x - 10.0, y - 4.0}, {x + 12.0, y - 10.0}, {x + 12.0, y + 10.0}, {x - 10.0, y + 4.0}}, c);
        canvas_.fill_circle(x - 10, y, 5, {40, 40, 40});
        break;
    case TowerShape::cryo:
        canvas_.fill_rect({x - 10, y - 12, 20, 24}, c, 4);
        for (int dx : {-6, 0, 6}) canvas_.fill_circle(x + dx, y - 4, 3, {200, 230, 255});
        break;
    case TowerShape::laser:
        canvas_.fill_rect({x - 8, y - 6, 16, 12}, {50, 50, 60}, 2);
        canvas_.line(x, y, x + 16, y - 8, c, 3);
        break;
    case TowerShape::tesla:
        canvas_.fill_circle(x, y, 12, c);
        canvas_.line(x, y - 14, x, y + 14, {255, 255, 200}, 2);
        canvas_.line(x - 12, y, x + 12, y, {255, 255, 200}, 2);
        break;
    case TowerShape::book_cannon:
        canvas_.fill_rect({x - 12, y - 8, 24, 16}, c, 3);
        canvas_.fill_rect({x - 8, y - 4, 16, 8}, WHITE);
        break;
    case TowerShape::debugger:
        // The conversions to double are needed: a plain int variable inside braces would be a
        // narrowing conversion, which C++ rejects.
        canvas_.fill_polygon({{double(x), y - 14.0}, {x + 12.0, double(y)}, {double(x), y + 14.0}, {x - 12.0, double(y)}}, c);
        break;
    case TowerShape::gavel:
        canvas_.fill_rect({x - 4, y - 14, 8, 28}, c);
        canvas_.fill_rect({x - 14, y - 16, 28, 10}, {180, 140, 80}, 2);
        break;
    case TowerShape::tuition_trap:
        canvas_.fill_circle(x, y, 12, c);
        _text(*font_sm, "₩", {40, 30, 10}, x - 6, y - 8);
        break;
    case TowerShape::bass_cannon:
        canvas_.fill_ellipse(x - 14, y - 10, 28, 20, c);
        canvas_.fill_circle(x, y, 6, {30, 30, 30});
        break;
    case TowerShape::disc:
        _tower_fallback(x, y, c);
        break;
    }
}

void Renderer::_tower_fallback(int x, int y, Rgb color) {
    canvas_.fill_circle(x, y, 14, color);
    canvas_.ring(x, y, 14, 2, {30, 30, 30});
}

void Renderer::_draw_enemies(const GameState& state, int ox, int oy) {
    // Borrowed pointers, used just within this call; sorting them leaves the state's own list in
    // its order.
    std::vector<const Enemy*> order;
    order.reserve(state.enemies().size());
    for (const auto& e : state.enemies()) {
        if (e) order.push_back(e.get());
    }
    // Lower on the screen is drawn later; equal heights keep spawn order.
    std::stable_sort(order.begin(), order.end(), [](const Enemy* a, const Enemy* b) { return a->y() < b->y(); });
    for (const Enemy* e : order) {
        const int cx = trunc_int(e->x() + ox);
        const int cy = trunc_int(e->y() + oy);
        if (SDL_Surface* image = assets.enemy_sprite(e->type(), state.time())) {
            // A width of 3.2 radii, at least 28 pixels: radius 12 gives 38, while radius 8 would
            // give 25 and is raised to 28.
            const int target = std::max(28, trunc_int(e->radius() * 3.2));
            if (image->w != target) {
                // One factor for both sides keeps the proportions: a 64 by 48 sprite with a target
                // of 32 is drawn 32 by 24.
                const double f = static_cast<double>(target) / std::max(image->w, 1);
                _blit_scaled(image, cx, cy, trunc_int(image->w * f), trunc_int(image->h * f));
            } else {
                _blit(image, assets.runs(image), cx - image->w / 2, cy - image->h / 2);
            }
        } else {
            canvas_.fill_circle(cx, cy, e->radius(), e->color());
        }
        // Unhurt enemies get no bar, which keeps a crowded road readable.
        if (e->hp() < e->max_hp()) {
            const int bw = std::max(20, trunc_int(e->radius() * 2.5));
            const int bx = trunc_int(e->x() + ox - bw / 2.0);
            const int by = trunc_int(e->y() + oy - e->radius() - 10);
            canvas_.fill_rect({bx, by, bw, 4}, {30, 30, 30});
            canvas_.fill_rect({bx, by, trunc_int(bw * e->hp() / e->max_hp()), 4}, {80, 220, 100});
        }
        if (e->flying())
            canvas_.fill_ellipse(trunc_int(e->x() + ox - 8), trunc_int(e->y() + oy + e->radius() + 2), 16, 5,
                                 {40, 40, 40});
    }
}

void Renderer::_draw_projectiles(int ox, int oy) {
    // A head with a trail back to where the shot began. Before the first update both ends are the
    // start point.
    for (const Projectile& p : projectiles) {
        const double hx = p.cx.value_or(p.x) + ox;
        const double hy = p.cy.value_or(p.y) + oy;
        canvas_.fill_circle(trunc_int(hx), trunc_int(hy), 4, p.color);
        canvas_.line(p.x + ox, p.y + oy, hx, hy, p.color, 2);
    }
}

void Renderer::_draw_particles(int ox, int oy) {
    for (const Particle& p : particles) {
        // Shrinks in step with the life left: size 5 at half its life gives radius 2. The minimum
        // of 1 keeps it visible until it is removed.
        const int radius = std::max(1, trunc_int(p.size * p.life / p.max_life));
        canvas_.fill_circle(trunc_int(p.x + ox), trunc_int(p.y + oy), radius, p.color);
    }
}

void Renderer::_draw_floats(int ox, int oy) {
    for (const FloatingText& f : floats) {
        // Opaque while a second or more is left, then fading: 0.5 left gives 127.
        const int alpha = std::clamp(trunc_int(255 * f.life), 0, 255);
        _text(*font_sm, f.text, f.color, trunc_int(f.x + ox), trunc_int(f.y + oy), alpha);
    }
}

// ---- Blitting ----

Renderer::ReadingFonts Renderer::_reading_fonts() {
    // At normal size the renderer's own fonts are shared, so no further fonts are made.
    if (text_size_ == 100) return {*font_sm, *font, *font_lg};
    if (!large_sm_) {
        large_sm_ = std::make_unique<Font>(_read(FONT_SM_SIZE), false);
        large_md_ = std::make_unique<Font>(_read(FONT_SIZE), false);
        large_lg_ = std::make_unique<Font>(_read(FONT_LG_SIZE), true);
    }
    return {*large_sm_, *large_md_, *large_lg_};
}

// Rounds to the nearest pixel, halves upwards: 14 at 125 percent is 17.5 and becomes 18.
int Renderer::_read(int pixels) const { return static_cast<int>(std::lround(pixels * text_size_ / 100.0)); }

int Renderer::_text(Font& f, std::string_view text, Rgb color, int x, int y, int alpha) {
    return _text_on(canvas_, f, text, color, x, y, alpha);
}

// Used for both the frame and the backdrop. Opaque text is drawn from its runs and faded text by
// blit_faded; if the chosen way declines, SDL blits it. Returns the width, or 0 when there is
// nothing rendered, so callers can place what follows.
int Renderer::_text_on(ScreenCanvas& on, Font& f, std::string_view text, Rgb color, int x, int y, int alpha) {
    const RenderedText* rendered = f.rendered(text, color);
    if (!rendered) return 0;
    SDL_Surface* surface = rendered->surface();
    SDL_Surface* target = on.surface();
    const auto fade = static_cast<Uint8>(std::clamp(alpha, 0, 255));
    const bool drawn = fade == 255 ? rendered->runs().draw(target, x, y) : blit_faded(surface, target, x, y, fade);
    if (!drawn) {
        // Set even for opaque text: the surface is kept by the font and may still carry the alpha
        // of an earlier faded draw.
        SDL_SetSurfaceAlphaMod(surface, fade);
        SDL_Rect at{x, y, surface->w, surface->h};
        SDL_BlitSurface(surface, nullptr, target, &at);
    }
    on.sdl_wrote();
    // Building names go to the backdrop's canvas and are not recorded. The panel count tells which
    // panels the text lies on.
    if (layout_trace && &on == &canvas_) layout_trace->texts.push_back(
            {std::string(text), {x, y, surface->w, surface->h}, layout_trace->panels.size()});
    return surface->w;
}

void Renderer::_text_centred(Font& f, std::string_view text, Rgb color, int y) {
    // Rendered here just to learn its width; _text then draws it.
    SDL_Surface* surface = f.render(text, color);
    if (!surface) return;
    _text(f, text, color, w / 2 - surface->w / 2, y);
}

void Renderer::_blit(SDL_Surface* image, const SpriteRuns* runs, int x, int y) {
    // Missing runs and runs that cannot draw on this surface both fall back to SDL.
    if (!runs || !runs->draw(canvas_.surface(), x, y)) {
        SDL_Rect at{x, y, image->w, image->h};
        SDL_BlitSurface(image, nullptr, canvas_.surface(), &at);
    }
    canvas_.sdl_wrote();
}

void Renderer::_blit_scaled(SDL_Surface* image, int cx, int cy, int tw, int th) {
    if (tw <= 0 || th <= 0) return;
    // The key holds the sprite's address, so it relies on sprites staying loaded, at the same
    // address, for as long as the copies are kept.
    const auto key = std::make_tuple(image, tw, th);
    auto found = scaled_.find(key);
    if (found == scaled_.end()) {
        // At the limit the whole cache goes, not just the oldest entry; sizes still in use are
        // made again when next drawn.
        if (scaled_.size() >= SCALED_LIMIT) scaled_.clear();
        SurfacePtr scaled = scale_smooth(image, tw, th);
        // Must come before the move below, which empties the pointer. The surface itself stays
        // where it is, so the runs still match the stored image.
        SpriteRuns runs(scaled.get());
        found = scaled_.emplace(key, ScaledSprite{std::move(scaled), std::move(runs)}).first;
    }
    const ScaledSprite& sprite = found->second;
    _blit(sprite.image.get(), &sprite.runs, cx - tw / 2, cy - th / 2);
}

}  // namespace orvel
