/*
 * Creates the shared generator on first use and wraps it as a callable.
 */
#include "game/random.hpp"

namespace orvel {

RandomSource& shared_random() {
    static RandomSource source{std::random_device{}()};
    return source;
}

RandomFn shared_rng() {
    return [] { return shared_random().uniform(); };
}

}  // namespace orvel
