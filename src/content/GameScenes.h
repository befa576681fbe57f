#pragma once
// The scene list: 0 the splash, 1 the game's first scene (the managers), then one scene per
// authored map, built from its content.
#include "content/GameContent.h"
#include "economy/GameData.h"

namespace hf {
class GameObject;
}

namespace hf::game {

inline constexpr int kSplashScene = 0;
inline constexpr int kGameScene = 1;

// Registers every scene. The builders copy what they need from `content` and `gameData`, which
// must outlive the registration.
void RegisterGameScenes(const GameContent& content, const GameData& gameData);

// The game's first scene: game lifecycle, save file, level flow, wallet and the canvases.
void BuildGameScene(const GameContent& content, const GameData& gameData);
// A map scene: its set pieces with their points and the connector holding the sets. Returns the
// connector's object.
GameObject* BuildMapScene(const MapSceneContent& map);

}  // namespace hf::game
