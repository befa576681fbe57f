#pragma once
// Marks a collider that bullets and grenades may hit as part of an enemy, so damage code finds the
// enemy from whichever hit box it touched.
#include "platform/core/Component.h"

namespace hf::game {

class Enemy;

class EnemyCollider : public Component {
  public:
    Enemy* enemyScript = nullptr;
};

}  // namespace hf::game
