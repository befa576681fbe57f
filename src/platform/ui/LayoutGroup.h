#pragma once
// Layout components. A layout group places its active children in a row or column in sibling
// order; a content-size fitter sizes its rectangle to what its content prefers; a layout
// element overrides a child's preferred size or takes it out of layout. Settings are public
// fields; the UI system notices changes to them on its own.
#include "platform/ui/UiTypes.h"

namespace hf::ui {

class RectTransform;

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

class HorizontalOrVerticalLayoutGroup : public UiBehaviour {
  public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    bool vertical() const { return vertical_; }
    // Padding plus the children's preferred sizes and spacing.
    Vec2 preferredSize();
    // Places and sizes the children inside this rectangle.
    void Arrange();
    std::uint32_t SettingsHash() const override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public UiBehaviour {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();
    std::uint32_t SettingsHash() const override;
};

class LayoutElement : public UiBehaviour {
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;  // -1: take the content's
    float preferredHeight = -1;
    std::uint32_t SettingsHash() const override;
};

// What a rectangle prefers as a layout child: its layout element's values, else its layout
// group's, else its graphic's, else its current size.
Vec2 PreferredSizeOf(RectTransform* rect);
Vec2 MinSizeOf(RectTransform* rect);

}  // namespace hf::ui
