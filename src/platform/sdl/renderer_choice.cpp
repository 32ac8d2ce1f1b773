// Picking the window's renderer.
#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace sdl {
namespace {
// Creates a window's renderer by working through a fixed order of tests, and returns it with the
// reason as text. A non-empty driver hint is looked at first, then the video driver's name, then
// the device nodes, and last the GL string of a renderer already made. The device test needs no GL
// context, while the GL string can be read only once one exists, so a renderer found to rasterize
// in software is destroyed and replaced. The renderer in the result can still be null.
constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER, without pulling in the GL headers
using GlGetString = const unsigned char* (*)(unsigned int);

std::string Lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A failed query and a null name both become an empty string; a std::string must not be built
    // from a null pointer.
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
}

// The GL_RENDERER string of the renderer's context, which SDL has just made current; empty for a
// renderer that is not GL.
std::string GlRendererString(SDL_Renderer* renderer) {
    // A prefix match, so "opengl" and "opengles2" both pass, while "software" or "metal" gives an
    // empty string.
    if (RendererName(renderer).rfind("opengl", 0) != 0) return "";
    auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

RendererChoice Software(SDL_Window* window, std::string why) {
    RendererChoice choice;
    choice.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Set from the result, so a failed creation leaves software false with a null renderer, though
    // why is still filled in.
    choice.software = choice.renderer != nullptr;
    choice.why = "SDL's software renderer: " + std::move(why);
    return choice;
}

RendererChoice Accelerated(SDL_Window* window) {
    RendererChoice choice;
    choice.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!choice.renderer) return Software(window, "no accelerated renderer could be made");
    // SDL tries the hinted driver before it matches flags, so the software renderer can come back
    // even from this accelerated request.
    choice.software = RendererName(choice.renderer) == "software";
    return choice;
}
}  // namespace

bool IsSoftwareGlRenderer(const std::string& glRenderer) {
    const std::string name = Lowered(glRenderer);
    for (const char* rasterizer : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(rasterizer) != std::string::npos) return true;
    return false;
}

bool NoGpuDevice(const std::string& devFolder) {
    std::error_code ec;
    // Mesa's hardware drivers open a DRM node; NVIDIA's own driver opens /dev/nvidia0.
    if (std::filesystem::exists(devFolder + "/nvidia0", ec)) return false;
    // A missing dri folder sets ec and yields an end iterator, so the loop is skipped and the
    // answer is true. An entry such as card0 or renderD128 makes it false; a folder holding just
    // by-path does not.
    for (const auto& entry : std::filesystem::directory_iterator(devFolder + "/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return false;
    }
    return true;
}

RendererChoice CreateCheapestRenderer(SDL_Window* window) {
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked && *asked) {
        RendererChoice choice = Accelerated(window);
        // Compared without case, so a hint of "OpenGL" matches SDL's "opengl".
        if (choice.renderer && Lowered(RendererName(choice.renderer)) == Lowered(asked))
            choice.why = "SDL's " + RendererName(choice.renderer) + " renderer, as SDL_RENDER_DRIVER asks";
        else if (choice.renderer)
            choice.why = "SDL's " + RendererName(choice.renderer) + " renderer: SDL_RENDER_DRIVER asks for " +
                         std::string(asked) + ", which could not be made";
        return choice;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // A null driver name becomes empty and so takes the branch for everything but X11.
    const std::string video = driver ? driver : "";
    // Only on X11, where the software renderer's picture reaches the screen through shared memory;
    // elsewhere (Wayland, where SDL would show it through GL anyway, or a browser) SDL's pick stands.
    if (video != "x11") {
        RendererChoice choice = Accelerated(window);
        if (choice.renderer) choice.why = "SDL's " + RendererName(choice.renderer) + " renderer";
        return choice;
    }
    if (NoGpuDevice("/dev")) return Software(window, "there is no GPU, so GL would draw in software");
    RendererChoice choice = Accelerated(window);
    if (!choice.renderer || choice.software) return choice;
    const std::string gl = GlRendererString(choice.renderer);
    if (IsSoftwareGlRenderer(gl)) {
        // The old renderer has to go first, since SDL refuses a second one on the same window. gl
        // is a copy, so it outlives the GL context it came from.
        SDL_DestroyRenderer(choice.renderer);
        return Software(window, "the GL renderer is " + gl + ", which draws in software");
    }
    choice.why = "SDL's " + RendererName(choice.renderer) + " renderer" + (gl.empty() ? "" : " on " + gl);
    return choice;
}

}  // namespace sdl
