#pragma once
#include <iosfwd>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace hf::app {
// The whole program: parses the command line, runs the game headless or windowed, returns the
// process exit code (2 for a bad command line or script).
int Main(int argc, char** argv);

// Everything after the command line, with the game's boot replaceable for tests: applies the
// options, checks content or loads the script, then runs headless. Texts go to `out` and `err`.
int RunProgram(const Options& options, const GameBoot& boot, std::ostream& out, std::ostream& err);
}  // namespace hf::app
