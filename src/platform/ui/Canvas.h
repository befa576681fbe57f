#pragma once
// A canvas is the root of a UI tree. Screen-space overlay canvases cover the screen and draw over
// the 3D view in order of sortingOrder (higher on top); world-space canvases sit in the scene and
// face wherever their Transform is turned by code. Disabling the canvas component hides the whole
// tree and takes it out of pointer handling while its objects stay active.
#include "platform/ui/UiTypes.h"

namespace hf {
class Camera;
}

namespace hf::ui {

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, WorldSpace };

class Canvas : public UiBehaviour {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // The camera that views a world-space canvas (used to project it to the screen).
    Camera* worldCamera = nullptr;

    // Screen pixels per canvas unit (the scaler's factor on a root overlay canvas, else 1).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Enabled, active, and not under a disabled canvas.
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;
    std::uint32_t SettingsHash() const override;

  private:
    mutable bool isRoot_ = true;
    mutable std::uint64_t rootKnownAt_ = 0;  // GameObject::structureEpoch() + 1 when known
};

// Scales a root overlay canvas with the screen: with ScaleWithScreenSize the factor blends the
// width ratio (match 0) and the height ratio (match 1) to the reference resolution in log space,
// so a 0.5 match treats a doubling of width and of height alike.
enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public UiBehaviour {
  public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{540, 960};
    float matchWidthOrHeight = 0;
    // Used by ConstantPixelSize.
    float scaleFactor = 1;

    float ComputeScale(int screenWidth, int screenHeight) const;
    std::uint32_t SettingsHash() const override;
};

}  // namespace hf::ui
