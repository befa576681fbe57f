#pragma once
// Something a canvas draws: images and labels. The colour is the authored one; a selectable
// (button, toggle) multiplies it by its state tint, so fading a button's image keeps its tint.
#include "platform/core/Color.h"
#include "platform/ui/DrawList.h"

namespace hf::ui {

class RectTransform;
struct DrawContext;

class Graphic : public UiBehaviour {
  public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }
    // Pointer events only stop at graphics with this on.
    bool raycastTarget = true;

    const Color& stateTint() const { return tint_; }
    void SetStateTint(const Color& c);
    // The colour drawn: colour × state tint.
    Color drawnColor() const { return color_ * tint_; }

    RectTransform* rectTransform();
    // The size this graphic would like (sprite size, text extent); layout and fitters read it.
    virtual Vec2 preferredSize() { return {0, 0}; }
    // Appends this graphic's quads and glyphs for the current rectangle.
    virtual void Populate(DrawContext& ctx) = 0;

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    RectTransform* rect_ = nullptr;
};

}  // namespace hf::ui
