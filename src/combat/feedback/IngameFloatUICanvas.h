#pragma once
// The screen-space overlay that owns the floating damage numbers (over enemies and over the
// soldier) and the hit markers. All three are pooled here: a free member is reused first, a new
// one is made from its template only when every member is busy, and none is ever freed. The
// number pools stop at kMostNumbersShown; past it the numbers on screen are taken back in turn.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"
#include "platform/tween/Ease.h"

namespace hf::ui {
class Canvas;
class CanvasScaler;
class Image;
}  // namespace hf::ui

namespace hf::game {

class DamageText;
class HitMarker;

class IngameFloatUICanvas : public SceneSingleton<IngameFloatUICanvas> {
  public:
    // The one canvas of the run; the screen manager's `inGameFloatUICanvas` points here too.

    float damageTextOffSet = 60;
    float damageHeight = 150;
    Ease damageFontScaleGraph = Ease::OutBounce;
    float fontScaleTime = 0.5f;
    float fontFloatTime = 1;
    Color damageColor{1, 0.92f, 0.35f, 1};
    Color damageCritColor{1, 0, 0, 1};
    float damageSize = 40;
    float damageCritSize = 64;
    float damagePlayerTextOffSet = 90;
    float damagePlayerHeight = 150;
    Ease damagePlayerFontScaleGraph = Ease::OutBounce;
    float fontPlayerScaleTime = 0.5f;
    float fontPlayerFloatTime = 1;
    Color damagePlayerColor{1, 0.3f, 0.25f, 1};
    Color damagePlayerCritColor{1, 0, 0, 1};
    float damagePlayerSize = 44;
    float damagePlayerCritSize = 64;
    // Template ids.
    std::string damageTextPrefab = "ui_damage_text";
    std::string playerTextPrefab = "ui_player_damage_text";
    std::string hitMarkerPrefab = "ui_hit_marker";
    // Side of the next number's jitter; enemy and soldier numbers share it.
    bool left = true;
    std::vector<DamageText*> damageTextList;
    std::vector<DamageText*> damagePlayerTextList;
    std::vector<HitMarker*> hitMarkerList;
    // The most numbers each of the two pools makes. Upgraded guns and squad volleys land more
    // hits a second, level after level, so a pool that grew to each new peak would grow all run
    // long; at this many (more than the screen can show legibly, and more than a level warms)
    // a new number takes back the numbers still floating, in turn.
    static constexpr std::size_t kMostNumbersShown = 48;
    // Totals of the run, read by the state dump: every number shown and every marker pop, so a
    // script can tell that no hit went unanswered even after the items have faded.
    int damageNumbersShown = 0;
    int playerDamageNumbersShown = 0;
    int hitMarkersShown = 0;

    // The overlay canvas on this object.
    ui::Canvas* canvas = nullptr;
    // The in-play HUD's scaler. The overlay itself stays in screen pixels (its items are placed
    // at projected points), so the numbers' sizes, offsets, rise and jitter, laid out for
    // kLaidOutAt, are multiplied by NumberScale() to grow with the screen as the HUD does.
    const ui::CanvasScaler* hudScaler = nullptr;
    static constexpr Vec2 kLaidOutAt{540, 960};
    // How much larger than at kLaidOutAt the numbers are drawn on the screen now: the HUD's own
    // growth from kLaidOutAt when its scaler is known, else a plain half-width, half-height match.
    float NumberScale() const;
    // The glow along the screen's edges while an enemy so far away that its sign had to be
    // enlarged gets ready to fire: the cue reaches the eye wherever the player looks.
    GameObject* alertEdgeCue = nullptr;
    std::vector<ui::Image*> alertEdgeStrips;
    static constexpr Color kAlertEdgeColor{1, 0.12f, 0.05f, 0.55f};

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // Start-up hook of the screen manager: makes sure it reaches this canvas.
    void Initialize();

    void SpawnDamageText(float damage, const Vec3& worldPos, bool crit);
    void SpawnPlayerDamageText(float damage, const Vec3& worldPos, bool crit);
    HitMarker* SpawnHitMarker(const Vec3& worldPos, float healthPercentage);
    // A later hit on an enemy that has its marker: the marker moves to where the hit box is on
    // the screen now (the enemy may have run since), is activated and replays its pop.
    void ReplayHitMarker(HitMarker& marker, const Vec3& worldPos, float healthPercentage);
    void PoolDamageText(DamageText* text);
    void PoolPlayerDamageText(DamageText* text);
    // Makes numbers ahead of time, up to the counts, waiting inactive: a fight whose hits come
    // faster than ever before would otherwise make new ones in mid-play.
    void WarmNumbers(int enemyNumbers, int playerNumbers);
    // Makes hit markers, unseen, until the pool holds `markers`, so that a fight that shows more
    // at once than it ever did finds them waiting instead of building one mid-hit.
    void WarmHitMarkers(int markers);

    // Numbers on screen now (both pools), for the state dump and tests.
    int ActiveDamageTextCount() const;

    // A pooled member was destroyed with its parent; the pools must not keep it.
    void Forget(const DamageText* text);
    void Forget(const HitMarker* marker);

  private:
    float edgeCueTime_ = 0;
    std::size_t reuseEnemyNumber_ = 0;
    std::size_t reusePlayerNumber_ = 0;
    struct Look {
        float offset, size, critSize;
        Color color, critColor;
    };
    Look EnemyLook() const;
    Look PlayerLook() const;
    void Spawn(std::vector<DamageText*>& pool, std::size_t& reuseNext, const std::string& prefab,
               const Look& look, float damage, const Vec3& worldPos, bool crit, bool player);
    // The first free number of `pool`; else a new one while the pool is under its bound; else
    // the floating ones in turn from `reuseNext`, sent back to the pool first.
    DamageText* TakeNumber(std::vector<DamageText*>& pool, std::size_t& reuseNext,
                           const std::string& prefab, const Look& look, bool player);
    // A new member of `pool`, inactive, in its plain look; nullptr without a template.
    DamageText* MakeNumber(std::vector<DamageText*>& pool, const std::string& prefab,
                           const Look& look);
    // Where a new number of `size` that floats up by `rise` starts: over its neighbours, beside
    // any enemy's fire sign, and low enough to stop below the HUD (the overlay is unscaled: all
    // in screen pixels). May send numbers of `pool` back early to make room.
    Vec3 PlaceNumber(std::vector<DamageText*>& pool, Vec3 at, float size, float rise, bool player);
    // Where a new number of `size` starts so that it does not print over the numbers of
    // `pool` still on screen near `at`: one line above the highest of them.
    static Vec3 StackedStart(const std::vector<DamageText*>& pool, Vec3 at, float size);
    // `at` moved sideways, if need be, so that the column a number of `size` rising by `rise`
    // sweeps stays off every shown fire sign: the sign is the cue to take cover and
    // must never be printed over. `jitter` is the most the number moves sideways as it starts,
    // `left` the side it moves to.
    static Vec3 BesideFireSigns(Vec3 at, float size, float rise, float jitter, bool left);
    // The lowest edge of the level's name and stage markers, in screen units; numbers float up
    // to it and no further.
    static float HudCeiling();
    void RegisterDump();
};

}  // namespace hf::game
