/*
 * Builds three fixed map looks and turns them into materials. Each Make function fills a MapTheme
 * by value and points it at the constant tables above it, and ThemeForMap keeps one finished copy
 * of each and chooses by scene name. PaintFor then looks a prop up through MapTheme::Find, swaps
 * in a yard colour if the prop is a container, and has Paint create the material. Themes hold raw
 * pointers into these tables, which works because the tables live for the whole run.
 */
#include "content/setpieces/MapTheme.h"

#include <array>
#include <memory>

namespace hf::game {

namespace {

using P = SurfacePattern;

constexpr Color Rgb(float r, float g, float b) {
    return Color{r, g, b, 1};
}

const Color kRust = Rgb(0.45f, 0.24f, 0.12f);
const Color kHazardYellow = Rgb(0.88f, 0.7f, 0.1f);
const Color kHazardBlack = Rgb(0.1f, 0.1f, 0.1f);

// The cover pieces read as the same things on every map (the player learns them); walls, ground
// and props take the map's materials.
const std::array<PropStyle, 8> kHarborProps{{
    {"floor_slab", Rgb(0.5f, 0.52f, 0.53f), P::Concrete, Rgb(0.36f, 0.37f, 0.39f), 1.0f},
    {"crate_cover", Rgb(0.6f, 0.43f, 0.24f), P::Planks, Rgb(0.26f, 0.17f, 0.1f), 3.2f},
    {"barrier_cover", kHazardYellow, P::Stripes, kHazardBlack, 2.0f},
    {"sandbag_cover", Rgb(0.62f, 0.55f, 0.38f), P::Tiles, Rgb(0.45f, 0.39f, 0.27f), 2.6f},
    {"wall_concrete", Rgb(0.62f, 0.62f, 0.6f), P::Concrete, Rgb(0.45f, 0.45f, 0.45f), 1.0f},
    {"container", Rgb(0.12f, 0.3f, 0.55f), P::Corrugated, kRust, 2.5f},
    {"barrel", Rgb(0.14f, 0.34f, 0.6f), P::Rust, kRust, 3.0f},
    {"pillar", kHazardYellow, P::Stripes, kHazardBlack, 1.6f},
}};
// These replace only the base colour of a container; its corrugation and rust colour still come
// from the container row above. Variant 7 of these five gives 7 % 5 = 2, the green one.
const std::array<Color, 5> kHarborPaints{{Rgb(0.66f, 0.16f, 0.12f), Rgb(0.12f, 0.3f, 0.56f),
                                          Rgb(0.14f, 0.42f, 0.24f), Rgb(0.86f, 0.46f, 0.1f),
                                          Rgb(0.72f, 0.72f, 0.7f)}};

// Find compares ids, so the order of the rows is free but each id must match the prop's text
// exactly. A row that is left out makes PaintFor return null for that prop here.
const std::array<PropStyle, 8> kRefineryProps{{
    {"floor_slab", Rgb(0.34f, 0.33f, 0.31f), P::Concrete, Rgb(0.18f, 0.17f, 0.16f), 1.0f},
    {"crate_cover", Rgb(0.58f, 0.42f, 0.24f), P::Planks, Rgb(0.26f, 0.17f, 0.1f), 3.2f},
    {"barrier_cover", Rgb(0.82f, 0.16f, 0.1f), P::Stripes, Rgb(0.92f, 0.9f, 0.86f), 2.0f},
    {"sandbag_cover", Rgb(0.6f, 0.53f, 0.37f), P::Tiles, Rgb(0.43f, 0.37f, 0.26f), 2.6f},
    {"wall_concrete", Rgb(0.56f, 0.57f, 0.58f), P::Corrugated, kRust, 2.2f},
    {"container", Rgb(0.8f, 0.78f, 0.72f), P::Rust, kRust, 1.2f},
    {"barrel", kHazardYellow, P::Stripes, kHazardBlack, 3.0f},
    {"pillar", Rgb(0.5f, 0.46f, 0.4f), P::Rust, kRust, 2.0f},
}};
const std::array<Color, 3> kRefineryPaints{
    {Rgb(0.8f, 0.78f, 0.72f), Rgb(0.6f, 0.62f, 0.64f), Rgb(0.75f, 0.55f, 0.2f)}};

const std::array<PropStyle, 8> kCompoundProps{{
    {"floor_slab", Rgb(0.74f, 0.63f, 0.45f), P::Concrete, Rgb(0.66f, 0.55f, 0.38f), 0.8f},
    {"crate_cover", Rgb(0.36f, 0.4f, 0.24f), P::Planks, Rgb(0.2f, 0.22f, 0.13f), 3.2f},
    {"barrier_cover", Rgb(0.72f, 0.7f, 0.64f), P::Concrete, Rgb(0.55f, 0.53f, 0.48f), 1.5f},
    {"sandbag_cover", Rgb(0.66f, 0.58f, 0.4f), P::Tiles, Rgb(0.47f, 0.4f, 0.27f), 2.6f},
    {"wall_concrete", Rgb(0.72f, 0.5f, 0.36f), P::Tiles, Rgb(0.84f, 0.78f, 0.68f), 3.0f},
    {"container", Rgb(0.36f, 0.4f, 0.24f), P::Corrugated, Rgb(0.3f, 0.25f, 0.15f), 2.5f},
    {"barrel", Rgb(0.3f, 0.34f, 0.2f), P::Rust, kRust, 3.0f},
    {"pillar", Rgb(0.5f, 0.36f, 0.22f), P::Planks, Rgb(0.3f, 0.2f, 0.12f), 4.0f},
}};
const std::array<Color, 3> kCompoundPaints{
    {Rgb(0.36f, 0.4f, 0.24f), Rgb(0.55f, 0.48f, 0.32f), Rgb(0.3f, 0.32f, 0.3f)}};

// The theme is returned by value, and its pointers stay valid in the copy because they aim at the
// file's tables and not at anything inside the theme.
MapTheme MakeHarbor() {
    MapTheme t;
    t.kind = MapKind::Harbor;
    t.mapName = "Harbor";
    // A clear blue morning over the sea.
    t.look.sunDirection = {0.5f, -0.7f, 0.5f};
    t.look.sun = Rgb(1.0f, 0.95f, 0.85f);
    t.look.skyAmbient = Rgb(0.46f, 0.56f, 0.7f);
    t.look.groundAmbient = Rgb(0.26f, 0.3f, 0.34f);
    t.look.skyHorizon = Rgb(0.76f, 0.85f, 0.93f);
    t.look.skyZenith = Rgb(0.2f, 0.44f, 0.8f);
    t.look.fogStart = 28;
    t.look.fogEnd = 120;
    t.look.fogDensity = 0.8f;
    t.props = kHarborProps.data();
    // Taking the count from the array keeps it in step with the table; Find trusts it as the end
    // of its loop.
    t.propCount = static_cast<int>(kHarborProps.size());
    t.containerPaints = kHarborPaints.data();
    t.containerPaintCount = static_cast<int>(kHarborPaints.size());
    return t;
}

// The sun's y of -0.45, against -0.88 for the compound, is what makes it low. The fog range of 18
// to 85 is the nearest and shortest of the three maps.
MapTheme MakeRefinery() {
    MapTheme t;
    t.kind = MapKind::Refinery;
    t.mapName = "Refinery";
    // A low orange sun through smoke.
    t.look.sunDirection = {-0.6f, -0.45f, 0.65f};
    t.look.sun = Rgb(1.0f, 0.72f, 0.45f);
    t.look.skyAmbient = Rgb(0.5f, 0.42f, 0.42f);
    t.look.groundAmbient = Rgb(0.28f, 0.2f, 0.16f);
    t.look.skyHorizon = Rgb(0.93f, 0.62f, 0.38f);
    t.look.skyZenith = Rgb(0.3f, 0.24f, 0.38f);
    t.look.fogStart = 18;
    t.look.fogEnd = 85;
    t.look.fogDensity = 0.9f;
    t.props = kRefineryProps.data();
    t.propCount = static_cast<int>(kRefineryProps.size());
    t.containerPaints = kRefineryPaints.data();
    t.containerPaintCount = static_cast<int>(kRefineryPaints.size());
    return t;
}

MapTheme MakeCompound() {
    MapTheme t;
    t.kind = MapKind::Compound;
    t.mapName = "Compound";
    // A dry noon: a high white sun and a dusty horizon.
    t.look.sunDirection = {0.3f, -0.88f, 0.35f};
    t.look.sun = Rgb(1.0f, 0.96f, 0.88f);
    t.look.skyAmbient = Rgb(0.58f, 0.56f, 0.54f);
    t.look.groundAmbient = Rgb(0.4f, 0.32f, 0.22f);
    t.look.skyHorizon = Rgb(0.9f, 0.82f, 0.66f);
    t.look.skyZenith = Rgb(0.38f, 0.58f, 0.84f);
    t.look.fogStart = 30;
    t.look.fogEnd = 130;
    t.look.fogDensity = 0.65f;
    t.props = kCompoundProps.data();
    t.propCount = static_cast<int>(kCompoundProps.size());
    t.containerPaints = kCompoundPaints.data();
    t.containerPaintCount = static_cast<int>(kCompoundPaints.size());
    return t;
}

}  // namespace

// The first matching row wins. The result points into the theme's table, so callers must not free
// it. A theme without props has a count of 0, so the null table pointer is not read.
const PropStyle* MapTheme::Find(std::string_view prop) const {
    for (int i = 0; i < propCount; ++i) {
        if (props[i].prop == prop) return &props[i];
    }
    return nullptr;
}

// The themes are built once, on the first call, and callers share them by reference for the rest
// of the run. The match is exact, including case, and the harbour needs no test because it is the
// fallthrough.
const MapTheme& ThemeForMap(std::string_view mapName) {
    static const MapTheme harbor = MakeHarbor();
    static const MapTheme refinery = MakeRefinery();
    static const MapTheme compound = MakeCompound();
    if (mapName == refinery.mapName) return refinery;
    if (mapName == compound.mapName) return compound;
    return harbor;
}

// Every call makes a new material, so changing one painted object's material leaves the others
// alone. With a Plain pattern, the pattern colour and scale are ignored.
MaterialPtr Paint(const Color& color, SurfacePattern pattern, const Color& patternColor,
                  float patternScale) {
    auto m = std::make_shared<Material>("Standard", color);
    if (pattern != SurfacePattern::Plain) m->SetPattern(pattern, patternColor, patternScale);
    return m;
}

// Null means the theme has no style for the prop; BuildProp then falls back to the shape's own
// colour.
MaterialPtr PaintFor(const MapTheme& theme, std::string_view prop, int variant) {
    const PropStyle* style = theme.Find(prop);
    if (style == nullptr) return nullptr;
    Color color = style->color;
    // The count check also keeps the remainder below from dividing by zero.
    if (prop == "container" && theme.containerPaintCount > 0) {
        const int n = theme.containerPaintCount;
        // In C++ the remainder keeps the sign of the left operand, so n is added and the remainder
        // taken again to stay in 0 to n - 1. With n = 5, variant -1 gives -1, then 4, then index
        // 4.
        color = theme.containerPaints[((variant % n) + n) % n];
    }
    return Paint(color, style->pattern, style->patternColor, style->patternScale);
}

}  // namespace hf::game
