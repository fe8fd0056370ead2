/*
 * Judges asset files without decoding them, and keeps a manifest that tells whether an asset
 * folder belongs to this build. PNG files are checked by walking their chunks and checksums, WAV
 * files by their outer size field alone. The manifest comparison is the cheap test, since it reads
 * one small file; the damage check reads every listed file whole. Both, like the clean-up of
 * temporaries, take their names from the sprite table and the sound list, so a new entry there
 * reaches all three.
 */
#include "view/asset_files.hpp"

#include <algorithm>
#include <vector>

#include <zlib.h>

#include "app/atomic_file.hpp"
#include "app/record_file.hpp"
#include "game/enum_text.hpp"
#include "view/asset_bank.hpp"

namespace orvel {

namespace {

constexpr std::string_view PNG_SIGNATURE{"\x89PNG\r\n\x1a\n", 8};
// Length, type and CRC around each chunk's data.
constexpr std::size_t CHUNK_FRAME_BYTES = 12;
// The format's limit on a chunk's length.
constexpr std::uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFFu;
constexpr std::size_t IHDR_LENGTH = 13;
// "RIFF", the size of the rest, "WAVE".
constexpr std::size_t RIFF_HEADER_BYTES = 12;
constexpr std::string_view RIFF_TAG = "RIFF";
constexpr std::string_view WAVE_TAG = "WAVE";

// The chunks the check tells apart: the header that must come first, the end
// that must come last, and every other (which has no type of its own here).
enum class PngChunk { header, end, other };
constexpr EnumText<PngChunk, 2> PNG_CHUNK_TEXT{{
    {PngChunk::header, "IHDR"},
    {PngChunk::end, "IEND"},
}};
constexpr const auto& enum_text(PngChunk) { return PNG_CHUNK_TEXT; }

// A chunk's four-letter type, read once where it is met.
PngChunk png_chunk(std::string_view type) { return parse<PngChunk>(type).value_or(PngChunk::other); }

// The caller makes sure that four bytes follow `at`. The cast stops a byte such as 0x89 from being
// sign-extended over the higher bits.
std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t little_endian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Runs from the last byte to the first: 24 08 00 00 (hex) gives 0x0824 = 2084. The test comes
    // before the decrement, so the unsigned index ends cleanly at 0.
    for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A missing file counts as not whole here, whereas AssetBank::load skips it.
bool sprite_whole(const std::filesystem::path& file, const SpriteFile& sprite) {
    const std::optional<std::string> bytes = read_asset_file(file, max_sprite_file_bytes(sprite));
    if (!bytes || !png_chunks_intact(*bytes)) return false;
    const std::optional<ImageSize> size = png_header_size(*bytes);
    return size && size->width == sprite.width && size->height == sprite.height;
}

bool sound_whole(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = read_asset_file(file, MAX_SOUND_FILE_BYTES);
    return bytes && wav_frame_intact(*bytes);
}

// Every file of the sfx folder: the effects, then the tune.
std::vector<std::string> sound_files() {
    // The order is part of the manifest text, so changing it makes stored manifests compare as
    // different.
    std::vector<std::string> names;
    for (std::string_view key : SFX_KEYS) names.push_back(std::string(key) + ".wav");
    names.emplace_back(BGM_FILE);
    return names;
}

// The manifest's first word, and how large it can be.
constexpr std::string_view ASSET_MANIFEST_HEADER = "orvel-assets";
// asset_manifest_text must stay within these 65536 bytes, or a freshly written manifest could not
// be read back.
constexpr std::uintmax_t MAX_MANIFEST_BYTES = 1 << 16;

}  // namespace

std::uintmax_t max_sprite_file_bytes(const SpriteFile& sprite) {
    constexpr std::uintmax_t BYTES_PER_PIXEL = 4;
    constexpr std::uintmax_t SLACK = 2;
    constexpr std::uintmax_t CHUNKS = 1 << 12;  // header, end, and a few small ones
    // Twice the raw size at 4 bytes a pixel, plus 4096: a 64 x 64 sprite may take 32768 + 4096 =
    // 36864 bytes. Widening before the product keeps it from overflowing int.
    return static_cast<std::uintmax_t>(sprite.width) * static_cast<std::uintmax_t>(sprite.height) * BYTES_PER_PIXEL *
               SLACK +
           CHUNKS;
}

// Every status other than `read` becomes nullopt, so callers cannot tell a missing file from a
// refused one.
std::optional<std::string> read_asset_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    RecordText read = read_record_file(path, max_bytes);
    if (read.status != RecordStatus::read) return std::nullopt;
    return std::move(read.text);
}

bool png_chunks_intact(std::string_view bytes) {
    if (!bytes.starts_with(PNG_SIGNATURE)) return false;
    std::size_t at = PNG_SIGNATURE.size();
    bool first = true;
    // `at` never passes the end, so the subtraction cannot wrap.
    while (bytes.size() - at >= CHUNK_FRAME_BYTES) {
        const std::uint32_t length = big_endian(bytes, at);
        // The length is compared with what remains instead of being added to `at`, which avoids
        // overflow: with 20 bytes left, the data may take at most 8.
        if (length > MAX_CHUNK_LENGTH || length > bytes.size() - at - CHUNK_FRAME_BYTES) return false;
        const PngChunk type = png_chunk(bytes.substr(at + 4, 4));
        if (first && (type != PngChunk::header || length != IHDR_LENGTH)) return false;
        first = false;
        // The CRC covers the type and the data.
        const auto* covered = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        // The inner call yields zlib's starting value. The length limit above keeps 4 + length
        // within 32 bits.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), covered, static_cast<uInt>(4 + length));
        if (crc != big_endian(bytes, at + 8 + length)) return false;
        // The header chunk starts at 8 and has 13 data bytes, so its CRC lies at 29 and the next
        // chunk at 33.
        at += CHUNK_FRAME_BYTES + length;
        // Bytes after the end chunk make the file fail.
        if (type == PngChunk::end) return length == 0 && at == bytes.size();
    }
    // The chunks ran out without an end chunk, as in a file cut off between two of them.
    return false;
}

bool wav_frame_intact(std::string_view bytes) {
    // The length test must come first, since substr throws when its start lies past the end.
    if (bytes.size() < RIFF_HEADER_BYTES || !bytes.starts_with(RIFF_TAG) || bytes.substr(8, 4) != WAVE_TAG)
        return false;
    // The field leaves out the tag and itself, 8 bytes: a file of 2092 bytes stores 2084. Widening
    // first keeps a value near 2^32 from wrapping.
    return std::uintmax_t{little_endian(bytes, 4)} + 8 == bytes.size();
}

void remove_stale_asset_temporaries(const std::filesystem::path& root) {
    remove_stale_temporaries_in(sprites_dir(root), [](std::string_view name) {
        return std::any_of(SPRITE_KEYS.begin(), SPRITE_KEYS.end(),
                           [name](const SpriteFile& sprite) { return sprite.file == name; });
    });
    const std::vector<std::string> sounds = sound_files();
    remove_stale_temporaries_in(sfx_dir(root), [&sounds](std::string_view name) {
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    });
}

std::filesystem::path asset_manifest_path(const std::filesystem::path& root) { return root / "assets" / "manifest"; }

// Holds the version and file names but nothing of the contents, so a sprite redrawn under its old
// name goes unnoticed unless ASSET_VERSION changes.
std::string asset_manifest_text() {
    std::string text = std::string(ASSET_MANIFEST_HEADER) + " " + std::to_string(ASSET_VERSION) + "\n";
    for (const SpriteFile& sprite : SPRITE_KEYS) text += "sprites/" + std::string(sprite.file) + "\n";
    for (const std::string& name : sound_files()) text += "sfx/" + name + "\n";
    return text;
}

// nullopt means the manifest matches exactly; otherwise the text is the reason.
std::optional<std::string> stale_assets(const std::filesystem::path& root) {
    const std::optional<std::string> stored = read_asset_file(asset_manifest_path(root), MAX_MANIFEST_BYTES);
    if (!stored) return "no manifest";
    if (*stored != asset_manifest_text()) return "another version";
    return std::nullopt;
}

// The text does not depend on what is on disk, so write it only once the assets are in place.
void write_asset_manifest(const std::filesystem::path& root) {
    write_file_atomically(asset_manifest_path(root), asset_manifest_text());
}

// Stops at the first bad file, sprites before sounds; nullopt means that none was found.
std::optional<std::string> damaged_asset(const std::filesystem::path& root) {
    for (const SpriteFile& sprite : SPRITE_KEYS) {
        if (!sprite_whole(sprites_dir(root) / sprite.file, sprite)) return "sprites/" + std::string(sprite.file);
    }
    for (const std::string& name : sound_files()) {
        if (!sound_whole(sfx_dir(root) / name)) return "sfx/" + name;
    }
    return std::nullopt;
}

}  // namespace orvel
