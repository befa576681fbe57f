#pragma once
// The content holder of one level scene: its sets, handed to the level manager, which survives
// scene loads, when the scene starts; then the saved stage starts.
#include <vector>

#include "lifecycle/LevelContent.h"
#include "platform/core/Component.h"

namespace hf::game {

class LevelManagerConnector : public Component {
  public:
    std::vector<LevelSetData> levelSetData;

    void Start() override;
    void OnDestroy() override;

    // Hands this scene to level flow and starts the saved stage (once, when the scene starts).
    void ConnectToLevelManager();
    // Shows the set piece at `setIndex` and hides every other one.
    void SetupSetPiece(int setIndex);
    // The first set whose `index` equals `index`, else the first set; none for an empty list.
    const LevelSetData* GetLevelSetDataByIndex(int index) const;

  private:
    bool connected_ = false;
};

}  // namespace hf::game
