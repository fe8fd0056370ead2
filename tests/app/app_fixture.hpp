#pragma once
// Test fixture: a whole App under SDL's dummy drivers, in a temporary program
// folder with an empty sprite folder (every piece drawn by its fallback shape).
// Sounds are recorded by key; the mouse position is the test's to set.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app.hpp"
#include "support/game_test_access.hpp"
#include "support/temp_folder.hpp"

namespace orvel::testing {

// Open ground, away from roads and roofs, on the standard campus.
inline constexpr SDL_Point GROUND{300, 620};
inline constexpr SDL_Point OTHER_GROUND{450, 620};

inline SDL_Event key_event(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

inline SDL_Event click_event(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event text_event(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text.c_str(), sizeof event.text.text);
    return event;
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "assets/sprites");
        app = std::make_unique<App>(folder.path());
        // A player past the first game's guide (its own tests show it).
        app->ui.guide.reset();
        app->on_sound = [this](std::string_view key) { sounds.emplace_back(key); };
        app->mouse_position = [this] { return mouse; };
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app->frame(0.0);  // lays out the shop and the buttons
    }

    // Each waits for the files the action writes, and for what the player is
    // told of them, before the test looks.
    void press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) { act(key_event(sym, mod)); }
    void click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) { act(click_event(x, y, button)); }
    void click(SDL_Point point) { click(point.x, point.y); }
    void type(const std::string& text) { act(text_event(text)); }
    void act(const SDL_Event& event) {
        app->handle(event);
        app->finish_writes();
    }

    static std::string_view label(std::string_view key) { return key; }
    static std::string_view label(UiButton button) { return to_string(button); }

    // The centre of a shop row or a button, as the last frame laid it out.
    template <class Key, class Wanted>
    SDL_Point centre_of(const std::vector<KeyedRectOf<Key>>& rects, const Wanted& key) {
        const ScreenRect* rect = find_rect(rects, key);
        EXPECT_NE(rect, nullptr) << label(key);
        if (rect == nullptr) return {0, 0};
        return {rect->x + rect->w / 2, rect->y + rect->h / 2};
    }

    std::string toast() const { return app->ui.toast ? app->ui.toast->message : std::string(); }
    GameState& game() { return *app->state; }
    UiState& ui() { return app->ui; }

    std::shared_ptr<Tower> add_tower(const std::string& kind, double x, double y) {
        auto tower = std::make_shared<Tower>(kind, x, y);
        GameTestAccess::towers(game()).push_back(tower);
        return tower;
    }

    TempFolder folder;
    std::unique_ptr<App> app;
    std::vector<std::string> sounds;
    SDL_Point mouse{0, 0};
};

}  // namespace orvel::testing
