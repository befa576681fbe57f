#pragma once
// The content holder of one level scene: its sets, handed to the level manager, which survives
// scene loads, when the scene starts.
#include <vector>

#include "core/LevelContent.h"
#include "platform/core/Component.h"

namespace hf::game {

class LevelManagerConnector : public Component {
  public:
    std::vector<LevelSetData> levelSetData;

    void Start() override;
    void OnDestroy() override;

    // Shows the set piece at `setIndex` and hides every other one.
    void SetupSetPiece(int setIndex);
    // The first set whose `index` equals `index`, else the first set; none for an empty list.
    const LevelSetData* GetLevelSetDataByIndex(int index) const;
};

}  // namespace hf::game
