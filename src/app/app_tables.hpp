#pragma once
// The application's constants and the tables of its input layer.

#include <SDL.h>

#include <array>
#include <filesystem>
#include <string_view>
#include <utility>

#include "app/settings.hpp"
#include "game/commands.hpp"
#include "game/tower_types.hpp"
#include "lang/text_mark.hpp"
#include "view/hud_layout.hpp"
#include "view/key_table.hpp"

namespace orvel {

inline constexpr int W = 1280;
inline constexpr int H = 720;
inline constexpr int FPS = 60;
// The window may be made no smaller than this.
inline constexpr WindowSize MIN_WINDOW{320, 180};
// A window size is written once it has held this long (seconds of frame
// time): dragging a window's edge resizes it many times a second.
inline constexpr double WINDOW_SIZE_SAVE_DELAY = 0.5;
// The side panel: no placement preview from here rightwards, and map clicks
// beyond it are ignored.
inline constexpr int SIDE_PANEL_X = W - 220;

inline constexpr std::string_view CAPTION = N_("ORVEL DEFENSE — 가온 캠퍼스 방어전");

// Audio output: 22050 Hz, signed 16-bit, mono, 512-sample buffer.
inline constexpr int AUDIO_FREQUENCY = 22050;
inline constexpr int AUDIO_CHANNELS = 1;
inline constexpr int AUDIO_BUFFER = 512;
inline constexpr double MUSIC_VOLUME = 0.28;

// Told whenever a record file that could not be read was moved aside.
inline constexpr std::string_view HOF_SET_ASIDE_TOAST = N_("명예의 전당 파일이 손상되어 따로 보관했습니다");

// Told at start when the settings file could not be used and was moved aside.
inline constexpr std::string_view SETTINGS_SET_ASIDE_TOAST = N_("설정 파일을 읽지 못해 기본값 사용");
inline constexpr std::string_view SETTINGS_SAVE_FAILED_TOAST = N_("설정 저장 실패");
inline constexpr std::string_view FORECAST_SHOWN_TOAST = N_("웨이브 예상 보이기");
inline constexpr std::string_view FORECAST_HIDDEN_TOAST = N_("웨이브 예상 숨기기");
inline constexpr std::string_view MUTED_TOAST = N_("음소거");
inline constexpr std::string_view UNMUTED_TOAST = N_("음소거 해제");
// Added to the volume toast while muted: the new volume is not heard yet.
inline constexpr std::string_view STILL_MUTED_SUFFIX = N_(" · 음소거 중");
// Told at start when "data" under the data folder is a file: no record,
// setting or game can be written until it is moved.
inline constexpr std::string_view DATA_NOT_A_FOLDER_TOAST = N_("data가 폴더가 아닌 파일이라 아무것도 저장할 수 없습니다");
// The saved game.
inline constexpr std::string_view SAVE_SET_ASIDE_TOAST = N_("저장된 게임 파일이 손상되어 따로 보관했습니다");
// After the line saying the saved game's map is missing or changed.
inline constexpr std::string_view SAVE_MAP_MISSING_TOAST_TAIL = N_(": 저장된 게임을 따로 보관했습니다");
// A finished game's log in the save's place: nothing to take up, kept aside under this suffix.
inline constexpr std::string_view SAVE_OF_ENDED_GAME_TOAST = N_("저장된 게임은 이미 끝난 게임의 기록이라 따로 보관했습니다");
inline constexpr std::string_view ENDED_GAME_SUFFIX = ".ended";
inline constexpr std::string_view SAVE_FAILED_TOAST = N_("게임 저장 실패");
inline constexpr std::string_view RESUMED_TOAST = N_("저장된 게임을 이어합니다 — P = 계속");
inline constexpr std::string_view RESUME_PROGRESS_TEXT = N_("저장된 게임 불러오는 중…");
// Replays.
inline constexpr std::string_view REPLAY_SAVE_FAILED_TOAST = N_("리플레이 저장 실패");
inline constexpr std::string_view REPLAY_UNREADABLE_TOAST = N_("리플레이 파일을 읽을 수 없습니다");
inline constexpr std::string_view REPLAY_STARTED_TOAST = N_("리플레이 — P = 일시정지  F = 배속  Esc = 나가기");

// The record files under the data folder.
inline std::filesystem::path data_path(const std::filesystem::path& root) { return root / "data"; }
inline std::filesystem::path hof_path(const std::filesystem::path& root) { return root / "data" / "hall_of_fame.json"; }
inline std::filesystem::path save_path(const std::filesystem::path& root) { return root / "data" / "save_data.json"; }
inline std::filesystem::path settings_path(const std::filesystem::path& root) { return root / "data" / "settings.json"; }
inline std::filesystem::path savegame_path(const std::filesystem::path& root) { return root / "data" / "savegame"; }



// The shop name of a build key; empty for a key that names nothing.
inline std::string_view build_name(std::string_view build_key) {
    if (build_key == BARRICADE_KEY) return BARRICADE_NAME;
    const TowerType* type = TOWER_TYPES.find(build_key);
    return type != nullptr ? std::string_view(type->name) : std::string_view();
}

// Toasts for refused placements, by reason code; anything else gets the last line.
inline constexpr std::array<std::pair<Refusal, std::string_view>, 6> PLACEMENT_REFUSALS{{
    {Refusal::gold, N_("골드 부족")},
    {Refusal::locked, N_("아직 잠김")},
    {Refusal::placement, N_("배치 불가 위치")},
    {Refusal::occupied, N_("이미 점유됨")},
    {Refusal::softlock, N_("길을 완전히 막을 수 없음")},
    {Refusal::road, N_("도로 위만 가능")},
}};
inline constexpr std::string_view PLACEMENT_FAILED = N_("배치 실패");

// The ring drawn around a barricade's placement preview, in pixels.
inline constexpr double BARRICADE_GHOST_RANGE = 20.0;

// A map click selects the nearest piece strictly closer than this, in pixels.
inline constexpr double SELECT_RADIUS = 28.0;


}  // namespace orvel
