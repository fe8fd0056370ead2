/*
 * Loads the sprites and sound effects into maps keyed by name and answers later lookups from those
 * maps. Each file is read whole into memory; a PNG has its header size and chunk checksums tested
 * before SDL decodes it. The decoded image is converted to one pixel format, its runs are cut, and
 * a strip is divided into frames that point into its pixels. Images and frames own their surfaces,
 * while the runs are found by surface address, so they mean nothing once that surface is freed.
 * Before a load, lookups give null and playing a sound does nothing.
 */
#include "view/asset_bank.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "view/asset_files.hpp"

namespace orvel {

// Looks at the first 24 bytes only, so a file cut short after its header still yields a size;
// png_chunks_intact judges the rest.
std::optional<ImageSize> png_header_size(std::string_view bytes) {
    // The signature, then the first chunk, which must be the header: its length
    // (13), its name, then width and height as big-endian 32-bit numbers.
    constexpr std::array<unsigned char, 16> START{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                  0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    constexpr std::size_t HEAD_BYTES = 24;
    if (bytes.size() < HEAD_BYTES) return std::nullopt;
    // Read as unsigned char: where char is signed, the byte 0x89 would be negative and would not
    // match START.
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!std::equal(START.begin(), START.end(), head)) return std::nullopt;
    // Big-endian: the bytes 00 00 01 40 build up as 0, 0, 1, then 1 * 256 + 64 = 320.
    const auto number = [head](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | head[at + i];
        return value;
    };
    const std::uint32_t width = number(16);
    const std::uint32_t height = number(20);
    // The format allows up to 2^31 - 1; larger values are not a PNG header.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
    // Both values fit an int after the limit above.
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageSize> png_size(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = read_asset_file(file, MAX_IMAGE_FILE_BYTES);
    if (!bytes) return std::nullopt;
    return png_header_size(*bytes);
}

namespace {

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Refuses, by name, a file that is not a PNG image of the sprite's size, or
// whose chunks are damaged, before anything is decoded.
void check_sprite_file(const std::filesystem::path& file, std::string_view bytes, const SpriteFile& sprite) {
    const std::optional<ImageSize> size = png_header_size(bytes);
    if (!size) throw AssetLoadError("Cannot load image " + file.string() + ": not a PNG image");
    // The side limit holds even for a table entry that asks for a larger sprite.
    if (size->width > MAX_IMAGE_SIDE || size->height > MAX_IMAGE_SIDE || size->width != sprite.width ||
        size->height != sprite.height) {
        throw AssetLoadError("Cannot load image " + file.string() + ": it is " + size_text(size->width, size->height) +
                             " pixels, the sprite is " + size_text(sprite.width, sprite.height));
    }
    if (!png_chunks_intact(bytes)) throw AssetLoadError("Cannot load image " + file.string() + ": damaged");
}

// The file's bytes, or AssetLoadError naming it.
std::string read_asset(const std::filesystem::path& file, std::uintmax_t max_bytes, const char* what) {
    std::optional<std::string> bytes = read_asset_file(file, max_bytes);
    if (!bytes) {
        throw AssetLoadError(std::string("Cannot load ") + what + " " + file.string() +
                             ": not a regular file of at most " + std::to_string(max_bytes) + " bytes");
    }
    // Inside an optional the string is not a plain local, so without the move the return would
    // copy it.
    return std::move(*bytes);
}

}  // namespace

// Here `root` is the member, not the moved-from parameter; it is declared before `bgm_path` and
// therefore already set.
AssetBank::AssetBank(std::filesystem::path root_folder)
    : root(std::move(root_folder)), bgm_path(sfx_dir(root) / BGM_FILE) {}

void AssetBank::load() {
    const std::filesystem::path sprites = sprites_dir(root);
    std::error_code ec;
    // The error_code overload does not throw: a folder that cannot be queried counts as missing.
    if (!std::filesystem::is_directory(sprites, ec)) {
        const std::filesystem::path full = std::filesystem::absolute(sprites, ec).lexically_normal();
        throw AssetsMissingError("Missing assets at " + full.string() + ". Run: " + std::string(GENERATOR_COMMAND));
    }

    // A second load replaces images: no runs may outlive theirs.
    runs_.clear();
    for (const SpriteFile& sprite : SPRITE_KEYS) {
        const std::filesystem::path file = sprites / sprite.file;
        if (!std::filesystem::exists(file, ec)) continue;
        const std::string bytes = read_asset(file, max_sprite_file_bytes(sprite), "image");
        check_sprite_file(file, bytes, sprite);
        // SDL reads straight from `bytes` without a copy, so the string must live until decoding
        // is done. The final 1 makes the loader close the stream, on failure too.
        SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        if (!loaded) throw AssetLoadError("Cannot load image " + file.string() + ": " + IMG_GetError());
        // The decoder's own size is checked as well, because the frame offsets below are computed
        // from the table's width.
        if (loaded->w != sprite.width || loaded->h != sprite.height) {
            throw AssetLoadError("Cannot load image " + file.string() + ": it decodes to " +
                                 size_text(loaded->w, loaded->h) + " pixels");
        }
        // One layout with per-pixel alpha for every sprite: blits need no
        // conversion, and the window surfaces are the same layout without alpha.
        SurfacePtr image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!image) throw AssetLoadError("Cannot convert image " + file.string() + ": " + SDL_GetError());
        SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
        // Taken before the move; the surface keeps its address when its owner changes, so this
        // pointer stays a valid key.
        SDL_Surface* stored = image.get();
        images[std::string(sprite.key)] = std::move(image);
        // emplace keeps an entry that already exists. Without the clear above, a new surface at a
        // reused address would be drawn with an old image's runs.
        runs_.emplace(stored, SpriteRuns(stored));

        if (sprite.frames > 1) {
            // Frames share the strip's pixels; the strip outlives them.
            std::vector<SurfacePtr>& strip = frames[std::string(sprite.key)];
            // SDL does not own the pixels of a surface made from a pointer, so freeing old frames
            // leaves the pixels alone.
            strip.clear();
            const int frame_width = sprite.width / sprite.frames;
            for (int i = 0; i < sprite.frames; ++i) {
                // At 4 bytes a pixel, frame 2 of a strip with 40-pixel frames starts 2 * 40 * 4 =
                // 320 bytes into the row. Passing the strip's pitch makes each next row skip the
                // other frames.
                auto* pixels = static_cast<unsigned char*>(stored->pixels) + i * frame_width * 4;
                SurfacePtr frame(SDL_CreateRGBSurfaceWithFormatFrom(pixels, frame_width, stored->h, 32,
                                                                    stored->pitch, SDL_PIXELFORMAT_ARGB8888));
                if (!frame) {
                    throw AssetLoadError("Cannot cut " + std::string(sprite.key) + " frame: " + SDL_GetError());
                }
                SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_BLEND);
                runs_.emplace(frame.get(), SpriteRuns(frame.get()));
                strip.push_back(std::move(frame));
            }
        }
    }

    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Zero means the mixer is not open. Loading a WAV converts it to the open device's format, so
    // without a device the effects are left out.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        const std::filesystem::path sfx = sfx_dir(root);
        for (std::string_view key : SFX_KEYS) {
            const std::filesystem::path file = sfx / (std::string(key) + ".wav");
            if (!std::filesystem::exists(file, ec)) continue;
            const std::string bytes = read_asset(file, MAX_SOUND_FILE_BYTES, "sound");
            ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
            if (!chunk) throw AssetLoadError("Cannot load sound " + file.string() + ": " + Mix_GetError());
            // With a mixer maximum of 128 this is 57.6, cut to 57.
            Mix_VolumeChunk(chunk.get(), static_cast<int>(SFX_VOLUME * MIX_MAX_VOLUME));
            sounds[std::string(key)] = std::move(chunk);
        }
    }

    // Reached only when nothing threw, so a first load that fails leaves it false.
    ready = true;
}

SDL_Surface* AssetBank::image(std::string_view key) const {
    const auto found = images.find(key);
    return found == images.end() ? nullptr : found->second.get();
}

// Looks up by address alone and never reads the surface. The returned pointer holds until the next
// load clears the map.
const SpriteRuns* AssetBank::runs(const SDL_Surface* image) const {
    const auto found = runs_.find(image);
    return found == runs_.end() ? nullptr : &found->second;
}

SDL_Surface* AssetBank::enemy_sprite(std::string_view typ, double t) const {
    // A kind without loaded frames falls through to its single image, which may be null.
    if (const auto strip = frames.find(typ); strip != frames.end() && !strip->second.empty()) {
        const auto count = static_cast<long long>(strip->second.size());
        const auto frame = static_cast<long long>(std::trunc(t * ANIMATION_FPS));
        // At 6 frames a second, t = 1.2 gives frame 7, and 7 % 4 = 3 in a strip of four. The
        // second modulo keeps negative times in range: t = -0.5 gives -3, then -3 + 4 = 1.
        return strip->second[static_cast<std::size_t>(((frame % count) + count) % count)].get();
    }
    return image(typ);
}

void AssetBank::play(Sound sound) const {
    const auto found = sounds.find(to_string(sound));
    if (found == sounds.end()) return;
    // With every channel busy the new effect is simply skipped.
    Mix_PlayChannel(-1, found->second.get(), 0);
}

}  // namespace orvel
