#include "engine/platform/Window.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_image.h>
#if defined(CK_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "engine/base/Log.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/internal/GL.h"
#include "engine/render/Pixels.h"
#include "engine/render/PngFile.h"

namespace engine {

namespace {

// Made by the first successful create and left alive by the destructor, so GL objects outlast
// their window.
SDL_GLContext sharedContext = nullptr;

// Under AddressSanitizer, keeps the GL driver loaded to the end of the
// process: the driver unloads itself at exit, and LeakSanitizer can then
// neither name nor suppress what it left behind (every run would end with a
// leak report). With the driver pinned, scripts/lsan.supp matches its leaks.
void keepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    for (const char* library :
         {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"}) {
        // A library that is absent just fails to load, and the result is ignored, since the list
        // covers more than one architecture.
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
#endif
}

bool initVideo(bool headless) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    keepDriverLoaded();
    if (headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("Window: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    return true;
}

#if defined(CK_HAVE_X11)
// Whether a window manager runs on the X display (it names itself on the root window).
bool hasWindowManager(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
}
#endif

// SDL asks the window manager to fill the screen and from then on reports the
// screen's size. On an X server with no window manager (a common kiosk set-up)
// nobody carries the request out and the window keeps its size: there the window
// is put where SDL believes it is, the whole screen or back to its windowed place.
void placeWhereSdlBelieves(SDL_Window* window) {
#if defined(CK_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    if (hasWindowManager(display))
        return;
    SDL_Rect place;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &place) != 0)
            return;
    } else {
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.w, &place.h);
    }
    XMoveResizeWindow(display, info.info.x11.window, place.x, place.y,
                      static_cast<unsigned>(place.w), static_cast<unsigned>(place.h));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
    log("Window: no window manager: placed at %dx%d+%d+%d", place.w, place.h, place.x, place.y);
#else
    (void)window;
#endif
}

}  // namespace

Window* Window::create(const std::string& title, int width, int height,
                       const WindowOptions& options) {
    if (!initVideo(options.headless))
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);    // 2D: nothing tests depth
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // clipping
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && !options.headless)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.headless)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdl) {
        logError("Window: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (!sharedContext) {
        sharedContext = SDL_GL_CreateContext(sdl);
        if (!sharedContext) {
            logError("Window: cannot create an OpenGL ES 2 context: %s", SDL_GetError());
            SDL_DestroyWindow(sdl);
            return nullptr;
        }
    }
    auto* window = new Window();
    window->window_ = sdl;
    window->title_ = title;
    window->headless_ = options.headless;
    window->makeCurrent();
    if (!options.headless)
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    if (options.fullscreen && !options.headless)
        placeWhereSdlBelieves(sdl);
    return window;
}

Window::~Window() {
    if (window_)
        SDL_DestroyWindow(window_);
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(window_, sharedContext);
}

void Window::setFullscreen(bool fullscreen) {
    if (headless_)
        return;
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    placeWhereSdlBelieves(window_);
}

bool Window::setIcon(const std::string& pngPath) {
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        logWarning("Window: cannot read the icon %s: %s", pngPath.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

Size Window::getDrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(window_);
    // Offscreen swaps return at once: without waiting, the loop runs frames
    // ahead of the driver and its queued work grows without bound.
    if (headless_)
        glFinish();
}

std::vector<uint8_t> Window::readPixels(int x, int y, int width, int height) {
    // GL returns the bottom row first, hence the flip.
    return flippedRows(Framebuffer::readBoundPixels(x, y, width, height), width, height);
}

bool Window::saveScreenshot(const std::string& path) const {
    Size size = getDrawableSize();
    int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    std::vector<uint8_t> pixels = readPixels(0, 0, width, height);
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    std::string error = writePngFile(path, pixels, width, height, 0644);
    if (!error.empty())
        logWarning("Window: cannot write the screenshot %s (%s)", path.c_str(), error.c_str());
    return error.empty();
}

}  // namespace engine
