// One busy frame of play: 100 enemies, 30 towers, 5 barricades, 200 sparks,
// 20 floating texts, the HUD with a toast, drawn on the window's surface; and
// the same frame with a hover box open.
// Runs on whatever SDL video driver the environment names (dummy or x11).
//
// Sprites: the generated asset folder of the stand-alone generator in this
// build (made on first run), or ORVEL_ASSETS_ROOT when set.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "../tests/view/busy_scene.hpp"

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

struct Frame {
    Frame() {
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("view bench", 0, 0, 1280, 720, 0);
        screen = SDL_GetWindowSurface(window);
        bank = std::make_unique<AssetBank>(assets_root());
        if (fs::exists(sprites_dir(bank->root))) bank->load();
        renderer = std::make_unique<Renderer>(screen, *bank);
        test::fill_busy_scene(state, *renderer, ui);
        // Warm the text and sprite caches, as the game's first frames do.
        for (int i = 0; i < 30; ++i) renderer->draw(state, ui);
    }
    ~Frame() {
        renderer.reset();
        SDL_DestroyWindow(window);
    }
    SDL_Window* window = nullptr;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<AssetBank> bank;
    std::unique_ptr<Renderer> renderer;
    GameState state;
    UiState ui;
};

Frame& frame() {
    static Frame f;
    return f;
}

void BM_BusyFrame(benchmark::State& st) {
    Frame& f = frame();
    for (auto _ : st) {
        f.renderer->draw(f.state, f.ui);
        benchmark::ClobberMemory();
    }
    st.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + (f.bank->images.empty() ? ", no sprites" : ", sprites"));
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The busy frame with the mouse on a tower: its range ring and its detail
// box (numbers now and after the next upgrade, prices, record) on top.
void BM_BusyFrameWithTooltip(benchmark::State& st) {
    Frame& f = frame();
    const Tower& hovered = *f.state.towers[7];
    f.ui.mouse = ScreenPoint{static_cast<int>(hovered.x) + 2, static_cast<int>(hovered.y) + 2};
    for (int i = 0; i < 30; ++i) f.renderer->draw(f.state, f.ui);
    for (auto _ : st) {
        f.renderer->draw(f.state, f.ui);
        benchmark::ClobberMemory();
    }
    f.ui.mouse.reset();
    st.SetLabel(f.ui.info_box ? "box drawn" : "no box");
}
BENCHMARK(BM_BusyFrameWithTooltip)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same frame and presenting it, as the game's loop does.
void BM_BusyFramePresented(benchmark::State& st) {
    Frame& f = frame();
    for (auto _ : st) {
        f.renderer->draw(f.state, f.ui);
        SDL_UpdateWindowSurface(f.window);
    }
    st.SetLabel(SDL_GetCurrentVideoDriver());
}
BENCHMARK(BM_BusyFramePresented)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
