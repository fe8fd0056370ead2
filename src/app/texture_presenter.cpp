#include "app/texture_presenter.hpp"

#include "view/letterbox.hpp"

namespace orvel {

std::unique_ptr<TexturePresenter> TexturePresenter::attach(SDL_Window* window, WindowSize frame) {
    // Any renderer will do: the texture path is only taken where the
    // accelerated one was found, or where it was asked for.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return nullptr;
    SurfacePtr pixels(make_surface(frame.width, frame.height, false));
    SDL_Texture* texture = SDL_CreateTexture(renderer, pixels->format->format, SDL_TEXTUREACCESS_STREAMING,
                                             frame.width, frame.height);
    if (texture == nullptr) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::unique_ptr<TexturePresenter>(new TexturePresenter(renderer, texture, std::move(pixels)));
}

TexturePresenter::TexturePresenter(SDL_Renderer* renderer, SDL_Texture* texture, SurfacePtr frame)
    : renderer_(renderer), texture_(texture), frame_(std::move(frame)) {}

TexturePresenter::~TexturePresenter() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
}

void TexturePresenter::present() {
    SDL_UpdateTexture(texture_, nullptr, frame_->pixels, frame_->pitch);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Letterbox box = Letterbox::fit(frame_->w, frame_->h, width, height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    if (box.area.w > 0 && box.area.h > 0) {
        // At the frame's own size every pixel is copied as it is; scaled, it is
        // filtered smoothly as the own scaler does.
        const bool own_size = box.area.w == frame_->w && box.area.h == frame_->h;
        SDL_SetTextureScaleMode(texture_, own_size ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const SDL_Rect target{box.area.x, box.area.y, box.area.w, box.area.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace orvel
