#pragma once
// The save of a player who has seen every tutorial: no lesson dims the screen, holds the enemies'
// fire or takes the finger off the glass in tests that play the real game.

namespace hf::test {

inline constexpr const char* kTutorialsSeenSave =
    R"({"tutorialData":{"tutorialDones":[true,true,true,true,true,true,true]}})";

}  // namespace hf::test
