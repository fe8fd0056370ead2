#pragma once
// Shows the game's frame through SDL's renderer: the frame, drawn in software
// as on every machine, is uploaded to a streaming texture, and the graphics
// card scales it into the letterbox (black bars around it). A window that has
// one never uses its surface: SDL allows only one of the two.

#include <SDL.h>

#include <memory>

#include "app/settings.hpp"
#include "view/canvas.hpp"

namespace orvel {

class TexturePresenter {
public:
    // A renderer on `window` (which must outlive the presenter) and a frame of
    // `frame` size to draw on; nothing when SDL gives the window no renderer.
    static std::unique_ptr<TexturePresenter> attach(SDL_Window* window, WindowSize frame);
    ~TexturePresenter();
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    // Where the frame is drawn; it stays the same for the presenter's life.
    SDL_Surface* frame() const { return frame_.get(); }
    // The frame as drawn now, scaled into the window.
    void present();

private:
    TexturePresenter(SDL_Renderer* renderer, SDL_Texture* texture, SurfacePtr frame);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    SurfacePtr frame_;
};

}  // namespace orvel
