#pragma once
// The game's randomness: one shared source of uniform numbers in [0, 1) for the
// simulation and the effects, plus seedable private generators (the grass
// patches and the sound noise must look and sound the same on every run).
//
// Everything that draws takes a `RandomFn` that defaults to the shared source,
// so tests can inject fixed sequences.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

namespace orvel {

// A function returning a uniform number in [0, 1).
using RandomFn = std::function<double()>;

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 5489u) : engine_(seed) {}

    // Uniform in [0, 1) with 53 random bits; identical on every platform.
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

    void seed(std::uint64_t value) { engine_.seed(value); }

    // 64 random bits: a seed for another source.
    std::uint64_t next_seed() { return engine_(); }

    // A RandomFn drawing from this source; the source must outlive it.
    RandomFn fn() { return [this] { return uniform(); }; }

private:
    std::mt19937_64 engine_;
};

// The process-wide shared source (seeded from the system at start-up).
RandomSource& shared_random();

// A RandomFn drawing from the shared source; the default argument of every
// operation that draws.
RandomFn shared_rng();

// Test fixture helper: returns the given numbers in order, then repeats the last one.
// `draws()` tells how many numbers were taken.
class SequenceRng {
public:
    SequenceRng(std::initializer_list<double> values) : values_(values) {}
    explicit SequenceRng(std::vector<double> values) : values_(std::move(values)) {}

    double operator()() {
        const double value = values_.empty() ? 0.0 : values_[std::min(next_, values_.size() - 1)];
        ++next_;
        return value;
    }
    RandomFn fn() { return [this] { return (*this)(); }; }
    std::size_t draws() const { return next_; }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

}  // namespace orvel
