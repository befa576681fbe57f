#pragma once
// The seam between the program (src/app) and the game: what the runner calls to make the game.
#include <string>
#include <vector>

namespace hf::game {

struct BootOptions {
    std::string assetsDir;  // folder of the authored JSON
};

// Registers the game's scenes and object templates and validates the authored content. Every
// problem is appended to `problems` as one "file: json/path: reason" line; returns false when any
// exists (the game must not start then).
bool RegisterGame(const BootOptions& options, std::vector<std::string>& problems);

// Loads the entry scene (build index 0, the splash) so the next frames start the game.
void StartGame();

}  // namespace hf::game
