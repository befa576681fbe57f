#pragma once
// Ctrl+C, SIGTERM, SIGHUP (the terminal closed) and SIGQUIT (Ctrl+\) must end a run the same way a
// script's quit does (the game saves on the engine's onQuit), so the handlers only raise a flag
// that the run loop checks every frame. The run then exits with 128 + the signal's number, as a
// shell reports a process a signal ended, so a caller never takes the stop for a success.
#include <atomic>

namespace hf::app {

class StopSignals {
  public:
    // Installs SIGINT, SIGTERM, SIGHUP and SIGQUIT handlers for its lifetime and restores the
    // previous ones after.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Set by the handlers; cleared when the handlers are installed.
    static const std::atomic<bool>& flag();
    // The number of the last signal that raised the flag; 0 before any.
    static const std::atomic<int>& signal();
};

}  // namespace hf::app
