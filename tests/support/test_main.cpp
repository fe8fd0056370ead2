// Entry point of every test program: tests never open a real window or sound
// device unless a test asks for one itself, so the SDL dummy drivers are the
// default (an explicit setting in the environment still wins).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
