#pragma once

namespace hf::app {
// The whole program: parses the command line, runs the game headless or windowed, returns the
// process exit code (2 for a bad command line or script).
int Main(int argc, char** argv);
}  // namespace hf::app
