/*
 * Turns combat hits into floating numbers and hit markers at projected screen points, and lights
 * the screen's edges when a distant enemy is about to fire. A damage call goes through Spawn,
 * which works out text and size, has PlaceNumber choose a clear start, takes a number from the
 * matching pool and starts its float. An inactive member counts as free, so numbers must go back
 * through the pool function of their own kind, which also restores the plain look. Enemy and
 * soldier numbers have separate pools and reuse positions but share the `left` flag. Sizes and
 * distances for the numbers pass through NumberScale, because the overlay works in raw screen
 * pixels.
 */
#include "combat/feedback/IngameFloatUICanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/ShootAlertUI.h"
#include "combat/feedback/DamageText.h"
#include "combat/feedback/FeedbackScreen.h"
#include "combat/feedback/HealthBarManager.h"
#include "combat/feedback/HealthBarUI.h"
#include "combat/feedback/HitMarker.h"
#include "economy/Util.h"
#include "level/LevelManager.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/core/TakeInTurn.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenLink.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {

namespace {
// How far apart two numbers must start sideways not to read as one: a short number's width
// ("-10" is about two font sizes) and a clear gap. Closer ones stack instead, whichever enemy
// they came from.
constexpr float kNumberReach = 3.0f;
}  // namespace

void IngameFloatUICanvas::Awake() {
    // An object that fails to claim the instance stops here, so it never registers the dump under
    // a name the real canvas uses.
    if (!ClaimInstance(Persist::AsBuilt)) return;
    if (!canvas) canvas = gameObject->GetComponent<ui::Canvas>();
    Initialize();
    RegisterDump();
}

// Looks through the active enemies each frame for one shown sign that is small on screen; a single
// one is enough to light the cue. Without a cue object the whole step is skipped.
void IngameFloatUICanvas::LateUpdate() {
    if (!alertEdgeCue) return;
    bool far = false;
    // Once the stage is decided (a defeat, the revive offer, a win) there is nothing to duck.
    const bool playing = !LevelManager::instance || !LevelManager::instance->gameOver;
    if (EnemyManager* em = EnemyManager::instance; em && playing) {
        for (const Enemy* e : em->activeEnemies) {
            far |= e && e->alertUI && e->alertUI->isActive && e->alertUI->smallOnScreen();
        }
    }
    // The object is switched only on a change, and the clock restarts with it, so each appearance
    // begins at the same point of the pulse.
    if (far != alertEdgeCue->activeSelf()) {
        alertEdgeCue->SetActive(far);
        edgeCueTime_ = 0;
    }
    if (!far) return;
    // Top, bottom, left, right, in screen pixels from the bottom-left corner.
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Strip thickness is the larger of the scaled 12 pixels and 2% of the shorter side. At 540 by
    // 960 that is 12 against 10.8, so 12 wins.
    const float t = std::max(12.0f * NumberScale(), 0.02f * std::min(w, h));
    const Vec2 places[4][2] = {
        {{0, h - t}, {w, t}}, {{0, 0}, {w, t}}, {{0, 0}, {t, h}}, {{w - t, 0}, {t, h}}};
    // There are only four places, so strips past the fourth get no position here.
    for (std::size_t i = 0; i < alertEdgeStrips.size() && i < 4; ++i) {
        if (ui::RectTransform* r =
                alertEdgeStrips[i] ? alertEdgeStrips[i]->rectTransform() : nullptr) {
            r->SetAnchoredPosition(places[i][0]);
            r->SetSizeDelta(places[i][1]);
        }
    }
    // Pulses with the signs, from half to full strength.
    edgeCueTime_ += Time::deltaTime();
    const float wave = 0.5f + 0.5f * std::sin(edgeCueTime_ * ShootAlertUI::kPulseRate * 2 *
                                              std::numbers::pi_v<float>);
    // The wave stays between 0 and 1, so with the colour's alpha of 0.55 the strips swing between
    // 0.275 and 0.55.
    const float alpha = kAlertEdgeColor.a * (0.5f + 0.5f * wave);
    for (ui::Image* strip : alertEdgeStrips) {
        if (strip) strip->SetColor(kAlertEdgeColor.WithAlpha(alpha));
    }
}

void IngameFloatUICanvas::OnDestroy() {
    // Only the canvas that held the instance cleans up; otherwise a rejected duplicate would
    // remove the live canvas's dump entry. The entry must go because its callback holds this
    // pointer.
    if (!ReleaseInstance()) return;
    StateDump::Unregister("feedback");
    if (UIManager::instance && UIManager::instance->inGameFloatUICanvas == this) {
        UIManager::instance->inGameFloatUICanvas = nullptr;
    }
}

// Fills the screen manager's pointer only when it is empty, so repeated calls are harmless and a
// canvas already set there stays. If the manager does not exist yet at Awake, a later call can
// still make the link.
void IngameFloatUICanvas::Initialize() {
    if (UIManager::instance && !UIManager::instance->inGameFloatUICanvas) {
        UIManager::instance->inGameFloatUICanvas = this;
    }
}

// Without a usable HUD scaler the result is the geometric mean of the width and height ratios:
// 1080 by 1920 gives logs of 1 and 1 and so a scale of 2, while 1080 by 960 gives 1 and 0 and so
// about 1.41. A screen without size gives 1, which keeps the logarithms off zero.
float IngameFloatUICanvas::NumberScale() const {
    const int w = Screen::width();
    const int h = Screen::height();
    if (w <= 0 || h <= 0) return 1;
    if (hudScaler) {
        // Dividing by the scaler's own value at the layout size makes the result exactly 1 there,
        // whatever the scaler returns. A base of 0 or less falls through to the plain match.
        const float base =
            hudScaler->ComputeScale(static_cast<int>(kLaidOutAt.x), static_cast<int>(kLaidOutAt.y));
        if (base > 0) return hudScaler->ComputeScale(w, h) / base;
    }
    const float logW = std::log2(static_cast<float>(w) / kLaidOutAt.x);
    const float logH = std::log2(static_cast<float>(h) / kLaidOutAt.y);
    return std::exp2((logW + logH) * 0.5f);
}

// Built anew for each call, so a number spawned after a change of screen size is measured against
// the new size.
IngameFloatUICanvas::Look IngameFloatUICanvas::EnemyLook() const {
    const float k = NumberScale();
    return {damageTextOffSet * k, damageSize * k, damageCritSize * k, damageColor, damageCritColor};
}

IngameFloatUICanvas::Look IngameFloatUICanvas::PlayerLook() const {
    const float k = NumberScale();
    return {damagePlayerTextOffSet * k, damagePlayerSize * k, damagePlayerCritSize * k,
            damagePlayerColor, damagePlayerCritColor};
}

void IngameFloatUICanvas::SpawnDamageText(float damage, const Vec3& worldPos, bool crit) {
    Spawn(damageTextList, reuseEnemyNumber_, damageTextPrefab, EnemyLook(), damage, worldPos, crit,
          false);
}

void IngameFloatUICanvas::SpawnPlayerDamageText(float damage, const Vec3& worldPos, bool crit) {
    Spawn(damagePlayerTextList, reusePlayerNumber_, playerTextPrefab, PlayerLook(), damage,
          worldPos, crit, true);
}

// Negative counts are read as 0 and large ones are cut to kMostNumbersShown, so asking for 100
// fills a pool to 48. Numbers already in the pool count toward the target.
void IngameFloatUICanvas::WarmNumbers(int enemyNumbers, int playerNumbers) {
    const auto wanted = [](int n) {
        return std::min(static_cast<std::size_t>(std::max(n, 0)), kMostNumbersShown);
    };
    while (damageTextList.size() < wanted(enemyNumbers)) {
        // A missing template would leave the pool size unchanged and the loop endless, hence the
        // break.
        if (!MakeNumber(damageTextList, damageTextPrefab, EnemyLook())) break;
    }
    while (damagePlayerTextList.size() < wanted(playerNumbers)) {
        if (!MakeNumber(damagePlayerTextList, playerTextPrefab, PlayerLook())) break;
    }
}

DamageText* IngameFloatUICanvas::MakeNumber(std::vector<DamageText*>& pool,
                                            const std::string& prefab, const Look& look) {
    GameObject* made = Instantiate(prefab, transform);
    DamageText* number = made ? made->GetComponent<DamageText>() : nullptr;
    if (!number) {
        // An object built from a template that lacks the component would otherwise stay under the
        // canvas with no pool holding it.
        if (made) GameObject::Destroy(made);
        Log::Info("feedback", "no damage number template '" + prefab + "'");
        return nullptr;
    }
    number->settingRef = this;
    if (number->damageText) {
        number->damageText->SetFontSize(look.size);
        number->damageText->SetColor(look.color);
    }
    // Inactive is what marks a member as free, so TakeNumber can hand it out from now on.
    made->SetActive(false);
    // Its tweens are tied to it; the component that does so is added now, as the pool grows,
    // and not by its first tween in the middle of a fight.
    if (TweenManager* tweens = TweenManager::Get()) TweenLink::Of(*made, *tweens);
    pool.push_back(number);
    return number;
}

DamageText* IngameFloatUICanvas::TakeNumber(std::vector<DamageText*>& pool, std::size_t& reuseNext,
                                            const std::string& prefab, const Look& look,
                                            bool player) {
    for (DamageText* d : pool) {
        if (!d->gameObject->activeSelf()) return d;
    }
    // Reached only when every member is floating. Below the cap the pool grows by one; at the cap
    // a number still on screen has to be given up.
    if (pool.size() < kMostNumbersShown) return MakeNumber(pool, prefab, look);
    DamageText* floating = TakeInTurn(pool, reuseNext);
    // Going through the pool function resets size and colour; without it a recycled critical
    // number would carry its critical look into a plain hit.
    if (player) {
        PoolPlayerDamageText(floating);
    } else {
        PoolDamageText(floating);
    }
    return floating;
}

// Shared path of both kinds of number; `player` selects the rise, the counter, the float function
// and the way back to the pool. When no number can be had, nothing is counted and the side does
// not flip.
void IngameFloatUICanvas::Spawn(std::vector<DamageText*>& pool, std::size_t& reuseNext,
                                const std::string& prefab, const Look& look, float damage,
                                const Vec3& worldPos, bool crit, bool player) {
    const std::string text = "-" + Util::ChangeBigNumberToString(damage);
    // Room is reserved for the larger of the two sizes on a critical hit, since the text grows to
    // critSize below. With the default 40 and 64 at scale 1, spacing is worked out for 64.
    const float size = crit ? std::max(look.size, look.critSize) : look.size;
    // The place is chosen before a number is taken: PlaceNumber may send numbers back, and
    // TakeNumber can then reuse one of those instead of making another.
    const Vec3 at = PlaceNumber(
        pool, feedback::ScreenPointAbove(feedback::GameViewCamera(), worldPos, look.offset), size,
        (player ? damagePlayerHeight : damageHeight) * NumberScale(), player);

    DamageText* number = TakeNumber(pool, reuseNext, prefab, look, player);
    if (!number) return;
    if (number->damageText) number->damageText->SetText(text);
    // Text and position are set while the number is still inactive, so it does not appear with its
    // previous value or at its previous spot.
    number->transform->SetPosition(at);
    number->gameObject->SetActive(true);

    ++(player ? playerDamageNumbersShown : damageNumbersShown);
    // This number uses the side that PlaceNumber has just used to step around fire signs, so the
    // flag may flip only after placement. Flipping it earlier would send the number toward the
    // sign it was moved away from.
    const bool d = left;
    left = !left;
    if (player) {
        number->DoPlayerFunction(d);
    } else {
        number->DoFunction(d);
    }
    if (crit && number->damageText) {
        number->damageText->SetColor(look.critColor);
        number->damageText->SetFontSize(look.critSize);
    }
}

// Screen y grows upward. With a ceiling of 900, a size of 40 and a rise of 150, the highest start
// is 900 - 20 - 150 = 730, so the number's top edge ends at the ceiling.
Vec3 IngameFloatUICanvas::PlaceNumber(std::vector<DamageText*>& pool, Vec3 at, float size,
                                      float rise, bool player) {
    // A number ends its float below the level's name and stage markers, so it starts at most
    // its rise below them.
    const float highest = HudCeiling() - size * 0.5f - rise;
    at.y = std::min(at.y, highest);
    if (!player) {
        at = BesideFireSigns(at, size, rise, DamageText::kMostJitter * NumberScale(), left);
    }
    const Vec3 stacked = StackedStart(pool, at, size);
    if (stacked.y <= highest) return stacked;
    // No room left under the HUD: the column starts again from its foot, and the numbers high
    // in it leave now. They are near the end of their float, and the new number, faster at its
    // start, would rise into them.
    const float line = size * 1.1f;
    // Clears numbers within reach sideways whose height is above one line below the start. For
    // size 40 and a start at y 700 that means less than 120 pixels to either side and higher than
    // 656; numbers further down or aside keep floating.
    for (DamageText* d : pool) {
        if (!d->gameObject->activeSelf()) continue;
        const Vec3 p = d->transform->position();
        if (std::abs(p.x - at.x) < size * kNumberReach && p.y > at.y - line) {
            if (player) {
                PoolPlayerDamageText(d);
            } else {
                PoolDamageText(d);
            }
        }
    }
    return at;
}

// Tests the whole column the number will sweep, from its lower edge at the start to its upper edge
// after the rise, so a sign well above the start still counts. A sign that is hit moves x just
// past its edge; y is left alone.
Vec3 IngameFloatUICanvas::BesideFireSigns(Vec3 at, float size, float rise, float jitter,
                                          bool left) {
    const EnemyManager* enemies = EnemyManager::instance;
    if (!enemies) return at;
    const Camera* cam = feedback::GameViewCamera();
    // About the half width of a short number, with the sideways jitter it gets when it starts.
    const float half = size * 1.1f + jitter;
    const float width = static_cast<float>(Screen::width());
    for (const Enemy* e : enemies->activeEnemies) {
        ui::Rect sign;
        if (!e || !e->alertUI || !e->alertUI->ScreenRect(cam, sign)) continue;
        // For size 40 and no jitter the half width is 44 and the gap 8, so a sign whose left edge
        // is at 200 puts the number's centre at 148.
        const float gap = size * 0.2f;
        const bool overlapsX = at.x + half > sign.xMin() - gap && at.x - half < sign.xMax() + gap;
        const bool overlapsY =
            at.y + rise + size * 0.5f > sign.yMin() && at.y - size * 0.5f < sign.yMax();
        if (!overlapsX || !overlapsY) continue;
        // The side the number would jitter to, unless the screen's edge is in the way there.
        const float toLeft = sign.xMin() - gap - half;
        const float toRight = sign.xMax() + gap + half;
        const bool fitsLeft = toLeft - half >= 0;
        const bool fitsRight = toRight + half <= width;
        // The preferred side loses only when it does not fit and the other one does. If neither
        // fits, the preferred side is kept.
        at.x = (left ? fitsLeft || !fitsRight : !fitsRight && fitsLeft) ? toLeft : toRight;
    }
    return at;
}

Vec3 IngameFloatUICanvas::StackedStart(const std::vector<DamageText*>& pool, Vec3 at, float size) {
    // Every number floats the same height in the same time with an easing that slows down, so
    // a number placed above an older one moves faster than it and the gap only grows.
    const float line = size * 1.1f;
    const float reach = size * kNumberReach;
    // Each pass lifts the start above one neighbour; a lifted start may meet another above it.
    for (std::size_t pass = 0; pass < pool.size(); ++pass) {
        bool lifted = false;
        for (const DamageText* d : pool) {
            if (!d->gameObject->activeSelf()) continue;
            const Vec3 p = d->transform->position();
            // The bounds are strict, so numbers exactly one line apart count as clear. For size 40
            // the line is 44: a start at 500 with neighbours at 490 and 530 is lifted to 534 by
            // the first and then to 574 by the second.
            if (std::abs(p.x - at.x) < reach && p.y > at.y - line && p.y < at.y + line) {
                at.y = p.y + line;
                lifted = true;
            }
        }
        if (!lifted) break;
    }
    return at;
}

// Only markers and names visible in the hierarchy lower the ceiling; with no level, or with both
// hidden, it is the top of the screen.
float IngameFloatUICanvas::HudCeiling() {
    float ceiling = static_cast<float>(Screen::height());
    const LevelManager* level = LevelManager::instance;
    if (!level) return ceiling;
    if (const ui::RectTransform* markers = level->levelIndicatorHolder;
        markers && markers->gameObject->activeInHierarchy()) {
        ceiling = std::min(ceiling, markers->screenRect().yMin());
    }
    if (ui::Text* name = level->currentLevelText;
        name && name->gameObject->activeInHierarchy() && name->rectTransform()) {
        ceiling = std::min(ceiling, name->rectTransform()->screenRect().yMin());
    }
    return ceiling;
}

void IngameFloatUICanvas::WarmHitMarkers(int markers) {
    while (static_cast<int>(hitMarkerList.size()) < markers) {
        GameObject* made = Instantiate(hitMarkerPrefab, transform);
        HitMarker* marker = made ? made->GetComponent<HitMarker>() : nullptr;
        // Stops at the first failure, because retrying the same template would never bring the
        // pool to its target.
        if (!marker) {
            if (made) GameObject::Destroy(made);
            Log::Info("feedback", "no hit marker template '" + hitMarkerPrefab + "'");
            return;
        }
        made->SetActive(false);
        if (TweenManager* tweens = TweenManager::Get()) TweenLink::Of(*made, *tweens);
        hitMarkerList.push_back(marker);
    }
}

// Reuses the first marker that is not active and enabled, placing it before it is switched on so
// it does not show at its old position. Returns the marker so the caller can replay it later, or
// nullptr without a usable template.
HitMarker* IngameFloatUICanvas::SpawnHitMarker(const Vec3& worldPos, float healthPercentage) {
    Camera* cam = feedback::GameViewCamera();
    for (HitMarker* m : hitMarkerList) {
        if (m->isActiveAndEnabled()) continue;
        m->transform->SetPosition(
            feedback::ScreenPointAbove(cam, worldPos, m->hitMarkerTextOffSet));
        m->gameObject->SetActive(true);
        m->DoFunction(healthPercentage);
        ++hitMarkersShown;
        return m;
    }
    // Every pooled marker is busy here. Markers have no cap like the numbers do, so the pool
    // simply grows.
    GameObject* made = Instantiate(hitMarkerPrefab, transform);
    HitMarker* marker = made ? made->GetComponent<HitMarker>() : nullptr;
    if (!marker) {
        Log::Info("feedback", "no hit marker template '" + hitMarkerPrefab + "'");
        return nullptr;
    }
    marker->transform->SetPosition(
        feedback::ScreenPointAbove(cam, worldPos, marker->hitMarkerTextOffSet));
    hitMarkerList.push_back(marker);
    marker->DoFunction(healthPercentage);
    ++hitMarkersShown;
    return marker;
}

// Works on the marker the caller already holds, so the pool is neither searched nor grown. Each
// replay adds to hitMarkersShown like a first pop.
void IngameFloatUICanvas::ReplayHitMarker(HitMarker& marker, const Vec3& worldPos,
                                          float healthPercentage) {
    marker.transform->SetPosition(feedback::ScreenPointAbove(feedback::GameViewCamera(), worldPos,
                                                             marker.hitMarkerTextOffSet));
    marker.gameObject->SetActive(true);
    marker.DoFunction(healthPercentage);
    ++hitMarkersShown;
}

// Ends a number's float and undoes any critical look at the current scale. TakeNumber hands out
// free members without restyling them, so this reset is what the next plain hit relies on. Null is
// accepted.
void IngameFloatUICanvas::PoolDamageText(DamageText* text) {
    if (!text) return;
    text->gameObject->SetActive(false);
    if (text->damageText) {
        text->damageText->SetFontSize(damageSize * NumberScale());
        text->damageText->SetColor(damageColor);
    }
}

// The soldier's numbers have their own size and colour; sending one through PoolDamageText would
// leave it in the enemy style for its next use.
void IngameFloatUICanvas::PoolPlayerDamageText(DamageText* text) {
    if (!text) return;
    text->gameObject->SetActive(false);
    if (text->damageText) {
        text->damageText->SetFontSize(damagePlayerSize * NumberScale());
        text->damageText->SetColor(damagePlayerColor);
    }
}

int IngameFloatUICanvas::ActiveDamageTextCount() const {
    int n = 0;
    for (const DamageText* d : damageTextList) n += d->gameObject->activeSelf() ? 1 : 0;
    for (const DamageText* d : damagePlayerTextList) n += d->gameObject->activeSelf() ? 1 : 0;
    return n;
}

// The text does not say which pool owns it, so both are searched; erasing an absent pointer
// changes nothing. The pool loops dereference members without a check, so a destroyed one must be
// removed before the next spawn.
void IngameFloatUICanvas::Forget(const DamageText* text) {
    std::erase(damageTextList, text);
    std::erase(damagePlayerTextList, text);
}

void IngameFloatUICanvas::Forget(const HitMarker* marker) {
    std::erase(hitMarkerList, marker);
}

void IngameFloatUICanvas::RegisterDump() {
    StateDump::Register("feedback", [this](nlohmann::ordered_json& j) {
        // What a player reads off the screen: which enemies show the sign that they are about
        // to fire, how full the soldier's bar is, and how busy the numbers are.
        nlohmann::ordered_json signs = nlohmann::ordered_json::array();
        if (EnemyManager* em = EnemyManager::instance) {
            for (const Enemy* e : em->activeEnemies) {
                if (e && e->alertUI && e->alertUI->isActive) signs.push_back(e->gameObject->name);
            }
        }
        j["alertSigns"] = std::move(signs);
        j["alertEdgeCue"] = alertEdgeCue && alertEdgeCue->activeSelf();
        const HealthBarManager* bars = HealthBarManager::instance;
        const HealthBarUI* soldier = bars ? bars->spawnedPlayerHealthUI : nullptr;
        if (soldier && soldier->healthBarFill) {
            j["soldierHealthBar"] = soldier->healthBarFill->fillAmount();
            j["soldierHealthBarShown"] = soldier->gameObject->activeInHierarchy();
        } else {
            // Null lets a reader tell a missing bar from an empty one, which would report 0.
            j["soldierHealthBar"] = nullptr;
            j["soldierHealthBarShown"] = false;
        }
        j["damageNumbers"] = ActiveDamageTextCount();
        int markers = 0;
        for (const HitMarker* m : hitMarkerList) markers += m->IsShowing() ? 1 : 0;
        j["hitMarkers"] = markers;
        j["damageNumbersShown"] = damageNumbersShown;
        j["playerDamageNumbersShown"] = playerDamageNumbersShown;
        j["hitMarkersShown"] = hitMarkersShown;
        j["enemyHealthBars"] = bars ? bars->ActiveEnemyBarCount() : 0;
    });
}

}  // namespace hf::game
