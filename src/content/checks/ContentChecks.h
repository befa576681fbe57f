#pragma once
// Checks across files that a single loader cannot make: scene records against the templates and
// the animator they name, where the alarm plates stand, and what each stage's camera shows. Each
// appends "file: json/path: reason" lines to `problems`.
#include <string>
#include <string_view>
#include <vector>

#include "content/GameContent.h"
#include "platform/core/Math.h"

namespace hf {
class AnimatorController;
namespace ui {
class SpriteSheet;
}
}  // namespace hf

namespace hf::game {

struct EnemyContent;
class GameData;

// Every trigger an enemy template names is a trigger of its animator, and every `idleIndex` and
// `alertIndex` of the scenes picks one of its template's triggers (an index past the list would
// leave the enemy without its pose).
void CheckEnemyAnimations(const GameContent& content, const EnemyContent& enemies,
                          const AnimatorController* controller, std::string_view controllerFile,
                          std::vector<std::string>& problems);

// An alarm plate needs a point of its own, away from every hide point of its set: one left at the
// set piece's origin lay at the soldier's feet.
void CheckSwitchPlates(const GameContent& content, std::vector<std::string>& problems);

// Width over height of the slimmest screen the game is made for (1080 × 2340).
inline constexpr float kSlimmestAspect = 1080.0f / 2340.0f;

// The screens the game is judged at: a small phone, a tall phone, a tablet and a desktop window.
// The level camera's view depends on the screen's shape (LevelCameraFov), so the framing and size
// checks look through each.
struct JudgedScreen {
    int width, height;
    float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
};
inline constexpr JudgedScreen kJudgedScreens[] = {
    {540, 960}, {1080, 2340}, {1536, 2048}, {1920, 1080}};

// Where a stage's camera puts a world point: x and y from -1 to 1 across the picture, z the
// distance in front of the camera. The camera looks along its +z with +y up.
Vec3 ProjectThroughPose(const Vec3& camPos, const Vec3& camRot, const Vec3& world,
                        float verticalFov, float aspect);

// At every stage's hide point the soldier (feet to head) and the first enemy where it appears are
// inside the picture of the stage's camera pose on every judged screen, through the view the
// level camera takes there (the slimmest screen is the hardest for a portrait's width, the
// desktop window for the narrower view it gets).
void CheckCameraFraming(const GameContent& content, std::vector<std::string>& problems);

// The share of the screen's height (0 to 1) the first enemy of `stage` stands, feet to head, at
// its spawn point in the stage's camera pose; 0 when it is behind the camera, -1 when the stage
// has no such enemy.
float FirstEnemyHeightOnScreen(const AuthoredSet& set, const AuthoredStage& stage);
// The same on a screen of `aspect`, through the view the level camera takes there.
float FirstEnemyHeightOnScreen(const AuthoredSet& set, const AuthoredStage& stage, float aspect);

// The first enemy of every stage stands at least a tenth of the screen's height where it appears
// on every judged screen, so a player reads its pose on a small phone and on a wide desktop.
void CheckEnemySize(const GameContent& content, std::vector<std::string>& problems);

// Nothing the player pays for is free by accident: every gem and gold price of the balance data
// that a purchase charges is above 0. The only free things are the first weapon and the Captain,
// both given at first launch: the first weapon's unlock price and the Captain's first price (his
// unlock) may be 0, and the Captain's first upgrade is his second price.
void CheckFreePurchases(const GameData& data, std::vector<std::string>& problems);

// Every weapon, character card and squad member has its drawn picture in `sheet`: the weapon
// cards find theirs by the weapon's sprite name, the character cards by their rule's, and the
// call buttons by the member's index (`squadCount` members). A weapon or character without its
// own would show another's picture, or none.
void CheckArt(const GameData& data, std::size_t squadCount, const ui::SpriteSheet& sheet,
              std::vector<std::string>& problems);

}  // namespace hf::game
