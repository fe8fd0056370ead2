#pragma once
// Where the game's images and sounds lie on disk, and the bank that loads them
// once at start-up. Every later lookup goes to the bank.
//
//   <root>/assets/sprites/<file>.png   one per SPRITE_KEYS entry (view/sprite_table.hpp)
//   <root>/assets/sfx/<key>.wav        one per SFX_KEYS entry, plus bgm.wav

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "view/canvas.hpp"
#include "view/sprite_runs.hpp"
#include "view/sound_table.hpp"
#include "view/sprite_table.hpp"

namespace orvel {

// No image is decoded whose header claims more pixels than this on a side.
inline constexpr int MAX_IMAGE_SIDE = 4096;


inline constexpr double ANIMATION_FPS = 6.0;    // frames per second of game time of an animated sprite
inline constexpr double SFX_VOLUME = 0.45;      // of full volume

// The stand-alone generator (it writes the assets into the game's data
// folder), named in the missing-folder error.
inline constexpr std::string_view GENERATOR_COMMAND = "generate_assets";

// Folder layout under the data folder `root` (beside the program, or the user's data folder).
inline std::filesystem::path assets_dir(const std::filesystem::path& root) { return root / "assets"; }
inline std::filesystem::path sprites_dir(const std::filesystem::path& root) { return assets_dir(root) / "sprites"; }
inline std::filesystem::path sfx_dir(const std::filesystem::path& root) { return assets_dir(root) / "sfx"; }

// No image file is read that is larger than this.
inline constexpr std::uintmax_t MAX_IMAGE_FILE_BYTES = 16 << 20;

// A PNG file's width and height from its header; nothing when the file cannot
// be read (see read_asset_file) or does not start like a PNG image.
struct ImageSize {
    int width = 0;
    int height = 0;
};
std::optional<ImageSize> png_header_size(std::string_view bytes);
std::optional<ImageSize> png_size(const std::filesystem::path& file);

// `load` on a bank whose sprite folder does not exist.
class AssetsMissingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that exists but cannot be decoded; the message names the file.
class AssetLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

class AssetBank {
public:
    // No disk access; `root` is the data folder.
    explicit AssetBank(std::filesystem::path root);

    // Reads every sprite (converted to the window's format when a window
    // exists) and, when the mixer is open, every sound effect. Missing single
    // files are skipped. Throws AssetsMissingError when the sprite folder is
    // missing and AssetLoadError for a file that is not a regular file within
    // its size bound, cannot be decoded, or is not a PNG image of its sprite's
    // size with whole chunks (checked before decoding).
    void load();

    // The image for an enemy of kind `typ` at game time `t`, or null. An
    // animated sprite cycles through its frames at ANIMATION_FPS.
    SDL_Surface* enemy_sprite(std::string_view typ, double t = 0.0) const;

    // The image stored under a sprite key, or null.
    SDL_Surface* image(std::string_view key) const;

    // The runs `load` cut from one of the bank's images or balloon frames, to
    // draw it from; null for any other surface.
    const SpriteRuns* runs(const SDL_Surface* image) const;

    // Starts an effect once; nothing for one whose sound did not load.
    void play(Sound sound) const;

    std::filesystem::path root;
    std::map<std::string, SurfacePtr, std::less<>> images;  // by sprite key
    // The frames of each animated sprite, left to right: views into its strip in `images`.
    std::map<std::string, std::vector<SurfacePtr>, std::less<>> frames;
    std::map<std::string, ChunkPtr, std::less<>> sounds;  // by effect key
    std::filesystem::path bgm_path;                       // sfx/bgm.wav; never tested here
    bool ready = false;

private:
    std::map<const SDL_Surface*, SpriteRuns> runs_;  // by image; the images outlive their runs
};

}  // namespace orvel
