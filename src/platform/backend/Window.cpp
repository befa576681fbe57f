/*
 * Opens an SDL2 window with an OpenGL context and translates what SDL reports into the engine's
 * own input, focus, size and quit calls. Open has to succeed before anything else here can run: it
 * creates the window, then the context, then reads the sizes and driver names that need both.
 * After that the caller pumps events, draws and swaps. Two sizes are kept side by side, window
 * units for mouse positions and drawable pixels for rendering, and the pump converts from the
 * first to the second. Pointer positions reach the engine in drawable pixels counted from the
 * bottom left.
 */
#include "platform/backend/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include <cmath>
#endif

#include "platform/backend/SoftwareRaster.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"

namespace hf::backend {
namespace {

// Named keys are matched one by one, then three runs of neighbouring codes are mapped by their
// distance from the first key of the run. That arithmetic needs F1 to F12, Alpha0 to Alpha9 and A
// to Z to be consecutive in KeyCode, in the same order as in SDL. Anything else becomes None,
// which PumpEvents does not queue.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // Android-style back
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            break;
    }
    // SDLK_F12 is 11 past SDLK_F1, so it becomes KeyCode::F1 + 11, the value PumpEvents compares
    // with KeyCode::F12 for screenshots.
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    }
    // SDL names letter keys by their lower-case character even while Shift is held, so this one
    // range covers both cases. SDLK_c is 2 past SDLK_a and gives A + 2.
    if (k >= SDLK_a && k <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    }
    return KeyCode::None;
}

#ifdef __EMSCRIPTEN__
// The page sizes the canvas (filling the page in portrait, letterboxed otherwise); the window
// follows it, so the game draws at the size shown and hears of every change as a resize.
void FollowPageSize(SDL_Window* w) {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const int width = static_cast<int>(std::lround(cssW));
    const int height = static_cast<int>(std::lround(cssH));
    int current = 0, currentH = 0;
    SDL_GetWindowSize(w, &current, &currentH);
    // A hidden canvas can measure zero and must not shrink the window to nothing. The comparison
    // with the current size keeps an unchanged page from asking for a resize on each pump.
    if (width > 0 && height > 0 && (width != current || height != currentH)) {
        SDL_SetWindowSize(w, width, height);
    }
}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: a missing pad is fine
    // With these two hints off, SDL does not make up mouse events from touches or touches from the
    // mouse. Otherwise one tap would arrive both ways and PumpEvents would queue it twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef __EMSCRIPTEN__
    // WebGL 2 is an OpenGL ES 3.0 context; a desktop core profile is refused.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // Context attributes only count for windows and contexts created afterwards, so this block has
    // to stay above SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // High-DPI permission is what lets the drawable have more pixels than the window has units,
    // the reason UpdateSizes asks for both.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
#ifdef __EMSCRIPTEN__
        error = std::string("cannot create a WebGL 2 context: ") + SDL_GetError();
#else
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
#endif
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    // From here the Window owns both handles and its destructor releases them, so the failure
    // paths above are the only ones that clean up by hand. The constructor is private, which rules
    // out std::make_unique.
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->context_ = ctx;
    // Creating the context also made it current, which setting the swap interval requires. SDL
    // returns 0 on success, so vsync_ is true only when it was asked for and the driver accepted
    // it.
    win->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!win->vsync_) SDL_GL_SetSwapInterval(0);
    // Takes the first joystick that SDL has a controller mapping for and leaves the rest closed.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            win->gamepad_ = SDL_GameControllerOpen(i);
            break;
        }
    }
    win->UpdateSizes();
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("window", std::string("OpenGL ") +
                            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                            renderer);
    KeepFreedMemoryForReuse(renderer);
    if (const int pinned = PinSoftwareRasterThreads(renderer); pinned > 0) {
        Log::Info("window", "software rasteriser: " + std::to_string(pinned) +
                                " worker threads held one to a core");
    }
    return win;
}

// Teardown runs in reverse: the context goes before the window it was made for, and the SDL
// subsystems stop last because the calls above still need them.
Window::~Window() {
    if (gamepad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Reads both sizes together so that the ratio used for mouse positions stays consistent, and tells
// the engine the size in pixels. Runs once in Open and again on resize events.
void Window::UpdateSizes() {
    auto* w = static_cast<SDL_Window*>(window_);
    SDL_GetWindowSize(w, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(w, &drawableW_, &drawableH_);
    Screen::SetSize(drawableW_, drawableH_);
}

void Window::PumpEvents() {
    // Window coordinates are top-left based and may be smaller than the drawable on high-DPI
    // screens; the game wants drawable pixels with the origin bottom-left.
    auto toScreen = [this](float x, float y) {
        // With a 540x960 window and a 1080x1920 drawable, the point (270, 240) scales to (540,
        // 480) and flips to (540, 1440). A window size of zero falls back to a scale of 1 instead
        // of dividing by zero.
        const float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1.0f;
        const float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1.0f;
        return Vec2{x * sx, static_cast<float>(drawableH_) - y * sy};
    };
#ifdef __EMSCRIPTEN__
    // Comes before the poll loop so that a resize event it raises can be handled in the same pump.
    FollowPageSize(static_cast<SDL_Window*>(window_));
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine::exists()) Engine::current().RequestQuit(0);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Application::SetFocus(false);
                        break;
                    // One resize can raise both events. UpdateSizes only reads the present sizes
                    // again, so running twice changes nothing.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSizes();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Input::QueuePointer(
                        e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down
                                                      : PointerEventType::Up,
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                Input::QueuePointer(
                    PointerEventType::Move,
                    toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL:
                Input::QueueScroll(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // SDL gives finger positions as fractions of the window from the top left, so they
                // scale straight to drawable pixels without toScreen. A y of 0.25 on a 1920-pixel
                // drawable gives 1440 from the bottom.
                const Vec2 p{e.tfinger.x * static_cast<float>(drawableW_),
                             (1.0f - e.tfinger.y) * static_cast<float>(drawableH_)};
                const PointerEventType t = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                           : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                                    : PointerEventType::Move;
                Input::QueuePointer(t, p);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a held key queues a single press until it is
                // released.
                if (e.key.repeat) break;
                const KeyCode k = MapKey(e.key.keysym.sym);
                // F12 sets the screenshot flag and is still queued as an ordinary key below.
                if (k == KeyCode::F12 && e.type == SDL_KEYDOWN) screenshotRequested_ = true;
                if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                    Input::QueueKey(KeyCode::GamepadA, down);
                }
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                    Input::QueueKey(KeyCode::GamepadB, down);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event `which` is a device index, the kind of number
                // SDL_GameControllerOpen takes. The check keeps a pad already opened in Open from
                // being replaced.
                if (!gamepad_) gamepad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            default:
                break;
        }
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// Has to run after drawing and before Swap, since the back buffer's contents are undefined once it
// has been swapped.
bool Window::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = drawableW_;
    height = drawableH_;
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Packs rows without padding, as the size above assumes; an alignment of 8 would pad rows of
    // an odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 then 1 and 3 change places,
    // and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace hf::backend
