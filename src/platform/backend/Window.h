#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context. It turns SDL's events into
// the engine's input queue, focus changes, resizes and quit requests. Headless runs never create
// one, so they never touch the video system.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hf::backend {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Holdfire";
};

class Window {
  public:
    // Null, with the reason in `error`, when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feed pending window events to the engine (input queue, focus, resize, quit).
    void PumpEvents();
    void Swap();
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Keys the program itself handles (F12 screenshot) are reported here after each pump.
    bool screenshotRequested() {
        const bool r = screenshotRequested_;
        screenshotRequested_ = false;
        return r;
    }
    // The current back buffer as RGBA rows, top row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    bool vsyncActive() const { return vsync_; }

  private:
    Window() = default;
    void UpdateSizes();

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    void* gamepad_ = nullptr;  // SDL_GameController*
    int windowW_ = 0, windowH_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    bool vsync_ = false;
    bool screenshotRequested_ = false;
};

}  // namespace hf::backend
