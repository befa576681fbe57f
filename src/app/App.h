#pragma once
#include <cstdint>
#include <iosfwd>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace hf::app {
// The whole program: parses the command line, runs the game headless or windowed, returns the
// process exit code (2 for a bad command line or script).
int Main(int argc, char** argv);

// The seed of the game's random source: --seed when given, the autopilot's fixed seed for an
// autopilot run, else a fresh one from the system (logged, so the run can be replayed).
std::uint64_t ChooseSeed(const Options& options);

// Everything after the command line, with the game's boot replaceable for tests: applies the
// options, checks content or loads the script, then runs headless. Texts go to `out` and `err`.
int RunProgram(const Options& options, const GameBoot& boot, std::ostream& out, std::ostream& err);
}  // namespace hf::app
