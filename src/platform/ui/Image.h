#pragma once
// A sprite (or a plain colour rectangle when it has none), drawn whole or filled part-way.
#include "platform/ui/Graphic.h"

namespace hf::ui {

struct SpriteRect;
struct UiQuad;

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };

// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
  public:
    int sprite() const { return sprite_; }
    void SetSprite(int spriteIndex);
    // Shown instead of sprite() while set (button sprite states); -1 clears it.
    int overrideSprite() const { return override_; }
    void SetOverrideSprite(int spriteIndex);
    int activeSprite() const { return override_ >= 0 ? override_ : sprite_; }

    ImageType type() const { return type_; }
    void SetType(ImageType t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool keep);

    // Size the rectangle to the sprite's pixel size.
    void SetNativeSize();

    Vec2 preferredSize() override;
    void Populate(DrawContext& ctx) override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

  private:
    // Nine quads: corners at their pixel size, edges stretched along, the middle both ways.
    void PopulateSliced(DrawContext& ctx, UiQuad& q, const SpriteRect& s, const Rect& r);

    int sprite_ = -1;
    int override_ = -1;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace hf::ui
