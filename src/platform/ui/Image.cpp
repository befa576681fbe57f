/*
 * Holds an image's settings and turns them into quads. The setters ignore an unchanged value and
 * otherwise call MarkChanged. Populate then emits nothing, nine quads for a sliced sprite with
 * borders, or a single quad that may be cut by the fill amount. Drawing takes the sprite sheet
 * from the context, while the sizing methods ask for the current one.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/DrawContext.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::ui {

void Image::SetSprite(int s) {
    if (s == sprite_) return;
    sprite_ = s;
    MarkChanged();
}
void Image::SetOverrideSprite(int s) {
    if (s == override_) return;
    override_ = s;
    MarkChanged();
}
void Image::SetType(ImageType t) {
    if (t == type_) return;
    type_ = t;
    MarkChanged();
}
void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    MarkChanged();
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so 1.5 on an image already at 1 is no change.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    MarkChanged();
}
void Image::SetFillOrigin(int origin) {
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    MarkChanged();
}
void Image::SetFillClockwise(bool cw) {
    if (cw == fillClockwise_) return;
    fillClockwise_ = cw;
    MarkChanged();
}
void Image::SetPreserveAspect(bool keep) {
    if (keep == preserveAspect_) return;
    preserveAspect_ = keep;
    MarkChanged();
}

Vec2 Image::preferredSize() {
    const SpriteSheet* sheet = SpriteSheet::current();
    const SpriteRect* s = sheet ? sheet->Get(activeSprite()) : nullptr;
    // Without a sprite the image prefers the size it has, so a preferred-size fitter leaves it
    // alone.
    if (!s) return rectTransform()->rect().size();
    return {static_cast<float>(s->width), static_cast<float>(s->height)};
}

void Image::SetNativeSize() {
    const SpriteSheet* sheet = SpriteSheet::current();
    const SpriteRect* s = sheet ? sheet->Get(activeSprite()) : nullptr;
    if (!s) return;
    RectTransform* rt = rectTransform();
    // With both anchors at one point the size delta is the size itself, not an addition to a
    // stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(s->width), static_cast<float>(s->height)});
}

// False tells the caller that the property is not one of these two. Animating alpha changes the
// authored colour and leaves the state tint as it is.
bool Image::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "fillAmount") {
        SetFillAmount(value);
        return true;
    }
    if (property == "alpha") {
        SetAlpha(value);
        return true;
    }
    return false;
}

void Image::Populate(DrawContext& ctx) {
    const Color c = drawnColor();
    // Only drawing stops here: the event system's hit test does not look at alpha, so an invisible
    // image can still take a press.
    if (c.a <= 0) return;
    const bool filled = type_ == ImageType::Filled;
    if (filled && fillAmount_ <= 0) return;
    Rect r = rectTransform()->rect();
    UiQuad q;
    q.color = c;
    q.source = this;
    const SpriteRect* s = ctx.sheet ? ctx.sheet->Get(activeSprite()) : nullptr;
    if (s) {
        q.sprite = activeSprite();
        q.uv = s->uv;
        // Shrinks the longer side around the centre. A 200×100 sprite in a 300×300 rectangle has
        // aspect 2, so the height becomes 150 and the bottom moves up by 75. The size checks keep
        // the divisions off zero.
        if (preserveAspect_ && s->width > 0 && s->height > 0 && r.width > 0 && r.height > 0) {
            const float aspect = static_cast<float>(s->width) / static_cast<float>(s->height);
            const Vec2 c0 = r.center();
            if (r.width / r.height > aspect) {
                r.width = r.height * aspect;
            } else {
                r.height = r.width / aspect;
            }
            r.x = c0.x - r.width * 0.5f;
            r.y = c0.y - r.height * 0.5f;
        }
    }
    // A sliced image without a sprite or border falls through to the single quad below.
    if (type_ == ImageType::Sliced && s && s->HasBorder() && s->width > 0 && s->height > 0) {
        PopulateSliced(ctx, q, *s, r);
        return;
    }
    if (filled && fillAmount_ < 1) {
        q.fillAmount = fillAmount_;
        q.fillMethod = fillMethod_;
        q.fillOrigin = fillOrigin_;
        q.fillClockwise = fillClockwise_;
        const float f = fillAmount_;
        Vec4& uv = q.uv;
        // Rectangle and uv are cut by the same share, so the sprite is cropped, not squeezed. At
        // width 200, fill 0.25 and uv 0 to 1, origin 1 keeps the right 50 units and uv 0.75 to 1.
        if (fillMethod_ == FillMethod::Horizontal) {
            const float w = r.width * f, du = (uv.z - uv.x) * f;
            if (fillOrigin_ == 1) {
                r.x = r.xMax() - w;
                uv.x = uv.z - du;
            } else {
                uv.z = uv.x + du;
            }
            r.width = w;
        } else if (fillMethod_ == FillMethod::Vertical) {
            const float h = r.height * f, dv = (uv.w - uv.y) * f;
            if (fillOrigin_ == 1) {
                r.y = r.yMax() - h;
                uv.y = uv.w - dv;
            } else {
                uv.w = uv.y + dv;
            }
            r.height = h;
        } else {
            // A radial fill keeps the full rectangle and uv; the quad's fill fields carry the cut.
            q.radial = true;
        }
    }
    ctx.FillQuad(q, r);
    ctx.AddQuad(q);
}

void Image::PopulateSliced(DrawContext& ctx, UiQuad& q, const SpriteRect& s, const Rect& r) {
    // Edges keep their pixel size; on a rectangle too small for both edges of a pair they shrink
    // in proportion so the corners meet instead of overlapping.
    float left = s.border.x, bottom = s.border.y, right = s.border.z, top = s.border.w;
    // Borders of 20 and 20 on a width of 30 give k = 0.75, so each becomes 15 and the middle
    // column has no width.
    if (left + right > r.width && left + right > 0) {
        const float k = std::max(r.width, 0.0f) / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = std::max(r.height, 0.0f) / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The same cuts in the sprite: uv.y is its bottom edge (v up), uv.w its top.
    const Vec4 uv = s.uv;
    const float du = (uv.z - uv.x) / static_cast<float>(s.width);
    const float dv = (uv.w - uv.y) / static_cast<float>(s.height);
    // Uses the full borders, not the shrunk ones, so a reduced corner still shows its whole
    // artwork. With a 100-pixel sprite spanning uv 0.2 to 0.6, a 10-pixel left border cuts at
    // 0.24.
    const float us[4] = {uv.x, uv.x + s.border.x * du, uv.z - s.border.z * du, uv.z};
    const float vs[4] = {uv.y, uv.y + s.border.y * dv, uv.w - s.border.w * dv, uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops cells emptied by a zero border or by the shrinking above.
            if (cell.width <= 0 || cell.height <= 0) continue;
            UiQuad part = q;
            part.uv = {us[col], vs[row], us[col + 1], vs[row + 1]};
            ctx.FillQuad(part, cell);
            ctx.AddQuad(part);
        }
    }
}

}  // namespace hf::ui
