// The first-start asset pipeline: every sprite and sound, drawn and written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "assetgen/generate_assets.hpp"
#include "assetgen/sound_synth.hpp"
#include "assetgen/sprites.hpp"

namespace {

// The folder exists on return, and the caller must remove it.
std::filesystem::path make_temp_folder() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and
    // afterwards it holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvel_assetgen_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Both programs' work into a fresh folder each time, as on a first start.
void BM_GenerateAll(benchmark::State& state) {
    const auto root = make_temp_folder();
    std::ostringstream console;
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting the last pass's output is kept off the clock; on the first pass there is
        // nothing to remove, which remove_all accepts.
        std::filesystem::remove_all(root / "assets");
        state.ResumeTiming();
        orvel::generate_all(root, console);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_GenerateAll)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAll(benchmark::State& state) {
    const auto root = make_temp_folder();
    std::ostringstream console;
    // Unlike BM_GenerateAll, nothing is cleared between passes, so later ones run in a folder
    // already used.
    for (auto _ : state) orvel::synthesize_all(root, console);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

// Drawing alone, without the PNG encoding and the disk.
void BM_DrawSprites(benchmark::State& state) {
    for (auto _ : state) {
        // The braced list needs one common function pointer type, so the drones, which take
        // arguments, are drawn separately below: 13 + 2 = 15 drawings a pass.
        for (auto* draw : {orvel::sprite_freshman, orvel::sprite_athlete, orvel::sprite_professor, orvel::sprite_swarm,
                           orvel::sprite_glider, orvel::sprite_balloon, orvel::sprite_shield, orvel::sprite_car,
                           orvel::sprite_boss, orvel::sprite_cannon, orvel::sprite_spikes, orvel::ui_banner,
                           orvel::sprite_particle}) {
            // Keeps the compiler from dropping a drawing whose result is unused.
            benchmark::DoNotOptimize(draw());
        }
        benchmark::DoNotOptimize(orvel::sprite_drone({32, 201, 151}, false));
        benchmark::DoNotOptimize(orvel::sprite_drone({112, 72, 232}, true));
    }
}
BENCHMARK(BM_DrawSprites)->Unit(benchmark::kMillisecond);

}  // namespace
