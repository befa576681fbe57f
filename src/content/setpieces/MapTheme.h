#pragma once
// The look of each map: its sun, sky and fog, and how every prop id is painted there (colour and
// surface pattern). A player tells the maps apart by these before reading any sign: the blue
// morning of the harbour, the hazy dusk of the refinery, the dry noon of the compound.
#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace hf::game {

struct PropStyle {
    std::string_view prop;  // template id of kind "prop"
    Color color;
    SurfacePattern pattern = SurfacePattern::Plain;
    Color patternColor = Color::White();
    float patternScale = 1.0f;
};

enum class MapKind { Harbor, Refinery, Compound };

struct MapTheme {
    MapKind kind = MapKind::Harbor;
    std::string_view mapName;  // the map scene's name
    SceneLook look;
    const PropStyle* props = nullptr;
    int propCount = 0;
    // Containers on this map take one of these paints (by their place), so a yard is not one
    // colour.
    const Color* containerPaints = nullptr;
    int containerPaintCount = 0;

    const PropStyle* Find(std::string_view prop) const;
};

// The theme of a map by its scene name ("Harbor", "Refinery", "Compound"); the harbour's for a
// name the game does not know, so a new map still has a sky.
const MapTheme& ThemeForMap(std::string_view mapName);

// A material painted as the theme paints `prop`; `variant` picks among container paints.
MaterialPtr PaintFor(const MapTheme& theme, std::string_view prop, int variant);
// A plain material with a pattern, for the dressing.
MaterialPtr Paint(const Color& color, SurfacePattern pattern = SurfacePattern::Plain,
                  const Color& patternColor = Color::White(), float patternScale = 1.0f);

}  // namespace hf::game
