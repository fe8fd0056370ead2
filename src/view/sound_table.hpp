#pragma once
// The game's sound effects as typed ids. The text of each is its file name
// without ".wav": the synthesizer writes that file, the manifest lists it and
// the sound bank loads it, all from this one table. The background tune is
// apart (BGM_FILE): it is streamed, not played as an effect.

#include <array>
#include <string_view>

#include "game/enum_text.hpp"
#include "game/kinds.hpp"

namespace orvel {

enum class Sound { shoot, place, explode, hit, leak, wave, ui };
inline constexpr EnumText<Sound, 7> SOUND_TEXT{{
    {Sound::shoot, "shoot"},
    {Sound::place, "place"},
    {Sound::explode, "explode"},
    {Sound::hit, "hit"},
    {Sound::leak, "leak"},
    {Sound::wave, "wave"},
    {Sound::ui, "ui"},
}};
constexpr const auto& enum_text(Sound) { return SOUND_TEXT; }
static_assert(text_in_kind_order<Sound>());

// Sound effect keys, in load order; each file is the key plus ".wav".
inline constexpr auto SFX_KEYS = [] {
    std::array<std::string_view, KIND_COUNT<Sound>> keys{};
    for (Sound sound : all_kinds<Sound>()) keys[static_cast<std::size_t>(sound)] = to_string(sound);
    return keys;
}();

// The background tune's file in the sfx folder; not one of the effects.
inline constexpr std::string_view BGM_FILE = "bgm.wav";

}  // namespace orvel
