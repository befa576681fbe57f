// Start-up fitting of the screens to the device's width-to-height ratio: slim (notched) phones
// shift their top UI down, wide tablets match the canvases by height.
#include <string>
#include <string_view>

#include "lifecycle/GameManager.h"

#include <algorithm>
#include "combat/feedback/IngameFloatUICanvas.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/storage/Json.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "game";
// The bounds are width divided by height, compared strictly. 1080x2340 gives 0.46 and is slim,
// 1536x2048 gives 0.75 and is wide, and 1080x1920 gives 0.56 and keeps the authored layout.
constexpr float kSlimBelow = 0.51f;
constexpr float kWideAbove = 0.6f;
}  // namespace

namespace {

struct ScaledCanvas {
    const char* path;
    Vec2 reference;  // the resolution the canvas was laid out at
    bool inPlay = false;
};

// Every screen-space canvas whose layout is in canvas units. The floating numbers' overlay is
// placed in screen pixels and has no scaler; its numbers follow the LevelHud's.
constexpr ScaledCanvas kScaledCanvases[] = {
    {"LevelHud", {1080, 1920}, true},
    {"CurrencyCanvas", {1080, 1920}, true},
    {"UpgradeCanvas", {540, 960}},
    {"ResultCanvas", {1080, 1920}},
    {"UIManager/mainMenuCanvas", {1080, 1920}},
    {"UIManager/challengeInfoBG", {1080, 1920}},
    {"UIManager/rateAppUI", {1080, 1920}},
    {"UIManager/transitionCanvas", {1080, 1920}},
    {"UIManager/loadingUI", {1080, 1920}},
    // The squad's call buttons grow with the screen like the rest; in pixels they were thumbnails
    // against the right edge of a tall phone.
    {"SquadButtons", {540, 960}},
};

// An offset is added to the anchored position, with negative y moving down. Slim offsets are
// multiplied by the notch factor, wide ones are applied as written.
struct Shift {
    const char* path;
    Vec2 offset;
};

// Slim phones: what sits along the top edge moves down, clear of the notch.
constexpr Shift kNotched[] = {
    {"LevelHud/currentLevelText", {0, -70}},
    {"LevelHud/levelIndicatorHolder", {0, -70}},
    {"CurrencyCanvas/gemText", {0, -70}},
    {"CurrencyCanvas/goldText", {0, -70}},
    {"UpgradeCanvas/container/goldText", {0, -30}},
    {"UpgradeCanvas/container/gemText", {0, -30}},
    {"UpgradeCanvas/container/coinButton", {0, -30}},
    {"UpgradeCanvas/container/gemButton", {0, -30}},
    {"UpgradeCanvas/container/settingsButton", {0, -30}},
};

// Slim phones: the full-screen dims reach up under the notch as well.
constexpr const char* kNotchedRects[] = {"UpgradeCanvas/backdrop", "ResultCanvas/resultUIBg"};

// Wide tablets: the canvases match the height, which leaves room at the sides and bottom; the
// soldier's bar and the wallet lines move in from the edges.
constexpr Shift kFat[] = {
    {"LevelHud/playerHealthBar", {0, 80}},
    {"CurrencyCanvas/gemText", {60, -20}},
    {"CurrencyCanvas/goldText", {60, -20}},
};

// Landscape windows: the view closes in on the soldier, whose legs then reach down to where the
// bar sits on a phone; it moves down into the strip below his boots.
constexpr Shift kLandscape[] = {
    {"LevelHud/playerHealthBar", {0, -270}},
};

// Icons drawn at their sprite's own size on slim and wide screens.
constexpr const char* kNativeSized[] = {
    "LevelHud/playerHealthBar/playerHeartIMG",
    "UpgradeCanvas/container/coinButton",
    "UpgradeCanvas/container/gemButton",
};

// Inactive objects are searched as well, because a screen may be closed while the lists are
// filled. A missing object or one without a rectangle gives null, which the callers skip.
ui::RectTransform* RectAt(const char* path) {
    GameObject* o = GameObject::FindIncludingInactive(path);
    return o ? o->GetComponent<ui::RectTransform>() : nullptr;
}

}  // namespace

void GameManager::FindScreenFitTargets() {
    canvasScalers.clear();
    inPlayScalers.clear();
    notchedUI.clear();
    notchedRect.clear();
    fatUI.clear();
    landscapeUI.clear();
    imageToNativeSized.clear();
    for (const ScaledCanvas& c : kScaledCanvases) {
        GameObject* o = GameObject::FindIncludingInactive(c.path);
        if (!o || !o->GetComponent<ui::Canvas>()) continue;
        auto* scaler = o->GetComponent<ui::CanvasScaler>();
        if (!scaler) {
            scaler = o->AddComponent<ui::CanvasScaler>();
            scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
            scaler->referenceResolution = c.reference;
            scaler->matchWidthOrHeight = 0.5f;
        }
        canvasScalers.push_back(scaler);
        if (c.inPlay) inPlayScalers.push_back(scaler);
        // The floating numbers grow with the HUD they are read beside.
        if (std::string_view(c.path) == "LevelHud" && IngameFloatUICanvas::instance)
            IngameFloatUICanvas::instance->hudScaler = scaler;
    }
    for (const Shift& s : kNotched) {
        if (ui::RectTransform* r = RectAt(s.path)) notchedUI.push_back({r, s.offset});
    }
    for (const char* path : kNotchedRects) {
        if (ui::RectTransform* r = RectAt(path)) notchedRect.push_back(r);
    }
    for (const Shift& s : kFat) {
        if (ui::RectTransform* r = RectAt(s.path)) fatUI.push_back({r, s.offset});
    }
    for (const Shift& s : kLandscape) {
        if (ui::RectTransform* r = RectAt(s.path)) landscapeUI.push_back({r, s.offset});
    }
    for (const char* path : kNativeSized) {
        GameObject* o = GameObject::FindIncludingInactive(path);
        if (auto* image = o ? o->GetComponent<ui::Image>() : nullptr)
            imageToNativeSized.push_back(image);
    }
    layoutCaptured_ = false;
}

void GameManager::CaptureAuthoredLayout() {
    layoutCaptured_ = true;
    authoredNotched_.clear();
    authoredFat_.clear();
    authoredLandscape_.clear();
    authoredRectMax_.clear();
    authoredImageSizes_.clear();
    authoredMatch_.clear();
    for (const UIOffset& e : notchedUI)
        authoredNotched_.push_back(e.ui ? e.ui->anchoredPosition() : Vec2{});
    for (const UIOffset& e : fatUI)
        authoredFat_.push_back(e.ui ? e.ui->anchoredPosition() : Vec2{});
    for (const UIOffset& e : landscapeUI)
        authoredLandscape_.push_back(e.ui ? e.ui->anchoredPosition() : Vec2{});
    for (ui::RectTransform* r : notchedRect)
        authoredRectMax_.push_back(r ? r->offsetMax() : Vec2{});
    for (ui::Image* i : imageToNativeSized) {
        authoredImageSizes_.push_back(i && i->rectTransform() ? i->rectTransform()->sizeDelta()
                                                              : Vec2{});
    }
    for (ui::CanvasScaler* c : canvasScalers)
        authoredMatch_.push_back(c ? c->matchWidthOrHeight : 0);
}

void GameManager::RestoreAuthoredLayout() {
    if (!layoutCaptured_) return;
    for (std::size_t i = 0; i < notchedUI.size() && i < authoredNotched_.size(); ++i) {
        if (notchedUI[i].ui) notchedUI[i].ui->SetAnchoredPosition(authoredNotched_[i]);
    }
    for (std::size_t i = 0; i < fatUI.size() && i < authoredFat_.size(); ++i) {
        if (fatUI[i].ui) fatUI[i].ui->SetAnchoredPosition(authoredFat_[i]);
    }
    for (std::size_t i = 0; i < landscapeUI.size() && i < authoredLandscape_.size(); ++i) {
        if (landscapeUI[i].ui) landscapeUI[i].ui->SetAnchoredPosition(authoredLandscape_[i]);
    }
    for (std::size_t i = 0; i < notchedRect.size() && i < authoredRectMax_.size(); ++i) {
        if (notchedRect[i]) notchedRect[i]->SetOffsetMax(authoredRectMax_[i]);
    }
    for (std::size_t i = 0; i < imageToNativeSized.size() && i < authoredImageSizes_.size(); ++i) {
        ui::Image* image = imageToNativeSized[i];
        if (image && image->rectTransform())
            image->rectTransform()->SetSizeDelta(authoredImageSizes_[i]);
    }
    for (std::size_t i = 0; i < canvasScalers.size() && i < authoredMatch_.size(); ++i) {
        if (canvasScalers[i]) canvasScalers[i]->matchWidthOrHeight = authoredMatch_[i];
    }
}

void GameManager::Screen_onResize(int width, int height) {
    // A zero height would divide by zero below. Before start-up there is nothing to undo, and
    // Start does the first fitting itself.
    if (!startedUp_ || width <= 0 || height <= 0) return;
    // Without this, a second slim fitting would add its shift to the first. It is also all that
    // brings the layout back when a slim or wide window becomes a middle shape, as neither branch
    // of the fitting runs then.
    RestoreAuthoredLayout();
    currentAspectRatio = static_cast<float>(width) / static_cast<float>(height);
    HandleAspectRatio();
}

void GameManager::HandleAspectRatio() {
    if (!layoutCaptured_) CaptureAuthoredLayout();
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
        cam->targetTexture = i < renderTextures.size() ? renderTextures[i] : nullptr;
    }

    Log::Info(kTag, "Aspect Ratio: " + FloatToJsonText(currentAspectRatio));

    if (currentAspectRatio < kSlimBelow) {
        for (ui::Image* image : imageToNativeSized) {
            if (image) image->SetNativeSize();
        }
        for (ui::CanvasScaler* scaler : canvasScalers) {
            if (scaler) scaler->matchWidthOrHeight = 0;
        }
        const float k = NotchFactor(static_cast<float>(height), slimResoRef.y);
        for (const UIOffset& entry : notchedUI) {
            if (entry.ui)
                entry.ui->SetAnchoredPosition(entry.ui->anchoredPosition() + entry.offset * k);
        }
        for (ui::RectTransform* rect : notchedRect) {
            if (rect) rect->SetOffsetMax(Vec2(rect->offsetMax().x, 100.0f));
        }
    } else if (currentAspectRatio > kWideAbove) {
        for (ui::Image* image : imageToNativeSized) {
            if (image) image->SetNativeSize();
        }
        const bool landscape = currentAspectRatio > 1;
        for (ui::CanvasScaler* scaler : canvasScalers) {
            if (!scaler) continue;
            const bool inPlay = std::find(inPlayScalers.begin(), inPlayScalers.end(), scaler) !=
                                inPlayScalers.end();
            scaler->matchWidthOrHeight = landscape && inPlay ? kLandscapeInPlayMatch : 1.0f;
        }
        for (const UIOffset& entry : fatUI) {
            if (entry.ui)
                entry.ui->SetAnchoredPosition(entry.ui->anchoredPosition() + entry.offset);
        }
        for (const UIOffset& entry : landscapeUI) {
            if (entry.ui && landscape)
                entry.ui->SetAnchoredPosition(entry.ui->anchoredPosition() + entry.offset);
        }
    }
}

}  // namespace hf::game
