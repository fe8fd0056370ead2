#pragma once
// How a window shows the game's frame. The frame is always drawn in software;
// what differs is how it reaches the screen: into the window's surface, scaled
// by the game's own scaler, or uploaded to a texture that the graphics card
// scales. Only a real graphics card makes the texture worth it: a software
// rasteriser would scale on the same processor, behind a whole GL driver.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/enum_text.hpp"

namespace orvel {

enum class PresentPath { surface, texture };
// Its name, as the environment variable below gives it.
inline constexpr EnumText<PresentPath, 2> PRESENT_PATH_TEXT{{
    {PresentPath::surface, "surface"},
    {PresentPath::texture, "texture"},
}};
constexpr const auto& enum_text(PresentPath) { return PRESENT_PATH_TEXT; }

// The environment variable that forces a path: "texture" or "surface".
inline constexpr const char* PRESENT_PATH_VARIABLE = "ORVEL_PRESENT";
// The path PRESENT_PATH_VARIABLE forces; nothing when it is unset or unknown.
std::optional<PresentPath> present_path_from_environment();

// The accelerated renderer SDL would give a window, by its name ("opengl",
// "opengles2", ...) and, for a GL one, the GL driver's name.
struct RendererFound {
    std::string name;
    std::string gl_renderer;  // empty when it is not GL or GL did not say
};

// Mesa draws in software under GL driver names like these, yet SDL reports
// its renderer as accelerated.
bool is_software_gl(std::string_view gl_renderer);
// Whether SDL's renderer `name` draws through GL (and needs a GL window).
bool is_gl_renderer(std::string_view name);

// The path for a window: `asked` when given; else the texture on a graphics
// card, the window's surface on a machine that renders in software.
PresentPath choose_present_path(std::optional<PresentPath> asked, const std::optional<RendererFound>& found);

// Where the kernel lists graphics devices.
inline constexpr const char* DEVICE_FOLDER = "/dev";

// Whether `devices` (DEVICE_FOLDER) holds a device a graphics card renders
// through: a DRM render node, or NVIDIA's own. A machine without one has no
// card, and asking GL would only load a software rasteriser for good (tens of
// megabytes, and a slower start).
bool has_render_device(const std::filesystem::path& devices);

// Opens a hidden window to ask SDL for an accelerated renderer, and closes it
// again; nothing when SDL has none (no GL, or a driver that shows nothing).
std::optional<RendererFound> find_accelerated_renderer();

}  // namespace orvel
