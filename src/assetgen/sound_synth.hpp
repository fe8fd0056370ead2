#pragma once
// Procedural sound effects and the background tune, written as 16-bit mono WAVs.

#include <filesystem>
#include <iostream>
#include <vector>

namespace orvel {

inline constexpr int SR = 22050;

// Double-precision samples, nominally in -1 ... 1, at SR.
using Signal = std::vector<double>;

// A decaying sine: int(SR * dur) samples of sin(2 pi freq t) * e^(-decay t) * vol.
Signal tone(double freq, double dur, double vol = 0.3, double decay = 8.0);

// Decaying white noise; the generator is reseeded with 42 on every call, so
// every burst of the same length carries the same noise.
Signal noise_burst(double dur, double vol = 0.35);

// Sums the parts sample by sample, as long as the longest; no parts gives one
// zero sample.
Signal mix(const std::vector<Signal>& parts);

// Clips to -1 ... 1, scales by 32767, truncates toward zero and writes a mono
// PCM-16 WAV, creating missing parent folders. Throws naming the path on failure.
void _write_wav(const std::filesystem::path& path, const Signal& samples, int sr = SR);

// Writes every effect (Sound) and the tune into `out_dir`/sfx and prints one
// line on `out`.
void synthesize_all(const std::filesystem::path& out_dir, std::ostream& out = std::cout);

}  // namespace orvel
