#pragma once
// Script access to the UI: `click PATH`, `hold`, `release` and `tap` of the script runner. Each
// goes through the event system's delivery, so the same pointer-down/up/click handlers run as
// for a real pointer.
#include <string>
#include <string_view>

namespace hf::ui {

class RectTransform;

class UiScripting {
  public:
    // Presses and releases the UI object at `path` (as GameObject::Find resolves it, e.g.
    // "UpgradeCanvas/finishButton"). False with `error` set ("no object at PATH", "PATH is
    // hidden", "PATH is not interactable", "PATH is not a button or clickable target") otherwise.
    static bool Click(std::string_view path, std::string& error);
    // Whether Click(path) would press something now: the same checks without the press.
    static bool CanClick(std::string_view path, std::string& error);
    // Press / release / press-and-release on the play area the game registered; "not available
    // yet" when none is registered.
    static bool Hold(std::string& error);
    static bool Release(std::string& error);
    static bool Tap(std::string& error);
    static void SetPlayArea(RectTransform* area);  // nullptr unregisters
    static RectTransform* playArea();
};

}  // namespace hf::ui
