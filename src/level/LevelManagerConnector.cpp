#include "level/LevelManagerConnector.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hf::game {

namespace {
constexpr int kGameFirstScene = 1;
}

void LevelManagerConnector::Start() {
    // A level scene opened on its own has no game around it: start the game instead.
    if (!LevelManager::instance) {
        SceneManager::LoadScene(kGameFirstScene);
        return;
    }
    LevelManager::instance->connector = this;
}

void LevelManagerConnector::OnDestroy() {
    if (LevelManager::instance && LevelManager::instance->connector == this) {
        LevelManager::instance->connector = nullptr;
    }
}

void LevelManagerConnector::SetupSetPiece(int setIndex) {
    for (std::size_t i = 0; i < levelSetData.size(); ++i) {
        if (GameObject* piece = levelSetData[i].setPiece) {
            piece->SetActive(static_cast<int>(i) == setIndex);
        }
    }
}

const LevelSetData* LevelManagerConnector::GetLevelSetDataByIndex(int index) const {
    for (const LevelSetData& set : levelSetData) {
        if (set.index == index) return &set;
    }
    return levelSetData.empty() ? nullptr : &levelSetData.front();
}

}  // namespace hf::game
