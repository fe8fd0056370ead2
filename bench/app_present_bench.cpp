// Presentation alone at 1920 x 1080: a drawn 1280 x 720 frame brought to the
// window on each path (argument 0: the window's surface, scaled by the own
// scaler; 1: uploaded to a texture the renderer scales). CPU time is the
// calling thread's, the frame loop's. Run under Xvfb (unset SDL_VIDEODRIVER,
// set DISPLAY) for the window system's share; the label names the renderer.

#include <benchmark/benchmark.h>

#include <random>

#include "app/platform.hpp"
#include "view/canvas.hpp"
#include "view/frame_scaler.hpp"
#include "view/letterbox.hpp"

namespace orvel {
namespace {

constexpr WindowSize FRAME{1280, 720};
constexpr WindowSize WINDOW{1920, 1080};

void BM_PresentFrame(benchmark::State& bench) {
    const PresentPath path = bench.range(0) == 1 ? PresentPath::texture : PresentPath::surface;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        bench.SkipWithError(SDL_GetError());
        return;
    }
    {
        Window window("present bench", WINDOW, FRAME, false, FRAME, path);
        // A frame as busy as noise: nothing about it is cheaper to copy or scale.
        SurfacePtr drawn(make_surface(FRAME.width, FRAME.height, false));
        std::mt19937 noise(3);
        auto* pixels = static_cast<Uint32*>(drawn->pixels);
        for (int i = 0; i < drawn->pitch / 4 * drawn->h; ++i) pixels[i] = noise();
        SDL_Surface* screen = window.surface();
        // On the texture path the frame is drawn on the window's own frame.
        if (window.present_path() == PresentPath::texture) SDL_BlitSurface(drawn.get(), nullptr, screen, nullptr);
        FrameScaler scaler;
        const Letterbox box = Letterbox::fit(FRAME.width, FRAME.height, screen->w, screen->h);
        for (auto _ : bench) {
            if (window.present_path() == PresentPath::surface) scaler.present(drawn.get(), screen, box);
            window.present();
            SDL_PumpEvents();
        }
        SDL_RendererInfo info{};
        SDL_Renderer* renderer = SDL_GetRenderer(window.get());
        bench.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + ", " +
                       (renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "window surface"));
        bench.counters["texture"] = window.present_path() == PresentPath::texture ? 1 : 0;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->ArgName("texture")->Arg(0)->Arg(1)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace orvel
