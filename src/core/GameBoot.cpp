#include "core/GameBoot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hf::game {

bool RegisterGame(const BootOptions& /*options*/, std::vector<std::string>& /*problems*/) {
    // Until the game's own scenes exist, an empty entry scene keeps the runner going.
    if (!SceneManager::IsRegistered(0)) {
        SceneManager::Register(0, "Splash", [](Scene&) { GameObject::Create("Splash"); });
    }
    return true;
}

void StartGame() { SceneManager::LoadScene(0); }

}  // namespace hf::game
