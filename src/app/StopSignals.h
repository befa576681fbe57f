#pragma once
// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) must end a headless run the same way a script's
// quit does (the game saves on the engine's onQuit), so the handlers only raise a flag that the run
// loop checks every frame.
#include <atomic>

namespace hf::app {

class StopSignals {
  public:
    // Installs SIGINT, SIGTERM and SIGHUP handlers for its lifetime and restores the previous ones
    // after.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Set by the handlers; cleared when the handlers are installed.
    static const std::atomic<bool>& flag();
};

}  // namespace hf::app
