#pragma once
// The windowed run: the same game and frame as the headless run, with an SDL2 window, the OpenGL
// renderer and OpenAL sound. Frames follow real time; vsync (or a sleep when the driver has
// none) keeps the target frame rate without burning a core.
#include <string>

#include "app/HeadlessRunner.h"

namespace hf::app {

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool mute = false;
    std::string screenshotFile;  // written after the last frame of a bounded run
};

// Falls back to the headless run (saying so on `config.err`) when no window can be opened.
int RunWindowed(const RunConfig& config, const WindowConfig& window, const GameBoot& boot);

}  // namespace hf::app
