#pragma once
// A burst of sprites on a canvas: each time its object is enabled, pieces fly out from the
// centre, fall, spin down in size and fade. The pieces are made once (on the first enable) and
// reused, so a purchase does not allocate. Counts shrink with the renderer's effect amount.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace hf::ui {

class Image;
class RectTransform;

class UiParticleBurst : public Component {
  public:
    int count = 14;
    int sprite = -1;  // sprite sheet index; -1 draws plain squares
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float lifetime = 0.7f;    // seconds, unscaled (menus run while the game is paused)
    float speed = 520.0f;     // canvas units per second
    float gravity = -700.0f;  // canvas units per second²
    float startSize = 44.0f;
    float endSize = 8.0f;

    // Pieces still flying.
    int liveCount() const { return live_; }

    void OnEnable() override;
    void Update() override;

  private:
    struct Piece {
        Image* image = nullptr;
        RectTransform* rect = nullptr;
        Vec2 position{0, 0};
        Vec2 velocity{0, 0};
        float age = 0;
        float life = 1;
    };
    void Make();
    std::vector<Piece> pieces_;
    int live_ = 0;
    RandomSource random_{0xb0b5ULL};
};

}  // namespace hf::ui
