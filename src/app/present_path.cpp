#include "app/present_path.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace orvel {

namespace {

// Names Mesa's software rasterisers give as the GL renderer, in lower case.
constexpr std::array<std::string_view, 4> SOFTWARE_GL_NAMES{"llvmpipe", "softpipe", "swrast", "software rasterizer"};

// A DRM render node's name starts so (renderD128, ...); card0 alone may be a
// plain framebuffer without any GPU behind it.
constexpr std::string_view RENDER_NODE_PREFIX = "renderD";
// NVIDIA's driver without its DRM module has its own device.
constexpr std::string_view NVIDIA_DEVICE = "nvidia0";

// The hidden window that asks for a renderer: its size does not matter.
constexpr int PROBE_WINDOW_SIZE = 16;

// SDL's renderer that draws with the processor into the window's surface.
constexpr std::string_view SOFTWARE_RENDERER = "software";

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The GL driver's name from the current context; empty when GL does not say.
// Looked up through SDL, so the game needs no link to a GL library.
std::string current_gl_renderer() {
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr || SDL_GL_GetCurrentContext() == nullptr) return {};
    const GLubyte* name = get_string(GL_RENDERER);
    return name == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(name));
}

}  // namespace

std::optional<PresentPath> present_path_from_environment() {
    const char* value = SDL_getenv(PRESENT_PATH_VARIABLE);
    return value == nullptr ? std::nullopt : parse<PresentPath>(value);
}

bool is_software_gl(std::string_view gl_renderer) {
    const std::string name = lower(gl_renderer);
    return std::ranges::any_of(SOFTWARE_GL_NAMES,
                               [&name](std::string_view soft) { return name.find(soft) != std::string::npos; });
}

bool is_gl_renderer(std::string_view name) { return name.starts_with("opengl"); }

PresentPath choose_present_path(std::optional<PresentPath> asked, const std::optional<RendererFound>& found) {
    if (asked) return *asked;
    if (!found || found->name == SOFTWARE_RENDERER) return PresentPath::surface;
    // A GL driver that does not name itself may well be a software one.
    if (is_gl_renderer(found->name) && (found->gl_renderer.empty() || is_software_gl(found->gl_renderer)))
        return PresentPath::surface;
    return PresentPath::texture;
}

bool has_render_device(const std::filesystem::path& devices) {
    std::error_code ec;
    if (std::filesystem::exists(devices / NVIDIA_DEVICE, ec)) return true;
    for (std::filesystem::directory_iterator it(devices / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(RENDER_NODE_PREFIX)) return true;
    }
    return false;
}

std::optional<RendererFound> find_accelerated_renderer() {
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, PROBE_WINDOW_SIZE,
                                         PROBE_WINDOW_SIZE, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (probe == nullptr) return std::nullopt;
    std::optional<RendererFound> found;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr) {
            found = RendererFound{info.name, {}};
            // The renderer's context is the current one right after it was made.
            if (is_gl_renderer(found->name)) found->gl_renderer = current_gl_renderer();
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
    return found;
}

}  // namespace orvel
