#pragma once
// The asset files on disk, checked before any decoder sees them. The images
// and sounds are the game's own, written by the asset generator; anything else
// in their place (a pipe, a link to a device, a cut or flipped file) is found
// here, so that the start can draw them again instead of hanging in a decoder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lang/text_mark.hpp"
#include "view/sprite_table.hpp"

namespace orvel {

// The generated sounds are well under a megabyte (the tune, the longest, about 300 KB).
inline constexpr std::uintmax_t MAX_SOUND_FILE_BYTES = 1 << 20;

// No PNG of the sprite's size comes near this: its pixels uncompressed, twice.
std::uintmax_t max_sprite_file_bytes(const SpriteFile& sprite);

// A whole asset file's bytes, read as the record files are (regular files only,
// never blocking on a pipe, nothing past `max_bytes`); nothing when it is
// missing or cannot be read so.
std::optional<std::string> read_asset_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

// Whether `bytes` are a PNG file frame by frame: the signature, then chunks
// that each fit in the file with a matching CRC, the header first and the end
// chunk last with nothing after it. The pixels inside are not looked at.
bool png_chunks_intact(std::string_view bytes);

// Whether `bytes` start as a RIFF WAVE file whose stated size is the file's.
bool wav_frame_intact(std::string_view bytes);

// Said when damaged or missing assets are drawn again at the start.
inline constexpr std::string_view ASSETS_REDRAWN_LINE = N_("그림·소리 파일이 손상되어 다시 만듭니다");
// Said when the assets are another version's and are drawn anew.
inline constexpr std::string_view ASSETS_RENEWED_LINE = N_("그림·소리를 새 버전으로 다시 만듭니다");

// The assets' manifest, `assets/manifest`: what the generator makes and under
// which ASSET_VERSION. A folder whose manifest is another (an older game's, or
// none) is drawn again at the start, so a player's folder gains new art.
std::filesystem::path asset_manifest_path(const std::filesystem::path& root);
// "orvel-assets <version>", then every asset file's path under the assets
// folder, a line each.
std::string asset_manifest_text();
// Why the assets under `root` are not this game's ("no manifest", "another
// version"); nothing when the manifest is this game's.
std::optional<std::string> stale_assets(const std::filesystem::path& root);
// Written once the generator has made every file. Raises FileWriteError.
void write_asset_manifest(const std::filesystem::path& root);

// Removes what a write of an asset file killed before its rename left in the
// sprite and sound folders (atomic_file.hpp).
void remove_stale_asset_temporaries(const std::filesystem::path& root);

// The first asset file under the data folder `root` that is missing or
// damaged (see above; a sprite must also be of its size), by its path under
// the assets folder ("sprites/car.png"); nothing when all are whole.
std::optional<std::string> damaged_asset(const std::filesystem::path& root);

}  // namespace orvel
