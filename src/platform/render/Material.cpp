/*
 * Keeps named colours and floats in two lists searched front to back, plus a snapshot of the
 * values drawing needs. Both setters raise the version, and drawProperties() compares it with the
 * version its snapshot was built from, so the names are looked up again only after a change.
 */
#include "platform/render/Material.h"

namespace hf {

Material::Material(std::string shaderName, Color color) : shader(std::move(shaderName)) {
    SetColor("_Color", color);
}

void Material::SetColor(std::string_view property, const Color& value) {
    // Raised even when the value stays the same, so every set makes the snapshot stale.
    ++version_;
    for (auto& p : colors_) {
        if (p.name == property) {
            p.value = value;
            return;
        }
    }
    colors_.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
    for (const auto& p : colors_) {
        if (p.name == property) return p.value;
    }
    return Color::White();
}

void Material::SetFloat(std::string_view property, float value) {
    ++version_;
    for (auto& p : floats_) {
        if (p.name == property) {
            p.value = value;
            return;
        }
    }
    floats_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
    for (const auto& p : floats_) {
        if (p.name == property) return p.value;
    }
    return 0.0f;
}

void Material::SetPattern(SurfacePattern pattern, const Color& second, float scale) {
    // The enum travels as a float: Planks is stored as 2.0 and drawProperties() casts it back to
    // 2.
    SetFloat("_Pattern", static_cast<float>(pattern));
    SetColor("_PatternColor", second);
    SetFloat("_PatternScale", scale);
}

const Material::DrawProperties& Material::drawProperties() const {
    // The returned reference is to this one snapshot, so a rebuild after a later change overwrites
    // what a caller still holds.
    if (drawPropertiesVersion_ != version_) {
        DrawProperties& d = drawProperties_;
        d.color = color();
        d.blend = GetFloat("_Blend");
        d.flash = HasProperty("_FlashColor") ? GetColor("_FlashColor") : Color::White();
        d.pattern = static_cast<int>(GetFloat("_Pattern"));
        // A plain surface ignores scale and colour left over from an earlier pattern.
        d.patternScale = d.pattern != 0 ? GetFloat("_PatternScale") : 1.0f;
        d.patternColor = d.pattern != 0 ? GetColor("_PatternColor") : Color::White();
        drawPropertiesVersion_ = version_;
    }
    return drawProperties_;
}

bool Material::HasProperty(std::string_view property) const {
    for (const auto& p : colors_) {
        if (p.name == property) return true;
    }
    for (const auto& p : floats_) {
        if (p.name == property) return true;
    }
    return false;
}

}  // namespace hf
