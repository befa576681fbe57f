#pragma once
// What a stage's enemy record says of how its enemy behaves: poses, gun, timings, the spawn and
// attack behaviours and the switch it runs to. Level flow applies it to each enemy it places;
// tools that place enemies of their own apply it the same way.
namespace hf::game {

class Enemy;
struct EnemyAndBehaviour;

void ApplyEnemyRecord(Enemy& enemy, const EnemyAndBehaviour& record);

}  // namespace hf::game
