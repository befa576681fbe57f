#include "lifecycle/screens/LoadingScreenUI.h"

#include <algorithm>

#include "lifecycle/GameManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace hf::game {

float LoadingScreenUI::CurrentProgress() {
    const GameManager* game = GameManager::instance;
    if (!game || !game->loadingOperation) return 0;
    return game->loadingOperation->progress();
}

void LoadingScreenUI::OnEnable() {
    if (progressFill) progressFill->SetFillAmount(0);
}

void LoadingScreenUI::Update() {
    if (!progressFill) return;
    const float progress = CurrentProgress();
    const float shown = progressFill->fillAmount();
    // Never moves back while shown: the watch forgets its load a moment before the screen hides.
    if (progress <= shown) return;
    const float step = Time::unscaledDeltaTime() / kFillSeconds;
    progressFill->SetFillAmount(std::min(progress, shown + step));
}

}  // namespace hf::game
