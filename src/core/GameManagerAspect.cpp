// Start-up adaptation of the screens to the device's aspect ratio: slim (notched) phones shift
// their top UI down, wide tablets match the canvases by height.
#include <string>

#include "core/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/storage/Json.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "game";
constexpr float kSlimBelow = 0.51f;
constexpr float kWideAbove = 0.6f;
}  // namespace

// Offsets are added to the current anchored positions, so a second call would shift the same
// elements again. currentAspectRatio is only read here and must be set beforehand.
void GameManager::HandleAspectRatio() {
    const int width = Screen::width();
    const int height = Screen::height();
    Log::Info(kTag, std::to_string(width) + ":" + std::to_string(height));

    loggedScreenSize = Vec2(static_cast<float>(width), static_cast<float>(height));
    for (const RenderTexturePtr& texture : renderTextures) {
        if (texture) {
            texture->Resize(static_cast<int>(loggedScreenSize.x),
                            static_cast<int>(loggedScreenSize.y));
        }
    }
    for (std::size_t i = 0; i < renderTextureCams.size(); ++i) {
        Camera* cam = renderTextureCams[i];
        if (!cam) continue;
        cam->ResetAspect();
        if (cam->targetTexture) cam->targetTexture->Release();
        // Cameras and textures are paired by index; a camera past the end of renderTextures gets a
        // null target.
        cam->targetTexture = i < renderTextures.size() ? renderTextures[i] : nullptr;
    }

    Log::Info(kTag, "Aspect Ratio: " + FloatToJsonText(currentAspectRatio));

    if (currentAspectRatio < kSlimBelow) {
        for (ui::Image* image : imageToNativeSized) {
            if (image) image->SetNativeSize();
        }
        for (ui::CanvasScaler* scaler : canvasScalers) {
            // 0 matches the canvas by width; the wide branch uses 1 to match by height.
            if (scaler) scaler->matchWidthOrHeight = 0;
        }
        // The result scales the notch offsets: with k at 0.5, an offset of -80 moves its element
        // by -40.
        const float k = NotchFactor(static_cast<float>(height), slimResoRef.y);
        for (const UIOffset& entry : notchedUI) {
            if (entry.ui)
                entry.ui->SetAnchoredPosition(entry.ui->anchoredPosition() + entry.offset * k);
        }
        for (ui::RectTransform* rect : notchedRect) {
            // Only the y of the upper corner is replaced, by a fixed 100 that k does not scale.
            if (rect) rect->SetOffsetMax(Vec2(rect->offsetMax().x, 100.0f));
        }
    } else if (currentAspectRatio > kWideAbove) {
        for (ui::Image* image : imageToNativeSized) {
            if (image) image->SetNativeSize();
        }
        for (ui::CanvasScaler* scaler : canvasScalers) {
            if (scaler) scaler->matchWidthOrHeight = 1;
        }
        for (const UIOffset& entry : fatUI) {
            if (entry.ui)
                entry.ui->SetAnchoredPosition(entry.ui->anchoredPosition() + entry.offset);
        }
    }
}

}  // namespace hf::game
