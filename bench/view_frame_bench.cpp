// One busy frame of play: 100 enemies, 30 towers, 5 barricades, 200 sparks,
// 20 floating texts, the HUD with a toast, drawn on the window's surface; and
// the same frame with a hover box open; and the same scene with fewer or more
// enemies and floating texts, to show how the frame grows.
// Runs on whatever SDL video driver the environment names (dummy or x11).
//
// Sprites: the generated asset folder of the stand-alone generator in this
// build (made on first run), or ORVEL_ASSETS_ROOT when set.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "../tests/view/busy_scene.hpp"
#include "lang/language.hpp"

namespace {

using namespace orvel;
namespace fs = std::filesystem;

fs::path assets_root() {
    if (const char* root = std::getenv("ORVEL_ASSETS_ROOT")) return root;
    const fs::path generator_folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path generator = generator_folder / "generate_assets";
    if (!fs::exists(sprites_dir(generator_folder)) && fs::exists(generator)) {
        std::string command = "'";
        command += generator.string();
        command += "' > /dev/null";
        if (std::system(command.c_str()) != 0) return {};
    }
    return generator_folder;
}

struct Frame;

// One window for every scene; each scene size gets its own renderer and game.
struct Window {
    Window() {
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("view bench", 0, 0, 1280, 720, 0);
        screen = SDL_GetWindowSurface(window);
        bank = std::make_unique<AssetBank>(assets_root());
        if (fs::exists(sprites_dir(bank->root))) bank->load();
    }
    ~Window();
    SDL_Window* window = nullptr;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<AssetBank> bank;
    std::map<std::pair<int, int>, std::unique_ptr<Frame>> frames;  // by enemies and floating texts
};

Window& window() {
    static Window w;
    return w;
}

struct Frame {
    Frame(int enemies, int floats) : renderer(std::make_unique<Renderer>(window().screen, *window().bank)) {
        test::fill_busy_scene(state, *renderer, ui, enemies, 30, 5, 200, floats);
        // Warm the text and sprite caches, as the game's first frames do.
        for (int i = 0; i < 30; ++i) renderer->draw(state, ui);
    }
    std::unique_ptr<Renderer> renderer;
    GameState state;
    UiState ui;
};

Window::~Window() {
    frames.clear();  // the renderers draw on the window's surface
    SDL_DestroyWindow(window);
}

// The busy scene with `enemies` enemies and `floats` floating texts, made once.
Frame& frame(int enemies = 100, int floats = 20) {
    auto& slot = window().frames[{enemies, floats}];
    if (!slot) slot = std::make_unique<Frame>(enemies, floats);
    return *slot;
}

std::string label() {
    return std::string(SDL_GetCurrentVideoDriver()) + (window().bank->images.empty() ? ", no sprites" : ", sprites");
}

void draw_frames(benchmark::State& st, Frame& f) {
    for (auto _ : st) {
        f.renderer->draw(f.state, f.ui);
        benchmark::ClobberMemory();
    }
    st.SetLabel(label());
}

void BM_BusyFrame(benchmark::State& st) { draw_frames(st, frame()); }
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The busy frame with the mouse on a tower: its range ring and its detail
// box (numbers now and after the next upgrade, prices, record) on top.
void BM_BusyFrameWithTooltip(benchmark::State& st) {
    Frame& f = frame();
    const Tower& hovered = *f.state.towers()[7];
    f.ui.mouse = ScreenPoint{static_cast<int>(hovered.x()) + 2, static_cast<int>(hovered.y()) + 2};
    for (int i = 0; i < 30; ++i) f.renderer->draw(f.state, f.ui);
    for (auto _ : st) {
        f.renderer->draw(f.state, f.ui);
        benchmark::ClobberMemory();
    }
    f.ui.mouse.reset();
    st.SetLabel(f.ui.info_box ? "box drawn" : "no box");
}
BENCHMARK(BM_BusyFrameWithTooltip)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same in English: every text looked up in the catalogue (Korean is the
// texts' own language and asks nothing).
void BM_BusyFrameWithTooltipInEnglish(benchmark::State& st) {
    if (!use_language(Language::en, ORVEL_LOCALE_DIR)) st.SkipWithError("no English catalogue");
    BM_BusyFrameWithTooltip(st);
    use_language(Language::ko);
}
BENCHMARK(BM_BusyFrameWithTooltipInEnglish)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// How the frame grows with the horde (20 floating texts)...
void BM_FrameEnemies(benchmark::State& st) { draw_frames(st, frame(static_cast<int>(st.range(0)), 20)); }
BENCHMARK(BM_FrameEnemies)->Arg(25)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

// ...and with the floating texts (100 enemies), each float a different number.
void BM_FrameFloats(benchmark::State& st) { draw_frames(st, frame(100, static_cast<int>(st.range(0)))); }
BENCHMARK(BM_FrameFloats)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same frame and presenting it, as the game's loop does.
void BM_BusyFramePresented(benchmark::State& st) {
    Frame& f = frame();
    for (auto _ : st) {
        f.renderer->draw(f.state, f.ui);
        SDL_UpdateWindowSurface(window().window);
    }
    st.SetLabel(SDL_GetCurrentVideoDriver());
}
BENCHMARK(BM_BusyFramePresented)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
