#pragma once
// A renderer on a 1280 x 720 screen-format surface, with an asset bank over an
// empty sprite folder (every sprite falls back to its drawn shape), and a fresh game.

#include <gtest/gtest.h>

#include <memory>

#include "game/state.hpp"
#include "view/renderer.hpp"
#include "view_fixture.hpp"

namespace orvel::test {

class RendererFixture : public ::testing::Test {
protected:
    RendererFixture() {
        std::filesystem::create_directories(sprites_dir(root.path()));
        bank.load();
        renderer = std::make_unique<Renderer>(screen.get(), bank);
    }

    Rgb at(int x, int y) { return pixel(screen.get(), x, y); }
    void draw() { renderer->draw(state, ui); }

    SdlVideo video;
    TempFolder root;
    SurfacePtr screen{make_surface(1280, 720, false)};
    AssetBank bank{root.path()};
    std::unique_ptr<Renderer> renderer;
    GameState state;
    UiState ui;
};

}  // namespace orvel::test
