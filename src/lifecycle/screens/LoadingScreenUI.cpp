#include "lifecycle/screens/LoadingScreenUI.h"

#include "lifecycle/GameManager.h"
#include "platform/ui/Image.h"

namespace hf::game {

float LoadingScreenUI::CurrentProgress() {
    const GameManager* game = GameManager::instance;
    if (!game || !game->loadingOperation) return 0;
    return game->loadingOperation->progress();
}

void LoadingScreenUI::OnEnable() {
    if (progressFill) progressFill->SetFillAmount(CurrentProgress());
}

void LoadingScreenUI::Update() {
    if (!progressFill) return;
    const float progress = CurrentProgress();
    // Never moves back while shown: the watch forgets its load a moment before the screen hides.
    if (progress > progressFill->fillAmount()) progressFill->SetFillAmount(progress);
}

}  // namespace hf::game
