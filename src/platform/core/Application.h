#pragma once
// The application as the game sees it: screen size, window focus, quitting, and which backend
// runs. Backends (window, headless runner, scripts) set these; game code reads and subscribes.
#include <string>

#include "platform/core/Event.h"

namespace hf {

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);
    // Raised after the size changed (window resized).
    static Event<int, int>& onResize();

  private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

class Application {
  public:
    static bool isFocused() { return focused_; }
    // Backends and scripts report focus changes; raises onFocusChanged when the state changes.
    static void SetFocus(bool focused);
    static Event<bool>& onFocusChanged();
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool h) { headless_ = h; }
    static std::string version();
    // Quit at the end of this frame; the engine raises its onQuit first.
    static void Quit(int exitCode = 0);

  private:
    static inline bool focused_ = true;
    static inline bool headless_ = true;
};

}  // namespace hf
