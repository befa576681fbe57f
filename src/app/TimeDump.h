#pragma once
// The engine's own section of the script's `dump`: "time" with game time, frame, active scene and
// time scale. The game's modules add their sections beside it.
namespace hf::app {
void RegisterTimeDump();
}  // namespace hf::app
