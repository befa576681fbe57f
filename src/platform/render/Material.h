#pragma once
// A material: a shader name plus named properties ("_Color", "_Blend", ...) that the renderer
// reads. Materials are shared between renderers through shared pointers; a renderer that wants
// its own copy asks for MeshRenderer::material(), which clones the shared one on first use, so a
// hit flash on one enemy does not tint every enemy made from the same template.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace hf {

// Surface patterns the lit shader draws from world position ("_Pattern", with "_PatternColor" for
// the second colour and "_PatternScale" for repeats per metre): no texture files, no uploads.
enum class SurfacePattern : int {
    Plain = 0,
    Tiles = 1,       // square tiles with grout in the pattern colour
    Planks = 2,      // rows of boards with seams
    Corrugated = 3,  // ribbed sheet metal with patches of the pattern colour (rust)
    Rust = 4,        // blotches of the pattern colour over paint
    Stripes = 5,     // diagonal hazard stripes
    Water = 6,       // drifting ripples that catch the sun
    Concrete = 7,    // mottled slabs with joints
    SoftDisc = 8,    // particles: a round spot fading to its edge
    Count = 9,
};

class Material {
  public:
    Material() = default;
    explicit Material(std::string shaderName, Color color = Color::White());

    std::string name;
    std::string shader = "Standard";

    // Colour and float properties. Setting a property that does not exist adds it.
    void SetColor(std::string_view property, const Color& value);
    // White for a missing property, as an untinted shader would show it.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // 0 for a missing property.
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // The main colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetColorMain(const Color& value) { SetColor("_Color", value); }

    // Sets the surface pattern properties in one go.
    void SetPattern(SurfacePattern pattern, const Color& second, float scale);

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    // Bumped on every change, so a GPU backend can re-upload only what changed.
    unsigned version() const { return version_; }

    // The properties a renderer reads of every material on every frame. Looking each one up by
    // name for thousands of parts a frame cost more than the rest of building the render list, so
    // they are read once after a change and kept.
    struct DrawProperties {
        Color color = Color::White();
        float blend = 0;
        Color flash = Color::White();  // "_FlashColor", white when absent
        int pattern = 0;
        float patternScale = 1;  // 1 on a plain surface
        Color patternColor = Color::White();
    };
    const DrawProperties& drawProperties() const;

  private:
    struct ColorProperty {
        std::string name;
        Color value;
    };
    struct FloatProperty {
        std::string name;
        float value;
    };
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
    // Starts at 1 so that a new material's properties are read on first use.
    unsigned version_ = 1;
    mutable unsigned drawPropertiesVersion_ = 0;
    mutable DrawProperties drawProperties_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace hf
